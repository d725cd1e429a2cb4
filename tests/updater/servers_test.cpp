// The update road against the web servers publishers run (nginx, Apache,
// lighttpd, busybox httpd, Python's http.server), started by the fixture
// real_servers.py on ports other than 80, all serving one release: the HTTP
// client's requests to them, and the real OrvoMain.exe updating a folder
// from each. Runs where the system code page is Chinese, as the release's
// manifest is.
#include "LauncherTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Md5.h"
#include "NBTCPClient.h"
#include "TestRelease.h"
#include "support/TestTree.h"

namespace {

struct Server {
    std::string name;
    int port = 0;
    std::string updateUrl;
};

std::map<std::string, Server> Servers()
{
    std::map<std::string, Server> servers;
    std::ifstream in("servers/servers.txt");
    for (Server s; in >> s.name >> s.port >> s.updateUrl;) servers[s.name] = s;
    return servers;
}

// What the servers serve at path (UTF-8, below their document root).
std::string Served(const std::string& path)
{
    return ReadWide(WideOf("servers/www/" + path));
}

std::wstring FromCodePage(const std::string& text)
{
    int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.c_str(), int(text.size()), nullptr, 0);
    std::wstring wide(n > 0 ? size_t(n) : 0, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.c_str(), int(text.size()), &wide[0], n);
    return wide;
}

class QuietClient : public CNBTCPClient {
public:
    void OnProgress(long long, long long) override {}
};

}  // namespace

// Each server's own way of framing a body and of building a redirect.
TEST(RealServers, BodiesAndRedirectsAsEachServerSendsThem)
{
    std::map<std::string, Server> servers = Servers();
    struct Case {
        const char* server;
        const char* path;
        std::string expected;
        const char* what;
    };
    const Case cases[] = {
        {"nginx", "release/notice.txt", Served("release/notice.txt"), "a chunked body"},
        {"busybox", "cgi-bin/updater.ini",
         "http://127.0.0.1:" + std::to_string(servers["busybox"].port) + "/release\r\n",
         "a body that ends with the connection"},
        {"python", "release/version.txt", Served("release/version.txt"), "an HTTP/1.0 response"},
        {"nginx", "old/version.txt", Served("release/version.txt"), "a redirect to $http_host"},
        {"apache", "old/version.txt", Served("release/version.txt"), "a stock Redirect, built from Host"},
        {"lighttpd", "old/version.txt", Served("release/version.txt"), "url.redirect"},
        {"nginx", "moved/my%20docs/read%20me.txt", Served("release/my docs/read me.txt"),
         "a target sent back decoded, with blanks"},
        {"nginx", "old/%E4%B8%AD%E6%96%87.txt", Served("release/\xE4\xB8\xAD\xE6\x96\x87.txt"),
         "a target sent back decoded, in UTF-8"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.expected.empty()) << c.what;
        QuietClient client;
        ASSERT_EQ(client.Init(6), 1);
        const std::string url = "http://127.0.0.1:" + std::to_string(servers[c.server].port) + "/" + c.path;
        std::vector<char> buffer(64 * 1024);
        EXPECT_EQ(client.HTTPGet(url.c_str(), buffer.data(), int(buffer.size())), int(c.expected.size()))
            << c.server << ": " << c.what << " (status " << client.GetStatusCode() << ", error "
            << client.GetLastErrorCode() << ")";
        EXPECT_EQ(std::string(buffer.data()), c.expected) << c.server << ": " << c.what;
    }
}

// A release of ordinary files, each fetched by the real launcher: names with
// blanks and in Chinese, a folder to make in each kind, a file to delete,
// through each server's redirect where it has one.
TEST(LauncherOnServers, EachServerUpdatesAFolderAndTheClientStarts)
{
    ASSERT_EQ(GetACP(), 936u);
    const std::map<std::string, Server> servers = Servers();
    ASSERT_EQ(servers.size(), 5u);
    struct Run {
        std::wstring folder;
        Launcher launcher;
    };
    std::map<std::string, Run> runs;
    for (const auto& entry : servers) {
        Run& run = runs[entry.first];
        run.folder = FullPathOf(L"inst_servers\\" + WideOf(entry.first) + L"\\Orvo 游戏");
        RemoveTreeWide(run.folder);
        MakeFoldersWide(run.folder);
        WriteWide(run.folder + L"\\old.txt", "listed to be deleted");
        // Started together: each has a folder and a server of its own.
        run.launcher = StartLauncherIn(ORVO_MAIN_EXE, run.folder, entry.second.updateUrl);
        ASSERT_TRUE(run.launcher.process.Valid()) << entry.first;
    }

    // The manifest, read as the launcher reads it: code page text.
    std::vector<std::pair<std::wstring, std::string>> lines;
    std::istringstream manifest(Served("release/updater.txt"));
    for (std::string line; std::getline(manifest, line);) {
        ASSERT_TRUE(!line.empty() && line.back() == '\r');
        const size_t bar = line.find('|');
        ASSERT_NE(bar, std::string::npos) << line;
        lines.push_back({FromCodePage(line.substr(0, bar)), line.substr(bar + 1, line.size() - bar - 2)});
    }
    ASSERT_EQ(lines.size(), 9u);

    // They run at once: one time limit for all of them.
    const DWORD start = GetTickCount(), limit = 120000;
    for (auto& entry : runs) {
        const std::string& name = entry.first;
        const std::wstring& folder = entry.second.folder;
        const DWORD spent = GetTickCount() - start;
        EXPECT_EQ(ExitCodeWithin(entry.second.launcher, spent < limit ? limit - spent : 0), 0u) << name;
        const std::string record = WaitForClientRecord(folder, 20000);
        EXPECT_NE(record.find("cwd=" + Utf8Of(folder) + "\n"), std::string::npos) << name << ": " << record;
        // The folder as the release has it, and nothing else but the
        // launcher's own files.
        std::set<std::wstring> expected = {L"OrvoMain.exe", L"client_started.txt"};
        for (const auto& line : lines) {
            std::wstring local = line.first;
            for (wchar_t& c : local) c = c == L'/' ? L'\\' : c;
            const std::wstring path = folder + L"\\" + local;
            if (line.second == "0") {
                const DWORD attributes = GetFileAttributesW(path.c_str());
                EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                    << name << ": " << Utf8Of(local);
                continue;
            }
            if (line.second == "-") {
                EXPECT_FALSE(ExistsWide(path)) << name << ": " << Utf8Of(local);
                continue;
            }
            const std::string bytes = ReadWide(path);
            EXPECT_TRUE(bytes == Served("release/" + Utf8Of(line.first))) << name << ": " << Utf8Of(local);
            EXPECT_EQ(Md5Of(bytes), line.second) << name << ": " << Utf8Of(local);
            expected.insert(local);
        }
        EXPECT_TRUE(WaitGone(folder + L"\\del.bat", 30000)) << name;
        const std::vector<std::wstring> listed = ListTree(folder);
        std::set<std::wstring> present(listed.begin(), listed.end());
        for (auto it = present.begin(); it != present.end();)
            it = it->rfind(L"log\\", 0) == 0 ? present.erase(it) : std::next(it);
        EXPECT_TRUE(present == expected) << name << ": " << present.size() << " files, " << expected.size()
                                         << " expected";
    }
}
