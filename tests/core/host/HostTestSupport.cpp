/*
 * Implements the shared host-test helpers. HostApp builds the GDI factory, the PNG decoder and the
 * application, then loads the system resources from the test executable. The pump helpers dispatch
 * the thread's queue until a condition holds or time runs out. LoadHost and WaitPainted use them
 * to show a host and wait for a finished paint. SaveScreenshot raises the window, copies the
 * screen under it into a render target and saves that target.
 */
#include "host/HostTestSupport.h"

#include "core/SMessageBoxTemplate.h"
#include "core/SMessageLoop.h"
#include "core/SResProviderPE.h"
#include "render/IImgDecoder.h"
#include "support/ScreenTurn.h"

#include <algorithm>

namespace hosttest {

HostApp::HostApp()
{
    WUI::CreateRenderFactory_GDI(&m_factory);
    // The decoder is attached only when it was made; otherwise m_decoders stays null, which the
    // destructor checks.
    if (WUI::CreateImgDecoderFactory(L"imgdecoder-png", &m_decoders)) m_factory->SetImgDecoderFactory(m_decoders);
    m_app.reset(new WUI::SApplication(m_factory, GetModuleHandleW(nullptr), L"WUIHOST"));
    WUI::SAutoRefPtr<WUI::IResProvider> pe;
    pe.Attach(new WUI::SResProviderPE);
    pe->Init(reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)));
    // The count of missing resources is kept before the provider is added for later lookups.
    m_missing = m_app->LoadSystemResources(pe);
    m_app->AddResProvider(pe);
}

HostApp::~HostApp()
{
    // The application goes first, while the factory it was built over is still held.
    m_app.reset();
    WUI::ReleaseGlobalMsgBoxTemplate();
    if (m_decoders) m_decoders->Release();
    m_factory->Release();
}

BOOL RecordingHost::OnFireEvent(WUI::EventArgs& args)
{
    events.push_back(args.GetId());
    return FALSE;
}

BOOL RecordingHost::ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId)
{
    // System commands are recorded and answered here, never passed to the base, so no move loop or
    // maximising starts.
    if (msg == WM_SYSCOMMAND) {
        sysCommands.push_back(wParam);
        result = 0;
        return TRUE;
    }
    if (msg == WM_LBUTTONUP) ++buttonUps;
    return SHostWnd::ProcessWindowMessage(hWnd, msg, wParam, lParam, result, mapId);
}

int RecordingHost::EventCount(int id) const
{
    int n = 0;
    // Adds each comparison as 0 or 1: events {3, 5, 3} with id 3 give 2.
    for (int e : events) n += e == id;
    return n;
}

void PostMouse(HWND hwnd, UINT msg, POINT pt)
{
    // Only the press carries MK_LBUTTON; the move and the release carry no key state.
    PostMessageW(hwnd, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(pt.x, pt.y));
}

void PostClick(HWND hwnd, POINT pt)
{
    PostMouse(hwnd, WM_MOUSEMOVE, pt);
    PostMouse(hwnd, WM_LBUTTONDOWN, pt);
    PostMouse(hwnd, WM_LBUTTONUP, pt);
}

void Pump(DWORD ms, WUI::SMessageLoop* filters)
{
    // done never holds, so this runs the full ms; with 0 it dispatches the queue once and returns.
    PumpUntil([] { return false; }, ms, filters);
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms, WUI::SMessageLoop* filters)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            // A message taken by a filter is neither translated nor dispatched.
            if (filters && filters->PreTranslateMessage(&m)) continue;
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (done()) return true;
        // Unsigned subtraction keeps elapsed right even when the tick count wraps.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms) return false;
        // Sleeps at most the time left, waking early when any message or input arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    }
}

bool LoadHost(WUI::SHostWnd& host, const wchar_t* xml, bool show, int x, int y)
{
    pugi::xml_document doc;
    if (!doc.load_string(xml)) return false;
    // The window starts with zero size; InitFromXml gives it the layout's size.
    if (!host.CreateEx(nullptr, WS_POPUP | WS_CLIPCHILDREN, 0, x, y, 0, 0)) return false;
    if (!host.InitFromXml(doc.child(L"WUI"), 0, 0)) return false;
    SetWindowPos(host.m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!show) return true;
    // The count is read before showing, so only a paint after the show satisfies the wait.
    const int before = host.GetPaintCount();
    host.ShowWindow(SW_SHOWNOACTIVATE);
    return WaitPainted(host, before);
}

bool WaitPainted(WUI::SHostWnd& host, int paintsBefore, DWORD ms)
{
    return PumpUntil(
        [&] {
            // With a dummy window, the pending update is checked there rather than on the host
            // window.
            HWND target = host.GetDummyHwnd() ? host.GetDummyHwnd() : host.m_hWnd;
            return host.GetPaintCount() > paintsBefore && !GetUpdateRect(target, nullptr, FALSE);
        },
        ms);
}

DWORD HostPixel(WUI::SHostWnd& host, int x, int y)
{
    WUI::IRenderTarget* image = host.GetScreenImage();
    return image ? static_cast<DWORD>(image->GetPixel(x, y)) : 0;
}

bool SaveScreenshot(WUI::IRenderFactory* factory, HWND hwnd, const wchar_t* path)
{
    // Other tests' windows share the display when ctest runs in parallel: bring
    // this one above them and repaint it before reading the screen.
    // X refuses to read a rectangle that leaves the screen, so the window is
    // moved wholly onto it first.
    ScreenTurn turn;
    RECT at = {};
    GetWindowRect(hwnd, &at);
    // Clamps onto the screen: a window 300 wide at left 900 on a 1024-wide screen moves to
    // min(900, 724) = 724.
    const int x = (std::max)(0L, (std::min)(at.left, GetSystemMetrics(SM_CXSCREEN) - (at.right - at.left)));
    const int y = (std::max)(0L, (std::min)(at.top, GetSystemMetrics(SM_CYSCREEN) - (at.bottom - at.top)));
    SetWindowPos(hwnd, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(100);
    RECT wr = {};
    GetWindowRect(hwnd, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    WUI::IRenderTarget* rt = nullptr;
    if (w <= 0 || h <= 0 || !factory->CreateRenderTarget(&rt, w, h) || !rt) return false;
    HDC screen = GetDC(nullptr);
    HDC dc = rt->GetDC(0);
    BitBlt(dc, 0, 0, w, h, screen, wr.left, wr.top, SRCCOPY);
    rt->ReleaseDC(dc);
    ReleaseDC(nullptr, screen);
    SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    turn.End();
    // Alpha is forced to 0xFF on every pixel so the saved PNG is opaque.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rt->SetPixel(x, y, rt->GetPixel(x, y) | 0xFF000000u);
    WUI::IBitmap* bitmap = static_cast<WUI::IBitmap*>(rt->GetCurrentObject(WUI::OT_BITMAP));
    const bool saved = bitmap && bitmap->Save(path, nullptr) == S_OK;
    rt->Release();
    return saved;
}

}  // namespace hosttest
