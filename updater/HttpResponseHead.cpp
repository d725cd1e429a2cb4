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

// text[from..to) without the blanks around it.
std::string Trimmed(const char* text, int from, int to)
{
    while (from < to && IsBlank(text[from])) ++from;
    while (to > from && IsBlank(text[to - 1])) --to;
    return std::string(text + from, text + to);
}

// The value of the line head[line..end) when it is a header named name
// (letter case ignored); false, value untouched, when it is not.
bool ValueOfLine(const char* head, int line, int end, const char* name, std::string& value)
{
    const int nameLength = int(strlen(name));
    if (end - line <= nameLength || _strnicmp(head + line, name, nameLength) != 0) return false;
    int p = line + nameLength;
    while (p < end && IsBlank(head[p])) ++p;
    if (p == end || head[p] != ':') return false;
    value = Trimmed(head, p + 1, end);
    return true;
}

// Calls found(value) for every line of the header named name, in order: its
// value, with the lines folded onto it (lines that start with a blank)
// joined by a blank.
template <typename Found>
void ForEachHeader(const char* head, int length, const char* name, Found found)
{
    std::string value;
    bool open = false;  // value is of a header named name, which a fold goes on
    // Header lines start after the status line's CR LF.
    for (int line = 0; line < length;) {
        int end = line;
        while (end < length && head[end] != '\r' && head[end] != '\n') ++end;
        if (line > 0 && IsBlank(head[line])) {
            const std::string more = Trimmed(head, line, end);
            if (open && !more.empty()) value += " " + more;
        } else {
            if (open) found(value);
            open = line > 0 && ValueOfLine(head, line, end, name, value);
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
        const std::string entry = Trimmed(list.data(), int(at), int(comma));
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
