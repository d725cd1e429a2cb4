// Parsing of what the server sends: URLs, response heads, manifest lines.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cstring>

#include "ChunkedBody.h"
#include "HttpResponseHead.h"
#include "HttpUrl.h"
#include "ManifestLine.h"
#include "ManifestLines.h"
#include "RequestDeadline.h"
#include "RollbackJournal.h"
#include "TestRelease.h"
#include "TextSearch.h"

// Checks ParseHttpUrl row by row. It takes plain http only, with or without the scheme and in
// either letter case, uses port 80 unless one is given, and stores the path without its leading
// slash. numeric is true for the dotted-number host and false for names. For "update.example:81"
// it gives host update.example, port 81 and an empty path. It refuses https, ftp, an empty host,
// port 0 or 65536, a port with a letter, a blank in the host and empty text.
TEST(HttpUrl, ParsesHostPortAndPath)
{
    // One row per input; host, port, path and numeric are compared only on rows that must parse,
    // so the refused rows carry filler values that are never read.
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
        const char* path;
        bool numeric;
    };
    const Case cases[] = {
        {"http://10.0.0.5:8080/a/b.txt", true, "10.0.0.5", 8080, "a/b.txt", true},
        {"HTTP://10.0.0.5/x", true, "10.0.0.5", 80, "x", true},
        {"host/x", true, "host", 80, "x", false},
        {"update.example:81", true, "update.example", 81, "", false},
        {"http://h/", true, "h", 80, "", false},
        {"https://h/x", false, "", 0, "", false},
        {"ftp://h/x", false, "", 0, "", false},
        {"http://:80/x", false, "", 0, "", false},
        {"http://h:0/x", false, "", 0, "", false},
        {"http://h:65536/x", false, "", 0, "", false},
        {"http://h:8x/x", false, "", 0, "", false},
        {"http://a b/x", false, "", 0, "", false},
        {"", false, "", 0, "", false},
    };
    for (const Case& c : cases) {
        HttpUrl url;
        // ASSERT ends the whole test at the first row whose acceptance is wrong, so the field
        // checks never run against a URL that parsed when it should not have.
        ASSERT_EQ(ParseHttpUrl(c.text, url), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(url.host, c.host) << c.text;
        EXPECT_EQ(url.port, c.port) << c.text;
        EXPECT_EQ(url.path, c.path) << c.text;
        EXPECT_EQ(url.numeric, c.numeric) << c.text;
    }
    // A host of 256 letters is refused even though every other part of the URL is well formed.
    HttpUrl longHost;
    EXPECT_FALSE(ParseHttpUrl("http://" + std::string(256, 'h') + "/x", longHost));
}

// Each Location is resolved against the URL below. A full URL replaces everything, a leading slash
// replaces the path, and a bare name replaces only the last segment, so "sibling.txt" gives
// /rel/dir/sibling.txt. "//host2/p" takes a new host with port 80. A fragment is dropped, and
// "://" inside a query leaves the target relative. https, mailto, an empty value and a fragment
// alone are refused.
TEST(HttpUrl, ResolvesRedirectTargets)
{
    HttpUrl current;
    // ASSERT because every row below is resolved against this one base.
    ASSERT_TRUE(ParseHttpUrl("http://127.0.0.1:8080/rel/dir/file.txt", current));
    struct Case {
        const char* location;
        bool ok;
        const char* url;
    };
    const Case cases[] = {
        {"http://10.1.2.3:9000/x/y", true, "http://10.1.2.3:9000/x/y"},
        {"/other/z", true, "http://127.0.0.1:8080/other/z"},
        {"sibling.txt", true, "http://127.0.0.1:8080/rel/dir/sibling.txt"},
        {"//host2/p", true, "http://host2:80/p"},
        {"/next?from=http://h/x", true, "http://127.0.0.1:8080/next?from=http://h/x"},
        {"again.txt?via=ftp://h", true, "http://127.0.0.1:8080/rel/dir/again.txt?via=ftp://h"},
        {"/frag.txt#part", true, "http://127.0.0.1:8080/frag.txt"},
        {"http://h2:81/a b#c", true, "http://h2:81/a b"},
        {"#only", false, ""},
        {"https://secure/x", false, ""},
        {"mailto://x", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        HttpUrl next;
        ASSERT_EQ(ResolveRedirect(current, c.location, next), c.ok) << c.location;
        if (c.ok) {
            EXPECT_EQ(next.ToString(), c.url) << c.location;
        }
    }
}

// EncodeUrlPath keeps letters, digits, "-", "_", "~", "." and "/". It writes every other byte,
// each byte above 0x7F included, as "%" and two upper-case hex digits. Since "%" itself becomes
// %25, its input is always treated as unencoded text.
TEST(HttpUrl, EncodesManifestPaths)
{
    EXPECT_EQ(EncodeUrlPath("bin/a b.dll"), "bin/a%20b.dll");
    EXPECT_EQ(EncodeUrlPath("x#1?y%"), "x%231%3Fy%25");
    EXPECT_EQ(EncodeUrlPath("\xd6\xd0.txt"), "%D6%D0.txt");
    EXPECT_EQ(EncodeUrlPath("Data-1_~.pak"), "Data-1_~.pak");
}

// EncodeRequestTarget keeps "?" and "&", and it keeps a "%" that already starts a two-hex-digit
// escape, so "%2f" stays in lower case. A "%" not followed by two hex digits becomes %25, so
// "end%4" gives "end%254" and "%zz" gives "%25zz". Blanks, tabs, control bytes, DEL and high bytes
// are escaped.
TEST(HttpUrl, RequestLinesCarryTheTargetEncodedAndTheHostsPort)
{
    struct Case {
        const char* path;
        const char* target;
    };
    const Case cases[] = {
        {"dir/file.txt", "dir/file.txt"},
        {"with space/a b.txt", "with%20space/a%20b.txt"},
        {"tab\there\x01\x7F", "tab%09here%01%7F"},
        {"\xE4\xB8\xAD.txt", "%E4%B8%AD.txt"},
        {"already%20encoded%2f", "already%20encoded%2f"},
        {"100%.txt", "100%25.txt"},
        {"end%4", "end%254"},
        {"%zz", "%25zz"},
        {"q?x=1&y=a b", "q?x=1&y=a%20b"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeRequestTarget(c.path), c.target) << c.path;

    // HostHeader adds ":port" only when the port is not 80, whether the 80 was written in the URL
    // or taken as the default.
    const struct {
        const char* url;
        const char* host;
    } hosts[] = {
        {"http://10.0.0.5:8080/a", "10.0.0.5:8080"},
        {"http://update.example/a", "update.example"},
        {"http://update.example:80/a", "update.example"},
        {"update.example:81", "update.example:81"},
    };
    for (const auto& h : hosts) {
        HttpUrl url;
        ASSERT_TRUE(ParseHttpUrl(h.url, url)) << h.url;
        EXPECT_EQ(url.HostHeader(), h.host) << h.url;
    }
}

// Header names match whole and in any letter case, so Content-Location and X-Location do not
// answer for Location. Blanks before the colon and around the value are dropped. FindHeadEnd gives
// the offset just past the empty line; the head ends in "\r\n\r\nbody", so that offset is length -
// 4, where "body" starts.
TEST(HttpResponseHead, FindsStatusLengthAndLocation)
{
    const char head[] =
        "HTTP/1.1 302 Found\r\nContent-Location: /wrong\r\nX-Location: /wrong2\r\n"
        "location :  http://h/right  \r\nCONTENT-LENGTH: 12\r\n\r\nbody";
    int length = int(strlen(head));
    EXPECT_EQ(FindHeadEnd(head, length), length - 4);
    EXPECT_EQ(ParseStatusCode(head, length), 302);
    std::string value;
    ASSERT_TRUE(FindHeaderValue(head, length, "Location", value));
    EXPECT_EQ(value, "http://h/right");
    // The third argument is an upper bound on the length; 12 lies under 1000, so it comes back as
    // read.
    EXPECT_EQ(GetContentLength(head, length, 1000), 12);
    EXPECT_FALSE(FindHeaderValue(head, length, "Server", value));
    // The first line of a name counts, with the lines folded onto it; a list
    // takes every line.
    const char twice[] = "HTTP/1.1 302 Found\r\nLocation: /a\r\n\t b \r\nX-A: 1\r\n c\r\nLocation: /z\r\n\r\n";
    // A line starting with a tab or blank continues the one before it, joined with one blank and
    // trimmed, so "/a" and "\t b " read as "/a b". FindHeaderValue stops at the first Location
    // line, while FindHeaderList joins every Location line with ", ".
    ASSERT_TRUE(FindHeaderValue(twice, int(strlen(twice)), "Location", value));
    EXPECT_EQ(value, "/a b");
    ASSERT_TRUE(FindHeaderList(twice, int(strlen(twice)), "location", value));
    EXPECT_EQ(value, "/a b, /z");
}

// A status of 0 means none was read, and a length of -3 means the head gives no usable one:
// missing, empty, negative, with a stray character, above the bound passed in, or under another
// name. The status needs exactly "HTTP/1.", one digit, one blank and three digits, then a blank,
// CR or the end. The length is read apart from the status, so "HTTP/1.1 0200" still yields 7.
TEST(HttpResponseHead, RefusesMalformedHeads)
{
    struct Case {
        const char* head;
        int status;
        long long length;
    };
    const Case cases[] = {
        {"HTTP", 0, -3},
        {"HTTP/1.1\r\n\r\n", 0, -3},
        {"HTTP/1.1 200 OK\r\n\r\n", 200, -3},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", 200, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n", 200, -3},
        {"HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n\r\n", 200, -3},
        {"HTTP/1.1 200 OK\r\nContent-Length:\r\n\r\n", 200, -3},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", 200, -3},
        {"HTTP/1.1 200 OK\r\nContent-Length: 9999999999999999999\r\n\r\n", 200, -3},
        {"HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775808\r\n\r\n", 200, -3},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n", 200, -3},
        {"HTTP/1.1 200 OK\r\nX-Content-Length: 5\r\n\r\n", 200, -3},
        {"HTTP/1.1 200 OK\r\ncontent-length: 7\r\n\r\n", 200, 7},
        // A status only from a well-formed "HTTP/1.x NNN" line.
        {"HTTP/1.1 99999 Odd\r\n\r\n", 0, -3},
        {"HTTP/1.1 0200 OK\r\nContent-Length: 7\r\n\r\n", 0, 7},
        {"JUNK/9 200junk\r\n\r\n", 0, -3},
        {"HTTP/1.1 200junk\r\n\r\n", 0, -3},
        {"HTTP/1.1  200 OK\r\n\r\n", 0, -3},
        {"HTTP/1.x 200 OK\r\n\r\n", 0, -3},
        {"HTTP/2 200 OK\r\n\r\n", 0, -3},
        {"http/1.1 200 OK\r\n\r\n", 0, -3},
        {" HTTP/1.1 200 OK\r\n\r\n", 0, -3},
        {"HTTP/1.1 20 OK\r\n\r\n", 0, -3},
        {"HTTP/1.0 404 Not Found\r\n\r\n", 404, -3},
        {"HTTP/1.1 200\r\nContent-Length: 3\r\n\r\n", 200, 3},
        {"HTTP/1.1 204", 204, -3},
    };
    for (const Case& c : cases) {
        int n = int(strlen(c.head));
        EXPECT_EQ(ParseStatusCode(c.head, n), c.status) << c.head;
        // With a bound of 2147483647, a length of 2147483648 gives -3 even though it fits a long
        // long.
        EXPECT_EQ(GetContentLength(c.head, n, 2147483647LL), c.length) << c.head;
    }
    // The 18 bytes end in "\r\n\r" with no final LF, so no head end is found yet and -1 comes
    // back.
    EXPECT_EQ(FindHeadEnd("HTTP/1.1 200 OK\r\n\r", 18), -1);
}

// Every way a head can frame its body, and the heads whose framing cannot be
// trusted: a length that two lines, or two entries of one list, tell
// differently is the shape of a response split in two.
TEST(HttpResponseHead, TellsHowTheBodyEnds)
{
    // kRefused is the test's name for BodyFraming::kUnusable; length is -1 on every row whose kind
    // is not kLength.
    const BodyFraming::Kind kLength = BodyFraming::kLength, kChunked = BodyFraming::kChunked,
                            kUntilClose = BodyFraming::kUntilClose, kRefused = BodyFraming::kUnusable;
    struct Case {
        const char* what;
        const char* head;
        BodyFraming::Kind kind;
        long long length;
    };
    // Chunked framing needs HTTP/1.1 and a Transfer-Encoding list, read across all its lines,
    // whose only entry is "chunked". Any other coding, chunked twice or an empty value makes the
    // head unusable, and chunked overrides any Content-Length. Lengths may repeat across lines or
    // entries if every one reads the same number ("5, 005" stands), with empty entries skipped. An
    // empty second line is ignored, but a list with no number is refused.
    const Case cases[] = {
        {"a length", "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n", kLength, 12},
        {"a length past 4 GiB", "HTTP/1.1 200 OK\r\nContent-Length: 4294967302\r\n\r\n", kLength, 4294967302LL},
        {"neither header", "HTTP/1.1 200 OK\r\n\r\n", kUntilClose, -1},
        {"HTTP/1.0 without a length", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\n", kUntilClose, -1},
        {"chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", kChunked, -1},
        {"chunks, any letter case", "HTTP/1.1 200 OK\r\ntransfer-encoding:  Chunked \r\n\r\n", kChunked, -1},
        {"the chunks win over a length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n",
         kChunked, -1},
        {"the chunks win over lengths that differ",
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\nContent-Length: 6\r\n\r\n", kChunked,
         -1},
        {"a coding before the chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", kRefused, -1},
        {"chunked twice", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, chunked\r\n\r\n", kRefused, -1},
        {"a coding other than chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\nContent-Length: 5\r\n\r\n",
         kRefused, -1},
        {"an empty coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding:\r\n\r\n", kRefused, -1},
        // Lines of one name are one list: the chunks are not the last coding.
        {"a coding line after the chunks",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n", kRefused, -1},
        {"chunked on two lines", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n",
         kRefused, -1},
        // An HTTP/1.0 server knows no codings: its framing is faulty.
        {"chunks from HTTP/1.0", "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", kRefused, -1},
        {"a negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", kRefused, -1},
        {"a length past 63 bits", "HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775808\r\n\r\n", kRefused, -1},
        {"an empty length", "HTTP/1.1 200 OK\r\nContent-Length:\r\n\r\n", kRefused, -1},
        // One length told twice stands, as two lines or as one list.
        {"the same length on two lines", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\ncontent-length: 5\r\n\r\n", kLength,
         5},
        {"the same length twice in a list", "HTTP/1.1 200 OK\r\nContent-Length: 5, 5\r\n\r\n", kLength, 5},
        {"the same length, blanks and empty entries", "HTTP/1.1 200 OK\r\nContent-Length: ,5 ,\t5,\r\n\r\n", kLength,
         5},
        {"the same length with leading zeros", "HTTP/1.1 200 OK\r\nContent-Length: 5, 005\r\n\r\n", kLength, 5},
        {"two lengths on two lines", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", kRefused, -1},
        {"two lengths in a list", "HTTP/1.1 200 OK\r\nContent-Length: 5, 6\r\n\r\n", kRefused, -1},
        {"a bad second length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 5x\r\n\r\n", kRefused, -1},
        {"an empty second length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length:\r\n\r\n", kLength, 5},
        {"a list of no length", "HTTP/1.1 200 OK\r\nContent-Length: , ,\r\n\r\n", kRefused, -1},
        {"a length of blanks inside", "HTTP/1.1 200 OK\r\nContent-Length: 1 2\r\n\r\n", kRefused, -1},
        // A line folded onto the next is one value, read with a blank between.
        {"a length folded onto the next line", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n 6\r\n\r\n", kRefused, -1},
        {"a coding folded onto the next line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\tgzip\r\n\r\n",
         kRefused, -1},
    };
    // Each row is checked on both kind and length, so a right kind with a stray length still
    // fails.
    for (const Case& c : cases) {
        const BodyFraming framing = GetBodyFraming(c.head, int(strlen(c.head)));
        EXPECT_EQ(framing.kind, c.kind) << c.what;
        EXPECT_EQ(framing.length, c.length) << c.what;
    }
}

// Fed whole and byte by byte, a chunked body gives its data or its fault. A
// size line is hex digits, then extensions (";" name, "=" and a token or a
// quoted text), blanks only around ";" and "="; a trailer line is a name, a
// colon and a value of visible characters, blanks and tabs.
TEST(ChunkedBody, DecodesChunksOrFindsTheFault)
{
    using namespace std::string_literals;
    // These fault texts are shared by several rows and compared as text with EXPECT_STREQ, so
    // changing a message in the decoder fails those rows.
    const char* const kBadSize = "bad character in chunk size";
    const char* const kBadExtension = "bad chunk extension";
    const char* const kSizeNoCr = "chunk size line ends without CR";
    const char* const kSizeNoLf = "chunk size line ends without LF";
    const char* const kBadTrailer = "bad character in trailer";
    // data is what the decoder gave before stopping, faults included. rest is how many bytes it
    // left untaken after a body's end, checked only on accepted rows.
    struct Case {
        const char* what;
        std::string body;
        const char* data;
        const char* error;  // null: accepted
        size_t rest;
    };
    // The rest of a first size line of 5: it ends the line and carries "hello" and the last chunk,
    // so rows built on it differ only in what follows the size digits.
    const std::string tail = "\r\nhello\r\n0\r\n\r\n";
    // In "sizes past 63 bits together" the second size alone passes, but 5 plus 0x7fffffffffffffff
    // no longer fits 63 bits, so "hello" comes out before "body too large". "what follows the
    // body" leaves the 13 bytes of "after the end" untaken.
    const Case cases[] = {
        {"two chunks", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world", nullptr, 0},
        {"a size in upper-case hex", "A\r\n0123456789\r\n0\r\n\r\n", "0123456789", nullptr, 0},
        {"sizes with leading zeros", "000a\r\n0123456789\r\n000\r\n\r\n", "0123456789", nullptr, 0},
        {"extensions", "5;name=value;q=\"a;b\"" + tail, "hello", nullptr, 0},
        {"an extension on the last chunk", "5\r\nhello\r\n0;last\r\n\r\n", "hello", nullptr, 0},
        {"blanks around ; and =", "5  ;x\r\nhello\r\n0 ;\tname = value\t; q= \"x y\"\r\n\r\n", "hello", nullptr, 0},
        {"a quoted value with escapes and high bytes", "5;q=\"a\\\"b\\\\c\\\t\xe9\"" + tail, "hello", nullptr, 0},
        {"token characters", "5;!#$%&'*+-.^_`|~09aZ=!#$%&'*+-.^_`|~09aZ" + tail, "hello", nullptr, 0},
        {"trailers", "5\r\nhello\r\n0\r\nX-Sum: 1\r\nX-More: two words\r\n\r\n", "hello", nullptr, 0},
        {"trailers without blanks, empty, with tabs and high bytes",
         "5\r\nhello\r\n0\r\nX-A:1\r\nX-B:\r\nX-C: \ta\tb \xe9\r\n\r\n", "hello", nullptr, 0},
        {"what follows the body", "0\r\n\r\nafter the end", "", nullptr, 13},
        // The size.
        {"a bad hex digit", "5z" + tail, "", kBadSize, 0},
        {"a hex prefix", "0x5" + tail, "", kBadSize, 0},
        {"a sign", "-5" + tail, "", "chunk size missing", 0},
        {"a blank size line", "" + tail, "", "chunk size missing", 0},
        {"blanks for a size", " \t" + tail, "", "chunk size missing", 0},
        {"a blank before the size", " 5" + tail, "", "chunk size missing", 0},
        {"an extension without a size", ";x" + tail, "", "chunk size missing", 0},
        {"a NUL after the size", "5\0"s + tail, "", kBadSize, 0},
        {"a control character after the size", "5\x01" + tail, "", kBadSize, 0},
        {"8000000000000000", "8000000000000000" + tail, "", "chunk size too large", 0},
        {"a size past 64 bits", "10000000000000000" + tail, "", "chunk size too large", 0},
        {"sizes past 63 bits together", "5\r\nhello\r\n7fffffffffffffff\r\n", "hello", "body too large", 0},
        {"a size line too long", std::string(ChunkedBody::kMaxSizeLine, '0') + "5" + tail, "",
         "chunk size line too long", 0},
        // The size line's end.
        {"a bare LF after the size", "5\nhello\r\n0\r\n\r\n", "", kSizeNoCr, 0},
        {"a bare LF in an extension", "5;x\nhello\r\n0\r\n\r\n", "", kSizeNoCr, 0},
        {"a bare LF in a quoted value", "5;x=\"a\nb\"" + tail, "", kSizeNoCr, 0},
        {"a CR without LF after the size", "5\rhello\r\n0\r\n\r\n", "", kSizeNoLf, 0},
        {"a CR inside an extension", "5;a\rb" + tail, "", kSizeNoLf, 0},
        // The extensions.
        {"blanks and no extension", "5 " + tail, "", kBadExtension, 0},
        {"a tab and no extension on the last chunk", "5\r\nhello\r\n0\t\r\n\r\n", "hello", kBadExtension, 0},
        {"two numbers", "5 5" + tail, "", kBadExtension, 0},
        {"a blank after an extension", "5;a " + tail, "", kBadExtension, 0},
        {"a blank after a value", "5;a=b\t" + tail, "", kBadExtension, 0},
        {"no name", "5;" + tail, "", kBadExtension, 0},
        {"no name before =", "5;=v" + tail, "", kBadExtension, 0},
        {"no value after =", "5;a=" + tail, "", kBadExtension, 0},
        {"two =", "5;a==b" + tail, "", kBadExtension, 0},
        {"a separator in a name", "5;a/b" + tail, "", kBadExtension, 0},
        {"a separator in a value", "5;a=b,c" + tail, "", kBadExtension, 0},
        {"a NUL in a name", "5;a\0b"s + tail, "", kBadExtension, 0},
        {"a NUL in a value", "5;a=b\0"s + tail, "", kBadExtension, 0},
        {"a control character in a name", "5;a\x01" + tail, "", kBadExtension, 0},
        {"a DEL in a value", "5;a=b\x7f" + tail, "", kBadExtension, 0},
        {"a high byte in a token", "5;a\xe9" + tail, "", kBadExtension, 0},
        {"a NUL in a quoted value", "5;a=\"\0\""s + tail, "", kBadExtension, 0},
        {"a control character in a quoted value", "5;a=\"\x1f\"" + tail, "", kBadExtension, 0},
        {"a control character escaped", "5;a=\"\\\x01\"" + tail, "", kBadExtension, 0},
        {"a quoted value not closed", "5;a=\"x" + tail, "", kBadExtension, 0},
        {"text after a quoted value", "5;a=\"x\"y" + tail, "", kBadExtension, 0},
        {"a quoted name", "5;\"a\"=b" + tail, "", kBadExtension, 0},
        {"an extension line too long", "5;" + std::string(ChunkedBody::kMaxSizeLine, 'e') + tail, "",
         "chunk size line too long", 0},
        // The data's end.
        {"data longer than its size", "5\r\nhelloX\r\n0\r\n\r\n", "hello", "chunk data not followed by CR LF", 0},
        {"data ended by CR alone", "5\r\nhello\rX0\r\n\r\n", "hello", "chunk data not followed by CR LF", 0},
        {"data ended by LF alone", "5\r\nhello\n0\r\n\r\n", "hello", "chunk data not followed by CR LF", 0},
        // The trailers.
        {"a trailer without a colon", "5\r\nhello\r\n0\r\nX-A 1\r\n\r\n", "hello", "trailer line without a colon", 0},
        {"a blank before a trailer's colon", "0\r\nX-A : 1\r\n\r\n", "", "bad trailer name", 0},
        {"a trailer without a name", "0\r\n: 1\r\n\r\n", "", "bad trailer name", 0},
        {"a NUL in a trailer's name", "0\r\nX\0A: 1\r\n\r\n"s, "", "bad trailer name", 0},
        {"a NUL in a trailer's value", "0\r\nX-A: 1\0 2\r\n\r\n"s, "", kBadTrailer, 0},
        {"a control character in a trailer", "0\r\nX-A: \x7f\r\n\r\n", "", kBadTrailer, 0},
        {"a folded trailer line", "0\r\nX-A: 1\r\n 2\r\n\r\n", "", "folded trailer line", 0},
        {"a trailer line starting with a tab", "0\r\n\tX-A: 1\r\n\r\n", "", "folded trailer line", 0},
        {"a bare LF in the trailers", "0\r\nX-A: 1\nX-B: 2\r\n\r\n", "", "trailer line ends without CR", 0},
        {"a CR without LF in the trailers", "0\r\nX-A: 1\rX\r\n\r\n", "", "trailer line ends without LF", 0},
        {"a bare LF ending the body", "0\r\n\n", "", "trailer line ends without CR", 0},
        {"a CR without LF ending the body", "0\r\n\rX", "", "body ends without LF", 0},
        {"trailers too long", "0\r\nX-A: " + std::string(ChunkedBody::kMaxTrailers, 't') + "\r\n\r\n", "",
         "trailers too long", 0},
    };
    for (const Case& c : cases) {
        // Each body is fed whole, one byte at a time and three at a time, so every state kept
        // between calls must give the same data and the same fault.
        for (size_t step : {c.body.size(), size_t(1), size_t(3)}) {
            ChunkedBody chunks;
            std::string data;
            size_t at = 0;
            while (at < c.body.size()) {
                // A piece as it arrives, taken run by run.
                const size_t end = at + std::min(step, c.body.size() - at);
                // Starts at nonzero only so the inner loop runs at least once.
                size_t taken = 1;
                // Take may use only part of a piece, so it is called again on the rest until the
                // piece is used up or it takes nothing.
                while (at < end && taken) {
                    const char* run = nullptr;
                    size_t runLength = 0;
                    // Take returns how many bytes it used, points run at the data bytes among them
                    // and puts their count in runLength.
                    taken = chunks.Take(c.body.data() + at, end - at, &run, &runLength);
                    // run may be null with runLength 0; appending from an empty literal then keeps
                    // a null pointer out of append.
                    data.append(run ? run : "", runLength);
                    at += taken;
                }
                // Take used nothing before the piece's end, which means the body has ended or is
                // malformed. No more is fed, and the untaken bytes count as rest.
                if (at < end) break;  // ended, or malformed
            }
            const std::string what = std::string(c.what) + " in pieces of " + std::to_string(step);
            EXPECT_EQ(data, c.data) << what;
            // DataLength counts the decoded data, which must equal the total of the runs handed
            // out.
            EXPECT_EQ(chunks.DataLength(), (long long)data.size()) << what;
            if (c.error) {
                // One case refused wrongly must not hide the others.
                EXPECT_STREQ(chunks.Error(), c.error) << what;
                // A malformed body must never report Done as well as its fault.
                EXPECT_FALSE(chunks.Done()) << what;
            } else {
                EXPECT_EQ(chunks.Error(), nullptr) << what;
                EXPECT_TRUE(chunks.Done()) << what;
                // Only an accepted body is checked for the bytes it left after its end, such as
                // the 13 in "what follows the body".
                EXPECT_EQ(c.body.size() - at, c.rest) << what;
            }
        }
    }
    // Cut anywhere before its end, a body is neither whole nor malformed.
    const std::string whole = "5\r\nhello\r\n0\r\nX-A: 1\r\n\r\n";
    // Every prefix of a valid body, from empty to one byte short, must leave the decoder waiting
    // for more: not Done and with no fault.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        ChunkedBody chunks;
        const char* run = nullptr;
        size_t runLength = 0;
        // The prefix is fed call after call until all cut bytes are taken; the data runs are not
        // checked here.
        for (size_t at = 0; at < cut;) at += chunks.Take(whole.data() + at, cut - at, &run, &runLength);
        EXPECT_FALSE(chunks.Done()) << cut;
        EXPECT_EQ(chunks.Error(), nullptr) << cut;
    }
}

// IsHttpOk accepts only a status line of "HTTP/1.x" with the code 200, with or without a reason or
// line end. A 200 in a header or a Location, "2000", or a line without the version gives false,
// and so do empty text and a null pointer.
TEST(HttpResponseHead, OkOnlyForAStatusLineOf200)
{
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n", true},
        {"HTTP/1.0 200", true},
        // A 200 anywhere but in the status is no success.
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 200\r\n\r\n", false},
        {"HTTP/1.1 302 Found\r\nLocation: /200\r\n\r\n", false},
        {"HTTP/1.1 2000 OK\r\n\r\n", false},
        {"200 OK", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsHttpOk(c.text), c.ok) << (c.text ? c.text : "(null)");
}

// StrFindIndex gives the offset of the first match with letter case kept, or -1; StrStrNoCase
// ignores case and gives a pointer, or null. "aXbXb" shows the first of two matches is taken. An
// empty pattern matches at 0, even in empty text, and a null text or pattern matches nothing.
TEST(TextSearch, FindsTheFirstOccurrence)
{
    struct Case {
        const char* text;
        const char* pattern;
        int index;
        int indexNoCase;
    };
    const Case cases[] = {
        {"Content-Length: 5", "Length", 8, 8},
        {"Content-Length: 5", "length", -1, 8},
        {"content-length: 5", "Content-Length", -1, 0},
        {"aXbXb", "Xb", 1, 1},
        {"abc", "abcd", -1, -1},
        {"abc", "", 0, 0},
        {"", "", 0, 0},
        {"", "a", -1, -1},
        {nullptr, "a", -1, -1},
        {"a", nullptr, -1, -1},
        // Letters beyond ASCII fold as the locale has them (code page 1252 here).
        {"Caf\xc9 Orvo", "caf\xe9", -1, 0},
    };
    for (const Case& c : cases) {
        // These strings are only for the failure message; the calls below still receive the null
        // pointers.
        const char* text = c.text ? c.text : "(null)";
        const char* pattern = c.pattern ? c.pattern : "(null)";
        EXPECT_EQ(StrFindIndex(c.text, c.pattern), c.index) << text << " / " << pattern;
        const char* found = StrStrNoCase(c.text, c.pattern);
        // The pointer found is turned into an offset from the start of the text, and null into -1.
        EXPECT_EQ(found ? int(found - c.text) : -1, c.indexNoCase) << text << " / " << pattern;
    }
}

// A line is a path, a bar and a field: "0" makes a folder, "-" a deletion, and exactly 32
// lower-case hex digits a file. Any other field gives BadLine, as does a path that is empty, over
// 255 bytes, or holds a CR or NUL. The path is everything before the first bar and is reported
// even on bad lines, so "a|0|0" has path "a". Without a bar the whole line is the path, with
// NoBar.
TEST(ManifestLine, ClassifiesLines)
{
    // 32 lower-case hex digits, the only field shape that makes a File line.
    const std::string digest = "0123456789abcdef0123456789abcdef";
    struct Case {
        std::string line;
        ManifestKind kind;
        std::string path;
    };
    const Case cases[] = {
        {"bin|0", ManifestKind::Folder, "bin"},
        {"old.dll|-", ManifestKind::Delete, "old.dll"},
        {"bin/a.dll|" + digest, ManifestKind::File, "bin/a.dll"},
        {"a b|0", ManifestKind::Folder, "a b"},
        {std::string(255, 'p') + "|-", ManifestKind::Delete, std::string(255, 'p')},
        // Fields other than the three.
        {"a|" + digest + "0", ManifestKind::BadLine, "a"},
        {"a|" + digest.substr(1), ManifestKind::BadLine, "a"},
        {"a|" + std::string(32, 'A'), ManifestKind::BadLine, "a"},
        {"a|" + digest.substr(1) + "g", ManifestKind::BadLine, "a"},
        {"a|", ManifestKind::BadLine, "a"},
        {"a|1", ManifestKind::BadLine, "a"},
        {"a|00", ManifestKind::BadLine, "a"},
        {"a|0 ", ManifestKind::BadLine, "a"},
        {"a|-\r", ManifestKind::BadLine, "a"},
        {"a|0|0", ManifestKind::BadLine, "a"},
        {std::string("a|0\0", 4), ManifestKind::BadLine, "a"},
        // Paths that cannot be one.
        {"|0", ManifestKind::BadLine, ""},
        {std::string(256, 'p') + "|-", ManifestKind::BadLine, std::string(256, 'p')},
        {"a\rb|0", ManifestKind::BadLine, "a\rb"},
        {std::string("a\0b|0", 5), ManifestKind::BadLine, std::string("a\0b", 3)},
        // No bar.
        {"", ManifestKind::NoBar, ""},
        {"no bar here", ManifestKind::NoBar, "no bar here"},
    };
    for (const Case& c : cases) {
        ManifestLine parsed = ParseManifestLine(c.line);
        // Cast to int so a mismatch prints as a number.
        EXPECT_EQ(int(parsed.kind), int(c.kind)) << c.line;
        EXPECT_EQ(parsed.path, c.path) << c.line;
    }
    // A File line keeps its digest exactly as written.
    EXPECT_EQ(ParseManifestLine("x|" + digest).digest, digest);
}

namespace {

// The lines of a file holding bytes, as the manifest's reader gives them.
std::vector<std::string> LinesOf(const std::string& bytes)
{
    // Every call writes to the same file in the working folder and reads it back with
    // CManifestLines. A line the reader flags is followed by "(untranslatable)", and a read
    // failure is appended at the end, so one vector comparison checks lines and flags together.
    WriteFileBytes("manifest_lines.txt", bytes);
    std::vector<std::string> lines;
    FILE* file = fopen("manifest_lines.txt", "rb");
    // A file that cannot be opened yields a line no case expects, so the comparison fails and
    // shows why.
    if (!file) return {"(not opened)"};
    CManifestLines reader(file);
    std::string line;
    while (reader.Next(line)) {
        lines.push_back(line);
        // Untranslatable is asked after each Next, so it speaks of the line just read.
        if (reader.Untranslatable()) lines.push_back("(untranslatable)");
    }
    if (reader.ReadFailed()) lines.push_back("(read failed)");
    fclose(file);
    return lines;
}

}  // namespace

// LF ends a line and a CR just before it is dropped. A CR anywhere else, even doubled before LF,
// stays in the line, unless it is the file's last byte. A last line without an end still counts,
// blank lines count, and an empty file yields none. A line longer than kManifestLineBuffer is cut
// to that length, the rest of it dropped, and the next line comes on its own.
TEST(ManifestLines, SplitsAtEveryLineEnd)
{
    const std::string longLine(5000, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"both", "a\nb\r\nc\n", {"a", "b", "c"}},
        {"no end on the last line", "a\r\nb", {"a", "b"}},
        {"CR at the very end", "a\nb\r", {"a", "b"}},
        {"blank lines", "\r\n\na\n\n", {"", "", "a", ""}},
        {"CR alone inside", "a\rb\r\n", {"a\rb"}},
        {"CR CR LF", "a\r\r\n", {"a\r"}},
        {"NUL inside", std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
        // Cut to the line buffer, the next line still its own.
        {"too long", longLine + "\r\nnext\n", {longLine.substr(0, kManifestLineBuffer), "next"}},
        // Saved as UTF-8 with its mark: the mark goes, the lines come in the
        // system code page (1252 here); a line it cannot spell, or that is not
        // UTF-8, comes as read and says so. A mark elsewhere is text.
        {"the UTF-8 mark",
         "\xEF\xBB\xBF"
         "a\r\nb\n",
         {"a", "b"}},
        {"the mark alone", "\xEF\xBB\xBF", {}},
        {"marked UTF-8",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9|-\n",
         {"caf\xE9|-"}},
        {"marked, a character 1252 lacks",
         "\xEF\xBB\xBF"
         "\xE4\xB8\xAD|-\nb\n",
         {"\xE4\xB8\xAD|-", "(untranslatable)", "b"}},
        {"marked, not UTF-8",
         "\xEF\xBB\xBF"
         "caf\xE9|-\n",
         {"caf\xE9|-", "(untranslatable)"}},
        {"a mark after the start",
         "a\n\xEF\xBB\xBF"
         "b\n",
         {"a",
          "\xEF\xBB\xBF"
          "b"}},
        {"unmarked UTF-8 stays as it is", "caf\xC3\xA9|-\n", {"caf\xC3\xA9|-"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.what;
    }
    // Lines across the reader's blocks of 64 KiB come whole.
    std::string many;
    std::vector<std::string> expected;
    // Even lines end in CR LF and odd ones in LF, so both kinds of line end appear all through the
    // file.
    for (int i = 0; i < 20000; ++i) {
        expected.push_back("dir" + std::to_string(i) + "/file|-");
        many += expected.back() + (i % 2 ? "\n" : "\r\n");
    }
    EXPECT_EQ(LinesOf(many), expected);
}

// IsSafeManifestPath refuses an empty path, one over 255 bytes, a rooted one and any colon. It
// refuses any segment of only dots, even with trailing blanks (".", "..", "...", ".. "), while
// dots inside a name ("..a", "b..c") pass. A device name as any segment refuses the path, in any
// case and with an extension or trailing blanks. "com10", "console.txt" and "lpt" are ordinary
// names.
TEST(ManifestLine, RefusesPathsLeavingTheFolder)
{
    struct Case {
        std::string path;
        bool safe;
    };
    const Case cases[] = {
        {"a.txt", true},
        {"bin/sub/a.dll", true},
        {"bin\\a.dll", true},
        {"..a/b..c", true},
        {"", false},
        {"..", false},
        {"../x", false},
        {"..\\x", false},
        {"a/../../x", false},
        {"a\\..\\..\\x", false},
        {"a/..", false},
        {"a/.../x", false},
        {"a/.. /x", false},
        {"/etc/x", false},
        {"\\x", false},
        {"C:/Windows/x", false},
        {"c:x", false},
        {"a:b", false},
        {std::string(255, 'p'), true},
        {std::string(256, 'p'), false},
        // Device names open a device wherever they stand.
        {"COM1", false},
        {"bin/nul", false},
        {"Aux.txt", false},
        {"lpt9 .log/x", false},
        {"con/x", false},
        {"PRN", false},
        {"CONIN$", false},
        {"com10", true},
        {"console.txt", true},
        {"bin/nullable.dll", true},
        {"lpt/x", true},
        // The install folder itself, however written.
        {".", false},
        {"./a", false},
        {"a/.", false},
        {"a/./b", false},
        {". /x", false},
        {".hidden/a", true},
        // The launcher's own files: backups and downloads anywhere, the
        // manifest and the clean-up batch beside the launcher.
        {"a.txt.orvobak", false},
        {"bin/A.DLL.OrvoBak", false},
        {"a_20260101000000.orvobak", false},
        {".orvobak", false},
        {"a.orvobak. ", false},
        {"bin\\a.orvobak/", false},
        {"a.orvobak.txt", true},
        {"x.orvobak/a.txt", true},
        {"updater.txt", false},
        {"Updater.TXT.", false},
        {"del.bat", false},
        {"DEL.BAT ", false},
        {"del.bat/", false},
        {"bin/updater.txt", true},
        {"bin\\del.bat", true},
        {"del.bat.txt", true},
        // The folder where the swap holds files to delete, wherever it stands.
        {"bin/.orvobak/0/a.dll", false},
        {".orvobak/a.txt", false},
        {"bin\\.OrvoBak. \\a.txt", false},
        {".orvobak2/a.txt", true},
        {"a.orvobak/0/b.txt", true},
    };
    // The last segment may not end in ".orvobak", in any case and despite trailing dots, blanks or
    // a separator, and a segment that is just ".orvobak" is refused at any depth. "updater.txt"
    // and "del.bat" are refused only at the top level, so "bin/updater.txt" passes.
    for (const Case& c : cases) EXPECT_EQ(IsSafeManifestPath(c.path), c.safe) << c.path;
    // The superscript device forms, in the system code page the file
    // functions will read them in (where it has them).
    struct WideCase {
        const wchar_t* path;
        bool safe;
    };
    const WideCase superscripts[] = {
        {L"COM\u00b9", false},      {L"bin/lpt\u00b3.dll", false}, {L"Com\u00b2 .log/x", false},
        {L"COM\u00b9\u00b9", true}, {L"LPT\u00b9x", true},
    };
    for (const WideCase& c : superscripts) {
        char narrow[64];
        BOOL lossy = FALSE;
        int n = WideCharToMultiByte(CP_ACP, 0, c.path, -1, narrow, sizeof narrow, nullptr, &lossy);
        // A row is skipped when the code page cannot spell it without loss, so what this loop
        // checks depends on the machine. One superscript digit after COM or LPT makes a device
        // name; two, or a letter after one, do not.
        if (n <= 0 || lossy) continue;
        EXPECT_EQ(IsSafeManifestPath(narrow), c.safe) << narrow;
    }
}

TEST(RequestDeadline, BodiesOfAnyLengthTheClientAcceptsEarnTheirTime)
{
    // 6 s for the head, and a length's time at 4 KiB a second, told at once
    // or earned as the bytes come: past about 49 days it is out of reach of
    // a wait (capped), never wrapped round to a short one.
    const DWORD kCapped = 0xFFFFFFFE;
    const long long kTiB = 1LL << 40;
    const struct {
        long long bytes;
        DWORD ms;
    } cases[] = {
        {0, 6000},
        {1, 6000},
        {4096, 7000},
        {4096 * 1000, 1006000},
        {2 * kTiB, kCapped},
        {18446744073709552LL, kCapped},  // times 1000 passes 2^64 by 384
        {LLONG_MAX / 1000 + 1, kCapped},
        {LLONG_MAX, kCapped},
    };
    for (const auto& c : cases) {
        // told learns the length at once. earned starts with -1, no length known, and is credited
        // as the bytes arrive; both must end with the same time left.
        RequestDeadline told(6, 0), earned(6, 0);
        told.AllowBody(c.bytes);
        earned.AllowBody(-1);
        earned.BodyReceived(c.bytes);
        for (const RequestDeadline* d : {&told, &earned}) {
            const DWORD left = d->MsLeft();
            EXPECT_LE(left, c.ms) << c.bytes;
            // A result up to 1000 ms short of the row's value is allowed, but a capped value must
            // be exact.
            EXPECT_GE(left, c.ms == kCapped ? kCapped : c.ms - 1000) << c.bytes;
        }
    }
}

// FormatRollbackJournal writes one line per entry, each ending in CR LF: "R|target|backup" when
// there is a backup and "D|target" when the backup is empty. Parsing is all or nothing. A backup
// must be the target with ".orvobak" appended, or the same name under a numbered ".orvobak" folder
// beside it. Paths that leave the folder, name a device or the launcher's own files, or pass 255
// bytes are refused.
TEST(RollbackJournal, ReadsWhatItWritesAndRefusesAnythingElse)
{
    // The entries cover both separators, a numbered hold folder, an empty backup and bytes above
    // 0x7F, all of which must read back unchanged and in order.
    const std::vector<RollbackEntry> entries = {
        {"a.txt", "a.txt.orvobak"},
        {"n.txt", ""},
        {"bin/x.dll", "bin/.orvobak/0/x.dll"},
        {"bin\\sub\\y.dll", "bin\\sub\\y.dll.orvobak"},
        {"caf\xC3\xA9.txt", "caf\xC3\xA9.txt.orvobak"},
    };
    const std::string text = FormatRollbackJournal(entries);
    // "R|a.txt|a.txt.orvobak\r\n" is 23 bytes, so the first 29 reach six bytes into the next line,
    // showing the order kept and a "D" line with no backup field.
    EXPECT_EQ(text.substr(0, 29), "R|a.txt|a.txt.orvobak\r\nD|n.tx");
    std::vector<RollbackEntry> read;
    ASSERT_TRUE(ParseRollbackJournal(text, read));
    ASSERT_EQ(read.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(read[i].target, entries[i].target) << i;
        EXPECT_EQ(read[i].backup, entries[i].backup) << i;
    }

    const std::string line = "R|a.txt|a.txt.orvobak\r\n";
    std::string longest;  // as many lines as the bound takes
    while (longest.size() + 5 <= CRollbackJournal::kMaxBytes) longest += "D|a\r\n";
    EXPECT_TRUE(ParseRollbackJournal(longest, read));
    const struct {
        const char* what;
        std::string text;
    } malformed[] = {
        {"empty", ""},
        {"cut", line.substr(0, line.size() - 1)},
        {"LF only", "D|n.txt\n"},
        {"a blank line", line + "\r\n"},
        {"another kind", "X|a.txt\r\n"},
        {"no bar after the kind", "Da.txt\r\n"},
        {"no backup", "R|a.txt\r\n"},
        {"a backup to delete", "D|a.txt|a.txt.orvobak\r\n"},
        {"another file's backup", "R|a.txt|b.txt.orvobak\r\n"},
        {"a backup in another folder", "R|bin/x.dll|.orvobak/0/x.dll\r\n"},
        {"a hold not numbered", "R|bin/x.dll|bin/.orvobak/x/x.dll\r\n"},
        {"a backup that is the file", "R|a.txt|a.txt\r\n"},
        {"leaving the folder", "R|../a.txt|../a.txt.orvobak\r\n"},
        {"a drive", "D|C:/Windows/x.dll\r\n"},
        {"rooted", "D|/x.dll\r\n"},
        {"empty path", "D|\r\n"},
        {"a device", "D|nul.txt\r\n"},
        {"the launcher's own", "D|updater.txt\r\n"},
        {"a backup as the file", "D|a.txt.orvobak\r\n"},
        {"a NUL", std::string("D|a\0b\r\n", 7)},
        {"a tab", "D|a\tb\r\n"},
        {"too long a path", "D|" + std::string(256, 'p') + "\r\n"},
        {"too long a journal", longest + "D|a\r\n"},
        {"good lines, then a bad one", line + "D|n.txt\r\nQ\r\n"},
    };
    for (const auto& c : malformed) {
        // A stale entry is put in first, so a failed parse has to empty the output rather than
        // leave what was there.
        read = {{"stale", ""}};
        EXPECT_FALSE(ParseRollbackJournal(c.text, read)) << c.what;
        EXPECT_TRUE(read.empty()) << c.what;
    }
    // 255 bytes is the longest path accepted; the 256-byte row above is refused.
    EXPECT_TRUE(ParseRollbackJournal("D|" + std::string(255, 'p') + "\r\n", read));
}
