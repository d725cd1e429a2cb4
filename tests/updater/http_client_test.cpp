// The HTTP client against the scripted loopback server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <fstream>
#include <regex>
#include <vector>

#include "NBTCPClient.h"
#include "TestRelease.h"

namespace {

// Keeps only the last progress call; {-1, -1} means none came.
class QuietClient : public CNBTCPClient {
public:
    void OnProgress(long long total, long long received) override { last = {total, received}; }
    std::pair<long long, long long> last{-1, -1};
};

// Formats into 2048 bytes; vsnprintf cuts a longer line and still ends it with a terminator, so at
// most 2047 characters are kept.
std::string Format(const char* format, va_list args)
{
    char line[2048];
    vsnprintf(line, sizeof line, format, args);
    return line;
}

// Keeps the lines of both logs for the test to read.
class RecordingClient : public CNBTCPClient {
public:
    void Log(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        infos.push_back(Format(format, args));
        va_end(args);
    }
    void LogError(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        errors.push_back(Format(format, args));
        va_end(args);
    }
    // Progress is ignored; these tests look only at the two logs.
    void OnProgress(long long, long long) override {}
    std::vector<std::string> infos;
    std::vector<std::string> errors;
};

}  // namespace

TEST(HttpClient, GetIntoMemoryRespectsTheBuffer)
{
    TestRelease release("mem");
    release.AddFile("600.txt", std::string(600, 'm'));
    release.AddFile("511.txt", std::string(511, 'n'));
    release.AddFile("512.txt", std::string(512, 'o'));
    release.AddFile("empty.txt", "");
    QuietClient client;
    ASSERT_EQ(client.Init(2), 1);
    // The buffer has 512 bytes but a terminator needs one, so 511 bytes fit while 512 and 600 give
    // kHttpTooLarge. An empty body gives 0 and an empty string.
    char buffer[512];
    struct Case {
        const char* path;
        int result;
        size_t length;
    };
    const Case cases[] = {
        {"600.txt", kHttpTooLarge, 0}, {"512.txt", kHttpTooLarge, 0},      {"511.txt", 511, 511},
        {"empty.txt", 0, 0},           {"missing.txt", kHttpBadStatus, 0},
    };
    for (const Case& c : cases) {
        memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(client.HTTPGet(release.Url(c.path).c_str(), buffer, sizeof buffer), c.result) << c.path;
        // A failed request leaves the buffer unchecked.
        if (c.result >= 0) {
            EXPECT_EQ(strlen(buffer), c.length) << c.path;
        }
    }
    // The status left is the last request's, the 404 of missing.txt.
    EXPECT_EQ(client.GetStatusCode(), 404);
    // A body too large for the buffer fails without the client asking for it again.
    EXPECT_EQ(release.CountRequests("600.txt"), 1);
}

TEST(HttpClient, LengthHeaderIsLoggedAsReceived)
{
    TestRelease release("lengthlog");
    for (const char* name : {"plain.txt", "lower.txt", "bad.txt", "none.txt"})
        release.AddFile(name, std::string(511, 'l'));
    release.AddBehaviour("lower.txt lower");
    release.AddBehaviour("bad.txt badlength 123456789012345678901234567890");
    release.AddBehaviour("none.txt nolength");
    struct Case {
        const char* path;
        int result;
        const char* line;
    };
    // The logged length is the header's text, whatever the letter case of the header's name. A
    // value over 20 characters is cut to 20 in the log and refused as a length. With no length
    // header no such line appears, and the body runs until the connection closes.
    const Case cases[] = {
        {"plain.txt", 511, "get content length buf 511"},
        {"lower.txt", 511, "get content length buf 511"},
        {"bad.txt", kHttpNoLength, "get content length buf 12345678901234567890"},  // 20 characters at most
        {"none.txt", 511, nullptr},                                                 // read until the server closes
    };
    for (const Case& c : cases) {
        RecordingClient client;
        ASSERT_EQ(client.Init(2), 1);
        char buffer[1024];
        EXPECT_EQ(client.HTTPGet(release.Url(c.path).c_str(), buffer, sizeof buffer), c.result) << c.path;
        std::vector<std::string> lines;
        // Only lines starting with the 23-character prefix are compared.
        for (const std::string& e : client.infos)
            if (e.compare(0, 23, "get content length buf ") == 0) lines.push_back(e);
        if (c.line) {
            ASSERT_EQ(lines.size(), 1u) << c.path;
            EXPECT_EQ(lines[0], c.line) << c.path;
        } else {
            EXPECT_TRUE(lines.empty()) << c.path;
        }
    }
}

TEST(HttpClient, TheErrorLogHoldsOnlyErrors)
{
    // A good answer, a redirect to one and a refusal, into memory and into a
    // file: only the refusal's status reaches the error log.
    TestRelease release("errorlog");
    release.AddFile("good.txt", "good");
    release.AddBehaviour("moved.txt redirect 302 http://127.0.0.1:{port}/errorlog/good.txt");
    struct Case {
        const char* path;
        bool toFile;
        long long result;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"good.txt", false, 4, {}},
        {"good.txt", true, 4, {}},
        {"moved.txt", false, 4, {}},
        {"moved.txt", true, 4, {}},
        {"missing.txt", false, kHttpBadStatus, {"http status code is 404"}},
        {"missing.txt", true, kHttpBadStatus, {"status code is 404"}},
    };
    for (const Case& c : cases) {
        RecordingClient client;
        ASSERT_EQ(client.Init(2), 1);
        char buffer[64];
        // The file case saves under "got.txt" in the install folder, with no digest given.
        const long long rc = c.toFile ? client.HTTPGetFile(release.Url(c.path).c_str(), release.InstallDir().c_str(),
                                                           "got.txt", nullptr, 1)
                                      : client.HTTPGet(release.Url(c.path).c_str(), buffer, sizeof buffer);
        EXPECT_EQ(rc, c.result) << c.path << " " << c.toFile;
        EXPECT_EQ(client.errors, c.errors) << c.path << " " << c.toFile;
        // A success's status goes to the info log instead.
        const std::string ok = c.toFile ? "status code is 200" : "http status code is 200";
        // Exactly one such line per success, redirect or not; a refusal logs none.
        EXPECT_EQ(std::count(client.infos.begin(), client.infos.end(), ok), c.result >= 0 ? 1 : 0)
            << c.path << " " << c.toFile;
    }
}

TEST(HttpClient, FileGetHandlesServerBehaviours)
{
    // 150000 bytes spread across all byte values, NUL included, so any text-style handling would
    // show as a mismatch.
    std::string body(150000, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = char(i * 13 + i / 255);
    struct Case {
        const char* rule;
        int result;
        bool fileLeft;
    };
    // Bodies whose length is split, in any letter case, longer than stated, zero, missing or
    // chunked all arrive whole. A negative length or one past 64 bits gives kHttpNoLength. Cut
    // bodies, stalls, an oversized head and a long length that never comes give kHttpNetFail. A
    // 500 or a 404 gives kHttpBadStatus.
    const Case cases[] = {
        {"", 150000, true},
        {"f.bin split", 150000, true},
        {"f.bin lower", 150000, true},
        {"f.bin mixed", 150000, true},
        {"f.bin longer 5000", 150000, true},
        {"f.bin zero", 0, true},
        // Without a length the body is chunked, or ends with the connection.
        {"f.bin nolength", 150000, true},
        {"f.bin nolength10", 150000, true},
        {"f.bin chunked 4096", 150000, true},
        {"f.bin chunked 100000 ext trailer", 150000, true},
        {"f.bin chunked 7 withlength", 150000, true},
        {"f.bin badlength -5", kHttpNoLength, false},
        {"f.bin badlength 99999999999999999999", kHttpNoLength, false},
        // A length far past what comes: the close cuts the body short.
        {"f.bin badlength 99999999999999", kHttpNetFail, false},
        {"f.bin close 1000", kHttpNetFail, false},
        {"f.bin stall 4", kHttpNetFail, false},
        {"f.bin bighead", kHttpNetFail, false},
        {"f.bin status 500", kHttpBadStatus, false},
        {"f.bin status 404", kHttpBadStatus, false},
        {"f.bin redirect 302 http://127.0.0.1:{port2}/beh/real.bin", 150000, true},
        {"f.bin redirect 300 /beh/real.bin", 150000, true},
        {"f.bin redirect_lc 305 real.bin", 150000, true},
        {"f.bin redirect 306 /beh/real.bin", kHttpBadStatus, false},
        {"f.bin redirect 307 /beh/real.bin", 150000, true},
        {"f.bin redirect 308 http://127.0.0.1:{port2}/beh/real.bin", 150000, true},
        {"f.bin noloc 302", kHttpBadStatus, false},
        {"f.bin redirect 302 https://127.0.0.1/beh/real.bin", kHttpBadStatus, false},
        {"f.bin redirect 302 /beh/f.bin", kHttpBadStatus, false},
    };
    // Redirects 300, 302, 305, 307 and 308 are followed, relative or absolute, even to the second
    // port. 306, a missing Location, an https target and a redirect back to f.bin itself give
    // kHttpBadStatus.
    for (const Case& c : cases) {
        // A fresh release for each case keeps one rule from adding to the next.
        TestRelease release("beh");
        release.AddFile("f.bin", body);
        release.AddFile("real.bin", body);
        if (*c.rule) release.AddBehaviour(c.rule);
        QuietClient client;
        ASSERT_EQ(client.Init(1), 1);
        DWORD start = GetTickCount();
        long long rc =
            client.HTTPGetFile(release.Url("f.bin").c_str(), release.InstallDir().c_str(), nullptr, nullptr, 1);
        EXPECT_EQ(rc, c.result) << c.rule;
        // Init(1) gives a one-second time-out, so every case, stalls included, must end well
        // within 15 s.
        EXPECT_LT(GetTickCount() - start, 15000u) << c.rule;
        std::string installed = release.Installed("f.bin");
        // A failure leaves no f.bin, not even a partial one.
        EXPECT_EQ(PathExists(release.InstallDir() + "/f.bin"), c.fileLeft) << c.rule;
        if (c.result > 0) {
            EXPECT_TRUE(installed == body) << c.rule;
        }
        if (c.result >= 0) {
            // Progress ends with total and received both equal to the length, {0, 0} for the zero
            // body.
            EXPECT_EQ(client.last, std::make_pair((long long)c.result, (long long)c.result)) << c.rule;
        }
        // No ".orvobak" file is left behind, whether the case succeeds or fails.
        EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty()) << c.rule;
        // After a redirect the file is still saved under the requested name f.bin, never under the
        // target's name.
        EXPECT_FALSE(PathExists(release.InstallDir() + "/real.bin")) << c.rule;
    }
}

// A body without a length must fit the buffer as one with a length does,
// and a body cut short in its chunks is no body.
TEST(HttpClient, BodiesWithoutALengthIntoMemory)
{
    const std::string body(3000, 'c');
    struct Case {
        const char* rule;
        int size;
        int result;
    };
    // Without a length the buffer must still keep one byte free: 3000 bytes fit in 3001 but not in
    // 3000, just as with a length.
    const Case cases[] = {
        {"m.txt nolength", 3001, 3000},
        {"m.txt nolength", 3000, kHttpTooLarge},
        {"m.txt nolength10", 4096, 3000},
        {"m.txt chunked 1000", 3001, 3000},
        {"m.txt chunked 1000", 3000, kHttpTooLarge},
        {"m.txt chunked 1 ext trailer", 4096, 3000},
    };
    for (const Case& c : cases) {
        TestRelease release("memnolen");
        release.AddFile("m.txt", body);
        release.AddBehaviour(c.rule);
        QuietClient client;
        ASSERT_EQ(client.Init(2), 1);
        std::vector<char> buffer(c.size, 'X');
        EXPECT_EQ(client.HTTPGet(release.Url("m.txt").c_str(), buffer.data(), c.size), c.result)
            << c.rule << " " << c.size;
        if (c.result >= 0) {
            EXPECT_EQ(std::string(buffer.data()), body) << c.rule;
        }
    }
}

// Responses sent as they stand: a body whose framing cannot be trusted fails
// the request, into memory or into a file, and leaves nothing behind.
TEST(HttpClient, MalformedFramingFails)
{
    using namespace std::string_literals;
    const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    struct Case {
        const char* what;
        std::string response;
        int result;
    };
    // Broken chunk sizes, data not ended by CR LF, cut bodies and bad trailers fail as
    // kHttpNetFail. Two Content-Length headers, or a coding the client cannot undo, give
    // kHttpNoLength. The s suffix keeps the NUL inside the extension's string.
    const Case cases[] = {
        {"bad hex", head + "5z\r\nhello\r\n0\r\n\r\n", kHttpNetFail},
        {"no size", head + "\r\nhello\r\n0\r\n\r\n", kHttpNetFail},
        {"size line too long", head + "5;" + std::string(5000, 'e') + "\r\nhello\r\n0\r\n\r\n", kHttpNetFail},
        {"data not ended by CR LF", head + "5\r\nhelloX\r\n0\r\n\r\n", kHttpNetFail},
        {"cut in a chunk", head + "5\r\nhel", kHttpNetFail},
        {"cut before the last chunk", head + "5\r\nhello\r\n", kHttpNetFail},
        {"cut in the trailers", head + "5\r\nhello\r\n0\r\nX-A: 1\r\n", kHttpNetFail},
        {"size past 64 bits", head + "10000000000000000\r\nhello\r\n0\r\n\r\n", kHttpNetFail},
        {"a NUL in an extension", head + "5;a\0b\r\nhello\r\n0\r\n\r\n"s, kHttpNetFail},
        {"a bare LF after a size", head + "5\nhello\r\n0\r\n\r\n", kHttpNetFail},
        {"a trailer without a colon", head + "5\r\nhello\r\n0\r\nX-A 1\r\n\r\n", kHttpNetFail},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello!", kHttpNoLength},
        {"a coding that cannot be undone",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", kHttpNoLength},
    };
    for (const Case& c : cases) {
        TestRelease release("badchunks");
        release.AddFile("r.bin", c.response);
        release.AddBehaviour("r.bin raw");
        QuietClient client;
        ASSERT_EQ(client.Init(2), 1);
        char buffer[64];
        // The same response must fail alike into memory and into a file.
        EXPECT_EQ(client.HTTPGet(release.Url("r.bin").c_str(), buffer, sizeof buffer), c.result) << c.what;
        EXPECT_EQ(client.HTTPGetFile(release.Url("r.bin").c_str(), release.InstallDir().c_str(), nullptr, nullptr, 1),
                  c.result)
            << c.what;
        EXPECT_FALSE(PathExists(release.InstallDir() + "/r.bin")) << c.what;
        EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty()) << c.what;
    }
}

// A redirect's target goes out as a request line can carry it; the request
// names the host with its port, which servers build their redirects from.
TEST(HttpClient, RequestsCarryEncodedTargetsAndTheHostsPort)
{
    TestRelease release("enc");
    // One name has a blank inside a folder, one a non-ASCII byte, and one a percent sign.
    for (const char* name : {"new dir/with space.bin", "caf\xE9.bin", "already encoded.bin", "100%.bin", "frag.bin"})
        release.AddFile(name, std::string("payload of ") + name);
    struct Case {
        const char* location;
        const char* file;
        const char* requested;
    };
    // The last column is what the second request line must show. A blank goes out as %20, "%2520"
    // goes out as "%20", "%25" stays, and "%23" with what follows is dropped.
    const Case cases[] = {
        {"/enc/new%20dir/with%20space.bin", "new dir/with space.bin", "/enc/new%20dir/with%20space.bin"},
        {"http://127.0.0.1:{port}/enc/caf%C3%A9.bin", "caf\xE9.bin", "/enc/caf%C3%A9.bin"},
        {"/enc/already%2520encoded.bin", "already encoded.bin", "/enc/already%20encoded.bin"},
        {"/enc/100%25.bin", "100%.bin", "/enc/100%25.bin"},
        {"/enc/frag.bin%23part", "frag.bin", "/enc/frag.bin"},
    };
    for (const Case& c : cases) {
        release.ClearRequests();
        // Truncating the behaviour file leaves only this case's rule, where AddBehaviour would add
        // to the rules already there.
        std::ofstream(release.ServedDir() + "/_behaviour.txt", std::ios::trunc)
            << "moved.bin redirect_raw 301 " << c.location << "\n";
        QuietClient client;
        ASSERT_EQ(client.Init(2), 1);
        char buffer[64];
        const std::string expected = std::string("payload of ") + c.file;
        EXPECT_EQ(client.HTTPGet(release.Url("moved.bin").c_str(), buffer, sizeof buffer), int(expected.size()))
            << c.location;
        EXPECT_EQ(std::string(buffer), expected) << c.location;
        std::vector<std::string> lines = release.Requests();
        // Two requests: moved.bin, then the redirect's target.
        ASSERT_EQ(lines.size(), 2u) << c.location;
        EXPECT_EQ(lines[1], std::string("GET ") + c.requested + " HTTP/1.1") << c.location;
        // Every head, the redirected one too, names the host with the server's first port.
        for (const std::string& head : release.RequestHeads()) {
            EXPECT_NE(head.find("\r\nHost: 127.0.0.1:" + std::to_string(ServerPort()) + "\r\n"), std::string::npos)
                << head;
        }
    }
}

// A server that sends a byte every 100 ms would hold a request for minutes:
// the time-out covers the head, and the body's length at 4 KiB a second
// is added to it.
TEST(HttpClient, TricklingServerFailsWithinTheDeadline)
{
    TestRelease release("trickle");
    release.AddFile("slow.txt", std::string(2048, 's'));
    release.AddFile("head.txt", std::string(10, 'h'));
    release.AddFile("nolength.txt", std::string(2048, 'n'));
    release.AddBehaviour("slow.txt trickle_body");
    release.AddBehaviour("head.txt trickle");
    release.AddBehaviour("nolength.txt trickle_nolength");
    QuietClient client;
    ASSERT_EQ(client.Init(2), 1);
    struct Case {
        const char* path;
        bool toFile;
        DWORD deadlineMs;
    };
    // head.txt trickles its head, so it gets the two-second time-out alone. slow.txt has a
    // 2048-byte body told by its length, and at 4 KiB a second that adds 0.5 s, so 2500 ms.
    // nolength.txt trickles without a length and gets the same bound.
    const Case cases[] = {
        {"head.txt", false, 2000}, {"head.txt", true, 2000},      {"slow.txt", false, 2500},
        {"slow.txt", true, 2500},  {"nolength.txt", false, 2500}, {"nolength.txt", true, 2500},
    };
    for (const Case& c : cases) {
        char buffer[4096];
        DWORD start = GetTickCount();
        int rc = c.toFile ? client.HTTPGetFile(release.Url(c.path).c_str(), release.InstallDir().c_str(), nullptr,
                                               nullptr, 1)
                          : client.HTTPGet(release.Url(c.path).c_str(), buffer, sizeof buffer);
        DWORD took = GetTickCount() - start;
        EXPECT_EQ(rc, kHttpNetFail) << c.path;
        // The time-out, not a closed connection, ends each request.
        EXPECT_EQ(client.GetLastErrorCode(), WSAETIMEDOUT) << c.path;
        // Trickled whole, the response would take 20 s or more.
        EXPECT_LT(took, c.deadlineMs + 1500) << c.path;
    }
    // The partly received slow.txt is not kept.
    EXPECT_FALSE(PathExists(release.InstallDir() + "/slow.txt"));
    EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty());
}

// A body whose length is not told earns its time as it comes: one slower
// than the time-out but steady arrives whole, as one with a length does.
TEST(HttpClient, SteadyBodiesLongerThanTheTimeOutArrive)
{
    TestRelease release("steady");
    const std::string body(100000, 's');
    release.AddFile("told.bin", body);
    release.AddFile("untold.bin", body);
    release.AddBehaviour("told.bin pace 40000");
    release.AddBehaviour("untold.bin pace 40000 nolength");
    for (const char* name : {"told.bin", "untold.bin"}) {
        QuietClient client;
        // A one-second time-out, which each paced body must outlast.
        ASSERT_EQ(client.Init(1), 1);
        const DWORD start = GetTickCount();
        EXPECT_EQ(client.HTTPGetFile(release.Url(name).c_str(), release.InstallDir().c_str(), nullptr, nullptr, 1),
                  (long long)body.size())
            << name;
        EXPECT_GT(GetTickCount() - start, 2000u) << name;  // twice the time-out at least
        EXPECT_TRUE(release.Installed(name) == body) << name;
    }
}

TEST(HttpClient, RedirectChainsAreBounded)
{
    TestRelease release("chain");
    release.AddFile("real.bin", "payload");
    for (int i = 0; i < 6; ++i)
        release.AddBehaviour("r" + std::to_string(i) + " redirect 302 /chain/r" + std::to_string(i + 1));
    release.AddBehaviour("r6 redirect 302 /chain/real.bin");
    QuietClient client;
    ASSERT_EQ(client.Init(1), 1);
    char buffer[64];
    EXPECT_EQ(client.HTTPGet(release.Url("r2").c_str(), buffer, sizeof buffer), 7);  // five hops
    EXPECT_STREQ(buffer, "payload");
    EXPECT_EQ(client.HTTPGet(release.Url("r1").c_str(), buffer, sizeof buffer), kHttpBadStatus);  // six
    // Both runs reached r6, but only the five-hop run went on to real.bin; the six-hop run stopped
    // before following r6's redirect.
    EXPECT_EQ(release.CountRequests("r6"), 2);
    EXPECT_EQ(release.CountRequests("real.bin"), 1);
}

TEST(HttpClient, FileGetChecksDigestAndNames)
{
    TestRelease release("names");
    release.AddFile("dir/x.bin", "content");
    release.AddFile("dir/index", "index body");
    release.AddBehaviour("dir/ redirect 302 /names/dir/index");
    QuietClient client;
    ASSERT_EQ(client.Init(1), 1);
    const std::string folder = release.InstallDir();
    // A lower-case digest matches, and the file is saved under the given name y.bin.
    EXPECT_EQ(
        client.HTTPGetFile(release.Url("dir/x.bin").c_str(), folder.c_str(), "y.bin", Md5Of("content").c_str(), 1), 7);
    EXPECT_EQ(release.Installed("y.bin"), "content");
    std::string upper = Md5Of("content");
    for (char& c : upper) c = char(toupper(c));
    // The upper-case form of the same digest does not match, and the failed file is not left
    // behind.
    EXPECT_EQ(client.HTTPGetFile(release.Url("dir/x.bin").c_str(), folder.c_str(), "z.bin", upper.c_str(), 1),
              kHttpNetFail);
    EXPECT_FALSE(PathExists(folder + "/z.bin"));
    // A URL ending in "/" names the file by the time.
    EXPECT_EQ(client.HTTPGetFile(release.Url("dir/").c_str(), folder.c_str(), nullptr, nullptr, 1), 10);
    // The time-stamped file is found by the text "20" in its name, which is 14 characters long
    // with no extension.
    std::vector<std::string> stamped = FindFiles(folder, "20");
    ASSERT_EQ(stamped.size(), 1u);
    EXPECT_EQ(stamped[0].size(), folder.size() + 1 + 14);
    EXPECT_TRUE(FindFiles(folder, ".orvobak").empty());
    // A path that would not fit is refused, never cut.
    std::string deep = folder + "/" + std::string(240, 'd');
    // 240 more characters push the path past what the client accepts, so it gives kHttpFileFail
    // and writes nothing.
    EXPECT_EQ(client.HTTPGetFile(release.Url("dir/x.bin").c_str(), deep.c_str(), "x.bin", nullptr, 1), kHttpFileFail);
}

TEST(HttpClient, ConnectionFailuresGiveMinusOne)
{
    QuietClient client;
    ASSERT_EQ(client.Init(1), 1);
    char buffer[16];
    // Port 1 on the loopback refuses at once.
    EXPECT_EQ(client.HTTPGet("http://127.0.0.1:1/x", buffer, sizeof buffer), kHttpNetFail);
    EXPECT_NE(client.GetLastErrorCode(), 0);
    // The reserved .invalid top-level domain never resolves.
    EXPECT_EQ(client.HTTPGet("http://no-such-host.invalid/x", buffer, sizeof buffer), kHttpNetFail);
    EXPECT_EQ(client.HTTPGet("https://127.0.0.1/x", buffer, sizeof buffer), kHttpNetFail);
}

TEST(HttpClient, LogLinesAreBoundedAndDated)
{
    CNBTCPClient client;
    // A tick-count marker picks this run's lines out of log files that earlier runs also wrote to.
    const std::string marker = "long-message-" + std::to_string(GetTickCount());
    client.LogError("%s%s", marker.c_str(), std::string(3000, 'q').c_str());
    client.Log("%s short", marker.c_str());
    SYSTEMTIME t;
    GetLocalTime(&t);
    char suffix[32];
    // The log files are named by the local date.
    snprintf(suffix, sizeof suffix, "%04d-%02d-%02d.txt", t.wYear, t.wMonth, t.wDay);
    struct Case {
        std::string file;
        size_t length;
    };
    // The error line is cut to 1022 characters; the info line is kept whole.
    const Case cases[] = {{std::string("log/UpdateLogError") + suffix, 1022},
                          {std::string("log/UpdateLog") + suffix, 0}};
    for (const Case& c : cases) {
        std::string text = ReadFileBytes(c.file);
        size_t at = text.find(marker);
        ASSERT_NE(at, std::string::npos) << c.file;
        // Each line begins with an 11-character "hh:mm:ss - " stamp.
        ASSERT_GE(at, 11u);
        // The line runs up to its LF but not past it, so the CR of CR LF is its last character.
        std::string line = text.substr(at - 11, text.find('\n', at) - (at - 11));
        EXPECT_TRUE(std::regex_match(line, std::regex("\\d\\d:\\d\\d:\\d\\d - " + marker + ".*\r")))
            << line.substr(0, 40);
        if (c.length) {
            EXPECT_EQ(line.size(), c.length + 1) << c.file;  // 1022 characters, then the CR of CR LF
        } else {
            EXPECT_EQ(line.substr(11 + marker.size()), " short\r");
        }
    }
}

TEST(HttpClient, LogLinesGoWholeToStandardOutput)
{
    // Standard output is a file for the time of two lines; each log's path
    // follows its first line, when the log opens.
    const std::string path = "log_echo.txt";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    // Until it is restored below, whatever the client writes to standard output goes into the
    // file.
    SetStdHandle(STD_OUTPUT_HANDLE, file);
    {
        CNBTCPClient client;
        client.Log("echo %s", "one");
        client.LogError("echo %s", "two");
    }
    SetStdHandle(STD_OUTPUT_HANDLE, saved);
    CloseHandle(file);
    const std::string text = ReadFileBytes(path);
    // Echoed lines end in a bare LF, unlike the CR LF of the log files.
    const std::string time = "\\d\\d:\\d\\d:\\d\\d - ", date = "\\d{4}-\\d\\d-\\d\\d\\.txt\n";
    EXPECT_TRUE(std::regex_match(text, std::regex(time + "echo one\n[^\n]*\\\\log\\\\UpdateLog" + date + time +
                                                  "echo two\n[^\n]*\\\\log\\\\UpdateLogError" + date)))
        << text;
}

TEST(HttpClient, ConnectToAPeerThatNeverAnswersIsBounded)
{
    QuietClient client;  // starts Winsock for the sockets below
    ASSERT_EQ(client.Init(1), 1);
    // A listener whose backlog is full drops further connection requests, so
    // the handshake never completes.
    SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(listener, INVALID_SOCKET);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A backlog of 0, filled by the four connects below, leaves later handshakes unanswered.
    ASSERT_EQ(listen(listener, 0), 0);
    int length = sizeof address;
    // Binding to port 0 lets the system pick a port, and getsockname reads it back.
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::vector<SOCKET> fillers;
    for (int i = 0; i < 4; ++i) {
        SOCKET filler = socket(AF_INET, SOCK_STREAM, 0);
        u_long nonBlocking = 1;
        ioctlsocket(filler, FIONBIO, &nonBlocking);
        // A non-blocking connect returns at once, so its result is not checked.
        connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    // Gives the fillers' handshakes time to take the queue before the real request.
    Sleep(200);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";
    char buffer[16];
    DWORD start = GetTickCount();
    EXPECT_EQ(client.HTTPGet(url.c_str(), buffer, sizeof buffer), kHttpNetFail);
    // The connect is bounded by the one-second time-out and ends as WSAETIMEDOUT, not as a
    // refusal.
    EXPECT_LT(GetTickCount() - start, 10000u);
    EXPECT_EQ(client.GetLastErrorCode(), WSAETIMEDOUT);
    for (SOCKET filler : fillers) closesocket(filler);
    closesocket(listener);
}
