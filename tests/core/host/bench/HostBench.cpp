// Start-up and repaint of a host window: the time from process start to the
// first painted frame of a 602x420 translucent host of 60 skinned elements,
// and of one full repaint, each beside the same for a bare Win32 window
// started the same way. Each start is a fresh process of this program.
#include "host/HostTestSupport.h"
#include "support/BenchClock.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Milliseconds since this process was created.
double SinceProcessStart()
{
    // GetProcessTimes gives the creation time as a FILETIME counted in 100-nanosecond units. The
    // exit and CPU times it also fills are not used here.
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimeAsFileTime(&now);
    // A FILETIME is stored as two 32-bit halves, so each one is joined into a single 64-bit tick
    // count before the subtraction.
    const ULONGLONG c = (ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    const ULONGLONG n = (ULONGLONG(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    // Dividing 100-ns ticks by 10000 gives milliseconds. For example, a gap of 2,500,000 ticks
    // reads as 250 ms.
    return double(n - c) / 10000.0;
}

void WriteResult(const wchar_t* path, double first, double repaint)
{
    // If the file cannot be opened, nothing is written. The parent then finds its temporary file
    // empty and reports the run as failed.
    FILE* f = _wfopen(path, L"w");
    if (!f) return;
    // Both figures go on one line, separated by a space, which is the form RunChild reads back
    // with "%lf %lf".
    std::fprintf(f, "%f %f\n", first, repaint);
    std::fclose(f);
}

// 60 elements over the built-in skins (PNG images) and colours.
std::wstring BenchLayout()
{
    // The root is one of the 60 elements and the loop adds the other 59. RunHost checks for those
    // 59 children before it reports.
    std::wstring xml = L"<WUI title='bench' size='602,420' translucent='1'><root skin='_skin.sys.wnd.bkgnd'>";
    const wchar_t* skins[] = {L"_skin.sys.btn.close", L"_skin.sys.checkbox", L"_skin.sys.prog.bkgnd",
                              L"_skin.sys.radio", L"_skin.sys.btn.maximize"};
    for (int i = 0; i < 59; ++i) {
        // Elements sit ten to a row, 58 px apart, with rows 60 px apart starting at y 40. Element
        // 23 lands at (10+3*58, 40+2*60) = (184, 160), and the last row, i 50 to 58, sits at y
        // 340.
        const int x = 10 + (i % 10) * 58, y = 40 + (i / 10) * 60;
        // The skins cycle by i % 5, so each of the five names is used on 11 or 12 elements, and
        // each element's text is its own index.
        xml += L"<window pos='" + std::to_wstring(x) + L"," + std::to_wstring(y) + L",@50,@40' skin='" + skins[i % 5] +
               L"'>" + std::to_wstring(i) + L"</window>";
    }
    return xml + L"</root></WUI>";
}

// The host: first layered frame after process start, then full repaints.
int RunHost(const wchar_t* out)
{
    // app is declared before host, so it is destroyed after the host window object.
    hosttest::HostApp app;
    WUI::SHostWnd host;
    // The host goes to 50,50, where RunBare places its window. A failed load returns 1 without a
    // result file, which the parent reads as a failed run.
    if (!hosttest::LoadHost(host, BenchLayout().c_str(), false, 50, 50)) return 1;
    host.ShowWindow(SW_SHOWNOACTIVATE);
    // The time is read only after the pump returns, so it covers process creation, layout loading
    // and the first layered update, or up to 30 s if none comes.
    hosttest::PumpUntil([&] { return host.GetLayeredUpdateCount() > 0; }, 30000);
    const double first = SinceProcessStart();
    // This check runs after the time is taken, so its cost is not counted. A timed-out pump or a
    // wrong child count exits with 1 and writes no result.
    if (host.GetLayeredUpdateCount() == 0 || host.GetChildrenCount() != 59) return 1;
    // Each timed block is ten repaints, and dividing by ten gives the milliseconds for one
    // repaint.
    const double repaint = bench::BestOfThreeMs([&] {
                               for (int i = 0; i < 10; ++i) {
                                   // A null rectangle invalidates the whole client area, so each
                                   // UpdateWindow repaints the full 602x420 host.
                                   host.InvalidateRect(nullptr);
                                   host.UpdateWindow();
                               }
                           }) /
                           10;
    WriteResult(out, first, repaint);
    host.DestroyWindow();
    return 0;
}

LRESULT CALLBACK BareProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The flag is set only after EndPaint, so RunBare's pump ends once a whole first paint has
    // finished.
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(hwnd, &ps);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 1);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The baseline: a bare window of the same size to its first WM_PAINT; its
// repaint is one UpdateLayeredWindow of a 602x420 image.
int RunBare(const wchar_t* out)
{
    // Only the procedure, instance and class name are set, with no background brush, so only the
    // WM_PAINT handler draws the window.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = BareProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BareBench";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, L"BareBench", L"bare", WS_POPUP | WS_VISIBLE, 50, 50, 602, 420, nullptr, nullptr,
                                wc.hInstance, nullptr);
    // GWLP_USERDATA is zero in a new window, so this waits for BareProc's first completed
    // WM_PAINT.
    hosttest::PumpUntil([&] { return GetWindowLongPtrW(hwnd, GWLP_USERDATA) != 0; }, 30000);
    const double first = SinceProcessStart();
    // The layered window is created after the first-frame time is taken, so its creation does not
    // count toward that figure.
    HWND layered = CreateWindowExW(WS_EX_LAYERED, L"BareBench", L"", WS_POPUP | WS_VISIBLE, 50, 50, 602, 420, nullptr,
                                   nullptr, wc.hInstance, nullptr);
    BITMAPINFO bi = {};
    // A negative height makes a top-down DIB. 32 bits per pixel supplies the per-pixel alpha that
    // ULW_ALPHA blends with.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 602, -420, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    // dst is the position the window was created at, so each call pushes new contents without
    // moving the window.
    POINT dst = {50, 50}, src = {0, 0};
    SIZE size = {602, 420};
    // A constant alpha of 255 with AC_SRC_ALPHA leaves the blend to the image's own per-pixel
    // alpha, as in a translucent frame.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const double repaint = bench::BestOfThreeMs([&] {
                               for (int i = 0; i < 10; ++i)
                                   UpdateLayeredWindow(layered, nullptr, &dst, &size, mem, &src, 0, &blend, ULW_ALPHA);
                           }) /
                           10;
    // The original bitmap is selected back into mem before the DIB is deleted, because a bitmap
    // still selected into a DC is not deleted.
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    DestroyWindow(layered);
    DestroyWindow(hwnd);
    WriteResult(out, first, repaint);
    return 0;
}

// Runs this program with mode and returns (first frame, repaint) in ms; negative when it failed.
std::pair<double, double> RunChild(const wchar_t* mode)
{
    wchar_t exe[MAX_PATH];
    // The child is this same executable, so it takes the --host or --bare branch of wmain.
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    wchar_t temp[MAX_PATH], out[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // A unique value of 0 makes GetTempFileNameW create an empty file. If the child never writes
    // to it, fscanf finds no two numbers and the result stays -1.
    GetTempFileNameW(temp, L"hb", 0, out);
    // This builds a command line of the form "<exe>" --host "<temp file>", which the child sees as
    // argc 3.
    std::wstring cmd = L"\"" + std::wstring(exe) + L"\" " + mode + L" \"" + out + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    std::pair<double, double> result(-1, -1);
    // CreateProcessW may write into its command-line buffer, so a writable &cmd[0] is passed
    // rather than c_str().
    if (CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        // After at most 120 s the handles are closed and the file is read as it stands.
        WaitForSingleObject(pi.hProcess, 120000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        if (FILE* f = _wfopen(out, L"r")) {
            if (std::fscanf(f, "%lf %lf", &result.first, &result.second) != 2) result = {-1, -1};
            std::fclose(f);
        }
    }
    // The temporary file is removed on every path, including when the process could not be
    // started.
    DeleteFileW(out);
    return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // A child mode needs exactly a mode and an output path. Any other arguments run the comparison
    // instead.
    if (argc == 3 && std::wstring(argv[1]) == L"--host") return RunHost(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"--bare") return RunBare(argv[2]);
    std::printf("host window bench (%s); best of 3 fresh processes each\n", bench::ExecutionNote());
    // The 1e30 start values let the first std::min take the first run's figures.
    std::pair<double, double> host(1e30, 1e30), bare(1e30, 1e30);
    // Each round starts a bare process and then a host process, so each host figure is set beside
    // a bare run taken just before it.
    for (int i = 0; i < 3; ++i) {
        const auto b = RunChild(L"--bare");
        const auto h = RunChild(L"--host");
        // Only the first value is checked, because RunChild sets both values to -1 together.
        if (b.first < 0 || h.first < 0) {
            std::printf("a run failed\n");
            return 1;
        }
        // Each column keeps its own minimum, so the best first frame and the best repaint may come
        // from different rounds.
        bare = {std::min(bare.first, b.first), std::min(bare.second, b.second)};
        host = {std::min(host.first, h.first), std::min(host.second, h.second)};
    }
    bench::Report("start to first frame, 60 elements", host.first, "bare window to WM_PAINT", bare.first);
    bench::Report("full repaint 602x420 translucent", host.second, "UpdateLayeredWindow alone", bare.second);
    // The aims are only printed. The exit code is 0 whatever the figures are.
    std::printf("aims: first frame within 250 ms of process start, repaint under 10 ms\n");
    return 0;
}
