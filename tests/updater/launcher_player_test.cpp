// The launcher as a player without administrator rights runs it, on an
// install folder only administrators may change, as Program Files is. Wine
// denies what the Unix mode denies, but never to root: unprivileged_user.sh
// runs this program as an unprivileged Unix user, in a prefix of its own,
// beside a folder of root's that the user may only read. Wine gives every
// process of that user an elevated token, and links a limited one to it:
// the launchers start under the limited one, as a player's do.
#include "LauncherTestSupport.h"

#include <gtest/gtest.h>

#include <map>

#include "LauncherFolders.h"
#include "TestRelease.h"
#include "base/WinHandles.h"

namespace {

// The install folder unprivileged_user.sh made, beside the working folder.
std::wstring InstallFolder()
{
    return FullPathOf(L"..\\protected\\Orvoesports");
}

bool IsElevated(HANDLE token)
{
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    return GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) && elevation.TokenIsElevated;
}

// The token of a player without administrator rights: the limited token
// linked to this process's elevated one, as a primary token; invalid when
// there is none.
WUI::UniqueHandle PlayersToken()
{
    HANDLE own = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own)) return WUI::UniqueHandle();
    WUI::UniqueHandle ownToken(own);
    TOKEN_LINKED_TOKEN linked = {};
    DWORD size = 0;
    if (!GetTokenInformation(own, TokenLinkedToken, &linked, sizeof linked, &size)) return WUI::UniqueHandle();
    WUI::UniqueHandle linkedToken(linked.LinkedToken);
    HANDLE primary = nullptr;
    if (!DuplicateTokenEx(linked.LinkedToken, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenPrimary, &primary))
        return WUI::UniqueHandle();
    return WUI::UniqueHandle(primary);
}

// Every file and folder below folder, with the bytes of each file.
std::map<std::wstring, std::string> Snapshot(const std::wstring& folder)
{
    std::map<std::wstring, std::string> entries;
    WIN32_FIND_DATAW entry;
    WUI::FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (!find.Valid()) return entries;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            entries[path + L"\\"] = "";
            for (const auto& inner : Snapshot(path)) entries.insert(inner);
        } else {
            entries[path] = ReadWide(path);
        }
    } while (FindNextFileW(find.Get(), &entry));
    return entries;
}

// What the launchers wrote today to their logs in the player's own folder.
std::string PlayersLogs()
{
    std::string text;
    for (const std::string& log : FindFiles(Utf8Of(PlayerDataFolder() + L"\\log"), "UpdateLog"))
        text += ReadWide(WideOf(log));
    return text;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The served release: readme as given, the client and its version.
void FillRelease(TestRelease& release, const std::string& readme, const std::string& manifestHead = "")
{
    release.AddFile("readme.txt", readme);
    release.AddFile("Client.exe", StandInClientBytes());
    release.AddFile("version.txt", "Client.exe:4.0.0");
    release.SetManifest(manifestHead + release.ManifestFor({"readme.txt", "Client.exe"}));
}

// The launcher of the install folder, started as the player starts it.
Launcher StartAsPlayer(const TestRelease& release)
{
    const WUI::UniqueHandle token = PlayersToken();
    const std::wstring folder = InstallFolder();
    return StartLauncherFor(folder + L"\\OrvoMain.exe", folder, release.Url("updater.ini"), token.Get());
}

class LauncherAsPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The install folder refuses this user, as Program Files refuses a player.
        const std::wstring probe = InstallFolder() + L"\\probe.txt";
        WUI::UniqueHandle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_FALSE(file.Valid()) << "the install folder lets this user write";
        ASSERT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
        before = Snapshot(InstallFolder());
        ASSERT_FALSE(before.empty());
        record = FullPathOf(L"client_started.txt");
        DeleteFileW(record.c_str());
        // The client records its start here: it may not write beside itself.
        ASSERT_TRUE(SetEnvironmentVariableW(L"ORVO_CLIENT_RECORD", record.c_str()));
    }

    std::map<std::wstring, std::string> before;
    std::wstring record;
};

TEST_F(LauncherAsPlayer, WineGivesAnElevatedTokenWithALimitedOneLinked)
{
    HANDLE own = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own));
    WUI::UniqueHandle ownToken(own);
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD size = 0;
    ASSERT_TRUE(GetTokenInformation(own, TokenElevationType, &type, sizeof type, &size));
    EXPECT_EQ(type, TokenElevationTypeFull);
    EXPECT_TRUE(IsElevated(own));
    const WUI::UniqueHandle player = PlayersToken();
    ASSERT_TRUE(player.Valid());
    EXPECT_FALSE(IsElevated(player.Get()));
}

TEST_F(LauncherAsPlayer, AnUpToDateFolderStartsTheClientAskingForNothing)
{
    TestRelease release("player_current");
    FillRelease(release, "Welcome to Orvo.");
    const std::string logsBefore = PlayersLogs();

    Launcher launcher = StartAsPlayer(release);
    ASSERT_TRUE(launcher.process.Valid());
    EXPECT_EQ(ExitCodeWithin(launcher, 60000), 0u);
    EXPECT_TRUE(WaitUntil([&] { return ReadWide(record).find("inherited=") != std::string::npos; }, 20000));
    EXPECT_NE(ReadWide(record).find("cwd=" + Utf8Of(InstallFolder()) + "\n"), std::string::npos) << ReadWide(record);
    EXPECT_EQ(release.CountRequests("updater.ini"), 1);
    // Its log went to the player's own folder.
    const std::string logs = PlayersLogs();
    EXPECT_GT(logs.size(), logsBefore.size());
    EXPECT_EQ(Count(logs, "asking for a copy"), Count(logsBefore, "asking for a copy"));
    EXPECT_TRUE(Snapshot(InstallFolder()) == before);
    EXPECT_TRUE(FindFiles(Utf8Of(PlayerDataFolder()), "updater.txt").empty());
}

TEST_F(LauncherAsPlayer, AFolderThatRefusesTheUpdateAsksOnceShowsTheCodeAndChangesNothing)
{
    // The player's launcher asks once for a copy with administrator rights.
    // Wine starts that copy with the same rights: it is refused too and
    // shows the code, and never asks; once it is closed, the first checks
    // again, is refused again and shows the code: no second request.
    TestRelease release("player_denied");
    FillRelease(release, "Welcome to season 4.", "maps|0\r\n");
    const std::string logsBefore = PlayersLogs();
    // Its first change, the folder line, is refused.
    const std::string denied = "error shown: maps_5";

    Launcher first = StartAsPlayer(release);
    ASSERT_TRUE(first.process.Valid());
    const DWORD self = GetCurrentProcessId();
    HWND copyWindow = WaitForLauncherWindow([&](DWORD id) { return id != first.id && id != self; }, 60000);
    ASSERT_NE(copyWindow, nullptr) << "no copy was started";
    // The copy has shown its code: its run and the first's were refused.
    EXPECT_TRUE(WaitUntil([&] { return Count(PlayersLogs(), denied) - Count(logsBefore, denied) >= 2; }, 60000));
    // Set apart (both stand in the middle of the screen), the copy shows its
    // code and the first that it waits.
    SetWindowPos(copyWindow, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Sleep(500);
    EXPECT_TRUE(SaveWindowPicture(copyWindow, L"launcher_player_copy.png"));
    HWND waiting = WaitForLauncherWindow(first.id, 1000);
    ASSERT_NE(waiting, nullptr);
    SetWindowPos(waiting, nullptr, 1280 - 719, 1024 - 418, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Sleep(500);
    EXPECT_TRUE(SaveWindowPicture(waiting, L"launcher_player_waiting.png"));
    DWORD copyId = 0;
    GetWindowThreadProcessId(copyWindow, &copyId);
    WUI::UniqueHandle copy(OpenProcess(SYNCHRONIZE, FALSE, copyId));
    PostMessageW(copyWindow, WM_CLOSE, 0, 0);
    if (copy.Valid()) {
        EXPECT_EQ(WaitForSingleObject(copy.Get(), 30000), DWORD(WAIT_OBJECT_0));
    }

    // The first checks again and shows the code; nothing more is asked.
    EXPECT_TRUE(WaitUntil([&] { return Count(PlayersLogs(), denied) - Count(logsBefore, denied) >= 3; }, 60000));
    EXPECT_EQ(WaitForLauncherWindow([&](DWORD id) { return id != first.id && id != self; }, 3000), nullptr);
    EXPECT_EQ(ExitCodeWithin(first, 0), DWORD(STILL_ACTIVE));
    HWND window = WaitForLauncherWindow(first.id, 1000);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SaveWindowPicture(window, L"launcher_player_denied.png"));
    const std::string logs = PlayersLogs();
    EXPECT_EQ(Count(logs, "asking for a copy") - Count(logsBefore, "asking for a copy"), 1);
    EXPECT_EQ(Count(logs, "checking the folder again") - Count(logsBefore, "checking the folder again"), 1);
    // The first let go of the folder before the copy started: it never waited.
    EXPECT_EQ(Count(logs, "waiting for another update") - Count(logsBefore, "waiting for another update"), 0);
    EXPECT_EQ(release.CountRequests("updater.ini"), 3);  // the first run, the copy's, the second check
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_NE(ExitCodeWithin(first, 30000), DWORD(STILL_ACTIVE));
    EXPECT_TRUE(ReadWide(record).empty());
    EXPECT_TRUE(Snapshot(InstallFolder()) == before);
}

}  // namespace
