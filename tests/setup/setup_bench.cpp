// Setup throughput: decodes an archive held in memory on its own (timed),
// then installs it as the setup does, through the install worker without its
// pause before each entry, from a copy of this program that carries the
// archive as resource "_7Z"/"profile" (timed from the start of the worker to
// its report).
//   setup_bench.exe ARCHIVE OUT_FOLDER MODULE_COPY
// Prints "note <how 32-bit code runs>", then "open_seconds=<s>
// install_seconds=<s> entries=<n> bytes=<n> peak_mb=<n> start_mb=<n>",
// entries and bytes being the files found under OUT_FOLDER afterwards and
// start_mb the process's own working set before it read the archive (under
// an emulator this holds the emulator's code cache too).
#include "engine/InstallWorker.h"
#include "engine/SzArchive.h"
#include "engine/WorkerMessages.h"

#include <windows.h>
#include <psapi.h>

#include "support/BenchClock.h"
#include "support/MessageRecorder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool ReadWholeFile(const wchar_t* path, std::vector<char>& out)
{
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart < (1ll << 30);
    if (ok) {
        out.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = ReadFile(h, out.data(), static_cast<DWORD>(out.size()), &got, nullptr) && got == out.size();
    }
    CloseHandle(h);
    return ok;
}

double PeakWorkingSetMb()
{
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    return memory.PeakWorkingSetSize / 1e6;
}

// A copy of this program carrying packed as its archive resource, loaded as
// data; null when it cannot be made.
HMODULE ArchiveModule(const wchar_t* path, const std::vector<char>& packed)
{
    wchar_t self[MAX_PATH] = {};
    if (!GetModuleFileNameW(nullptr, self, MAX_PATH) || !CopyFileW(self, path, FALSE)) return nullptr;
    HANDLE update = BeginUpdateResourceW(path, FALSE);
    if (!update) return nullptr;
    if (!UpdateResourceW(update, L"_7Z", L"profile", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                         const_cast<char*>(packed.data()), static_cast<DWORD>(packed.size())) ||
        !EndUpdateResourceW(update, FALSE))
        return nullptr;
    return LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// Files and bytes under folder, sub-folders included.
void CountFiles(const std::wstring& folder, unsigned& files, unsigned long long& bytes)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            CountFiles(folder + L"\\" + name, files, bytes);
        } else {
            ++files;
            bytes += (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: setup_bench ARCHIVE OUT_FOLDER MODULE_COPY\n");
        return 2;
    }
    std::printf("note %s\n", bench::ExecutionNote());
    const double startMb = PeakWorkingSetMb();
    std::vector<char> packed;
    if (!ReadWholeFile(argv[1], packed)) {
        std::fprintf(stderr, "cannot read the archive\n");
        return 1;
    }
    // The folder may come as a host path ("/work/..."): entries need a full one.
    wchar_t out[MAX_PATH] = {};
    DWORD outChars = GetFullPathNameW(argv[2], MAX_PATH, out, nullptr);
    if (outChars == 0 || outChars >= MAX_PATH) {
        std::fprintf(stderr, "the output folder is not usable\n");
        return 1;
    }
    double opened = 0;
    {
        const double t0 = bench::Now();
        SzArchive archive;
        if (!archive.OpenFromMemory(packed.data(), packed.size())) {
            std::fprintf(stderr, "the archive does not open\n");
            return 1;
        }
        opened = bench::Now() - t0;
    }
    HMODULE module = ArchiveModule(argv[3], packed);
    if (!module) {
        std::fprintf(stderr, "cannot make the program copy carrying the archive (%lu)\n", GetLastError());
        return 1;
    }
    packed = std::vector<char>();
    MessageRecorder window(kMsgInstallProgress, kMsgInstallDone);
    CInstallWorker worker(module, out, window.Handle(), 0);
    const double t0 = bench::Now();
    if (!worker.Start() || !window.PumpUntil(kMsgInstallDone, 600000, [&] { return worker.Wait(0); })) {
        std::fprintf(stderr, "the install did not report\n");
        return 1;
    }
    const double installed = bench::Now() - t0;
    const MessageRecorder::Message done = window.Messages().back();
    if (done.wParam != 0) {
        std::fprintf(stderr, "the install failed with %u\n", unsigned(done.wParam));
        return 1;
    }
    worker.Stop();
    FreeLibrary(module);
    unsigned files = 0;
    unsigned long long bytes = 0;
    CountFiles(out, files, bytes);
    std::printf("open_seconds=%.3f install_seconds=%.3f entries=%u bytes=%llu peak_mb=%.1f start_mb=%.1f\n", opened,
                installed, files, bytes, PeakWorkingSetMb(), startMb);
    return 0;
}
