#include "ChunkedBody.h"

#include <climits>
#include <cstring>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A character of a name or of an unquoted value.
bool IsTokenChar(char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return c != 0 && strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// Printable ASCII but the blank, or a byte above ASCII: what a quoted value
// or a trailer's value may hold besides blanks.
bool IsVisible(char c)
{
    const unsigned char u = (unsigned char)c;
    return u > 0x20 && u != 0x7f;
}

size_t SkipBlanks(const std::string& text, size_t at)
{
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

size_t SkipToken(const std::string& text, size_t at)
{
    while (at < text.size() && IsTokenChar(text[at])) ++at;
    return at;
}

// The index past the quoted text that opens at text[at]; npos when it is not
// closed or holds a control character.
size_t SkipQuoted(const std::string& text, size_t at)
{
    for (++at; at < text.size(); ++at) {
        if (text[at] == '"') return at + 1;
        // A backslash lets the next character stand, which must still be text.
        if (text[at] == '\\' && ++at == text.size()) break;
        if (!IsBlank(text[at]) && !IsVisible(text[at])) break;
    }
    return std::string::npos;
}

// True when text from at on is nothing but extensions: ";" name, optionally
// "=" and a token or a quoted text, with blanks around ";" and "=" only.
bool IsExtensionList(const std::string& text, size_t at)
{
    while (at < text.size()) {
        size_t p = SkipBlanks(text, at);
        if (p == text.size() || text[p] != ';') return false;
        p = SkipBlanks(text, p + 1);
        at = SkipToken(text, p);
        if (at == p) return false;
        p = SkipBlanks(text, at);
        if (p == text.size() || text[p] != '=') continue;
        p = SkipBlanks(text, p + 1);
        at = p < text.size() && text[p] == '"' ? SkipQuoted(text, p) : SkipToken(text, p);
        if (at == std::string::npos || at == p) return false;
    }
    return true;
}

}  // namespace

size_t ChunkedBody::Take(const char* data, size_t length, const char** run, size_t* runLength)
{
    *run = nullptr;
    *runLength = 0;
    size_t taken = 0;
    while (taken < length && m_state != State::kDone && m_state != State::kFailed) {
        if (m_state == State::kData) {
            // The run ends with the chunk or with what has arrived.
            size_t n = length - taken;
            if ((long long)n > m_chunk) n = size_t(m_chunk);
            *run = data + taken;
            *runLength = n;
            m_chunk -= (long long)n;
            m_total += (long long)n;
            if (m_chunk == 0) m_state = State::kDataCr;
            return taken + n;
        }
        if (!Frame(data[taken++])) break;
    }
    return taken;
}

bool ChunkedBody::Frame(char c)
{
    bool ended = false;
    switch (m_state) {
    case State::kTrailerLine:
        if (++m_trailerBytes > kMaxTrailers) return Fail("trailers too long");
        [[fallthrough]];
    case State::kSizeLine:
        if (!LineByte(c, &ended)) return false;
        return !ended || EndLine();
    case State::kDataCr:
        if (c != '\r') return Fail("chunk data not followed by CR LF");
        m_state = State::kDataLf;
        return true;
    case State::kDataLf:
        if (c != '\n') return Fail("chunk data not followed by CR LF");
        m_state = State::kSizeLine;
        return true;
    default: return false;
    }
}

bool ChunkedBody::LineByte(char c, bool* ended)
{
    const bool sizeLine = m_state == State::kSizeLine;
    if (m_lineCr) {
        // A CR stands only at the end of a line.
        if (c != '\n')
            return Fail(sizeLine         ? "chunk size line ends without LF"
                        : m_line.empty() ? "body ends without LF"
                                         : "trailer line ends without LF");
        m_lineCr = false;
        *ended = true;
        return true;
    }
    if (c == '\n') return Fail(sizeLine ? "chunk size line ends without CR" : "trailer line ends without CR");
    if (c == '\r') {
        m_lineCr = true;
        return true;
    }
    if (sizeLine && m_line.size() >= size_t(kMaxSizeLine)) return Fail("chunk size line too long");
    m_line += c;
    return true;
}

bool ChunkedBody::EndLine()
{
    const bool ok = m_state == State::kSizeLine ? EndSizeLine() : EndTrailerLine();
    m_line.clear();
    return ok;
}

bool ChunkedBody::EndSizeLine()
{
    long long size = 0;
    size_t at = 0;
    for (; at < m_line.size() && HexValue(m_line[at]) >= 0; ++at) {
        // Refused before it could pass the range of a signed 64-bit length.
        if (size > (LLONG_MAX >> 4)) return Fail("chunk size too large");
        size = size * 16 + HexValue(m_line[at]);
    }
    if (at == 0) return Fail("chunk size missing");
    if (at < m_line.size() && !IsBlank(m_line[at]) && m_line[at] != ';') return Fail("bad character in chunk size");
    if (!IsExtensionList(m_line, at)) return Fail("bad chunk extension");
    if (size > LLONG_MAX - m_total) return Fail("body too large");
    m_chunk = size;
    m_state = size ? State::kData : State::kTrailerLine;
    return true;
}

bool ChunkedBody::EndTrailerLine()
{
    if (m_line.empty()) {
        m_state = State::kDone;
        return true;
    }
    // A line folded onto the one before is no longer HTTP/1.1.
    if (IsBlank(m_line[0])) return Fail("folded trailer line");
    const size_t colon = m_line.find(':');
    if (colon == std::string::npos) return Fail("trailer line without a colon");
    if (colon == 0 || SkipToken(m_line, 0) != colon) return Fail("bad trailer name");
    for (size_t i = colon + 1; i < m_line.size(); ++i)
        if (!IsBlank(m_line[i]) && !IsVisible(m_line[i])) return Fail("bad character in trailer");
    return true;
}

bool ChunkedBody::Fail(const char* error)
{
    m_state = State::kFailed;
    m_error = error;
    return false;
}
