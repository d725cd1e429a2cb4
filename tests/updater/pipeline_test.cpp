// The update engine's helper threads and records: the download writer, the
// local digests, steps run at once, the pending swaps and the progress board.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <functional>
#include <set>
#include <thread>

#include "OrvoClientUpdater.h"  // winsock2.h before windows.h
#include "DownloadWriter.h"
#include "LocalDigests.h"
#include "ParallelSteps.h"
#include "PendingSwaps.h"
#include "ProgressBoard.h"
#include "TestRelease.h"

namespace {

std::string Pattern(size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = char(i * 131 + i / 977 + seed);
    return bytes;
}

// Hands a whole file to the writer in blocks, as the receiving side does.
CDownloadWriter::Ticket Queue(CDownloadWriter& writer, const std::string& path, const std::string& bytes)
{
    CDownloadWriter::Ticket file = writer.Begin(path);
    for (size_t at = 0; at < bytes.size();) {
        char* block = writer.Acquire();
        size_t n = std::min(writer.BlockSize(), bytes.size() - at);
        memcpy(block, bytes.data() + at, n);
        writer.Submit(file, block, n);
        at += n;
    }
    writer.End(file);
    return file;
}

}  // namespace

TEST(DownloadWriter, EachFileGetsItsOwnOutcome)
{
    // disk-full.bin is a link to a device that takes no byte (made by the
    // test fixture): creating it works, every write fails.
    HANDLE probe = CreateFileA("disk-full.bin", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(probe, INVALID_HANDLE_VALUE) << "fixture link missing";
    CloseHandle(probe);
    MakeFolders("pipe");
    const std::string a = Pattern(600000, 1), b = Pattern(300000, 2), c = Pattern(70000, 3);
    CDownloadWriter writer(64 * 1024, 3);
    // All three are queued before any outcome is asked for, as the update
    // loop does while it receives the next file.
    auto first = Queue(writer, "pipe/a.bin", a);
    auto full = Queue(writer, "disk-full.bin", b);
    auto missing = Queue(writer, "pipe/no/such/folder/x.bin", c);
    auto last = Queue(writer, "pipe/c.bin", c);

    CDownloadWriter::Outcome outcome = writer.Wait(first);
    EXPECT_EQ(outcome.step, CDownloadWriter::Outcome::kWritten);
    EXPECT_EQ(std::string(outcome.digest), Md5Of(a));
    EXPECT_EQ(ReadFileBytes("pipe/a.bin"), a);

    outcome = writer.Wait(full);
    EXPECT_EQ(outcome.step, CDownloadWriter::Outcome::kWriteFailed);
    EXPECT_EQ(outcome.error, DWORD(ERROR_DISK_FULL));
    EXPECT_TRUE(writer.Failed(full));
    EXPECT_FALSE(PathExists("disk-full.bin"));  // a failed file is removed

    outcome = writer.Wait(missing);
    EXPECT_EQ(outcome.step, CDownloadWriter::Outcome::kCreateFailed);
    EXPECT_EQ(outcome.error, DWORD(ERROR_PATH_NOT_FOUND));

    outcome = writer.Wait(last);
    EXPECT_EQ(outcome.step, CDownloadWriter::Outcome::kWritten);
    EXPECT_FALSE(writer.Failed(last));
    EXPECT_EQ(std::string(outcome.digest), Md5Of(c));
    EXPECT_EQ(ReadFileBytes("pipe/c.bin"), c);
}

TEST(DownloadWriter, ReplacesAnOldFileOfTheSameName)
{
    MakeFolders("pipe");
    WriteFileBytes("pipe/old.bin", std::string(100000, 'o'));
    ASSERT_TRUE(SetFileAttributesA("pipe/old.bin", FILE_ATTRIBUTE_READONLY));
    CDownloadWriter writer(4096, 2);
    auto file = Queue(writer, "pipe/old.bin", "new");
    EXPECT_EQ(writer.Wait(file).step, CDownloadWriter::Outcome::kWritten);
    EXPECT_EQ(ReadFileBytes("pipe/old.bin"), "new");
}

TEST(LocalDigests, ResultsComeInTheOrderAsked)
{
    MakeFolders("digests/folder");
    std::vector<std::string> paths;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        std::string path = "digests/f" + std::to_string(i) + ".bin";
        if (i % 7 == 3) {
            DeleteFileA(path.c_str());
            expected.push_back("missing");
        } else {
            std::string bytes = Pattern(size_t(i % 5) * 70000 + size_t(i), i);
            WriteFileBytes(path, bytes);
            expected.push_back(Md5Of(bytes));
        }
        paths.push_back(path);
    }
    paths.push_back("digests/folder");
    expected.push_back("cannot open");
    for (unsigned threads : {4u, 0u}) {
        CLocalDigests digests(threads);
        for (const std::string& path : paths) digests.Add(path);
        for (size_t i = 0; i < paths.size(); ++i) {
            CLocalDigests::Result r = digests.Take();
            std::string got = r.status == FileDigest::Ok           ? std::string(r.hex)
                              : r.status == FileDigest::Missing    ? "missing"
                              : r.status == FileDigest::CannotOpen ? "cannot open"
                                                                   : "read failed";
            EXPECT_EQ(got, expected[i]) << paths[i] << " with " << threads << " threads";
        }
        EXPECT_EQ(digests.Take().status, FileDigest::Missing);  // nothing left
    }
}

TEST(ParallelSteps, NoStepStartsAfterOneFails)
{
    // Step 10 fails only once every other thread is inside a later step, and
    // those steps outlast it: none of the threads may then take a further index.
    for (unsigned threads : {1u, 4u}) {
        std::atomic<int> ran{0};
        std::atomic<unsigned> inFlight{0};
        std::vector<std::atomic<bool>> seen(1000);
        RunInParallel(seen.size(), threads, [&](size_t i) {
            seen[i] = true;
            ++ran;
            if (i > 10) {
                ++inFlight;
                Sleep(1000);
            }
            for (DWORD start = GetTickCount(); i == 10 && inFlight < threads - 1 && GetTickCount() - start < 20000;)
                Sleep(1);
            return i != 10;
        });
        for (size_t i = 0; i <= 10; ++i) EXPECT_TRUE(seen[i]) << i;
        EXPECT_EQ(ran.load(), int(11 + threads - 1)) << threads;
    }
    std::atomic<int> all{0};
    RunInParallel(500, 8, [&](size_t) { return ++all, true; });
    EXPECT_EQ(all.load(), 500);
}

TEST(PendingSwaps, OneRecordPerTargetInTheOrderFirstRecorded)
{
    PendingSwaps pending;
    struct Case {
        const char* target;
        const char* temp;
        const char* superseded;
    };
    const Case cases[] = {
        {"inst/p/a.txt", "inst/p/a.txt_1.orvobak", ""},
        {"inst/p/b.txt", "inst/p/b.txt_1.orvobak", ""},
        {"INST\\P\\A.TXT", "inst/p/A.TXT_2.orvobak", "inst/p/a.txt_1.orvobak"},
        {"inst/p/./b.txt", "inst/p/b.txt_1.orvobak", ""},  // the same download again
        {"inst/p/c.txt", "inst/p/c.txt_1.orvobak", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(pending.Add(c.target, c.temp), c.superseded) << c.target;
    std::vector<std::pair<std::string, std::string>> records;
    for (const auto& record : pending) records.push_back({record->target, record->temp});
    std::vector<std::pair<std::string, std::string>> expected = {{"inst/p/a.txt", "inst/p/A.TXT_2.orvobak"},
                                                                 {"inst/p/b.txt", "inst/p/b.txt_1.orvobak"},
                                                                 {"inst/p/c.txt", "inst/p/c.txt_1.orvobak"}};
    EXPECT_EQ(records, expected);
    pending.Clear();
    EXPECT_TRUE(pending.Empty());
    EXPECT_EQ(pending.Add("inst/p/a.txt", "t"), "");
}

TEST(ProgressBoard, KeepsTheLatestFiguresAndSignalsOnceUntilTaken)
{
    using Board = ProgressBoard;
    int signals = 0;
    Board board([&] {
        ++signals;
        return true;
    });
    Board::Figures f = board.Take();
    EXPECT_EQ(f.changed, 0u);
    EXPECT_EQ(f.line, 1);  // as the window starts: "1/1", no file
    EXPECT_EQ(f.lineCount, 1);
    EXPECT_EQ(f.file, "");

    // Each step's figures as the next take finds them, and the signals so far.
    struct Step {
        std::function<void()> report;  // empty: none, the board is only taken
        unsigned changed;
        int line, lineCount;
        const char* file;
        int totalKB, receivedKB;
        DWORD attemptStart, progressTick;
        int signals;
    };
    const Step steps[] = {
        {[&] { board.SetCounter(1, 5); }, Board::kCounter, 1, 5, "", 0, 0, 0, 0, 1},
        {[&] {
             board.StartLine(1, 5, "a.bin", 1000);
             board.SetProgress(10, 3, 1200);
             board.SetProgress(10, 4, 1300);
         },
         Board::kCounter | Board::kFile | Board::kProgress, 1, 5, "a.bin", 10, 4, 1000, 1300, 2},
        {{}, 0, 1, 5, "a.bin", 10, 4, 1000, 1300, 2},
        // Nothing received yet: the attempt starts over (a retry).
        {[&] {
             board.SetProgress(10, 0, 2000);
             board.SetProgress(10, 6, 2500);
         },
         Board::kProgress, 1, 5, "a.bin", 10, 6, 2000, 2500, 3},
        // A new line drops the last file's progress that no take has seen.
        {[&] {
             board.SetProgress(10, 10, 2600);
             board.StartLine(2, 5, "b.bin", 2700);
         },
         Board::kCounter | Board::kFile, 2, 5, "b.bin", 0, 0, 2700, 2700, 4},
        {[&] {
             board.StartLine(3, 5, nullptr, 2800);
             board.SetCounter(4, 5);
         },
         Board::kCounter | Board::kFile, 4, 5, "", 0, 0, 2800, 2800, 5},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const Step& s = steps[i];
        if (s.report) s.report();
        EXPECT_EQ(signals, s.signals) << i;
        f = board.Take();
        EXPECT_EQ(f.changed, s.changed) << i;
        EXPECT_EQ(f.line, s.line) << i;
        EXPECT_EQ(f.lineCount, s.lineCount) << i;
        EXPECT_EQ(f.file, s.file) << i;
        EXPECT_EQ(f.totalKB, s.totalKB) << i;
        EXPECT_EQ(f.receivedKB, s.receivedKB) << i;
        EXPECT_EQ(f.attemptStart, s.attemptStart) << i;
        EXPECT_EQ(f.progressTick, s.progressTick) << i;
    }
}

TEST(ProgressBoard, FiguresPastTwoTebibytesStayWhole)
{
    // The engine reports bytes, the board keeps KB: any length the client
    // accepts, up to 8 EiB, keeps its figure.
    const long long kTiB = 1LL << 40;
    const struct {
        long long total, received;
    } cases[] = {
        {0, 0}, {2 * kTiB, kTiB}, {2 * kTiB + 1024, 2 * kTiB}, {5 * kTiB, 3 * kTiB + 1023}, {LLONG_MAX, LLONG_MAX - 1},
    };
    OrvoClientUpdater updater;
    for (const auto& c : cases) {
        updater.OnProgress(c.total, c.received);
        const ProgressBoard::Figures f = updater.Board().Take();
        EXPECT_EQ(f.totalKB, c.total / 1024) << c.total;
        EXPECT_EQ(f.receivedKB, c.received / 1024) << c.total;
    }
}

// A signal that could not be sent (no window yet, or a full queue) does not
// hold back the next: the next news tries again.
TEST(ProgressBoard, NewsAfterASignalThatFailedIsSignalledAgain)
{
    int signals = 0;
    bool delivered = false;
    ProgressBoard board([&] {
        ++signals;
        return delivered;
    });
    board.SetCounter(1, 3);
    EXPECT_EQ(1, signals);
    delivered = true;
    board.SetCounter(2, 3);
    EXPECT_EQ(2, signals);
    board.SetCounter(3, 3);
    EXPECT_EQ(2, signals) << "told once until the board is taken";
    EXPECT_EQ(3, board.Take().line);
    board.SetCounter(3, 3);
    EXPECT_EQ(3, signals);
}

TEST(ProgressBoard, TheLastReportOfAnotherThreadIsNeverLost)
{
    // One thread reports as fast as it can while this one takes: every
    // signal is answered by a take, and the take after the last signal finds
    // the last report.
    std::atomic<int> signals{0};
    ProgressBoard board([&] {
        ++signals;
        return true;
    });
    const int kReports = 200000;
    std::atomic<bool> done{false};
    std::thread reporter([&] {
        for (int i = 1; i <= kReports; ++i) board.SetProgress(kReports, i, DWORD(i));
        done = true;
    });
    int takes = 0;
    int seen = 0;
    for (bool finished = false; !finished;) {
        finished = done;  // a take after this sees every report
        ProgressBoard::Figures f = board.Take();
        ++takes;
        EXPECT_GE(f.receivedKB, seen);  // never an older report after a newer one
        seen = f.receivedKB;
    }
    reporter.join();
    EXPECT_EQ(seen, kReports);
    EXPECT_LE(signals.load(), takes + 1);
    EXPECT_GE(signals.load(), 1);
}
