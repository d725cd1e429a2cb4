// Times a full update into an empty folder and a second run with nothing to
// fetch, for bench_updater.py, which runs the baselines beside it; then a
// plain reading of the updated files under the same Wine, on as many
// threads as the engine's digests use: what opening and reading them costs
// any program here.
#include <cstdio>
#include <string>
#include <vector>

#include "OrvoClientUpdater.h"  // winsock2.h before windows.h
#include "CmdLine.h"
#include "FsPath.h"
#include "ParallelSteps.h"
#include "UpdateDriver.h"
#include "support/BenchClock.h"
#include "support/TestTree.h"

namespace {

// Seconds to open, read to the end and close every file below folder.
double PlainRead(const std::wstring& folder)
{
    std::vector<std::wstring> files = ListTree(folder);
    for (std::wstring& file : files) file = folder + L"\\" + file;
    const double start = bench::Now();
    RunInParallel(files.size(), CoreThreads(), [&files](size_t i) {
        static thread_local std::vector<char> block(256 * 1024);
        HANDLE file = CreateFileW(files[i].c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE) return true;
        DWORD n = 0;
        while (ReadFile(file, block.data(), DWORD(block.size()), &n, nullptr) && n)
            ;
        CloseHandle(file);
        return true;
    });
    return bench::Now() - start;
}

bool TimedRun(const char* url, const char* folder, const char* label)
{
    OrvoClientUpdater updater;
    UpdateDriver driver;
    double start = bench::Now();
    UpdateOutcome outcome = driver.Run(updater, url, folder, 3600 * 1000);
    double elapsed = bench::Now() - start;
    printf("%s %.3f %s\n", label, elapsed, OutcomeName(outcome));
    return outcome == UpdateOutcome::Done;
}

}  // namespace

int main()
{
    CmdLineParse(GetCommandLineA());
    printf("note %s\n", bench::ExecutionNote());
    const char* url = CmdLineGetValue("--updateUrl");
    const char* folder = CmdLineGetValue("--appPath");
    bool ok = TimedRun(url, folder, "full") && TimedRun(url, folder, "check");
    if (ok) printf("plain %.3f\n", PlainRead(WideFromUtf8(folder)));
    CmdLineFree();
    return ok ? 0 : 1;
}
