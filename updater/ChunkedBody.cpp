#include "ChunkedBody.h"

#include <climits>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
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
    switch (m_state) {
    case State::kSize:
    case State::kSizeEnd:
    case State::kExtension:
        if (++m_lineBytes > kMaxSizeLine) return Fail("chunk size line too long");
        if (m_state == State::kSize && HexValue(c) >= 0) {
            // Refused before it could pass the range of a signed 64-bit length.
            if (m_chunk > (LLONG_MAX >> 4)) return Fail("chunk size too large");
            m_chunk = m_chunk * 16 + HexValue(c);
            ++m_digits;
            return true;
        }
        if (m_state == State::kSize && m_digits == 0) return Fail("chunk size missing");
        if (c == '\r') {
            m_state = State::kSizeLf;
        } else if (m_state == State::kExtension) {
            if (c == '\n') return Fail("chunk size line ends without CR");
        } else if (c == ';') {
            m_state = State::kExtension;
        } else if (c == ' ' || c == '\t') {
            m_state = State::kSizeEnd;  // blanks before an extension
        } else {
            return Fail("bad character in chunk size");
        }
        return true;
    case State::kSizeLf:
        if (c != '\n') return Fail("chunk size line ends without LF");
        if (m_chunk > LLONG_MAX - m_total) return Fail("body too large");
        m_state = m_chunk ? State::kData : State::kTrailerStart;
        return true;
    case State::kDataCr:
        if (c != '\r') return Fail("chunk data not followed by CR LF");
        m_state = State::kDataLf;
        return true;
    case State::kDataLf:
        if (c != '\n') return Fail("chunk data not followed by CR LF");
        m_state = State::kSize;
        m_chunk = 0;
        m_digits = 0;
        m_lineBytes = 0;
        return true;
    case State::kTrailerStart:
    case State::kTrailer:
        if (++m_trailerBytes > kMaxTrailers) return Fail("trailers too long");
        if (c == '\n') return Fail("trailer line ends without CR");
        if (c == '\r') m_state = m_state == State::kTrailerStart ? State::kFinalLf : State::kTrailerLf;
        else m_state = State::kTrailer;
        return true;
    case State::kTrailerLf:
        if (c != '\n') return Fail("trailer line ends without LF");
        m_state = State::kTrailerStart;
        return true;
    case State::kFinalLf:
        if (c != '\n') return Fail("body ends without LF");
        m_state = State::kDone;
        return true;
    default: return false;
    }
}

bool ChunkedBody::Fail(const char* error)
{
    m_state = State::kFailed;
    m_error = error;
    return false;
}
