// The launcher as players run it: OrvoMain.exe in its install folder,
// started with "--appPath" and "--updateUrl" against the loopback server,
// updating the folder and starting the stand-in client there.
#include "LauncherTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

#include "TestRelease.h"
#include "base/WinHandles.h"

namespace {

// OrvoMain.exe in folder, sent to release.
Launcher StartLauncher(const std::wstring& folder, const TestRelease& release)
{
    return StartLauncherIn(ORVO_MAIN_EXE, folder, release.Url("updater.ini"));
}

// True once a line of the launcher's logs in folder holds text, waited for up to ms.
bool WaitForLogLine(const std::wstring& folder, const std::string& text, DWORD ms)
{
    return WaitUntil(
        [&] {
            for (const std::string& log : FindFiles(Utf8Of(folder + L"\\log"), "UpdateLog"))
                if (ReadWide(WideOf(log)).find(text) != std::string::npos) return true;
            return false;
        },
        ms);
}

// A release with the stand-in client and a little data, named in version.txt.
void FillRelease(TestRelease& release)
{
    release.AddFile("Client.exe", StandInClientBytes());
    release.AddFile("data/maps.pak", std::string(1500000, 'm'));
    release.AddFile("readme.txt", "Welcome to Orvo.");
    release.AddFile("notice.txt",
                    "Season 3 opens on Friday. New maps: Harbour and Canyon.\r\n"
                    "Servers restart at 06:00 for maintenance.");
    release.AddFile("version.txt", "Client.exe:5.0.1");
    release.SetManifest("data|0\r\n" + release.ManifestFor({"Client.exe", "readme.txt", "data/maps.pak"}));
}

TEST(LauncherProgram, UpdatesStartsTheClientExitsAndDelBatRemovesTheBackups)
{
    TestRelease release("e2e_space");
    FillRelease(release);
    // The big file comes slowly, so the window can be seen at work.
    release.AddBehaviour("data/maps.pak pace 400000");
    const std::wstring folder = FullPathOf(WideOf(release.InstallDir()) + L"\\Orvo Game");
    MakeFoldersWide(folder);
    WriteWide(folder + L"\\readme.txt", "Welcome to Orvo.");
    // A backup the launcher cannot remove while something holds it: "del.bat" must.
    const std::wstring backup = folder + L"\\readme.txt.orvobak";
    WriteWide(backup, "old readme");
    WUI::UniqueHandle held(
        CreateFileW(backup.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.Valid());
    InheritProbe probe;
    ASSERT_TRUE(probe.Valid());

    Launcher launcher = StartLauncher(folder, release);
    ASSERT_TRUE(launcher.process.Valid());
    HWND window = WaitForLauncherWindow(launcher.id, 60000);
    ASSERT_NE(window, nullptr);
    // While the big file comes: notice, version, counter, progress and speed.
    Sleep(2500);
    EXPECT_TRUE(SaveWindowPicture(window, L"launcher_program.png"));

    EXPECT_EQ(ExitCodeWithin(launcher, 60000), 0u);
    const std::string record = WaitForClientRecord(folder, 20000);
    EXPECT_NE(record.find("cwd=" + Utf8Of(folder) + "\n"), std::string::npos) << record;
    EXPECT_NE(record.find("inherited=0\n"), std::string::npos) << record;
    EXPECT_FALSE(probe.Signalled());
    // Every request as the client sends it: the host with its port (not 80),
    // and the agent.
    const std::vector<std::string> heads = release.RequestHeads();
    EXPECT_EQ(heads.size(), release.Requests().size());
    EXPECT_GE(heads.size(), 6u);  // the four server files and the two that differ
    const std::regex request("GET /e2e_space/[^ \r\n]+ HTTP/1\\.1\r\nHost: 127\\.0\\.0\\.1:" +
                             std::to_string(ServerPort()) + "\r\nUser-Agent: OrvoNetwork\r\n\r\n");
    for (const std::string& head : heads) EXPECT_TRUE(std::regex_match(head, request)) << head;
    EXPECT_TRUE(ReadWide(folder + L"\\data\\maps.pak") == std::string(1500000, 'm'));
    EXPECT_TRUE(ReadWide(folder + L"\\Client.exe") == StandInClientBytes());
    EXPECT_FALSE(ExistsWide(folder + L"\\updater.txt"));
    EXPECT_TRUE(ExistsWide(folder + L"\\log"));
    held.Reset();
    EXPECT_TRUE(WaitGone(backup, 30000));
    EXPECT_TRUE(WaitGone(folder + L"\\del.bat", 30000));
    EXPECT_EQ(ReadWide(folder + L"\\readme.txt"), "Welcome to Orvo.");
}

TEST(LauncherProgram, ItsLogGoesToTheInstallFolderWhereverItRunsFrom)
{
    // Started from outside the folder it updates, as with "--appPath": the
    // log goes to that folder's "log", never beside the executable.
    TestRelease release("e2e_log");
    FillRelease(release);
    const std::wstring folder = FullPathOf(WideOf(release.InstallDir()));
    const std::wstring beside = FullPathOf(ORVO_MAIN_EXE);
    const std::wstring besideLog = beside.substr(0, beside.find_last_of(L'\\')) + L"\\log";
    // Nothing is written there, whatever earlier runs left.
    auto besideBytes = [&] {
        size_t bytes = 0;
        for (const std::string& log : FindFiles(Utf8Of(besideLog), "UpdateLog")) bytes += ReadWide(WideOf(log)).size();
        return bytes;
    };
    const size_t before = besideBytes();

    Launcher launcher = StartLauncherFor(ORVO_MAIN_EXE, folder, release.Url("updater.ini"));
    ASSERT_TRUE(launcher.process.Valid());
    EXPECT_EQ(ExitCodeWithin(launcher, 90000), 0u);
    EXPECT_TRUE(WaitForLogLine(folder, "Update success readme.txt", 1000));
    EXPECT_EQ(besideBytes(), before);
}

TEST(LauncherProgram, UpdatesAFolderOutsideTheSystemCodePage)
{
    ASSERT_EQ(GetACP(), 1252u);  // the prefix's: "游戏" has no spelling in it
    TestRelease release("e2e_wide");
    FillRelease(release);
    const std::wstring folder = FullPathOf(WideOf(release.InstallDir()) + L"\\游戏\\Orvoesports");
    MakeFoldersWide(folder);
    // A download left by a run that was cut short.
    const std::wstring leftover = folder + L"\\readme.txt_20250101120000.orvobak";
    WriteWide(leftover, "left by an older run");

    Launcher launcher = StartLauncher(folder, release);
    ASSERT_TRUE(launcher.process.Valid());
    EXPECT_EQ(ExitCodeWithin(launcher, 90000), 0u);
    // The run removed every backup itself: "del.bat" would have nothing to
    // do (written, it would still wait a second before it ran).
    EXPECT_FALSE(ExistsWide(folder + L"\\del.bat"));
    const std::string record = WaitForClientRecord(folder, 20000);
    EXPECT_NE(record.find("cwd=" + Utf8Of(folder) + "\n"), std::string::npos) << record;
    EXPECT_TRUE(ReadWide(folder + L"\\data\\maps.pak") == std::string(1500000, 'm'));
    EXPECT_EQ(ReadWide(folder + L"\\readme.txt"), "Welcome to Orvo.");
    EXPECT_FALSE(ExistsWide(leftover));
    EXPECT_FALSE(ExistsWide(folder + L"\\updater.txt"));
    EXPECT_TRUE(ExistsWide(folder + L"\\log"));
}

TEST(LauncherProgram, AFailedUpdateKeepsTheWindowAndNeverStartsTheClient)
{
    TestRelease release("e2e_fail");
    FillRelease(release);
    release.AddBehaviour("readme.txt corrupt");
    const std::wstring folder = FullPathOf(WideOf(release.InstallDir()));

    Launcher launcher = StartLauncher(folder, release);
    ASSERT_TRUE(launcher.process.Valid());
    HWND window = WaitForLauncherWindow(launcher.id, 60000);
    ASSERT_NE(window, nullptr);
    // Three tries of the file, then the error; the launcher waits for the player.
    ASSERT_TRUE(WaitUntil([&] { return release.CountRequests("readme.txt") >= 3; }, 60000));
    EXPECT_EQ(ExitCodeWithin(launcher, 3000), DWORD(STILL_ACTIVE));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(WaitForClientRecord(folder, 500).empty());
    EXPECT_FALSE(ExistsWide(folder + L"\\Client.exe"));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_NE(ExitCodeWithin(launcher, 30000), DWORD(STILL_ACTIVE));
}

// Starts exe with args; an invalid handle when it could not start.
WUI::UniqueHandle StartProgram(const std::wstring& exe, const std::wstring& args)
{
    std::wstring commandLine = L"\"" + exe + L"\" " + args;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return WUI::UniqueHandle();
    CloseHandle(info.hThread);
    return WUI::UniqueHandle(info.hProcess);
}

// True while the process runs.
bool Running(const WUI::UniqueHandle& process)
{
    return WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

TEST(LauncherProgram, TheRunningClientIsStoppedByItsFolderAndNoLauncherIs)
{
    // The client runs from the install folder, holding its mutex and a file
    // the update replaces. Programs named as the launcher run beside it, one
    // in the folder and one elsewhere (another launcher, maybe in its swap):
    // only the client is stopped, and the update goes through.
    TestRelease release("e2e_running");
    FillRelease(release);
    release.AddFile("readme.txt", "Welcome to season 4.");
    release.SetManifest("data|0\r\n" + release.ManifestFor({"Client.exe", "readme.txt", "data/maps.pak"}));
    const std::wstring folder = FullPathOf(WideOf(release.InstallDir()) + L"\\Orvoesports");
    const std::wstring elsewhere = FullPathOf(WideOf(release.InstallDir()) + L"\\elsewhere");
    MakeFoldersWide(folder + L"\\bin");
    MakeFoldersWide(elsewhere);
    WriteWide(folder + L"\\Client.exe", StandInClientBytes());
    WriteWide(folder + L"\\readme.txt", "Welcome to Orvo.");
    WriteWide(folder + L"\\bin\\OrvoMain.exe", StandInClientBytes());
    WriteWide(folder + L"\\bin\\held.txt", "");
    WriteWide(elsewhere + L"\\OrvoMain.exe", StandInClientBytes());
    WriteWide(elsewhere + L"\\held.txt", "");
    WUI::UniqueHandle client = StartProgram(folder + L"\\Client.exe", L"--running \"" + folder + L"\\readme.txt\"");
    WUI::UniqueHandle inFolder =
        StartProgram(folder + L"\\bin\\OrvoMain.exe", L"--running \"" + folder + L"\\bin\\held.txt\"");
    WUI::UniqueHandle outside =
        StartProgram(elsewhere + L"\\OrvoMain.exe", L"--running \"" + elsewhere + L"\\held.txt\"");
    ASSERT_TRUE(client.Valid() && inFolder.Valid() && outside.Valid());
    // The client holds its mutex and the file by now.
    ASSERT_TRUE(WaitUntil(
        [&] {
            HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"Fraymark");
            if (mutex) CloseHandle(mutex);
            return mutex && ReadWide(folder + L"\\readme.txt").empty();
        },
        20000));

    Launcher launcher = StartLauncher(folder, release);
    ASSERT_TRUE(launcher.process.Valid());
    EXPECT_EQ(ExitCodeWithin(launcher, 60000), 0u);
    EXPECT_FALSE(Running(client));
    EXPECT_TRUE(Running(inFolder));
    EXPECT_TRUE(Running(outside));
    EXPECT_EQ(ReadWide(folder + L"\\readme.txt"), "Welcome to season 4.");
    EXPECT_FALSE(WaitForClientRecord(folder, 20000).empty());
    EXPECT_TRUE(WaitGone(folder + L"\\del.bat", 30000));
    for (const WUI::UniqueHandle* other : {&client, &inFolder, &outside})
        if (Running(*other)) TerminateProcess(other->Get(), 1);
}

TEST(LauncherProgram, ASecondLauncherOnTheFolderWaitsItsTurn)
{
    // Started twice, as by a double click too many: the second waits while
    // the first updates, and says so; then it waits for the first one's
    // "del.bat", which deletes every backup in the folder a moment after the
    // first has ended. The second is sent to a later release, so it has
    // files to fetch then, some of them waiting as downloads while the last
    // one comes.
    TestRelease first("e2e_first");
    FillRelease(first);
    first.AddFile("slow.pak", std::string(2000000, 's'));
    first.AddBehaviour("slow.pak pace_gate 8000 _gate");  // until the test opens the gate
    first.SetManifest("data|0\r\n" + first.ManifestFor({"Client.exe", "readme.txt", "data/maps.pak", "slow.pak"}));
    TestRelease second("e2e_second");
    FillRelease(second);
    second.AddFile("readme.txt", "Welcome to season 4.");
    std::vector<std::string> fetched = {"readme.txt"};
    for (int i = 0; i < 5; ++i) {
        fetched.push_back("new" + std::to_string(i) + ".txt");
        second.AddFile(fetched.back(), "new in season 4");
    }
    fetched.push_back("late.bin");
    second.AddFile("late.bin", std::string(600000, 'l'));
    second.AddBehaviour("late.bin pace 100000");
    std::vector<std::string> listed = fetched;
    listed.insert(listed.begin(), {"Client.exe", "data/maps.pak"});
    second.SetManifest("data|0\r\n" + second.ManifestFor(listed));
    const std::wstring folder = FullPathOf(WideOf(first.InstallDir()));

    Launcher one = StartLauncher(folder, first);
    ASSERT_TRUE(one.process.Valid());
    ASSERT_TRUE(WaitUntil([&] { return first.CountRequests("slow.pak") > 0; }, 90000));
    Launcher two = StartLauncher(folder, second);
    ASSERT_TRUE(two.process.Valid());
    HWND window = WaitForLauncherWindow(two.id, 60000);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForLogLine(folder, "waiting for another update", 60000));
    EXPECT_TRUE(second.Requests().empty());  // its server not asked yet
    Sleep(500);
    EXPECT_TRUE(SaveWindowPicture(window, L"launcher_waiting.png"));

    WriteFileBytes(first.ServedDir() + "/_gate", "");
    EXPECT_EQ(ExitCodeWithin(one, 60000), 0u);
    EXPECT_EQ(ExitCodeWithin(two, 90000), 0u);
    EXPECT_FALSE(WaitForClientRecord(folder, 20000).empty());
    for (const std::string& name : fetched) {
        EXPECT_TRUE(ReadWide(folder + L"\\" + WideOf(name)) == ReadFileBytes(second.ServedDir() + "/" + name)) << name;
        EXPECT_EQ(second.CountRequests(name), 1) << name;
    }
    EXPECT_TRUE(ReadWide(folder + L"\\slow.pak") == std::string(2000000, 's'));
    EXPECT_TRUE(WaitGone(folder + L"\\del.bat", 30000));
    EXPECT_TRUE(FindFiles(Utf8Of(folder), ".orvobak").empty());
    EXPECT_FALSE(ExistsWide(folder + L"\\updater.txt"));
}

}  // namespace
