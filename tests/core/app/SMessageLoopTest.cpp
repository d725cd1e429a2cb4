/*
 * Tests SMessageLoop's handling of messages and handlers. Filters are consulted newest first, and
 * a filter that consumes a message stops it from being dispatched; otherwise key messages are
 * translated into character messages. Idle handlers run once per burst of messages, and mouse
 * moves do not re-arm them. Filters and idle handlers may be added or removed in the middle of a
 * walk, and a nested Run leaves the outer loop running. Sink is a message-only window that counts
 * what reaches it; Filter and Idle log their calls and can run a callback.
 */
#include "core/SMessageLoop.h"
#include "support/LeakCheck.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>

using namespace WUI;

class SMessageLoopLeaks : public LeakChecked {};

namespace {

// A message-only window that counts what is dispatched to it.
class Sink {
public:
    Sink()
    {
        // The static atom registers the window class only once per process; every later Sink
        // reuses it.
        static ATOM atom = 0;
        if (!atom) {
            WNDCLASSEXW wc = {};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"LoopSink";
            atom = RegisterClassExW(&wc);
        }
        hWnd =
            CreateWindowExW(0, L"LoopSink", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
        // The pointer is stored after creation, so messages sent during CreateWindowExW find no
        // Sink and go only to DefWindowProcW.
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Sink() { DestroyWindow(hWnd); }
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        Sink* self = reinterpret_cast<Sink*>(GetWindowLongPtrW(h, GWLP_USERDATA));
        if (self && m == WM_KEYDOWN) ++self->keyDowns;
        if (self && m == WM_CHAR) ++self->chars;
        if (self && m == WM_USER) self->onUser();
        return DefWindowProcW(h, m, w, l);
    }
    HWND hWnd;
    int keyDowns = 0;
    int chars = 0;
    std::function<void()> onUser = [] {};
};

struct Filter : WUI::IMessageFilter {
    Filter(std::wstring& log, wchar_t tag, UINT consumes = 0) : log(log), tag(tag), consumes(consumes) {}
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Messages below WM_USER other than WM_KEYDOWN are ignored and not logged. Because
        // consumes defaults to 0, which is below WM_USER, a Filter built without it never consumes
        // anything.
        if (msg->message < WM_USER && msg->message != WM_KEYDOWN) return FALSE;
        log += tag;
        if (onCall) onCall();
        return msg->message == consumes;
    }
    std::wstring& log;
    wchar_t tag;
    UINT consumes;
    std::function<void()> onCall;
};

struct Idle : WUI::IIdleHandler {
    BOOL OnIdle() override
    {
        ++calls;
        if (onCall) onCall();
        // Returning TRUE asks for further idle passes, but the test counts how often the loop
        // actually makes them.
        return TRUE;
    }
    int calls = 0;
    std::function<void()> onCall;
};

void PostKey(HWND h)
{
    PostMessageW(h, WM_KEYDOWN, 'A', 0x001E0001);
}

}  // namespace

TEST_F(SMessageLoopLeaks, LastFilterFirstAndConsumedKeyIsNotDispatched)
{
    Sink sink;
    SMessageLoop loop;
    std::wstring log;
    Filter a(log, L'a'), b(log, L'b', WM_KEYDOWN);
    loop.AddMessageFilter(&a);
    // b is added last, so it is asked first; it consumes the key, which means a is never asked.
    loop.AddMessageFilter(&b);
    PostKey(sink.hWnd);
    // The quit message is posted after the key, so the key is handled before Run returns 3.
    PostQuitMessage(3);
    EXPECT_EQ(loop.Run(), 3);
    EXPECT_EQ(log, L"b");
    EXPECT_EQ(sink.keyDowns, 0);
    EXPECT_EQ(sink.chars, 0);

    EXPECT_TRUE(loop.RemoveMessageFilter(&b));
    // Removing a filter that is no longer registered returns FALSE.
    EXPECT_FALSE(loop.RemoveMessageFilter(&b));
    log.clear();
    PostKey(sink.hWnd);
    PostQuitMessage(0);
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(log, L"a");
    EXPECT_EQ(sink.keyDowns, 1);
    EXPECT_EQ(sink.chars, 1);  // translated
    EXPECT_FALSE(loop.IsRunning());
}

void CALLBACK QuitTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    // This is a thread timer with no window; it kills itself so it fires only once, then ends the
    // loop with exit code 9.
    KillTimer(nullptr, id);
    PostQuitMessage(9);
}

TEST_F(SMessageLoopLeaks, IdleRunsOncePerBurstAndMouseMovesDoNotRearm)
{
    Sink sink;
    SMessageLoop loop;
    Idle idle;
    loop.AddIdleHandler(&idle);
    // Each idle pass posts the next stimulus, so the count says which ones re-armed it.
    idle.onCall = [&] {
        if (idle.calls == 1) {
            PostMessageW(sink.hWnd, WM_MOUSEMOVE, 0, 0);
            PostKey(sink.hWnd);  // re-arms
        } else if (idle.calls == 2) {
            PostMessageW(sink.hWnd, WM_MOUSEMOVE, 0, 0);
            PostMessageW(sink.hWnd, WM_NCMOUSEMOVE, 0, 0);
            SetTimer(nullptr, 0, 100, QuitTimer);  // ends the loop once the queue stayed empty
        }
    };
    // The exit code 9 can only come from QuitTimer, which proves the loop stayed idle until the
    // timer fired.
    EXPECT_EQ(loop.Run(), 9);
    EXPECT_EQ(sink.keyDowns, 1);
    EXPECT_EQ(idle.calls, 2);  // at start and after the key; none after the mouse moves
}

TEST_F(SMessageLoopLeaks, RegistrationChangesDuringAWalk)
{
    Sink sink;
    SMessageLoop loop;
    std::wstring log;
    Filter a(log, L'a'), b(log, L'b'), c(log, L'c');
    loop.AddMessageFilter(&a);
    loop.AddMessageFilter(&b);
    loop.AddMessageFilter(&c);
    // c removes itself and a; b adds c again: nobody is called twice, a not at all.
    c.onCall = [&] {
        loop.RemoveMessageFilter(&c);
        loop.RemoveMessageFilter(&a);
    };
    b.onCall = [&] { loop.AddMessageFilter(&c); };
    MSG msg = {sink.hWnd, WM_USER + 7, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(loop.PreTranslateMessage(&msg));
    // Trace: c, the newest, runs first and removes itself and a; b then adds c again, but c has
    // already run and is not called a second time, and a was removed before its turn.
    EXPECT_EQ(log, L"cb");

    Idle x, y;
    loop.AddIdleHandler(&x);
    loop.AddIdleHandler(&y);
    // x removes both handlers and adds itself back, so y is skipped and the re-added x is not
    // called again in the same pass.
    x.onCall = [&] {
        loop.RemoveIdleHandler(&x);
        loop.RemoveIdleHandler(&y);
        loop.AddIdleHandler(&x);
    };
    EXPECT_FALSE(loop.OnIdle(0));
    EXPECT_EQ(x.calls, 1);
    EXPECT_EQ(y.calls, 0);
}

TEST_F(SMessageLoopLeaks, NestedRunKeepsTheOuterOneRunning)
{
    Sink sink;
    SMessageLoop loop;
    BOOL runningAfterInner = FALSE;
    int inner = -1;
    bool entered = false;
    sink.onUser = [&] {
        // The guard makes only the first WM_USER start a nested loop.
        if (entered) return;
        entered = true;
        // This quit is posted before the inner Run, so it ends the inner loop with 4 and leaves
        // the outer loop waiting.
        PostQuitMessage(4);
        inner = loop.Run();  // a modal loop inside a handler
        runningAfterInner = loop.IsRunning();
        // Posting 5 after the inner loop returns is what ends the outer Run.
        PostQuitMessage(5);
    };
    PostMessageW(sink.hWnd, WM_USER, 0, 0);
    EXPECT_EQ(loop.Run(), 5);
    EXPECT_EQ(inner, 4);
    EXPECT_TRUE(runningAfterInner);
    EXPECT_FALSE(loop.IsRunning());
}
