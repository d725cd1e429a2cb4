// The container's dispatch of host messages: hover, leave and non-client
// messages for scripted mouse sequences, capture, tracked elements, the
// wheel, keys, the cursor, timeline handlers and paint order.
#include "element/ContainerHost.h"
#include "support/LeakCheck.h"

#include <string>
#include <vector>

using namespace WUI;
using namespace elemtest;

// The leak-checked base counts before each test and checks after it.
class ContainerDispatchTest : public LeakChecked {};

namespace {

using Log = std::vector<std::wstring>;

// Positions are relative to the parent's client rect. For example, 'a' spans 10..110 but its
// 5-wide margin leaves a client rect of 15..105, so 'child' covers 35..65 on both axes. 'off' is
// disabled, and 't' is the only element tracking the mouse.
const wchar_t kMouseTree[] =
    L"<root>"
    L"<probe name='a' pos='10,10,@100,@100' margin='5'><probe name='child' pos='20,20,@30,@30'/></probe>"
    L"<probe name='b' pos='150,10,@100,@100'/>"
    L"<probe name='off' pos='300,10,@50,@50' enable='0'/>"
    L"<probe name='t' pos='10,150,@200,@100' trackMouseEvent='1'><probe name='in' pos='10,10,@50,@50'/></probe>"
    L"</root>";

// Logs its name on every frame and then runs onTick if one is set, so a test can change the
// registrations in the middle of a tick.
class Ticker : public ITimelineHandler {
public:
    Ticker(Log& log, const wchar_t* name) : m_log(log), m_name(name) {}
    void OnNextFrame() override
    {
        m_log.push_back(m_name);
        if (onTick) onTick();
    }
    // Runs after the log entry; may be empty.
    std::function<void()> onTick;

private:
    // Refers to the test's log, which must outlive the ticker.
    Log& m_log;
    std::wstring m_name;
};

// One scripted mouse message and the input it must give the probes.
struct MouseStep {
    UINT msg;
    int x, y;
    // The "name event" entries the probes must record, in order; empty when no probe may see
    // anything.
    Log expected;
};

// TakeLog empties the log after each step, so every step is checked on its own; a failure prints
// the message in hex and its point.
void RunSteps(ContainerHost& host, const std::vector<MouseStep>& steps)
{
    for (const MouseStep& s : steps) {
        host.Mouse(s.msg, s.x, s.y);
        EXPECT_EQ(host.TakeLog(), s.expected) << std::hex << s.msg << std::dec << " " << s.x << "," << s.y;
    }
}

// Counts the command events that are subscribed to on one element.
struct CommandCount {
    bool OnCommand(EventArgs&)
    {
        ++commands;
        return false;
    }
    int commands = 0;
};

}  // namespace

TEST_F(ContainerDispatchTest, HoverLeaveAndNonClientMessagesFollowTheMouse)
{
    ContainerHost host;
    host.Load(kMouseTree);
    // 35 is a's left edge 10, plus the margin 5, plus child's offset 20.
    ASSERT_EQ(host.Find(L"child")->GetWindowRect().left, 35);  // inside a's client rect (15,15)
    // (50,80) is inside a's client rect but below child's 35..65, and (12,50) lies in the 10..15
    // margin band. Between client and margin, the leave and hover come in the order each step
    // lists.
    RunSteps(host, {
                       {WM_MOUSEMOVE, 50, 80, {L"a hover", L"a move"}},
                       {WM_MOUSEMOVE, 60, 90, {L"a move"}},
                       {WM_MOUSEMOVE, 12, 50, {L"a nchover", L"a ncmove"}},  // into a's margin
                       {WM_MOUSEMOVE, 40, 40, {L"a ncleave", L"a leave", L"child hover", L"child move"}},
                       // From the child into its parent's margin.
                       {WM_MOUSEMOVE, 12, 40, {L"child leave", L"a nchover", L"a hover", L"a ncmove"}},
                       {WM_LBUTTONDOWN, 12, 40, {L"a ncdown"}},
                       {WM_LBUTTONUP, 12, 40, {L"a ncup"}},
                       {WM_MOUSEHOVER, 12, 40, {L"a nchover"}},
                       {WM_MOUSEMOVE, 50, 80, {L"a ncleave", L"a move"}},  // back to the client area
                       {WM_MOUSELEAVE, 0, 0, {L"a leave"}},
                       {WM_MOUSEMOVE, 12, 40, {L"a nchover", L"a hover", L"a ncmove"}},
                       {WM_MOUSELEAVE, 0, 0, {L"a leave", L"a ncleave"}},
                       // A disabled element takes no input; the hover still moves to it.
                       {WM_MOUSEMOVE, 40, 40, {L"child hover", L"child move"}},
                       {WM_MOUSEMOVE, 320, 20, {L"child leave"}},
                       {WM_LBUTTONDOWN, 320, 20, {}},
                       {WM_MOUSEMOVE, 180, 50, {L"b hover", L"b move"}},
                   });
    // Starting at TRUE means the FALSE check proves the container wrote the flag.
    BOOL handled = TRUE;
    host.Mouse(WM_MOUSEMOVE, 320, 20);
    EXPECT_EQ(host.Container().GetHover(), host.Swnd(L"off"));
    host.Mouse(WM_LBUTTONDOWN, 320, 20, &handled);
    EXPECT_FALSE(handled);
    // A press on the disabled element takes no capture, and it sets neither the push-down state
    // nor the hover state.
    EXPECT_EQ(host.Container().GetCapture(), 0u);
    EXPECT_EQ(host.Find(L"off")->GetState() & (WndState_PushDown | WndState_Hover), 0u);
}

TEST_F(ContainerDispatchTest, CaptureKeepsTheMouseUntilReleased)
{
    ContainerHost host;
    host.Load(kMouseTree);
    SWindow* b = host.Find(L"b");
    CommandCount count;
    b->GetEventSet()->SubscribeEvent(EventCmd::EventID, &CommandCount::OnCommand, &count);
    host.Mouse(WM_MOUSEMOVE, 170, 50);
    host.Mouse(WM_LBUTTONDOWN, 170, 50);
    // The press on b gives b the capture, so the following moves go to b wherever the mouse is.
    EXPECT_EQ(host.Container().GetCapture(), b->GetSwnd());
    host.TakeLog();
    RunSteps(host, {
                       {WM_MOUSEMOVE, 300, 200, {L"b leave", L"b move"}},  // off it: one leave, still its moves
                       {WM_MOUSEMOVE, 40, 40, {L"b move"}},                // over another element
                       {WM_LBUTTONDOWN, 40, 40, {L"b down"}},
                       {WM_MOUSEMOVE, 160, 40, {L"b hover", L"b move"}},  // back: one hover
                       {WM_MOUSEMOVE, 165, 40, {L"b move"}},
                       {WM_LBUTTONUP, 160, 40, {L"b up"}},
                   });
    // Only the press-and-release that ended inside b gave a command; the press at (40,40) during
    // capture did not.
    EXPECT_EQ(count.commands, 1);
    EXPECT_EQ(host.Container().GetCapture(), 0u);

    // Released outside: no command.
    host.Mouse(WM_LBUTTONDOWN, 170, 50);
    host.Mouse(WM_MOUSEMOVE, 300, 200);
    host.Mouse(WM_LBUTTONUP, 300, 200);
    EXPECT_EQ(count.commands, 1);
    EXPECT_EQ(b->GetState() & WndState_PushDown, 0u);

    // The capture is refused to a disabled element; a destroyed holder is none.
    EXPECT_EQ(host.Container().SetCapture(host.Swnd(L"off")), 0u);
    EXPECT_EQ(host.Container().GetCapture(), 0u);
    EXPECT_EQ(host.Container().SetCapture(host.Swnd(L"child")), 0u);
    // b takes over and gets child's handle back; destroying b then leaves no holder.
    EXPECT_EQ(host.Container().SetCapture(b->GetSwnd()), host.Swnd(L"child"));
    b->DestroyWindow();
    EXPECT_EQ(host.Container().GetCapture(), 0u);
    host.Mouse(WM_MOUSEMOVE, 40, 40);  // without capture again
    EXPECT_EQ(host.Container().GetHover(), host.Swnd(L"child"));
}

TEST_F(ContainerDispatchTest, TrackedElementsLeaveOnlyWhenTheMouseLeavesThem)
{
    ContainerHost host;
    host.Load(kMouseTree);
    // Counted at load from trackMouseEvent='1' on 't'.
    EXPECT_EQ(host.Container().GetTrackMouseCount(), 1);
    ASSERT_EQ(host.Find(L"in")->GetWindowRect().left, 20);
    // 't' covers 10..210 by 150..250, and 'in' covers 20..70 by 160..210. So (150,200) is in t
    // only, (30,170) is in both, and (300,200) is in neither.
    RunSteps(host, {
                       {WM_MOUSEMOVE, 150, 200, {L"t hover", L"t move"}},
                       {WM_MOUSEMOVE, 30, 170, {L"in hover", L"in move"}},  // still within t: it stays hovered
                       {WM_MOUSEMOVE, 150, 200, {L"in leave", L"t move"}},
                       {WM_MOUSEMOVE, 300, 200, {L"t leave"}},
                       // Straight into the child: the tracked parent is hovered by the track list.
                       {WM_MOUSEMOVE, 30, 170, {L"in hover", L"in move", L"t hover"}},
                       {WM_MOUSEMOVE, 300, 200, {L"in leave", L"t leave"}},
                       {WM_MOUSEMOVE, 30, 170, {L"in hover", L"in move", L"t hover"}},
                       {WM_MOUSELEAVE, 0, 0, {L"in leave", L"t leave"}},
                   });
    EXPECT_EQ(host.Container().GetHover(), 0u);
    // A destroyed tracked element drops out of the list at the next move.
    host.Find(L"t")->DestroyWindow();
    // The move prunes the destroyed element, so the count drops from 1 to 0.
    host.Mouse(WM_MOUSEMOVE, 30, 170);
    EXPECT_EQ(host.Container().GetTrackMouseCount(), 0);
    EXPECT_FALSE(host.Container().UnregisterTrackMouseEvent(12345));
    // Registration only refuses duplicates; 12345 is accepted once even though no element has that
    // handle, and the next move removes it.
    EXPECT_TRUE(host.Container().RegisterTrackMouseEvent(12345));
    EXPECT_FALSE(host.Container().RegisterTrackMouseEvent(12345));
    host.Mouse(WM_MOUSEMOVE, 30, 171);  // a handle that names nothing goes too
    EXPECT_EQ(host.Container().GetTrackMouseCount(), 0);
}

TEST_F(ContainerDispatchTest, WheelGoesToCaptureFocusOrHover)
{
    ContainerHost host;
    host.Load(
        L"<root><probe name='f' pos='0,0,@50,@50' focusable='1'/><probe name='h' pos='100,0,@50,@50'/>"
        L"<probe name='off' pos='200,0,@50,@50' enable='0'/></root>");
    // overH lies inside 'h' (100..150); overOff lies inside the disabled 'off' (200..250).
    const LPARAM overH = MAKELPARAM(120, 20), overOff = MAKELPARAM(220, 20);
    BOOL handled = TRUE;
    host.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), overH, &handled);
    // Before any move there is no hover either, so nothing takes the wheel.
    EXPECT_FALSE(handled);  // no focus, no capture
    host.Find(L"f")->SetFocus();
    host.Mouse(WM_MOUSEMOVE, 120, 20);
    host.TakeLog();
    // By default the wheel goes to the focused 'f' even though the mouse is over 'h'.
    host.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), overH);
    EXPECT_EQ(host.TakeLog(), (Log{L"f wheel"}));
    host.Container().sendWheel2Hover = TRUE;
    host.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), overH);
    EXPECT_EQ(host.TakeLog(), (Log{L"h wheel"}));
    // The wheel's point moves the hover to the disabled element, which takes nothing, so only h's
    // leave is logged.
    host.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), overOff, &handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(host.TakeLog(), (Log{L"h leave"}));  // the hover moved to the disabled element
    host.Container().SetCapture(host.Swnd(L"f"));
    // A capture wins over sendWheel2Hover and the hover.
    host.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), overH);
    EXPECT_EQ(host.TakeLog(), (Log{L"f wheel"}));
}

TEST_F(ContainerDispatchTest, KeysGoToTheFocusedElement)
{
    ContainerHost host;
    // Only 'k' handles keys; both probes can take focus.
    host.Load(L"<root><probe name='k' focusable='1' takeKeys='1'/><probe name='n' focusable='1'/></root>");
    BOOL handled = TRUE;
    host.Send(WM_CHAR, 'x', 0, &handled);
    EXPECT_FALSE(handled);
    host.Key('X', false, false, false, &handled);
    EXPECT_FALSE(handled);
    host.Find(L"k")->SetFocus();
    host.TakeLog();
    host.Send(WM_CHAR, 'x', 0, &handled);
    EXPECT_TRUE(handled);
    host.Send(WM_KEYUP, 'X', 0, &handled);
    EXPECT_TRUE(handled);
    host.Find(L"n")->SetFocus();
    host.Send(WM_CHAR, 'y', 0, &handled);
    EXPECT_FALSE(handled);  // n takes no keys
    // Moving focus logs k's kill-focus before n's set-focus. n still logs its char even though the
    // char is reported unhandled.
    EXPECT_EQ(host.TakeLog(), (Log{L"k char", L"k killfocus", L"n setfocus", L"n char"}));

    host.Send(WM_ACTIVATEAPP, TRUE, 0);
    // WM_ACTIVATEAPP reaches every element, not only the focused one.
    EXPECT_EQ(host.TakeLog(), (Log{L"k activateapp", L"n activateapp"}));
    // A message the container does not know is reported unhandled.
    host.Send(WM_USER + 7, 0, 0, &handled);
    EXPECT_FALSE(handled);
}

TEST_F(ContainerDispatchTest, CursorComesFromTheElementOrIsTheArrow)
{
    ContainerHost host;
    host.Load(
        L"<root><probe name='hand' pos='0,0,@50,@50' cursor='hand'/><probe name='bad' pos='100,0,@50,@50' "
        L"cursor='nosuch'/>"
        L"<probe name='plain' pos='200,0,@50,@50'/></root>");
    HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW), hand = ::LoadCursorW(nullptr, IDC_HAND);
    host.Mouse(WM_MOUSEMOVE, 10, 10);
    // Returns 1 when an element set the cursor, here the system hand.
    EXPECT_EQ(host.Send(WM_SETCURSOR, 0, MAKELPARAM(10, 10)), 1);
    EXPECT_EQ(::GetCursor(), hand);
    // A cursor that does not load, or no element at all: the arrow.
    host.Mouse(WM_MOUSEMOVE, 110, 10);
    // 'bad' names a cursor that does not load, so the result is 0 and the arrow is shown.
    EXPECT_EQ(host.Send(WM_SETCURSOR, 0, MAKELPARAM(110, 10)), 0);
    EXPECT_EQ(::GetCursor(), arrow);
    host.Mouse(WM_MOUSEMOVE, 10, 10);
    host.Send(WM_SETCURSOR, 0, MAKELPARAM(10, 10));
    host.Send(WM_MOUSELEAVE);
    // After WM_MOUSELEAVE there is no hover, so nothing sets a cursor.
    EXPECT_EQ(host.Send(WM_SETCURSOR, 0, MAKELPARAM(10, 10)), 0);
    EXPECT_EQ(::GetCursor(), arrow);
    host.Mouse(WM_MOUSEMOVE, 210, 10);  // the style's default names the arrow
    EXPECT_EQ(host.Send(WM_SETCURSOR, 0, MAKELPARAM(210, 10)), 1);
    EXPECT_EQ(::GetCursor(), arrow);
    // The capture's cursor wins over the hover's.
    host.Container().SetCapture(host.Swnd(L"hand"));
    // The point is over 'bad', but the capturing 'hand' decides the cursor.
    EXPECT_EQ(host.Send(WM_SETCURSOR, 0, MAKELPARAM(110, 10)), 1);
    EXPECT_EQ(::GetCursor(), hand);
}

TEST_F(ContainerDispatchTest, FocusBringsTheNativeFocusToTheHost)
{
    ContainerHost host;
    host.Load(L"<root><probe name='p' focusable='1'/></root>");
    // Child windows of an active frame: focus moves among them at once.
    HWND frame =
        ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ::SetActiveWindow(frame);
    // One pass with an ordinary child as the host and one with a tool-window host.
    for (DWORD exStyle : {0ul, static_cast<DWORD>(WS_EX_TOOLWINDOW)}) {
        HWND other =
            ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame, nullptr, nullptr, nullptr);
        HWND hostWnd = ::CreateWindowExW(exStyle, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, frame, nullptr,
                                         nullptr, nullptr);
        ASSERT_TRUE(other && hostWnd);
        ::SetFocus(other);
        ASSERT_EQ(::GetFocus(), other);
        host.Container().hostHwnd = hostWnd;
        host.Find(L"p")->SetFocus();
        // Giving an element focus pulls the native focus to the host window, except when the host
        // has WS_EX_TOOLWINDOW.
        EXPECT_EQ(::GetFocus(), exStyle ? other : hostWnd) << exStyle;  // a tool window is left alone
        EXPECT_EQ(host.Container().GetFocus(), host.Swnd(L"p"));
        // Reset before the windows are destroyed, so the next pass starts with no focus and no
        // host window.
        host.Container().SetFocus(0);
        host.Container().hostHwnd = nullptr;
        ::DestroyWindow(hostWnd);
        ::DestroyWindow(other);
    }
    ::DestroyWindow(frame);
}

TEST_F(ContainerDispatchTest, TimelineHandlersSurviveChangesDuringTheirTick)
{
    ContainerHost host;
    Log log;
    Ticker one(log, L"1"), two(log, L"2"), three(log, L"3");
    SwndContainerImpl& c = host.Container();
    EXPECT_TRUE(c.RegisterTimelineHandler(&one));
    // Registering a handler twice is refused.
    EXPECT_FALSE(c.RegisterTimelineHandler(&one));
    EXPECT_TRUE(c.RegisterTimelineHandler(&two));
    EXPECT_TRUE(c.RegisterTimelineHandler(&three));
    // One unregisters another (which is then not called), and itself.
    one.onTick = [&] {
        c.UnregisterTimelineHandler(&two);
        c.UnregisterTimelineHandler(&one);
    };
    c.OnNextFrame();
    EXPECT_EQ(log, (Log{L"1", L"3"}));
    EXPECT_EQ(c.GetTimelineHandlerCount(), 1);
    EXPECT_FALSE(c.UnregisterTimelineHandler(&two));
    // A handler added during a tick waits for the next.
    log.clear();
    // 'two' is added during the tick. It is not called in that tick, and from the next tick it
    // runs after 'three'.
    three.onTick = [&] { c.RegisterTimelineHandler(&two); };
    c.OnNextFrame();
    EXPECT_EQ(log, (Log{L"3"}));
    log.clear();
    three.onTick = nullptr;
    c.OnNextFrame();
    EXPECT_EQ(log, (Log{L"3", L"2"}));
    // A hidden root stops the ticks.
    log.clear();
    // With the root hidden, OnNextFrame calls no handler; showing it again brings back both
    // 'three' and 'two'.
    c.SetVisible(FALSE);
    c.OnNextFrame();
    EXPECT_TRUE(log.empty());
    c.SetVisible(TRUE);
    c.OnNextFrame();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ContainerDispatchTest, PaintOrderIsAPreOrderNumbering)
{
    ContainerHost host;
    host.Load(
        L"<root><window name='p'><window name='p1'/><window name='p2'><window name='p21'/></window></window>"
        L"<window name='q'/></root>");
    SwndContainerImpl& c = host.Container();
    // Numbering is pre-order from the container at 0: p 1, p1 2, p2 3, p21 4, q 5.
    c.UpdateZorder();
    const wchar_t* order[] = {L"p", L"p1", L"p2", L"p21", L"q"};
    EXPECT_EQ(c.GetZorder(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(host.Find(order[i])->GetZorder(), i + 1) << order[i];
    // Bringing p to the top renumbers at the next update, not before.
    host.Find(L"p")->BringToTop();
    EXPECT_EQ(host.Find(L"q")->GetZorder(), 5);
    c.UpdateZorder();
    // After BringToTop the next update gives q 1, p 2, p1 3, p2 4, p21 5.
    EXPECT_EQ(host.Find(L"q")->GetZorder(), 1);
    EXPECT_EQ(host.Find(L"p21")->GetZorder(), 5);
    EXPECT_TRUE(c.IsClass(L"SwndContainerImpl"));
    // The container also reports the base element's class name.
    EXPECT_TRUE(c.IsClass(L"window"));
    EXPECT_STREQ(c.GetClassName(), L"SwndContainerImpl");
}

// Handlers that destroy their own element: the cached hover, capture and
// focus resolve to nothing afterwards, and later input finds no stale element.
TEST_F(ContainerDispatchTest, ElementDestroyedInItsOwnHandlers)
{
    ContainerHost host;
    host.Load(L"<root><probe name='k' pos='0,0,@50,@50' focusable='1'/><probe name='v' pos='100,0,@50,@50'/></root>");
    // Destroys whichever element sent the event, counts the call, and returns true.
    struct Destroyer {
        bool Destroy(EventArgs& e)
        {
            e.sender->DestroyWindow();
            ++calls;
            return true;
        }
        int calls = 0;
    } destroyer;
    SWindow* k = host.Find(L"k");
    // 'k' is destroyed by its own command event, and 'v' by its own hover event.
    k->GetEventSet()->SubscribeEvent(EventCmd::EventID, &Destroyer::Destroy, &destroyer);
    host.Find(L"v")->GetEventSet()->SubscribeEvent(EventSwndMouseHover::EventID, &Destroyer::Destroy, &destroyer);
    host.Mouse(WM_MOUSEMOVE, 10, 10);
    host.Mouse(WM_LBUTTONDOWN, 10, 10);
    // The press both focuses the focusable 'k' and gives it the capture.
    EXPECT_EQ(host.Container().GetFocus(), k->GetSwnd());
    EXPECT_EQ(host.Container().GetCapture(), k->GetSwnd());
    // The release raises k's command, which destroys k while it holds the hover, the capture and
    // the focus.
    host.Mouse(WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(destroyer.calls, 1);
    EXPECT_EQ(host.Find(L"k"), nullptr);
    EXPECT_EQ(host.Container().GetHover(), 0u);
    EXPECT_EQ(host.Container().GetCapture(), 0u);
    EXPECT_EQ(host.Container().GetFocus(), 0u);
    host.TakeLog();
    BOOL handled = TRUE;
    // With no focus left, Tab and WM_CHAR are not handled.
    host.Key(VK_TAB, false, false, false, &handled);
    host.Send(WM_CHAR, 'a', 0, &handled);
    EXPECT_FALSE(handled);
    // With 'k' gone, the point (10,10) belongs to the root; the press, wheel and release must find
    // no stale element.
    host.Mouse(WM_LBUTTONDOWN, 10, 10);  // now the root's
    host.Send(WM_MOUSEWHEEL, 0, MAKELPARAM(10, 10));
    host.Mouse(WM_LBUTTONUP, 10, 10);
    // Destroyed by its hover handler: its move finds it gone.
    host.Mouse(WM_MOUSEMOVE, 110, 10, &handled);
    EXPECT_EQ(destroyer.calls, 2);
    EXPECT_EQ(host.Find(L"v"), nullptr);
    EXPECT_FALSE(handled);
    EXPECT_EQ(host.TakeLog(), (Log{L"v hover"}));
    host.Mouse(WM_MOUSEMOVE, 111, 10);
    host.Send(WM_MOUSELEAVE);
    // Neither the later move nor the leave touches the destroyed 'v'; the hover stays empty.
    EXPECT_EQ(host.Container().GetHover(), 0u);
}

// A container let go without its host's WM_DESTROY still destroys its tree,
// and an element someone keeps no longer reaches the container.
TEST_F(ContainerDispatchTest, ContainerReleasedWithoutDestroyFreesItsTree)
{
    ElementHost base;
    // The base host supplies the application with the probe factory registered; the container gets
    // no host.
    base.App().RegisterFactory<ProbeElement>();
    HostedContainer* container = new HostedContainer(nullptr);
    container->CreateChildrenFromString(
        L"<root><probe name='kept' trackMouseEvent='1'><window/></probe><window/></root>");
    Log log;
    Ticker ticker(log, L"t");
    // The ticker checks that releasing the container never fires a frame.
    container->RegisterTimelineHandler(&ticker);
    // This reference keeps 'kept' alive after its container lets go of it.
    SAutoRefPtr<SWindow> kept(container->FindChildByName(L"kept"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(container->GetTrackMouseCount(), 1);
    // Only a release, with no WM_DESTROY first.
    container->Release();
    EXPECT_TRUE(kept->IsDestroyed());
    // The kept element is destroyed, detached from the container, and has lost its child window.
    EXPECT_EQ(kept->GetContainer(), nullptr);
    EXPECT_EQ(kept->GetChildrenCount(), 0);
    EXPECT_TRUE(log.empty());
}
