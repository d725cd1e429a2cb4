// Reading the head of an HTTP/1.1 response: status, length and location.
#pragma once
#include <string>

// The head never grows past this; a longer one is a failed response.
const int kMaxResponseHead = 8 * 1024;

// Index just past the blank line that ends the head in data[0..length), or -1
// while it has not arrived.
int FindHeadEnd(const char* data, int length);

// The status of a well-formed status line, "HTTP/1.x NNN" followed by a blank
// or the line's end; 0 for any other line.
int ParseStatusCode(const char* head, int length);

// The value of the first header named name (matched at the start of a line,
// letter case ignored), lines folded onto it joined by a blank, blanks
// trimmed; false (value untouched) when the head has no such line.
bool FindHeaderValue(const char* head, int length, const char* name, std::string& value);
// The values of every header named name, in order, joined by ", ": one list,
// as several lines of a list header mean; false (list untouched) when the
// head has no such line.
bool FindHeaderList(const char* head, int length, const char* name, std::string& list);

// The announced body length: -3 when the head has no length header, or its
// lines and list entries are not plain decimal numbers that all agree on one
// value in 0..maxLength.
long long GetContentLength(const char* head, int length, long long maxLength);

// How a 200 response's body ends.
struct BodyFraming {
    enum Kind {
        kLength,      // after the length header's count of bytes
        kChunked,     // with its last chunk; a length header is then ignored
        kUntilClose,  // when the server closes the connection (neither header)
        kUnusable,    // a transfer coding other than chunked, or a bad length
    } kind = kUnusable;
    long long length = -1;  // kLength only
};

// The framing the head announces. A length must be a plain decimal number,
// the same wherever it is told; "Transfer-Encoding", all its lines together,
// must name "chunked" alone (letter case ignored), and from HTTP/1.1 on.
BodyFraming GetBodyFraming(const char* head, int length);

// True when text (NUL-terminated) starts with a well-formed status line of
// status 200; a 200 elsewhere in the text (a length, a path) does not count.
// False for a null text.
bool IsHttpOk(const char* text);
