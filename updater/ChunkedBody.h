// Reading an HTTP/1.1 body sent in chunks ("Transfer-Encoding: chunked"),
// as its bytes arrive in pieces of any size.
#pragma once
#include <cstddef>
#include <string>

class ChunkedBody {
public:
    // A chunk's size line, its extensions included, and all trailer lines
    // together never grow past these; longer ones make the body malformed.
    static const int kMaxSizeLine = 4096;
    static const int kMaxTrailers = 8 * 1024;

    // Takes bytes of data[0..length) up to the end of the next run of chunk
    // data, or all of them: the count taken. *run and *runLength give the
    // chunk data among the bytes taken (length 0 when there is none). Takes
    // nothing once the body has ended or was found malformed.
    size_t Take(const char* data, size_t length, const char** run, size_t* runLength);
    // The last chunk and the trailers have come: the body is whole.
    bool Done() const { return m_state == State::kDone; }
    // What made the body malformed; null while it is not.
    const char* Error() const { return m_error; }
    // Chunk data taken so far.
    long long DataLength() const { return m_total; }

private:
    enum class State { kSizeLine, kData, kDataCr, kDataLf, kTrailerLine, kDone, kFailed };

    // One byte of the framing; false once the body is malformed.
    bool Frame(char c);
    // One byte of a size or trailer line: false once malformed, *ended once
    // its CR LF has come (the line, without them, is in m_line).
    bool LineByte(char c, bool* ended);
    // Reads the line in m_line and empties it: false when it is malformed.
    bool EndLine();
    bool EndSizeLine();
    bool EndTrailerLine();
    bool Fail(const char* error);

    State m_state = State::kSizeLine;
    std::string m_line;  // the size or trailer line so far
    bool m_lineCr = false;
    long long m_chunk = 0;  // what is left of the chunk being read
    long long m_total = 0;
    int m_trailerBytes = 0;
    const char* m_error = nullptr;
};
