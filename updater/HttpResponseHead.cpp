#include "HttpResponseHead.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

int FindHeadEnd(const char* data, int length)
{
    for (int i = 0; i + 3 < length; ++i)
        if (data[i] == '\r' && data[i + 1] == '\n' && data[i + 2] == '\r' && data[i + 3] == '\n') return i + 4;
    return -1;
}

int ParseStatusCode(const char* head, int length)
{
    // "HTTP/1." digit, a blank, three digits, then a blank or the line's end.
    static const char kVersion[] = "HTTP/1.";
    const int versionLength = int(sizeof kVersion - 1);
    if (length < versionLength + 5 || memcmp(head, kVersion, versionLength) != 0) return 0;
    const char* p = head + versionLength;
    if (!isdigit((unsigned char)p[0]) || p[1] != ' ') return 0;
    int code = 0;
    for (int i = 2; i < 5; ++i) {
        if (!isdigit((unsigned char)p[i])) return 0;
        code = code * 10 + (p[i] - '0');
    }
    int after = versionLength + 5;
    if (after < length && head[after] != ' ' && head[after] != '\r') return 0;
    return code;
}

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Calls found(value) for every line of the header named name (letter case
// ignored), in order: its value, with any lines folded onto it (lines that
// start with a blank) joined by a blank, and blanks trimmed.
template <typename Found>
void ForEachHeader(const char* head, int length, const char* name, Found found)
{
    const int nameLength = int(strlen(name));
    std::string value;
    bool open = false;  // value is a header of that name, which a fold may go on
    // Header lines start after the status line's CR LF.
    for (int line = 0; line < length;) {
        int end = line;
        while (end < length && head[end] != '\r' && head[end] != '\n') ++end;
        int p = line;
        while (p < end && IsBlank(head[p])) ++p;
        int q = end;
        while (q > p && IsBlank(head[q - 1])) --q;
        if (line > 0 && p > line) {
            if (open && q > p) value.append(" ").append(head + p, head + q);
        } else {
            if (open) found(value);
            open = line > 0 && end - line > nameLength && _strnicmp(head + line, name, nameLength) == 0;
            p = line + nameLength;
            while (open && p < end && IsBlank(head[p])) ++p;
            open = open && p < end && head[p] == ':';
            if (open) {
                ++p;
                while (p < end && IsBlank(head[p])) ++p;
                value.assign(head + p, head + (q > p ? q : p));
            }
        }
        line = end;
        while (line < length && (head[line] == '\r' || head[line] == '\n')) ++line;
    }
    if (open) found(value);
}

// A plain decimal number of at most 19 digits; -1 for anything else.
long long ParseDecimal(const std::string& text)
{
    if (text.empty() || text.size() > 19) return -1;
    long long value = 0;
    for (char c : text) {
        if (!isdigit((unsigned char)c)) return -1;
        // Nineteen digits can pass the range: refused, never wrapped.
        const int digit = c - '0';
        if (value > (LLONG_MAX - digit) / 10) return -1;
        value = value * 10 + digit;
    }
    return value;
}

std::string TrimBlanks(const std::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

}  // namespace

bool FindHeaderValue(const char* head, int length, const char* name, std::string& value)
{
    bool found = false;
    ForEachHeader(head, length, name, [&](const std::string& text) {
        if (!found) value = text;
        found = true;
    });
    return found;
}

bool FindHeaderList(const char* head, int length, const char* name, std::string& list)
{
    bool found = false;
    std::string joined;
    ForEachHeader(head, length, name, [&](const std::string& text) {
        if (found) joined += ", ";
        joined += text;
        found = true;
    });
    if (found) list = joined;
    return found;
}

long long GetContentLength(const char* head, int length, long long maxLength)
{
    std::string list;
    if (!FindHeaderList(head, length, "Content-Length", list)) return -3;
    // One length told more than once stands; two that differ leave the body's
    // end unknown. Empty entries of a list count for nothing.
    long long value = -1;
    for (size_t at = 0; at <= list.size();) {
        size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        const std::string entry = TrimBlanks(list.substr(at, comma - at));
        at = comma + 1;
        if (entry.empty()) continue;
        const long long entryValue = ParseDecimal(entry);
        if (entryValue < 0 || (value >= 0 && entryValue != value)) return -3;
        value = entryValue;
    }
    return value >= 0 && value <= maxLength ? value : -3;
}

BodyFraming GetBodyFraming(const char* head, int length)
{
    BodyFraming framing;
    std::string coding;
    if (FindHeaderList(head, length, "Transfer-Encoding", coding)) {
        // Any coding besides chunked (gzip, or chunked twice) cannot be undone
        // here; an HTTP/1.0 server knows no codings, so its framing is faulty.
        const bool http10 = length >= 8 && memcmp(head, "HTTP/1.0", 8) == 0;
        if (!http10 && coding.size() == 7 && _strnicmp(coding.c_str(), "chunked", 7) == 0)
            framing.kind = BodyFraming::kChunked;
        return framing;
    }
    std::string text;
    if (!FindHeaderList(head, length, "Content-Length", text)) {
        framing.kind = BodyFraming::kUntilClose;
        return framing;
    }
    const long long announced = GetContentLength(head, length, LLONG_MAX);
    if (announced >= 0) {
        framing.kind = BodyFraming::kLength;
        framing.length = announced;
    }
    return framing;
}

bool IsHttpOk(const char* text)
{
    if (!text) return false;
    size_t length = strnlen(text, kMaxResponseHead);
    return ParseStatusCode(text, int(length)) == 200;
}
