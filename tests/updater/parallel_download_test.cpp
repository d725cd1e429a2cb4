// Updates whose downloads run side by side over several connections: what
// one line does must still come out as when the lines went one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "OrvoClientUpdater.h"  // winsock2.h before windows.h
#include "TestRelease.h"
#include "UpdateDriver.h"

namespace {

std::string Body(char c, size_t size = 20000)
{
    return std::string(size, c);
}

// "path|field" CR LF for each pair.
std::string Lines(const std::vector<std::pair<std::string, std::string>>& lines)
{
    std::string text;
    for (const auto& line : lines) text += line.first + "|" + line.second + "\r\n";
    return text;
}

// Requests for names among the release's files the server has seen.
size_t RequestsFor(const TestRelease& release, const std::vector<std::string>& names)
{
    size_t n = 0;
    for (const std::string& name : names) n += size_t(release.CountRequests(name));
    return n;
}

}  // namespace

TEST(ParallelDownload, AFailedLineTakesNothingInWhileOthersAreUnderWay)
{
    // b.bin and d.bin come slowly, so c.bin fails while they are under way,
    // and e.bin fails too, later in the manifest: the error is c.bin's.
    TestRelease release("par_fail");
    const std::vector<std::string> names = {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin", "f.bin"};
    for (size_t i = 0; i < names.size(); ++i) release.AddFile(names[i], Body(char('a' + i)));
    release.SetManifest(release.ManifestFor(names));
    release.AddBehaviour("b.bin pace 20000");
    release.AddBehaviour("c.bin status 500");
    release.AddBehaviour("d.bin pace 20000");
    release.AddBehaviour("e.bin status 404");
    WriteFileBytes(release.InstallDir() + "/a.bin", "old a");
    WriteFileBytes(release.InstallDir() + "/d.bin", "old d");

    OrvoClientUpdater updater;
    updater.SetTimeout(2);
    UpdateDriver driver;
    ASSERT_EQ(driver.Run(updater, release.Url("updater.ini").c_str(), release.InstallDir().c_str()),
              UpdateOutcome::Error);
    const std::vector<Heard> errors = driver.Of(Report::kError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "c.bin");
    EXPECT_EQ(errors[0].code, 500);
    EXPECT_EQ(release.CountRequests("c.bin"), 3);
    EXPECT_GE(release.CountRequests("d.bin"), 1);  // it was under way
    EXPECT_EQ(release.Installed("a.bin"), "old a");
    EXPECT_EQ(release.Installed("d.bin"), "old d");
    for (const char* fresh : {"b.bin", "c.bin", "e.bin", "f.bin"})
        EXPECT_FALSE(PathExists(release.InstallDir() + "/" + fresh)) << fresh;
    EXPECT_TRUE(FindFiles(release.InstallDir(), "orvobak").empty());
}

TEST(ParallelDownload, AStopEndsEveryConnectionAtOnce)
{
    // Each file takes ten seconds to come: a stop that left a connection
    // running would keep the worker that long.
    TestRelease release("par_stop");
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back("s" + std::to_string(i) + ".bin");
        release.AddFile(names.back(), Body(char('k' + i), 200000));
        release.AddBehaviour(names.back() + " pace 20000");
    }
    release.SetManifest(release.ManifestFor(names));

    OrvoClientUpdater updater;
    updater.SetTimeout(2);
    size_t underWay = 0;
    bool stopped = false;
    std::thread stopper([&] {
        const DWORD start = GetTickCount();
        while ((underWay = RequestsFor(release, names)) < 4 && GetTickCount() - start < 20000) Sleep(20);
        stopped = updater.StopWorker(3000);
    });
    UpdateDriver driver;
    const UpdateOutcome outcome = driver.Run(updater, release.Url("updater.ini").c_str(), release.InstallDir().c_str());
    stopper.join();
    EXPECT_GE(underWay, 4u);  // four connections were open at the stop
    EXPECT_TRUE(stopped);
    EXPECT_EQ(outcome, UpdateOutcome::None);
    EXPECT_TRUE(driver.Of(Report::kError).empty());
    for (const std::string& name : names) EXPECT_FALSE(PathExists(release.InstallDir() + "/" + name)) << name;
    EXPECT_TRUE(FindFiles(release.InstallDir(), "orvobak").empty());
}

TEST(ParallelDownload, LinesOfOneFileKeepTheirOrder)
{
    // a.bin comes slowly, so the line after it for the same file would be
    // under way at once but for the wait for the first.
    struct Case {
        const char* what;
        std::string manifest;
        bool present;  // a.bin at the end
        int requests;  // of a.bin
    };
    TestRelease release("par_same");
    release.AddFile("a.bin", Body('a'));
    release.AddFile("b.bin", Body('b'));
    release.AddBehaviour("a.bin pace 40000");
    const std::string a = Md5Of(Body('a')), b = Md5Of(Body('b'));
    const Case cases[] = {
        {"twice", Lines({{"a.bin", a}, {"b.bin", b}, {"a.bin", a}}), true, 2},
        {"twice at once", Lines({{"a.bin", a}, {"a.bin", a}}), true, 2},
        {"fetched then deleted", Lines({{"a.bin", a}, {"b.bin", b}, {"a.bin", "-"}}), false, 1},
    };
    for (const Case& c : cases) {
        RemoveTree(release.InstallDir());
        MakeFolders(release.InstallDir());
        WriteFileBytes(release.InstallDir() + "/a.bin", "old a");
        release.SetManifest(c.manifest);
        release.ClearRequests();
        OrvoClientUpdater updater;
        updater.SetTimeout(2);
        UpdateDriver driver;
        ASSERT_EQ(driver.Run(updater, release.Url("updater.ini").c_str(), release.InstallDir().c_str()),
                  UpdateOutcome::Done)
            << c.what;
        EXPECT_EQ(release.CountRequests("a.bin"), c.requests) << c.what;
        EXPECT_EQ(PathExists(release.InstallDir() + "/a.bin"), c.present) << c.what;
        if (c.present) {
            EXPECT_EQ(release.Installed("a.bin"), Body('a')) << c.what;
        }
        EXPECT_TRUE(FindFiles(release.InstallDir(), "orvobak").empty()) << c.what;
    }
}

TEST(ParallelDownload, RetriesOfOneLineWhileOthersSucceed)
{
    // c.bin is refused twice and e.bin cut once while the rest come.
    TestRelease release("par_retry");
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) {
        names.push_back(std::string(1, char('a' + i)) + ".bin");
        release.AddFile(names.back(), Body(char('a' + i), 20000 + i));
    }
    release.SetManifest(release.ManifestFor(names));
    release.AddBehaviour("c.bin status 500 times=2");
    release.AddBehaviour("e.bin close 100 times=1");
    release.AddBehaviour("b.bin pace 40000");

    OrvoClientUpdater updater;
    updater.SetTimeout(2);
    UpdateDriver driver;
    ASSERT_EQ(driver.Run(updater, release.Url("updater.ini").c_str(), release.InstallDir().c_str()),
              UpdateOutcome::Done);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(release.Installed(names[i]), Body(char('a' + i), 20000 + i)) << names[i];
        EXPECT_EQ(release.CountRequests(names[i]), names[i] == "c.bin" ? 3 : names[i] == "e.bin" ? 2 : 1) << names[i];
    }
    EXPECT_TRUE(driver.Of(Report::kError).empty());
    EXPECT_TRUE(FindFiles(release.InstallDir(), "orvobak").empty());
}
