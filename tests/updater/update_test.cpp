// The whole update procedure against the loopback server.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <thread>

#include "OrvoClientUpdater.h"  // winsock2.h before windows.h

#include <sddl.h>

#include "FileHolder.h"
#include "FolderLock.h"
#include "FsPath.h"
#include "HeldFiles.h"
#include "LoopbackListener.h"
#include "TestRelease.h"
#include "UpdateDriver.h"

namespace {

FILETIME WriteTime(const std::string& path)
{
    FILETIME t = {};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) t = data.ftLastWriteTime;
    return t;
}

UpdateOutcome RunUpdate(TestRelease& release, UpdateDriver& driver, int timeout = 1)
{
    OrvoClientUpdater updater;
    updater.SetTimeout(timeout);
    return driver.Run(updater, release.Url("updater.ini").c_str(), release.InstallDir().c_str());
}

std::vector<std::string> Texts(const std::vector<Heard>& messages)
{
    std::vector<std::string> texts;
    for (const Heard& m : messages) texts.push_back(m.text);
    return texts;
}

std::string TodayLog(const char* tag)
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    char name[64];
    snprintf(name, sizeof name, "log/%s%04d-%02d-%02d.txt", tag, t.wYear, t.wMonth, t.wDay);
    return ReadFileBytes(name);
}

std::vector<std::string> ServerFiles(const std::string& name)
{
    return {"GET /" + name + "/updater.ini HTTP/1.1", "GET /" + name + "/updater.txt HTTP/1.1",
            "GET /" + name + "/notice.txt HTTP/1.1", "GET /" + name + "/version.txt HTTP/1.1"};
}

}  // namespace

TEST(Update, FirstRunThenNothingToDo)
{
    TestRelease release("full");
    std::string big(300 * 1024, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31 + i / 7);
    release.AddFile("a.txt", "alpha");
    release.AddFile("bin/b.dll", big);
    release.AddFile("bin/sub/c d.dat", "charlie with blank");
    release.AddFile("empty.dat", "");
    WriteFileBytes(release.InstallDir() + "/old.txt", "to be removed");
    WriteFileBytes(release.InstallDir() + "/keep.orvobak.txt", "a user's file");
    const std::string manifest = "bin|0\r\nbin/sub|0\r\nold.txt|-\r\n" +
                                 release.ManifestFor({"a.txt", "bin/b.dll", "bin/sub/c d.dat", "empty.dat"});
    release.SetManifest(manifest);

    UpdateDriver driver;
    ASSERT_EQ(RunUpdate(release, driver), UpdateOutcome::Done);
    EXPECT_TRUE(PathExists(release.InstallDir() + "/empty.dat"));
    for (const char* path : {"a.txt", "bin/b.dll", "bin/sub/c d.dat", "empty.dat"})
        EXPECT_EQ(release.Installed(path), ReadFileBytes(release.ServedDir() + "/" + path)) << path;
    EXPECT_FALSE(PathExists(release.InstallDir() + "/old.txt"));
    EXPECT_TRUE(PathExists(release.InstallDir() + "/keep.orvobak.txt"));
    EXPECT_EQ(FindFiles(release.InstallDir(), ".orvobak"),
              std::vector<std::string>{release.InstallDir() + "/keep.orvobak.txt"});
    EXPECT_FALSE(PathExists(release.InstallDir() + "/updater.txt"));
    EXPECT_EQ(release.CountRequests("bin/sub/c%20d.dat"), 1);

    // Notice and version first, done last; the board's news besides.
    std::vector<Heard> m;
    for (const Heard& posted : driver.Messages())
        if (!posted.look) m.push_back(posted);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].kind, Report::kNotice);
    EXPECT_EQ(m[0].text, "Notice of full");
    EXPECT_EQ(m[1].kind, Report::kVersion);
    EXPECT_EQ(m[1].text, "OrvoClient.exe:3.1.4");
    EXPECT_EQ(m.back().kind, Report::kDone);
    // Each look at the board finds a line with its own name, the lines in
    // order, and the last look the last line.
    const std::vector<std::string> names = {"bin",       "bin/sub",         "old.txt",  "a.txt",
                                            "bin/b.dll", "bin/sub/c d.dat", "empty.dat"};
    const std::vector<Heard> reports = driver.Looks();
    ASSERT_FALSE(reports.empty());
    int line = 0;
    for (const Heard& r : reports) {
        const ProgressBoard::Figures& f = r.figures;
        if (f.file.empty()) continue;  // the manifest's own download, before the first line
        ASSERT_GE(f.line, 1);
        ASSERT_LE(f.line, 7);
        EXPECT_EQ(f.file, names[size_t(f.line - 1)]);
        EXPECT_EQ(f.lineCount, 7);
        EXPECT_GE(f.line, line);
        line = f.line;
    }
    EXPECT_EQ(reports.back().figures.line, 7);
    EXPECT_EQ(reports.back().figures.file, "empty.dat");
    EXPECT_TRUE(driver.Of(Report::kError).empty());

    std::regex success("(^|\n)\\d\\d:\\d\\d:\\d\\d - Update success bin/b.dll " + Md5Of(big) + "\r?\n");
    EXPECT_TRUE(std::regex_search(TodayLog("UpdateLog"), success));

    // Nothing changed: only the four server files are fetched and nothing is rewritten.
    FILETIME before = WriteTime(release.InstallDir() + "/bin/b.dll");
    release.ClearRequests();
    UpdateDriver second;
    ASSERT_EQ(RunUpdate(release, second), UpdateOutcome::Done);
    EXPECT_EQ(release.Requests(), ServerFiles("full"));
    FILETIME after = WriteTime(release.InstallDir() + "/bin/b.dll");
    EXPECT_EQ(CompareFileTime(&before, &after), 0);
}

TEST(Update, WrongBodyIsFetchedThreeTimesAndNothingIsSwapped)
{
    // The digest is checked off the receiving thread: a wrong file found only
    // after later ones have come in still fails alone, and nothing is swapped.
    // Files after it may or may not have been fetched once by then.
    struct Case {
        std::vector<std::string> order;
        size_t size;
        int minC;
        int maxC;
    };
    const Case cases[] = {
        {{"a.txt", "b.txt"}, 9, 0, 0},
        {{"b.txt", "a.txt", "c.txt"}, 1500000, 0, 1},
        {{"a.txt", "c.txt", "b.txt"}, 1500000, 1, 1},
    };
    for (const Case& c : cases) {
        TestRelease release("wrong");
        std::string body(c.size, 'n');
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            release.AddFile(name, std::string("new ") + name + body);
            WriteFileBytes(release.InstallDir() + "/" + name, std::string("old ") + name);
        }
        release.SetManifest(release.ManifestFor(c.order));
        release.AddBehaviour("b.txt corrupt");
        UpdateDriver driver;
        EXPECT_EQ(RunUpdate(release, driver), UpdateOutcome::Error) << c.order[0];
        EXPECT_EQ(release.CountRequests("b.txt"), 3) << c.order[0];
        EXPECT_GE(release.CountRequests("c.txt"), c.minC) << c.order[0];
        EXPECT_LE(release.CountRequests("c.txt"), c.maxC) << c.order[0];
        EXPECT_EQ(Texts(driver.Of(Report::kError)), std::vector<std::string>{"b.txt"}) << c.order[0];
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            EXPECT_EQ(release.Installed(name), std::string("old ") + name) << c.order[0];
        EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty()) << c.order[0];
        EXPECT_TRUE(PathExists(release.InstallDir() + "/updater.txt")) << c.order[0];
    }
}

TEST(Update, ProgressFollowsTheNameOfItsFile)
{
    TestRelease release("order");
    const std::vector<std::string> names = {"a.bin", "b.bin", "c.bin"};
    const size_t sizes[] = {700 * 1024, 1200 * 1024, 400 * 1024};
    for (size_t i = 0; i < names.size(); ++i) {
        std::string bytes(sizes[i], '\0');
        for (size_t j = 0; j < bytes.size(); ++j) bytes[j] = char(j * (i + 3) + j / 1001);
        release.AddFile(names[i], bytes);
    }
    release.SetManifest(release.ManifestFor(names));
    // b.bin is found wrong off the receiving thread, before or after c.bin is
    // shown: in the second case it is shown again for its retry.
    release.AddBehaviour("b.bin corrupt times=1");
    UpdateDriver driver;
    ASSERT_EQ(RunUpdate(release, driver), UpdateOutcome::Done);
    for (const std::string& name : names)
        EXPECT_EQ(release.Installed(name), ReadFileBytes(release.ServedDir() + "/" + name)) << name;
    EXPECT_EQ(release.CountRequests("b.bin"), 2);

    // Each look at the board finds a file of the manifest under its own line
    // number, with its own progress or none yet. Progress goes back only when
    // b.bin is tried again (once; a look may have missed its last byte), and
    // the last look finds the last file shown (c.bin, or b.bin when its retry
    // came after c.bin) with its last byte.
    const std::vector<Heard> reports = driver.Looks();
    ASSERT_FALSE(reports.empty());
    const ProgressBoard::Figures* before = nullptr;
    int restarts = 0;
    for (const Heard& r : reports) {
        const ProgressBoard::Figures& f = r.figures;
        if (f.file.empty()) continue;  // the manifest's own download
        const size_t index = std::find(names.begin(), names.end(), f.file) - names.begin();
        ASSERT_LT(index, names.size()) << f.file;
        EXPECT_EQ(f.line, int(index) + 1) << f.file;
        EXPECT_EQ(f.lineCount, 3);
        const int whole = int(sizes[index] / 1024);
        EXPECT_TRUE(f.totalKB == whole || (f.totalKB == 0 && f.receivedKB == 0)) << f.file << " " << f.totalKB;
        if (before && before->file == f.file && f.receivedKB < before->receivedKB) {
            EXPECT_EQ(f.file, "b.bin") << "progress went back without a retry";
            EXPECT_EQ(++restarts, 1) << f.file;
        }
        before = &f;
    }
    const ProgressBoard::Figures& last = reports.back().figures;
    EXPECT_TRUE(last.file == "c.bin" || last.file == "b.bin") << last.file;
    const size_t lastIndex = std::find(names.begin(), names.end(), last.file) - names.begin();
    ASSERT_LT(lastIndex, names.size());
    EXPECT_EQ(last.totalKB, int(sizes[lastIndex] / 1024));
    EXPECT_EQ(last.receivedKB, last.totalKB);
}

TEST(Update, TheWorkerSignalsOnceUntilTheBoardIsTaken)
{
    // A window that has not looked yet is told once, however many files
    // come; when it looks, it finds the last line.
    TestRelease release("board");
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) {
        names.push_back("f" + std::to_string(i) + ".bin");
        release.AddFile(names.back(), std::string(3000 + i, char('a' + i)));
    }
    release.SetManifest(release.ManifestFor(names));
    OrvoClientUpdater updater;
    updater.SetTimeout(1);
    UpdateDriver driver(false);
    ASSERT_EQ(driver.Run(updater, release.Url("updater.ini").c_str(), release.InstallDir().c_str()),
              UpdateOutcome::Done);
    EXPECT_EQ(release.Installed("f29.bin"), std::string(3029, char('a' + 29)));
    EXPECT_EQ(driver.Looks().size(), 1u);
    const ProgressBoard::Figures f = updater.Board().Take();
    EXPECT_EQ(f.changed, unsigned(ProgressBoard::kCounter | ProgressBoard::kFile | ProgressBoard::kProgress));
    EXPECT_EQ(f.line, 30);
    EXPECT_EQ(f.lineCount, 30);
    EXPECT_EQ(f.file, "f29.bin");
    EXPECT_EQ(f.totalKB, 2);
    EXPECT_EQ(f.receivedKB, 2);
}

TEST(Update, FailedAttemptsOfAnyKindAreRetriedThenReported)
{
    // The error carries the HTTP status of a status failure, else the
    // socket's error (code -1: not checked).
    struct Case {
        const char* rule;
        UpdateOutcome outcome;
        int requests;
        int code;
    };
    const Case cases[] = {
        {"f.bin status 404", UpdateOutcome::Error, 3, 404},
        {"f.bin status 500", UpdateOutcome::Error, 3, 500},
        {"f.bin badlength -5", UpdateOutcome::Error, 3, ERROR_INVALID_DATA},
        {"f.bin close 10", UpdateOutcome::Error, 3, WSAECONNRESET},
        {"f.bin stall 3", UpdateOutcome::Error, 3, WSAETIMEDOUT},
        {"f.bin status 500 times=2", UpdateOutcome::Done, 3, -1},
        {"f.bin redirect 302 http://127.0.0.1:{port2}/retry/real.bin", UpdateOutcome::Done, 1, -1},
        {"f.bin nolength", UpdateOutcome::Done, 1, -1},
        {"f.bin chunked 4", UpdateOutcome::Done, 1, -1},
    };
    for (const Case& c : cases) {
        TestRelease release("retry");
        release.AddFile("f.bin", "fresh bytes");
        release.AddFile("real.bin", "fresh bytes");
        WriteFileBytes(release.InstallDir() + "/f.bin", "stale");
        release.SetManifest(release.ManifestFor({"f.bin"}));
        release.AddBehaviour(c.rule);
        UpdateDriver driver;
        EXPECT_EQ(RunUpdate(release, driver), c.outcome) << c.rule;
        EXPECT_EQ(release.CountRequests("f.bin"), c.requests) << c.rule;
        bool done = c.outcome == UpdateOutcome::Done;
        EXPECT_EQ(release.Installed("f.bin"), done ? "fresh bytes" : "stale") << c.rule;
        if (!done) {
            std::vector<Heard> errors = driver.Of(Report::kError);
            EXPECT_EQ(Texts(errors), std::vector<std::string>{"f.bin"}) << c.rule;
            if (c.code >= 0 && errors.size() == 1) {
                EXPECT_EQ(errors[0].code, c.code) << c.rule;
            }
        }
        EXPECT_FALSE(PathExists(release.InstallDir() + "/real.bin")) << c.rule;
        EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty()) << c.rule;
    }
}

TEST(Update, ServerFileFailuresAreReported)
{
    struct Case {
        const char* rule;
        const char* error;
        int code;
    };
    const Case cases[] = {
        {"updater.ini status 404", "Updater Get updater.ini fail", 404},
        {"updater.ini zero", "Updater Get updater.ini fail", ERROR_INVALID_DATA},
        {"updater.ini redirect 302 /srvfail/gone.ini", "Updater Get updater.ini fail", 404},
        {"updater.txt status 500", "Updater Get updater.txt fail", 500},
        {"updater.txt badlength x", "Updater Get updater.txt fail", ERROR_INVALID_DATA},
    };
    for (const Case& c : cases) {
        TestRelease release("srvfail");
        release.AddFile("a.txt", "alpha");
        release.SetManifest(release.ManifestFor({"a.txt"}));
        release.AddBehaviour(c.rule);
        UpdateDriver driver;
        EXPECT_EQ(RunUpdate(release, driver), UpdateOutcome::Error) << c.rule;
        std::vector<Heard> errors = driver.Of(Report::kError);
        EXPECT_EQ(Texts(errors), std::vector<std::string>{c.error}) << c.rule;
        if (errors.size() == 1) {
            EXPECT_EQ(errors[0].code, c.code) << c.rule;
        }
        EXPECT_FALSE(PathExists(release.InstallDir() + "/a.txt")) << c.rule;
    }
    UpdateDriver driver;
    OrvoClientUpdater updater;
    EXPECT_EQ(driver.Run(updater, "http://127.0.0.1:1/updater.ini", "inst"), UpdateOutcome::Error);
    EXPECT_EQ(Texts(driver.Of(Report::kError)), std::vector<std::string>{"Updater Get updater.ini fail"});
}

TEST(Update, EveryFailureShowsAndLogsItsCause)
{
    // Each failure reaches the window with the code of what caused it: the
    // system's for a file, the socket's for the network, the HTTP status,
    // and for what the server sent that cannot be used a code that says so;
    // the log says the same.
    struct Case {
        const char* what;
        std::function<void(TestRelease&)> prepare;
        std::string error;
        int code;
    };
    WUI::UniqueHandle held, lock;
    const Case cases[] = {
        {"the manifest held by another program",
         [&](TestRelease& r) {
             const std::string path = r.InstallDir() + "/updater.txt";
             WriteFileBytes(path, "an older manifest");
             held.Reset(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
         },
         "Updater Get updater.txt fail", ERROR_SHARING_VIOLATION},
        {"a folder line where a file is",
         [](TestRelease& r) {
             WriteFileBytes(r.InstallDir() + "/data", "a file");
             r.SetManifest("data|0\r\n" + r.ManifestFor({"data/a.txt"}));
         },
         "data", ERROR_ALREADY_EXISTS},
        {"a path leaving the folder", [](TestRelease& r) { r.SetManifest("../a.txt|" + Md5Of("alpha") + "\r\n"); },
         "../a.txt", ERROR_INVALID_NAME},
        {"a path too long for the folder",
         [](TestRelease& r) { r.SetManifest(std::string(250, 'p') + "|" + Md5Of("alpha") + "\r\n"); },
         std::string(250, 'p'), ERROR_FILENAME_EXCED_RANGE},
        {"a line that cannot be read", [](TestRelease& r) { r.SetManifest("a.txt|xyz\r\n"); },
         "Updater updater.txt bad line 1", ERROR_INVALID_DATA},
        {"a body that does not match its digest", [](TestRelease& r) { r.AddBehaviour("data/a.txt corrupt"); },
         "data/a.txt", ERROR_CRC},
        {"a server that closes early", [](TestRelease& r) { r.AddBehaviour("data/a.txt close 2"); }, "data/a.txt",
         WSAECONNRESET},
        {"a base address that is not HTTP",
         [](TestRelease& r) { r.AddFile("updater.ini", "ftp://127.0.0.1/causes\r\n"); }, "Updater Get updater.txt fail",
         ERROR_INVALID_DATA},
        {"a folder another program's object holds the name of",
         [&](TestRelease& r) {
             lock.Reset(
                 CreateEventW(nullptr, TRUE, FALSE, FolderLockName(WideFromUtf8(r.InstallDir().c_str())).c_str()));
         },
         "Updater lock folder fail", ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        TestRelease release("causes");
        release.AddFile("data/a.txt", "alpha");
        release.SetManifest("data|0\r\n" + release.ManifestFor({"data/a.txt"}));
        c.prepare(release);
        UpdateDriver driver;
        EXPECT_EQ(RunUpdate(release, driver), UpdateOutcome::Error) << c.what;
        held.Reset();
        lock.Reset();
        const std::vector<Heard> errors = driver.Of(Report::kError);
        EXPECT_EQ(Texts(errors), std::vector<std::string>{c.error}) << c.what;
        if (errors.size() == 1) {
            EXPECT_EQ(errors[0].code, c.code) << c.what;
        }
        const std::string logged = "error shown: " + c.error + "_" + std::to_string(c.code) + "\r\n";
        EXPECT_NE(TodayLog("UpdateLogError").find(logged), std::string::npos) << c.what;
        EXPECT_FALSE(PathExists(release.InstallDir() + "/data/a.txt")) << c.what;
    }
}

TEST(Update, TheFirstFailureInTheManifestIsShownAndAFailedRunLeavesNoNewFolder)
{
    // Every answer comes late, so the lines below a.bin are read while its
    // download is under way: a folder line there must neither report before
    // a.bin's failure nor leave its folder behind once the run has failed or
    // was stopped. Folders there before the run stay, with what they hold.
    struct Case {
        const char* what;
        std::string manifest;
        std::vector<std::string> rules;
        const char* error;  // null: a stop
        int code;
    };
    const std::string a = "a.bin|" + Md5Of("alpha") + "\r\n";
    const std::string bravo(20000, 'b');
    const std::string b = "new/deep/b.bin|" + Md5Of(bravo) + "\r\n";
    const std::string newFolders = "new|0\r\nnew/deep|0\r\n";
    const Case cases[] = {
        {"a folder line where a file is", a + "sub|0\r\n", {"a.bin status 404"}, "a.bin", 404},
        {"new folders below a failed line",
         a + newFolders + b + "kept|0\r\nkept/c.bin|" + Md5Of("charlie") + "\r\nempty|0\r\n",
         {"a.bin status 404"},
         "a.bin",
         404},
        {"a swap that fails", newFolders + b + "z.bin|" + Md5Of("zulu") + "\r\n", {}, "z.bin", ERROR_SHARING_VIOLATION},
        {"a stop", newFolders + b, {"new/deep/b.bin pace 100"}, nullptr, 0},
    };
    for (const Case& c : cases) {
        TestRelease release("first_error");
        const std::string dir = release.InstallDir();
        release.AddFile("a.bin", "alpha");
        release.AddFile("new/deep/b.bin", bravo);
        release.AddFile("kept/c.bin", "charlie");
        release.AddFile("z.bin", "zulu");
        release.AddBehaviour("* latency 300");
        for (const std::string& rule : c.rules) release.AddBehaviour(rule);
        release.SetManifest(c.manifest);
        WriteFileBytes(dir + "/sub", "a file");
        WriteFileBytes(dir + "/kept/x.txt", "kept");
        WriteFileBytes(dir + "/z.bin", "old zulu");
        MakeFolders(dir + "/empty");
        // Held without sharing delete: its swap fails after the others moved.
        WUI::UniqueHandle held(c.code == ERROR_SHARING_VIOLATION
                                   ? CreateFileA((dir + "/z.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                 OPEN_EXISTING, 0, nullptr)
                                   : INVALID_HANDLE_VALUE);
        const size_t logged = TodayLog("UpdateLogError").size();

        OrvoClientUpdater updater;
        updater.SetTimeout(2);
        bool stopped = false;
        std::thread stopper([&] {
            if (c.error) return;
            const DWORD start = GetTickCount();
            while (release.CountRequests("new/deep/b.bin") == 0 && GetTickCount() - start < 20000) Sleep(20);
            stopped = PathExists(dir + "/new/deep") && updater.StopWorker(3000);
        });
        UpdateDriver driver;
        const UpdateOutcome outcome = driver.Run(updater, release.Url("updater.ini").c_str(), dir.c_str());
        stopper.join();
        held.Reset();

        EXPECT_EQ(outcome, c.error ? UpdateOutcome::Error : UpdateOutcome::None) << c.what;
        const std::vector<Heard> errors = driver.Of(Report::kError);
        EXPECT_EQ(Texts(errors), c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{}) << c.what;
        if (c.error) {
            if (errors.size() == 1) {
                EXPECT_EQ(errors[0].code, c.code) << c.what;
            }
            const std::string log = TodayLog("UpdateLogError").substr(logged);
            EXPECT_NE(log.find("error shown: " + std::string(c.error) + "_" + std::to_string(c.code)),
                      std::string::npos)
                << c.what;
            EXPECT_EQ(log.find("error shown: sub_"), std::string::npos) << c.what;
        } else {
            EXPECT_TRUE(stopped) << c.what;
        }
        EXPECT_FALSE(PathExists(dir + "/new")) << c.what;
        EXPECT_EQ(release.Installed("sub"), "a file") << c.what;
        EXPECT_EQ(release.Installed("kept/x.txt"), "kept") << c.what;
        EXPECT_FALSE(PathExists(dir + "/kept/c.bin")) << c.what;
        EXPECT_TRUE(PathExists(dir + "/empty")) << c.what;
        EXPECT_EQ(release.Installed("z.bin"), "old zulu") << c.what;
        EXPECT_TRUE(FindFiles(dir, ".orvobak").empty()) << c.what;
    }
}

TEST(Update, AManifestSavedAsUtf8IsReadAsUtf8)
{
    // An editor's byte-order mark says the names are UTF-8: dropped, the
    // names read so ("café" has a spelling in this system's code page 1252);
    // a name the code page cannot spell is refused by its line.
    ASSERT_EQ(GetACP(), 1252u);
    const std::string mark = "\xEF\xBB\xBF";
    TestRelease release("utf8_manifest");
    release.AddFile("a.txt", "alpha");
    release.AddFile("caf\xE9.txt", "coffee");  // stored by the server under its UTF-8 name
    release.SetManifest(mark + release.ManifestFor({"a.txt"}) + "caf\xC3\xA9.txt|" + Md5Of("coffee") + "\r\n");
    UpdateDriver driver;
    ASSERT_EQ(RunUpdate(release, driver), UpdateOutcome::Done);
    EXPECT_EQ(release.Installed("a.txt"), "alpha");
    EXPECT_EQ(ReadFileBytes(release.InstallDir() + "/caf\xE9.txt"), "coffee");  // 1252's spelling
    EXPECT_EQ(release.CountRequests("caf%C3%A9.txt"), 1);

    TestRelease chinese("utf8_manifest_cn");
    chinese.AddFile("a.txt", "alpha");
    chinese.SetManifest(mark + chinese.ManifestFor({"a.txt"}) + "\xE6\xB8\xB8\xE6\x88\x8F.txt|" + Md5Of("game") +
                        "\r\n");
    UpdateDriver refused;
    EXPECT_EQ(RunUpdate(chinese, refused), UpdateOutcome::Error);
    const std::vector<Heard> errors = refused.Of(Report::kError);
    ASSERT_EQ(Texts(errors), std::vector<std::string>{"Updater updater.txt bad line 2"});
    EXPECT_EQ(errors[0].code, ERROR_NO_UNICODE_TRANSLATION);
    EXPECT_FALSE(PathExists(chinese.InstallDir() + "/a.txt"));
}

TEST(Update, ServerTextsOfAnyLength)
{
    // Only the first line of "updater.ini" counts, however long the rest; the
    // notice and the version are shown up to their bounds.
    const std::string notice(70000, 'n'), version = "Client.exe:1.0." + std::string(3000, '9');
    struct Case {
        std::string ini;
        const char* rule;
        UpdateOutcome outcome;
    };
    const Case cases[] = {
        {"{base}\r\n# " + std::string(3000, 'c'), "", UpdateOutcome::Done},
        {"{base}\n" + std::string(20000, '#'), "", UpdateOutcome::Done},
        {"{base}", "updater.ini chunked 3", UpdateOutcome::Done},
        {"{base}\r\n" + std::string(600, '#'), "updater.ini nolength", UpdateOutcome::Done},
        {"{base}/" + std::string(600, 'p') + "\r\n", "", UpdateOutcome::Error},
    };
    for (const Case& c : cases) {
        TestRelease release("texts");
        std::string ini = c.ini;
        ini.replace(0, 6, release.Base());
        release.AddFile("updater.ini", ini);
        release.AddFile("notice.txt", notice);
        release.AddFile("version.txt", version);
        release.AddFile("a.txt", "alpha");
        release.SetManifest(release.ManifestFor({"a.txt"}));
        if (*c.rule) release.AddBehaviour(c.rule);
        UpdateDriver driver;
        const std::string what = c.ini.substr(0, 12) + " " + c.rule;
        EXPECT_EQ(RunUpdate(release, driver), c.outcome) << what;
        if (c.outcome == UpdateOutcome::Error) {
            EXPECT_EQ(Texts(driver.Of(Report::kError)), std::vector<std::string>{"Updater Get updater.ini fail"})
                << what;
            continue;
        }
        EXPECT_EQ(release.Installed("a.txt"), "alpha") << what;
        EXPECT_EQ(Texts(driver.Of(Report::kNotice)), std::vector<std::string>{notice.substr(0, kNoticeMaxBytes)})
            << what;
        EXPECT_EQ(Texts(driver.Of(Report::kVersion)), std::vector<std::string>{version.substr(0, kVersionMaxBytes)})
            << what;
    }
}

TEST(Update, RedirectedManifestKeepsItsName)
{
    TestRelease release("redir");
    release.AddFile("a.txt", "alpha");
    release.AddFile("elsewhere/manifest.dat", release.ManifestFor({"a.txt"}));
    release.AddBehaviour("updater.txt redirect 302 http://127.0.0.1:{port2}/redir/elsewhere/manifest.dat");
    release.AddBehaviour("updater.ini redirect 301 /redir/elsewhere/base.ini");
    release.AddFile("elsewhere/base.ini", release.Base());
    UpdateDriver driver;
    ASSERT_EQ(RunUpdate(release, driver), UpdateOutcome::Done);
    EXPECT_EQ(release.Installed("a.txt"), "alpha");
    EXPECT_FALSE(PathExists(release.InstallDir() + "/manifest.dat"));
    EXPECT_FALSE(PathExists(release.InstallDir() + "/updater.txt"));
}

TEST(Update, EveryLineEndIsRead)
{
    // A release of nested folders, files in them and a file to delete, its
    // manifest written with CR LF, LF only, both, and a last line without an end.
    const std::vector<std::string> folders = {"bin", "bin/x86", "data", "data/maps", "data/maps/old", "res"};
    const std::vector<std::string> files = {"a.txt",      "bin/b.dll",       "bin/x86/c.dll",
                                            "data/d.dat", "data/maps/e.map", "data/maps/old/f.map",
                                            "res/g.png",  "res/h.png",       "i.ini"};
    struct Case {
        const char* what;
        std::vector<const char*> ends;
        const char* last;
    };
    const Case cases[] = {
        {"CR LF", {"\r\n"}, "\r\n"},
        {"LF", {"\n"}, "\n"},
        {"both", {"\n", "\r\n"}, "\r\n"},
        {"no end on the last line", {"\n"}, ""},
        {"CR LF, no end on the last line", {"\r\n"}, ""},
    };
    for (const Case& c : cases) {
        TestRelease release("line_ends");
        std::vector<std::string> lines;
        for (const std::string& f : folders) lines.push_back(f + "|0");
        lines.push_back("old.txt|-");
        for (const std::string& f : files) {
            release.AddFile(f, "bytes of " + f);
            lines.push_back(f + "|" + Md5Of("bytes of " + f));
        }
        std::string manifest;
        for (size_t i = 0; i < lines.size(); ++i)
            manifest += lines[i] + (i + 1 == lines.size() ? c.last : c.ends[i % c.ends.size()]);
        release.SetManifest(manifest);
        WriteFileBytes(release.InstallDir() + "/old.txt", "to be removed");
        UpdateDriver driver;
        EXPECT_EQ(RunUpdate(release, driver), UpdateOutcome::Done) << c.what;
        EXPECT_TRUE(driver.Of(Report::kError).empty()) << c.what;
        for (const std::string& f : folders)
            EXPECT_TRUE(PathExists(release.InstallDir() + "/" + f)) << c.what << ": " << f;
        for (const std::string& f : files) EXPECT_EQ(release.Installed(f), "bytes of " + f) << c.what << ": " << f;
        EXPECT_FALSE(PathExists(release.InstallDir() + "/old.txt")) << c.what;
        auto reports = driver.Looks();
        ASSERT_FALSE(reports.empty()) << c.what;
        EXPECT_EQ(reports.back().figures.lineCount, int(lines.size())) << c.what;
        EXPECT_EQ(reports.back().figures.line, int(lines.size())) << c.what;
        EXPECT_FALSE(PathExists(release.InstallDir() + "/updater.txt")) << c.what;
    }
    // An empty manifest has no line and nothing to do.
    TestRelease release("line_ends");
    UpdateDriver driver;
    EXPECT_EQ(RunUpdate(release, driver), UpdateOutcome::Done);
    auto reports = driver.Looks();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().figures.line, 1);
    EXPECT_EQ(reports.back().figures.lineCount, 0);
}

TEST(Update, AMalformedLineFailsTheRunBeforeAnyChange)
{
    // Three good lines (a folder to make, a file to delete, a file to fetch),
    // then the bad one, then a good one: the run stops before any of them
    // happens and says which line it could not read.
    const std::string digest = Md5Of("alpha");
    struct Case {
        const char* what;
        std::string line;
    };
    const Case cases[] = {
        {"blank", "\r\n"},
        {"blank, LF", "\n"},
        {"no bar", "b.txt\r\n"},
        {"no field", "b.txt|\r\n"},
        {"short digest", "b.txt|" + digest.substr(1) + "\r\n"},
        {"long digest", "b.txt|" + digest + "0\r\n"},
        {"upper-case digest", "b.txt|" + std::string(32, 'A') + "\r\n"},
        {"digest not hexadecimal", "b.txt|" + std::string(31, 'a') + "g\r\n"},
        {"blank after the field", "dir|0 \r\n"},
        {"other field", "dir|1\r\n"},
        {"CR inside", "dir|0\rx|0\r\n"},
        {"NUL inside", std::string("dir|0\0\r\n", 8)},
        {"empty path", "|0\r\n"},
        {"path of 256", std::string(256, 'p') + "|0\r\n"},
        {"line of 3000", std::string(3000, 'x') + "|0\r\n"},
    };
    for (const Case& c : cases) {
        TestRelease release("bad_line");
        release.AddFile("a.txt", "alpha");
        release.AddFile("b.txt", "bravo");
        WriteFileBytes(release.InstallDir() + "/victim.txt", "stays");
        release.SetManifest("newdir|0\r\nvictim.txt|-\nb.txt|" + Md5Of("bravo") + "\r\n" + c.line + "a.txt|" + digest +
                            "\r\n");
        UpdateDriver driver;
        EXPECT_EQ(RunUpdate(release, driver), UpdateOutcome::Error) << c.what;
        EXPECT_EQ(Texts(driver.Of(Report::kError)), std::vector<std::string>{"Updater updater.txt bad line 4"})
            << c.what;
        EXPECT_FALSE(PathExists(release.InstallDir() + "/newdir")) << c.what;
        EXPECT_EQ(release.Installed("victim.txt"), "stays") << c.what;
        EXPECT_FALSE(PathExists(release.InstallDir() + "/a.txt")) << c.what;
        EXPECT_FALSE(PathExists(release.InstallDir() + "/b.txt")) << c.what;
        EXPECT_EQ(release.Requests(), ServerFiles("bad_line")) << c.what;
        EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty()) << c.what;
    }
}

TEST(Update, PathsLeavingTheFolderFailTheRunBeforeAnyChange)
{
    const std::string digest = Md5Of("evil");
    const char* paths[] = {"../evil.txt", "..\\evil.txt", "sub/../../evil.txt", "C:/evil.txt",
                           "/evil.txt",   "\\evil.txt",   "a:evil.txt",         ".."};
    for (const char* path : paths) {
        TestRelease release("trav");
        release.AddFile("evil.txt", "evil");
        release.AddFile("a.txt", "alpha");
        WriteFileBytes(release.InstallDir() + "/victim.txt", "stays");
        release.SetManifest("victim.txt|-\r\na.txt|" + Md5Of("alpha") + "\r\n" + path + "|" + digest + "\r\n");
        UpdateDriver driver;
        EXPECT_EQ(RunUpdate(release, driver), UpdateOutcome::Error) << path;
        std::vector<std::string> errors = Texts(driver.Of(Report::kError));
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_EQ(errors[0], path) << path;
        EXPECT_TRUE(PathExists(release.InstallDir() + "/victim.txt")) << path;
        EXPECT_FALSE(PathExists(release.InstallDir() + "/a.txt")) << path;
        EXPECT_FALSE(PathExists("inst/evil.txt")) << path;
        EXPECT_EQ(release.Requests(), ServerFiles("trav")) << path;
    }
}

TEST(Update, ServerFilesNamedAsTheLaunchersOwnAreRefused)
{
    // Swapped in, each would go again: backups and downloads with the
    // clean-up, the manifest after the run, the batch under the launcher's
    // own; and "a.txt.orvobak" is a.txt's backup besides.
    const char* names[] = {"a.txt.orvobak", "A.TXT.OrvoBak", "bin/b.dll.orvobak", "UPDATER.TXT", "del.bat"};
    for (const char* name : names) {
        TestRelease release("own_names");
        release.AddFile("a.txt", "new alpha");
        // Served under any letter case, beside the server's own updater.txt.
        release.AddFile("shipped.bin", "shipped");
        release.AddBehaviour(std::string(name) + " redirect 302 /own_names/shipped.bin");
        WriteFileBytes(release.InstallDir() + "/a.txt", "old alpha");
        release.SetManifest("bin|0\r\n" + release.ManifestFor({"a.txt"}) + name + "|" + Md5Of("shipped") + "\r\n");
        UpdateDriver driver;
        EXPECT_EQ(RunUpdate(release, driver), UpdateOutcome::Error) << name;
        EXPECT_EQ(Texts(driver.Of(Report::kError)), std::vector<std::string>{name}) << name;
        EXPECT_EQ(release.Installed("a.txt"), "old alpha") << name;
        EXPECT_NE(release.Installed(name), "shipped") << name;
        EXPECT_EQ(release.Requests(), ServerFiles("own_names")) << name;
    }
}

TEST(Update, LockedTargetRollsBackEverySwap)
{
    TestRelease release("locked");
    release.AddFile("a.txt", "new alpha");
    release.AddFile("b.txt", "new bravo");
    release.AddFile("c.txt", "new charlie");
    WriteFileBytes(release.InstallDir() + "/a.txt", "old alpha");
    WriteFileBytes(release.InstallDir() + "/b.txt", "old bravo");
    release.SetManifest(release.ManifestFor({"a.txt", "c.txt", "b.txt"}));
    const std::string locked = release.InstallDir() + "/b.txt";
    HANDLE hold = CreateFileA(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    UpdateDriver driver;
    UpdateOutcome outcome = RunUpdate(release, driver);
    CloseHandle(hold);
    EXPECT_EQ(outcome, UpdateOutcome::Error);
    // Named as the manifest names it, as a failed download is.
    EXPECT_EQ(Texts(driver.Of(Report::kError)), std::vector<std::string>{"b.txt"});
    EXPECT_EQ(release.Installed("a.txt"), "old alpha");
    EXPECT_EQ(release.Installed("b.txt"), "old bravo");
    EXPECT_FALSE(PathExists(release.InstallDir() + "/c.txt"));
    EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty());
}

TEST(Update, AFileAnotherProgramHoldsIsTriedAgainForAFewSeconds)
{
    // A scanner opens each new file for a moment: the swap tries a held
    // file again for a few seconds before it takes the run back; a file
    // still held then fails the run as before, every file old, with the
    // system's code.
    struct Case {
        const char* what;
        const char* held;
        DWORD holdMs;
        UpdateOutcome outcome;
    };
    const Case cases[] = {
        {"a holder that lets go after 2 s", "b.txt", 2000, UpdateOutcome::Done},
        {"a holder that never lets go", "b.txt", 0, UpdateOutcome::Error},
        {"the last run's manifest held for 2 s", "updater.txt", 2000, UpdateOutcome::Done},
    };
    for (const Case& c : cases) {
        TestRelease release("held");
        release.AddFile("a.txt", "new alpha");
        release.AddFile("b.txt", "new bravo");
        WriteFileBytes(release.InstallDir() + "/a.txt", "old alpha");
        WriteFileBytes(release.InstallDir() + "/b.txt", "old bravo");
        WriteFileBytes(release.InstallDir() + "/updater.txt", "the last run's manifest");
        release.SetManifest(release.ManifestFor({"a.txt", "b.txt"}));
        auto holder = std::make_unique<FileHolder>(release.InstallDir() + "/" + c.held, c.holdMs);
        ASSERT_TRUE(holder->Valid()) << c.what;
        UpdateDriver driver;
        const DWORD start = GetTickCount();
        EXPECT_EQ(RunUpdate(release, driver), c.outcome) << c.what;
        const DWORD took = GetTickCount() - start;
        holder.reset();
        const bool done = c.outcome == UpdateOutcome::Done;
        EXPECT_EQ(release.Installed("a.txt"), done ? "new alpha" : "old alpha") << c.what;
        EXPECT_EQ(release.Installed("b.txt"), done ? "new bravo" : "old bravo") << c.what;
        EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty()) << c.what;
        if (done) continue;
        const std::vector<Heard> errors = driver.Of(Report::kError);
        EXPECT_EQ(Texts(errors), std::vector<std::string>{"b.txt"}) << c.what;
        if (errors.size() == 1) {
            EXPECT_EQ(errors[0].code, ERROR_SHARING_VIOLATION) << c.what;
        }
        EXPECT_GE(took, 4000u) << c.what;
        EXPECT_LT(took, 20000u) << c.what;
    }
}

TEST(Update, ARollbackWaitsForAHeldFileAndTheNextRunFinishesWhatItCouldNot)
{
    // The swap moves a.txt (its old copy kept) and n.txt (new) in, then
    // y.txt, held for good, fails it. A scanner holds a.txt and n.txt as
    // the rollback begins: for 2 s, or past the end of the run. Once the
    // rollback gives up, the next run puts them back before anything else,
    // or stops while it cannot; nothing deletes the old copy meanwhile.
    for (const DWORD holdMs : {2000u, 0u}) {
        const std::string what = holdMs ? "a holder that lets go after 2 s" : "a holder that never lets go";
        TestRelease release("rollback_held");
        const std::string dir = release.InstallDir();
        release.AddFile("a.txt", "new alpha");
        release.AddFile("n.txt", "new november");
        release.AddFile("y.txt", "new yankee");
        WriteFileBytes(dir + "/a.txt", "old alpha");
        WriteFileBytes(dir + "/y.txt", "old yankee");
        release.SetManifest(release.ManifestFor({"a.txt", "n.txt", "y.txt"}));
        auto yHolder = std::make_unique<FileHolder>(dir + "/y.txt", 0);
        ASSERT_TRUE(yHolder->Valid()) << what;
        std::unique_ptr<FileHolder> aHolder, nHolder;
        std::thread scanner([&] {
            const DWORD start = GetTickCount();
            while ((release.Installed("a.txt") != "new alpha" || !PathExists(dir + "/n.txt")) &&
                   GetTickCount() - start < 60000)
                Sleep(5);
            // y.txt is tried again for CHeldWait's time from about now; the
            // rollback follows.
            const DWORD moved = GetTickCount();
            auto ms = [&] { return holdMs ? CHeldWait::kHeldRetryMs + holdMs - (GetTickCount() - moved) : 0; };
            aHolder = std::make_unique<FileHolder>(dir + "/a.txt", ms());
            nHolder = std::make_unique<FileHolder>(dir + "/n.txt", ms());
        });
        const size_t logged = TodayLog("UpdateLogError").size();
        UpdateDriver driver;
        EXPECT_EQ(RunUpdate(release, driver), UpdateOutcome::Error) << what;
        scanner.join();
        yHolder.reset();
        ASSERT_TRUE(aHolder && aHolder->Valid() && nHolder && nHolder->Valid()) << what;
        const std::vector<Heard> errors = driver.Of(Report::kError);
        EXPECT_EQ(Texts(errors), std::vector<std::string>{"y.txt"}) << what;
        if (errors.size() == 1) {
            EXPECT_EQ(errors[0].code, ERROR_SHARING_VIOLATION) << what;
        }
        EXPECT_EQ(release.Installed("y.txt"), "old yankee") << what;
        if (holdMs) {
            EXPECT_EQ(release.Installed("a.txt"), "old alpha") << what;
            EXPECT_FALSE(PathExists(dir + "/n.txt")) << what;
            EXPECT_TRUE(FindFiles(dir, ".orvobak").empty()) << what;
            continue;
        }
        // Mixed for now (a.txt, held, is the new one), and said so; the old
        // copy is kept, even from a clean-up asked for outright.
        EXPECT_TRUE(PathExists(dir + "/a.txt"));
        EXPECT_TRUE(PathExists(dir + "/n.txt"));
        const std::string log = TodayLog("UpdateLogError").substr(logged);
        for (const char* name : {"/a.txt not put back: 32", "/n.txt not put back: 32"})
            EXPECT_NE(log.find(name), std::string::npos) << name;
        OrvoClientUpdater().DeleteBackupFiles(dir.c_str());
        EXPECT_EQ(release.Installed("a.txt.orvobak"), "old alpha");

        // Still held: the next run stops with it, asking the server nothing,
        // and keeps the old copy; n.txt, let go, is gone.
        nHolder.reset();
        release.ClearRequests();
        UpdateDriver held;
        EXPECT_EQ(RunUpdate(release, held), UpdateOutcome::Error);
        const std::vector<Heard> heldErrors = held.Of(Report::kError);
        EXPECT_EQ(Texts(heldErrors), std::vector<std::string>{"a.txt"});
        if (heldErrors.size() == 1) {
            EXPECT_EQ(heldErrors[0].code, ERROR_SHARING_VIOLATION);
        }
        EXPECT_TRUE(release.Requests().empty());
        EXPECT_FALSE(PathExists(dir + "/n.txt"));
        EXPECT_TRUE(PathExists(dir + "/a.txt"));
        EXPECT_EQ(release.Installed("a.txt.orvobak"), "old alpha");

        // Let go: the old release is whole again before the server is asked
        // (here it fails), then the next run brings the new one.
        aHolder.reset();
        release.AddBehaviour("updater.ini status 500 times=1");
        UpdateDriver down;
        EXPECT_EQ(RunUpdate(release, down), UpdateOutcome::Error);
        EXPECT_EQ(Texts(down.Of(Report::kError)), std::vector<std::string>{"Updater Get updater.ini fail"});
        EXPECT_EQ(release.Installed("a.txt"), "old alpha");
        EXPECT_FALSE(PathExists(dir + "/n.txt"));
        EXPECT_EQ(release.Installed("y.txt"), "old yankee");
        EXPECT_TRUE(FindFiles(dir, ".orvobak").empty());
        UpdateDriver up;
        EXPECT_EQ(RunUpdate(release, up), UpdateOutcome::Done);
        for (const char* name : {"a.txt", "n.txt", "y.txt"})
            EXPECT_EQ(release.Installed(name), ReadFileBytes(release.ServedDir() + "/" + name)) << name;
        EXPECT_TRUE(FindFiles(dir, ".orvobak").empty());
    }
}

TEST(Update, ARollbackRecordIsFinishedFirstOrStopsTheRun)
{
    // As a rollback that gave up leaves the folder: a.txt new, its old copy
    // beside it, and the record. The server is down: only the record acts.
    struct Case {
        const char* what;
        std::string record;
        std::string error;
        int code;
        const char* file;
    };
    const Case cases[] = {
        {"a record that reads", "R|a.txt|a.txt.orvobak\r\n", "Updater Get updater.ini fail", 500, "old alpha"},
        {"another file's backup", "R|a.txt|b.txt.orvobak\r\n", ".orvobak/rollback.txt", ERROR_INVALID_DATA,
         "new alpha"},
        {"a record cut short", "R|a.txt|a.txt.orv", ".orvobak/rollback.txt", ERROR_INVALID_DATA, "new alpha"},
    };
    for (const Case& c : cases) {
        TestRelease release("rollback_record");
        const std::string dir = release.InstallDir();
        WriteFileBytes(dir + "/a.txt", "new alpha");
        WriteFileBytes(dir + "/a.txt.orvobak", "old alpha");
        WriteFileBytes(dir + "/.orvobak/rollback.txt", c.record);
        release.AddBehaviour("updater.ini status 500");
        UpdateDriver driver;
        EXPECT_EQ(RunUpdate(release, driver), UpdateOutcome::Error) << c.what;
        const std::vector<Heard> errors = driver.Of(Report::kError);
        EXPECT_EQ(Texts(errors), std::vector<std::string>{c.error}) << c.what;
        if (errors.size() == 1) {
            EXPECT_EQ(errors[0].code, c.code) << c.what;
        }
        EXPECT_EQ(release.Installed("a.txt"), c.file) << c.what;
        const bool finished = c.code != ERROR_INVALID_DATA;
        EXPECT_EQ(release.Installed("a.txt.orvobak"), finished ? "" : "old alpha") << c.what;
        EXPECT_EQ(PathExists(dir + "/.orvobak"), !finished) << c.what;
        // A record that cannot be read keeps the server from being asked.
        EXPECT_EQ(release.Requests().empty(), !finished) << c.what;
    }
}

TEST(Update, AStopEndsTheWaitForAHeldFileWhileNothingHasMoved)
{
    TestRelease release("held_stop");
    release.AddFile("b.txt", "new bravo");
    WriteFileBytes(release.InstallDir() + "/b.txt", "old bravo");
    release.SetManifest(release.ManifestFor({"b.txt"}));
    auto holder = std::make_unique<FileHolder>(release.InstallDir() + "/b.txt", 0);
    ASSERT_TRUE(holder->Valid());
    OrvoClientUpdater updater;
    ASSERT_TRUE(updater.Init(release.Url("updater.ini").c_str(), release.InstallDir().c_str()));
    const DWORD begun = GetTickCount();
    while (!updater.IsSwapping() && !updater.WaitForWorker(0) && GetTickCount() - begun < 60000) Sleep(5);
    ASSERT_TRUE(updater.IsSwapping());
    Sleep(1000);
    ASSERT_FALSE(updater.WaitForWorker(0)) << "the swap did not wait for the held file";
    // As the closing window does: nothing of the folder has changed, so the
    // wait ends at once.
    const DWORD start = GetTickCount();
    EXPECT_TRUE(updater.StopWorker(3000));
    EXPECT_LT(GetTickCount() - start, 1000u);
    holder.reset();
    EXPECT_EQ(release.Installed("b.txt"), "old bravo");
    EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty());
}

TEST(Update, DriverTakesTheCommandLine)
{
    TestRelease release("cmdline");
    release.AddFile("a.txt", "alpha");
    release.SetManifest(release.ManifestFor({"a.txt"}));
    const std::string folder = "inst/cmdline/with space";
    MakeFolders(folder);
    WriteFileBytes("driver_args.txt", "--appPath \"" + folder + "\"\n--updateUrl " + release.Url("updater.ini") + "\n");
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    char command[] = "update_driver.exe @driver_args.txt --timeout 2";
    ASSERT_TRUE(CreateProcessA("update_driver.exe", command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 120000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(ReadFileBytes(folder + "/a.txt"), "alpha");
}

TEST(Update, TemporaryFileThatCannotBeMadeIsAFailedAttempt)
{
    TestRelease release("nodir");
    release.AddFile("sub/a.txt", "alpha");
    release.SetManifest(release.ManifestFor({"sub/a.txt"}));  // no folder line for "sub"
    UpdateDriver driver;
    EXPECT_EQ(RunUpdate(release, driver), UpdateOutcome::Error);
    EXPECT_EQ(release.CountRequests("sub/a.txt"), 3);
    EXPECT_EQ(Texts(driver.Of(Report::kError)), std::vector<std::string>{"sub/a.txt"});
    EXPECT_EQ(TodayLog("UpdateLog").find("Update success sub/a.txt"), std::string::npos);
}

TEST(Update, TargetListedTwiceKeepsItsOldCopyForTheRollback)
{
    // "A.txt" names the same file as "a.txt" on this file system.
    struct Case {
        const char* second;
        bool locked;
    };
    const Case cases[] = {{"a.txt", true}, {"A.txt", true}, {"a.txt", false}};
    for (const Case& c : cases) {
        TestRelease release("twice");
        release.AddFile("a.txt", "new alpha");
        release.AddBehaviour("A.txt redirect 302 /twice/a.txt");
        release.AddFile("b.txt", "new bravo");
        WriteFileBytes(release.InstallDir() + "/a.txt", "old alpha");
        WriteFileBytes(release.InstallDir() + "/b.txt", "old bravo");
        release.SetManifest(release.ManifestFor({"a.txt", c.second, "b.txt"}));
        const std::string locked = release.InstallDir() + "/b.txt";
        HANDLE hold =
            c.locked ? CreateFileA(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)
                     : INVALID_HANDLE_VALUE;
        UpdateDriver driver;
        UpdateOutcome outcome = RunUpdate(release, driver);
        if (hold != INVALID_HANDLE_VALUE) CloseHandle(hold);
        EXPECT_EQ(outcome, c.locked ? UpdateOutcome::Error : UpdateOutcome::Done) << c.second;
        EXPECT_EQ(release.Installed("a.txt"), c.locked ? "old alpha" : "new alpha") << c.second;
        EXPECT_EQ(release.Installed("b.txt"), c.locked ? "old bravo" : "new bravo") << c.second;
        EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty()) << c.second;
    }
}

TEST(Update, BackupLeftByAnInterruptedSwapGoesBack)
{
    // As a process ended between the two renames of a swap leaves the folder:
    // the old file as its backup, the download that was to replace it beside
    // it. The file may be the launcher itself: it goes back even while the
    // server is down (refused), silent, or answers nothing useful. A file whose
    // own name ends as a download's does ("_" and 14 digits) goes back too.
    LoopbackListener silent;  // takes connections and never answers
    // Leftovers are removed by a run that gets as far as its manifest.
    struct Case {
        std::string rule;
        std::string url;
        UpdateOutcome outcome;
        const char* file;
        bool cleaned;
    };
    for (const std::string name : {"a.txt", "replay_20250102030405"}) {
        const Case cases[] = {
            {name + " status 500", "", UpdateOutcome::Error, "old", true},
            {"", "", UpdateOutcome::Done, "new", true},
            {"updater.ini status 500", "", UpdateOutcome::Error, "old", false},
            {"refused", "http://127.0.0.1:1/updater.ini", UpdateOutcome::Error, "old", false},
            {"silent", "http://127.0.0.1:" + std::to_string(silent.port) + "/updater.ini", UpdateOutcome::Error, "old",
             false},
        };
        for (const Case& c : cases) {
            const std::string what = name + ", " + c.rule;
            TestRelease release("orphan");
            const std::string dir = release.InstallDir();
            release.AddFile(name, "new");
            WriteFileBytes(dir + "/" + name + ".orvobak", "old");
            WriteFileBytes(dir + "/" + name + "_20260101000000.orvobak", "partial");
            release.SetManifest(release.ManifestFor({name}));
            if (c.url.empty() && !c.rule.empty()) release.AddBehaviour(c.rule);
            UpdateDriver driver;
            OrvoClientUpdater updater;
            updater.SetTimeout(1);
            const std::string url = c.url.empty() ? release.Url("updater.ini") : c.url;
            EXPECT_EQ(driver.Run(updater, url.c_str(), dir.c_str()), c.outcome) << what;
            EXPECT_EQ(release.Installed(name), c.file) << what;
            EXPECT_FALSE(PathExists(dir + "/" + name + "_20260101000000")) << what;
            EXPECT_FALSE(PathExists(dir + "/" + name + ".orvobak")) << what;
            EXPECT_EQ(FindFiles(dir, ".orvobak").empty(), c.cleaned) << what;
        }
    }
    // A download left alone is no backup, whatever its name: it never takes
    // the place of a file.
    TestRelease release("orphan");
    const std::string dir = release.InstallDir();
    WriteFileBytes(dir + "/b.txt_20260101000000.orvobak", "partial");
    WriteFileBytes(dir + "/c.txt_20260101000000.orvobak.orvobak", "partial");
    release.AddBehaviour("updater.ini status 500");
    UpdateDriver driver;
    EXPECT_EQ(RunUpdate(release, driver), UpdateOutcome::Error);
    EXPECT_FALSE(PathExists(dir + "/b.txt_20260101000000"));
    EXPECT_FALSE(PathExists(dir + "/c.txt_20260101000000.orvobak"));
}

TEST(Update, ReadOnlyFilesAreReplacedAndLeaveNoBackup)
{
    TestRelease release("readonly");
    release.AddFile("a.txt", "new alpha");
    const std::string a = release.InstallDir() + "/a.txt", gone = release.InstallDir() + "/gone.txt";
    WriteFileBytes(a, "old alpha");
    WriteFileBytes(gone, "old file");
    for (const std::string& path : {a, gone}) ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    release.SetManifest("gone.txt|-\r\n" + release.ManifestFor({"a.txt"}));
    UpdateDriver first;
    EXPECT_EQ(RunUpdate(release, first), UpdateOutcome::Done);
    EXPECT_EQ(release.Installed("a.txt"), "new alpha");
    EXPECT_FALSE(PathExists(gone));
    EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty());
    // A backup left read-only by an earlier run does not block the next swap.
    ASSERT_TRUE(SetFileAttributesA(a.c_str(), FILE_ATTRIBUTE_READONLY));
    WriteFileBytes(a + ".orvobak", "older alpha");
    ASSERT_TRUE(SetFileAttributesA((a + ".orvobak").c_str(), FILE_ATTRIBUTE_READONLY));
    release.AddFile("a.txt", "newer alpha");
    release.SetManifest(release.ManifestFor({"a.txt"}));
    UpdateDriver second;
    EXPECT_EQ(RunUpdate(release, second), UpdateOutcome::Done);
    EXPECT_EQ(release.Installed("a.txt"), "newer alpha");
    EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty());
}

TEST(Update, AStopDuringTheSwapLeavesEveryFileOldOrEveryFileNew)
{
    TestRelease release("stop_swap");
    std::vector<std::string> paths;
    for (int i = 0; i < 400; ++i) {
        char name[16];
        snprintf(name, sizeof name, "f%03d.txt", i);
        paths.push_back(name);
        release.AddFile(name, "new " + std::to_string(i));
        // Files already there take the longer way, through their backups.
        WriteFileBytes(release.InstallDir() + "/" + name, "old");
    }
    release.SetManifest(release.ManifestFor(paths));
    OrvoClientUpdater updater;
    ASSERT_TRUE(updater.Init(release.Url("updater.ini").c_str(), release.InstallDir().c_str()));
    const DWORD start = GetTickCount();
    while (!updater.IsSwapping() && !updater.WaitForWorker(0) && GetTickCount() - start < 120000) Sleep(1);
    ASSERT_TRUE(updater.IsSwapping()) << "the swap went by unseen";
    // As the closing window does, with no time to spare: the process would
    // end right after. Once a file has moved the stop returns only when
    // every file is in; before, no file moves any more.
    const bool ended = updater.StopWorker(0);
    if (!ended) {
        ASSERT_TRUE(updater.WaitForWorker(30000));
    }
    int stale = 0;
    for (size_t i = 0; i < paths.size(); ++i) stale += release.Installed(paths[i]) != "new " + std::to_string(i);
    EXPECT_EQ(stale, ended ? 0 : int(paths.size()));
    EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty());
}

TEST(Update, DeletionsWaitForTheSwapAndRollBackWithIt)
{
    // Install folder: old.dll, f.bin "stale" (c.fresh: already as served),
    // the folder sub with a file in it.
    struct Case {
        const char* what;
        std::string manifest;
        const char* rule;
        bool lockOld;
        bool fresh;
        UpdateOutcome outcome;
        const char* error;
        bool oldLeft;
        const char* f;
    };
    const std::string fLine = "f.bin|" + Md5Of("fresh") + "\r\n";
    const Case cases[] = {
        {"download fails", "old.dll|-\r\n" + fLine, "f.bin corrupt", false, false, UpdateOutcome::Error, "f.bin", true,
         "stale"},
        {"all well", "old.dll|-\r\n" + fLine, "", false, false, UpdateOutcome::Done, nullptr, false, "fresh"},
        // A deletion that cannot be done fails the swap as a replacement does.
        {"deletion fails", "old.dll|-\r\n" + fLine, "", true, false, UpdateOutcome::Error, "old.dll", true, "stale"},
        {"deletion fails after another", "sub/x.txt|-\r\nold.dll|-\r\n" + fLine, "", true, false, UpdateOutcome::Error,
         "old.dll", true, "stale"},
        // Of two lines for one file the later one wins.
        {"fetched, then deleted", fLine + "f.bin|-\r\n", "", false, false, UpdateOutcome::Done, nullptr, true, nullptr},
        {"deleted, then as listed", "f.bin|-\r\n" + fLine, "", false, true, UpdateOutcome::Done, nullptr, true,
         "fresh"},
        // Only files are deleted.
        {"a folder", "sub|-\r\n" + fLine, "", false, false, UpdateOutcome::Done, nullptr, true, "fresh"},
    };
    for (const Case& c : cases) {
        TestRelease release("deletion");
        release.AddFile("f.bin", "fresh");
        const std::string dir = release.InstallDir();
        WriteFileBytes(dir + "/old.dll", "old library");
        WriteFileBytes(dir + "/f.bin", c.fresh ? "fresh" : "stale");
        WriteFileBytes(dir + "/sub/x.txt", "inside");
        release.SetManifest(c.manifest);
        if (*c.rule) release.AddBehaviour(c.rule);
        HANDLE hold = c.lockOld ? CreateFileA((dir + "/old.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, 0, nullptr)
                                : INVALID_HANDLE_VALUE;
        UpdateDriver driver;
        UpdateOutcome outcome = RunUpdate(release, driver);
        if (hold != INVALID_HANDLE_VALUE) CloseHandle(hold);
        EXPECT_EQ(outcome, c.outcome) << c.what;
        EXPECT_EQ(Texts(driver.Of(Report::kError)),
                  c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(PathExists(dir + "/old.dll"), c.oldLeft) << c.what;
        if (c.oldLeft) {
            EXPECT_EQ(release.Installed("old.dll"), "old library") << c.what;
        }
        EXPECT_EQ(PathExists(dir + "/f.bin"), c.f != nullptr) << c.what;
        if (c.f) {
            EXPECT_EQ(release.Installed("f.bin"), c.f) << c.what;
        }
        EXPECT_EQ(release.Installed("sub/x.txt"), "inside") << c.what;
        EXPECT_TRUE(FindFiles(dir, ".orvobak").empty()) << c.what;
        EXPECT_FALSE(PathExists(dir + "/sub.orvobak")) << c.what;
    }
}

TEST(Update, ManyDeletionsInOneFolderGoOrComeBackTogether)
{
    // More files than one of the hold's numbered folders takes: all go, or,
    // when the last cannot, every one comes back.
    const int count = 600;
    for (bool lockLast : {false, true}) {
        TestRelease release("many_deletions");
        const std::string dir = release.InstallDir();
        std::string manifest;
        for (int i = 0; i < count; ++i) {
            const std::string name = "data/f" + std::to_string(i) + ".bin";
            WriteFileBytes(dir + "/" + name, "old " + std::to_string(i));
            manifest += name + "|-\r\n";
        }
        release.SetManifest(manifest);
        const std::string last = dir + "/data/f" + std::to_string(count - 1) + ".bin";
        HANDLE hold = lockLast
                          ? CreateFileA(last.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)
                          : INVALID_HANDLE_VALUE;
        UpdateDriver driver;
        UpdateOutcome outcome = RunUpdate(release, driver);
        if (hold != INVALID_HANDLE_VALUE) CloseHandle(hold);
        EXPECT_EQ(outcome, lockLast ? UpdateOutcome::Error : UpdateOutcome::Done) << lockLast;
        int present = 0, intact = 0;
        for (int i = 0; i < count; ++i) {
            const std::string name = "data/f" + std::to_string(i) + ".bin";
            present += PathExists(dir + "/" + name);
            intact += release.Installed(name) == "old " + std::to_string(i);
        }
        EXPECT_EQ(present, lockLast ? count : 0) << lockLast;
        EXPECT_EQ(intact, lockLast ? count : 0) << lockLast;
        EXPECT_TRUE(FindFiles(dir, ".orvobak").empty()) << lockLast;
    }
}

TEST(Update, AFileHeldForDeletionByACutSwapGoesBack)
{
    // A swap ended between holding gone.dll to delete it and its end leaves
    // it only in the hold; one held while its file is there (a copy left
    // from before) is no old copy. The run puts back the first before it
    // asks the server; one that reads the manifest removes the hold, and
    // deletes gone.dll again when the manifest still says so.
    struct Case {
        const char* what;
        std::string manifest;
        const char* rule;
        UpdateOutcome outcome;
        bool gone;
        bool hold;
    };
    const Case cases[] = {
        {"server down", "", "updater.ini status 500", UpdateOutcome::Error, false, true},
        {"deleted again", "bin/gone.dll|-\r\n", "", UpdateOutcome::Done, true, false},
        {"kept by the release", "", "", UpdateOutcome::Done, false, false},
    };
    for (const Case& c : cases) {
        TestRelease release("held");
        const std::string dir = release.InstallDir();
        WriteFileBytes(dir + "/bin/.orvobak/0/gone.dll", "old library");
        WriteFileBytes(dir + "/bin/kept.dll", "kept");
        WriteFileBytes(dir + "/bin/.orvobak/1/kept.dll", "older copy");
        release.SetManifest(c.manifest);
        if (*c.rule) release.AddBehaviour(c.rule);
        UpdateDriver driver;
        EXPECT_EQ(RunUpdate(release, driver), c.outcome) << c.what;
        EXPECT_EQ(release.Installed("bin/gone.dll"), c.gone ? "" : "old library") << c.what;
        EXPECT_EQ(release.Installed("bin/kept.dll"), "kept") << c.what;
        EXPECT_FALSE(PathExists(dir + "/bin/.orvobak/0/gone.dll")) << c.what;
        EXPECT_EQ(PathExists(dir + "/bin/.orvobak"), c.hold) << c.what;
    }
}

TEST(Update, ATricklingServerFailsTheLineInBoundedTime)
{
    // 50 MB announced, one byte every half second: at 4 KiB a second the
    // deadline alone would allow hours for each of the three attempts.
    TestRelease release("drip");
    release.AddFile("f.bin", "fresh");
    WriteFileBytes(release.InstallDir() + "/f.bin", "stale");
    release.SetManifest(release.ManifestFor({"f.bin"}));
    release.AddBehaviour("f.bin drip 50000000 0.5 20");
    OrvoClientUpdater updater;
    updater.SetTimeout(1);
    const DWORD window = 2000;
    updater.SetRateWindow(window);
    UpdateDriver driver;
    const DWORD start = GetTickCount();
    EXPECT_EQ(driver.Run(updater, release.Url("updater.ini").c_str(), release.InstallDir().c_str()),
              UpdateOutcome::Error);
    const DWORD took = GetTickCount() - start;
    ASSERT_EQ(Texts(driver.Of(Report::kError)), std::vector<std::string>{"f.bin"});
    EXPECT_EQ(driver.Of(Report::kError)[0].code, WSAETIMEDOUT);
    EXPECT_EQ(release.CountRequests("f.bin"), 3);
    // Each attempt waits its window out, and no more than that and the time-out.
    EXPECT_GE(took, 3 * window);
    EXPECT_LT(took, 3 * (window + 1000) + 6000);
    EXPECT_EQ(release.Installed("f.bin"), "stale");
    EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty());
}

TEST(Update, TwoRunsOnOneFolderTakeTurns)
{
    // A player who starts the launcher twice: the second run begins with the
    // first, while the first fetches, or while it swaps. Either way the folder
    // ends wholly new, both runs say so, and the second finds nothing to fetch.
    enum class When { Together, Fetching, Swapping };
    struct Case {
        const char* what;
        When when;
    };
    const Case cases[] = {
        {"together", When::Together},
        {"while the first fetches", When::Fetching},
        {"while the first swaps", When::Swapping},
    };
    for (const Case& c : cases) {
        TestRelease release("take_turns");
        const std::string dir = release.InstallDir();
        std::vector<std::string> paths, gone;
        std::string deletions;
        // Enough files that the swap takes a while; those there already take
        // the longer way, through their backups.
        for (int i = 0; i < 200; ++i) {
            const std::string name = "f" + std::to_string(i) + ".txt";
            paths.push_back(name);
            release.AddFile(name, "new " + name);
            WriteFileBytes(dir + "/" + name, "old " + name);
        }
        for (int i = 0; i < 10; ++i) {
            gone.push_back("g" + std::to_string(i) + ".txt");
            WriteFileBytes(dir + "/" + gone.back(), "old");
            deletions += gone.back() + "|-\r\n";
        }
        paths.push_back("slow.bin");
        release.AddFile("slow.bin", std::string(120000, 's'));
        release.AddBehaviour("slow.bin pace 40000");  // three seconds
        release.SetManifest(deletions + release.ManifestFor(paths));

        struct Run {
            OrvoClientUpdater updater;
            UpdateOutcome outcome = UpdateOutcome::None;
            std::vector<std::string> errors;
            std::vector<int> waits;  // what its waiting reports said
        };
        Run runs[2];
        auto update = [&](Run& run) {
            run.updater.SetTimeout(2);
            UpdateDriver driver;
            run.outcome = driver.Run(run.updater, release.Url("updater.ini").c_str(), dir.c_str());
            run.errors = Texts(driver.Of(Report::kError));
            for (const Heard& m : driver.Of(Report::kWaiting)) run.waits.push_back(m.code);
        };
        std::thread first(update, std::ref(runs[0]));
        const DWORD start = GetTickCount();
        auto due = [&] {
            if (c.when == When::Fetching) return release.CountRequests("slow.bin") > 0;
            return c.when == When::Together || runs[0].updater.IsSwapping();
        };
        while (!due() && GetTickCount() - start < 60000) Sleep(1);
        std::thread second(update, std::ref(runs[1]));
        first.join();
        second.join();

        for (const Run& run : runs) {
            EXPECT_EQ(run.outcome, UpdateOutcome::Done) << c.what;
            EXPECT_TRUE(run.errors.empty()) << c.what << ": " << (run.errors.empty() ? "" : run.errors[0]);
        }
        // One of them said it waits, and then that it goes on.
        const std::vector<int> waited = {1, 0};
        EXPECT_TRUE((runs[0].waits.empty() && runs[1].waits == waited) ||
                    (runs[1].waits.empty() && runs[0].waits == waited))
            << c.what << ": " << runs[0].waits.size() << " and " << runs[1].waits.size();
        int stale = 0, fetchedAgain = 0, left = 0;
        for (const std::string& name : paths) {
            stale += release.Installed(name) != ReadFileBytes(release.ServedDir() + "/" + name);
            fetchedAgain += release.CountRequests(name) != 1;
        }
        for (const std::string& name : gone) left += PathExists(dir + "/" + name);
        EXPECT_EQ(stale, 0) << c.what;
        EXPECT_EQ(fetchedAgain, 0) << c.what;
        EXPECT_EQ(left, 0) << c.what;
        EXPECT_TRUE(FindFiles(dir, ".orvobak").empty()) << c.what;
        EXPECT_FALSE(PathExists(dir + "/updater.txt")) << c.what;
    }
}

TEST(Update, EverySpellingOfAFolderHasOneLock)
{
    const std::string folder = "inst/lock_name/Orvo Game";
    MakeFolders(folder);
    MakeFolders("inst/lock_name/Orvo Game 2");
    const std::wstring full = FsFullPath(folder.c_str());
    wchar_t shortPath[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameW(full.c_str(), shortPath, MAX_PATH), 0u);
    ASSERT_NE(std::wstring(shortPath), full);  // "ORVOGA~1"
    std::wstring upper = full;
    CharUpperBuffW(&upper[0], DWORD(upper.size()));
    const std::wstring name = FolderLockName(full);
    // Launchers of every user logged on take turns.
    EXPECT_EQ(name.rfind(L"Global\\", 0), 0u);
    EXPECT_LE(name.size(), size_t(MAX_PATH));
    struct Case {
        std::wstring spelling;
        bool same;
    };
    const Case cases[] = {
        {WideFromUtf8(folder.c_str()), true},
        {L"inst\\lock_name\\Orvo Game\\", true},
        {L"inst/lock_name/sub/../Orvo Game", true},
        {upper, true},
        {shortPath, true},
        {L"inst/lock_name/Orvo Game 2", false},
        {L"inst/lock_name", false},
        // Not there yet: still one name for its spellings.
        {L"inst/lock_name/missing", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderLockName(c.spelling) == name, c.same) << Utf8FromWide(c.spelling.c_str());
    EXPECT_EQ(FolderLockName(L"inst/lock_name/missing/"), FolderLockName(L"INST\\LOCK_NAME\\MISSING"));
    const std::wstring deep = L"inst/lock_name/" + std::wstring(300, L'd');
    EXPECT_LE(FolderLockName(deep).size(), size_t(MAX_PATH));
    EXPECT_NE(FolderLockName(deep), FolderLockName(deep + L"e"));
}

// The descriptor as SDDL text (owner, group and access list).
std::wstring SddlOf(const SECURITY_DESCRIPTOR* descriptor)
{
    WUI::LocalMemory<wchar_t> text;
    if (!descriptor || !ConvertSecurityDescriptorToStringSecurityDescriptorW(
                           const_cast<SECURITY_DESCRIPTOR*>(descriptor), SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                           text.Receive(), nullptr))
        return L"<none>";
    return text.Get();
}

TEST(Update, TheFolderLockLetsEveryUserWaitItsTurn)
{
    // SYSTEM and the Administrators do anything with it; any signed-in
    // user may only wait on it and let go of it.
    FolderLockSecurity security;
    ASSERT_NE(security.Attributes(), nullptr);
    EXPECT_EQ(Utf8FromWide(SddlOf(security.Descriptor()).c_str()),
              "D:(A;;0x1f0001;;;SY)(A;;0x1f0001;;;BA)(A;;0x100001;;;AU)");

    // A lock another user's launcher made first grants this one no more
    // than that: it opens, waits its turn and lets go all the same. One
    // whose list grants nothing is refused, with the system's code.
    struct Case {
        const char* what;
        const wchar_t* sddl;
        bool opens;
    };
    const Case cases[] = {
        {"made by another user's launcher", L"D:(A;;0x100001;;;AU)", true},
        {"made to keep launchers out", L"D:(A;;0x1f0001;;;SY)", false},
    };
    for (const Case& c : cases) {
        const std::wstring folder = FsFullPath("inst/lock_users");
        WUI::LocalMemory<void> descriptor;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.sddl, SDDL_REVISION_1, descriptor.Receive(),
                                                                         nullptr));
        SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor.Get(), FALSE};
        WUI::UniqueHandle first(CreateMutexW(&attributes, FALSE, FolderLockName(folder).c_str()));
        ASSERT_TRUE(first.Valid()) << c.what;
        {
            CFolderLock lock;
            const bool opened = lock.Open(folder);
            const DWORD error = GetLastError();
            EXPECT_EQ(opened, c.opens) << c.what << ": " << error;
            if (!c.opens) {
                EXPECT_EQ(error, DWORD(ERROR_ACCESS_DENIED)) << c.what;
                continue;
            }
            EXPECT_TRUE(lock.Take(0)) << c.what;
            std::thread other([&] { EXPECT_EQ(WaitForSingleObject(first.Get(), 0), DWORD(WAIT_TIMEOUT)) << c.what; });
            other.join();
        }
        // Let go when the lock went.
        std::thread other([&] {
            EXPECT_EQ(WaitForSingleObject(first.Get(), 0), DWORD(WAIT_OBJECT_0)) << c.what;
            ReleaseMutex(first.Get());
        });
        other.join();
    }
}

TEST(Update, ARunWaitsItsTurnForTheFolder)
{
    // What holds the folder: another launcher (a thread of the test here),
    // or the "del.bat" of one that has just ended. The run asks the server
    // nothing until that is gone; a stop ends the wait. A holder that ended
    // without letting go (a killed launcher) and a batch left from long ago
    // hold nothing.
    enum class Holder { Launcher, Killed, StopWhileHeld, FreshBatch, OldBatch };
    struct Case {
        const char* what;
        Holder holder;
        UpdateOutcome outcome;
        std::vector<int> waits;
    };
    const Case cases[] = {
        {"another launcher", Holder::Launcher, UpdateOutcome::Done, {1, 0}},
        {"a killed launcher", Holder::Killed, UpdateOutcome::Done, {}},
        {"a stop while held", Holder::StopWhileHeld, UpdateOutcome::None, {1}},
        {"a batch just written", Holder::FreshBatch, UpdateOutcome::Done, {1, 0}},
        {"a batch from long ago", Holder::OldBatch, UpdateOutcome::Done, {}},
    };
    for (const Case& c : cases) {
        TestRelease release("wait_turn");
        release.AddFile("a.txt", "new alpha");
        release.SetManifest(release.ManifestFor({"a.txt"}));
        const std::string dir = release.InstallDir();
        const std::string batch = dir + "/del.bat";
        OrvoClientUpdater updater;
        updater.SetTimeout(2);

        // Kept open here, so that the mutex outlives a holder that ends.
        WUI::UniqueHandle mutex(CreateMutexW(nullptr, FALSE, FolderLockName(WideFromUtf8(dir.c_str())).c_str()));
        ASSERT_TRUE(mutex.Valid());
        WUI::UniqueHandle taken(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        size_t requestsWhileHeld = 99;
        bool stopped = false;
        std::thread holder([&] {
            if (c.holder == Holder::Launcher || c.holder == Holder::Killed || c.holder == Holder::StopWhileHeld)
                WaitForSingleObject(mutex.Get(), INFINITE);
            if (c.holder == Holder::FreshBatch || c.holder == Holder::OldBatch) WriteFileBytes(batch, "@echo off\r\n");
            if (c.holder == Holder::OldBatch) {
                FILETIME t;
                GetSystemTimeAsFileTime(&t);
                ULARGE_INTEGER ago = {{t.dwLowDateTime, t.dwHighDateTime}};
                ago.QuadPart -= 600ull * 10000000;  // ten minutes
                t = {ago.LowPart, ago.HighPart};
                WUI::UniqueHandle file(FsCreateFile(batch.c_str(), FILE_WRITE_ATTRIBUTES, 0, OPEN_EXISTING, 0));
                SetFileTime(file.Get(), nullptr, nullptr, &t);
            }
            SetEvent(taken.Get());
            if (c.holder == Holder::Killed || c.holder == Holder::OldBatch)
                return;  // the mutex is abandoned as the thread ends
            Sleep(1500);
            requestsWhileHeld = release.Requests().size();
            if (c.holder == Holder::StopWhileHeld) stopped = updater.StopWorker(3000);
            if (c.holder == Holder::FreshBatch) DeleteFileA(batch.c_str());
            else ReleaseMutex(mutex.Get());
        });
        WaitForSingleObject(taken.Get(), INFINITE);
        if (c.holder == Holder::Killed || c.holder == Holder::OldBatch) holder.join();
        UpdateDriver driver;
        const UpdateOutcome outcome = driver.Run(updater, release.Url("updater.ini").c_str(), dir.c_str());
        if (holder.joinable()) holder.join();

        EXPECT_EQ(outcome, c.outcome) << c.what;
        std::vector<int> waits;
        for (const Heard& m : driver.Of(Report::kWaiting)) waits.push_back(m.code);
        EXPECT_EQ(waits, c.waits) << c.what;
        if (!c.waits.empty()) {
            EXPECT_EQ(requestsWhileHeld, 0u) << c.what;
        }
        const bool done = c.outcome == UpdateOutcome::Done;
        EXPECT_EQ(release.Installed("a.txt"), done ? "new alpha" : "") << c.what;
        if (c.holder == Holder::StopWhileHeld) {
            EXPECT_TRUE(stopped);
            EXPECT_TRUE(driver.Of(Report::kError).empty());
            EXPECT_TRUE(release.Requests().empty());
        }
        // The launcher leaves the batch to remove itself.
        EXPECT_EQ(PathExists(batch), c.holder == Holder::OldBatch) << c.what;
    }
}

TEST(Update, AFinishedRunKeepsTheFolderUntilTheWindowLetsGo)
{
    // Until the window has started the client and written "del.bat", whose
    // deletion of every backup would catch the next run's.
    TestRelease release("hand_over");
    release.AddFile("a.txt", "new alpha");
    release.SetManifest(release.ManifestFor({"a.txt"}));
    const std::string dir = release.InstallDir();
    WUI::UniqueHandle mutex(CreateMutexW(nullptr, FALSE, FolderLockName(WideFromUtf8(dir.c_str())).c_str()));
    ASSERT_TRUE(mutex.Valid());
    OrvoClientUpdater updater;  // no window: the done message goes nowhere
    ASSERT_TRUE(updater.Init(release.Url("updater.ini").c_str(), dir.c_str()));
    const DWORD start = GetTickCount();
    while (PathExists(dir + "/updater.txt") || release.Installed("a.txt") != "new alpha") {
        ASSERT_LT(GetTickCount() - start, 60000u);
        Sleep(10);
    }
    EXPECT_FALSE(updater.WaitForWorker(500));
    EXPECT_EQ(WaitForSingleObject(mutex.Get(), 0), DWORD(WAIT_TIMEOUT));
    updater.ReleaseFolder();
    EXPECT_TRUE(updater.WaitForWorker(5000));
    EXPECT_EQ(WaitForSingleObject(mutex.Get(), 0), DWORD(WAIT_OBJECT_0));
    ReleaseMutex(mutex.Get());
}

// Manifest paths are text of the system code page; these cases run where it
// is Chinese (936), in an entry of their own, and fail elsewhere.
TEST(UpdateCn, NamesGoOutAsUtf8AndInTheCodePageWhenThatIsMissing)
{
    ASSERT_EQ(GetACP(), 936u);
    // "中文/名字 1.txt" in the code page, and as the request spells it in UTF-8
    // and in the code page.
    const std::string folder = "\xD6\xD0\xCE\xC4", name = folder + "/\xC3\xFB\xD7\xD6 1.txt";
    const std::string utf8 = "%E4%B8%AD%E6%96%87/%E5%90%8D%E5%AD%97%201.txt";
    const std::string codePage = "%D6%D0%CE%C4/%C3%FB%D7%D6%201.txt";
    struct Case {
        const char* names;
        bool served;
        UpdateOutcome outcome;
        int utf8Requests;
        int codePageRequests;
    };
    const Case cases[] = {
        {"utf-8", true, UpdateOutcome::Done, 1, 0},
        // A server that stored the code page's bytes.
        {"gbk", true, UpdateOutcome::Done, 1, 1},
        {"gbk", false, UpdateOutcome::Error, 3, 3},
    };
    for (const Case& c : cases) {
        TestRelease release("names_cn");
        release.AddFile(name, "named in Chinese");
        release.SetManifest(folder + "|0\r\n" + release.ManifestFor({name}));
        if (!c.served) DeleteFileA((release.ServedDir() + "/" + name).c_str());
        release.AddBehaviour(std::string("* names ") + c.names);
        UpdateDriver driver;
        EXPECT_EQ(RunUpdate(release, driver), c.outcome) << c.names;
        EXPECT_EQ(release.CountRequests(utf8), c.utf8Requests) << c.names;
        EXPECT_EQ(release.CountRequests(codePage), c.codePageRequests) << c.names;
        if (c.outcome == UpdateOutcome::Done) {
            EXPECT_EQ(release.Installed(name), "named in Chinese") << c.names;
        } else {
            std::vector<Heard> errors = driver.Of(Report::kError);
            ASSERT_EQ(Texts(errors), std::vector<std::string>{name}) << c.names;
            EXPECT_EQ(errors[0].code, 404) << c.names;
        }
    }
}

TEST(UpdateCn, AManifestSavedAsUtf8NamesItsFilesInChinese)
{
    // Saved with the UTF-8 byte-order mark, "中文/名字 1.txt" is read as UTF-8
    // and lands under its Chinese name (spelled here in code page 936).
    ASSERT_EQ(GetACP(), 936u);
    const std::string folder = "\xD6\xD0\xCE\xC4", name = folder + "/\xC3\xFB\xD7\xD6 1.txt";
    const std::string utf8Folder = "\xE4\xB8\xAD\xE6\x96\x87",
                      utf8Name = utf8Folder + "/\xE5\x90\x8D\xE5\xAD\x97 1.txt";
    TestRelease release("utf8_manifest_cn");
    release.AddFile(name, "named in Chinese");
    release.SetManifest("\xEF\xBB\xBF" + utf8Folder + "|0\r\n" + utf8Name + "|" + Md5Of("named in Chinese") + "\r\n");
    UpdateDriver driver;
    ASSERT_EQ(RunUpdate(release, driver), UpdateOutcome::Done);
    EXPECT_EQ(release.Installed(name), "named in Chinese");
    EXPECT_EQ(release.CountRequests("%E4%B8%AD%E6%96%87/%E5%90%8D%E5%AD%97%201.txt"), 1);
}
