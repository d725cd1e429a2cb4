// The scroll view: which bars a view needs, the origin moving the children,
// a view that follows its children, origins from the layout, and a thumb
// drag through the container.
#include "controls/SScrollView.h"
#include "panels/PanelTestHost.h"
#include "support/LeakCheck.h"
#include "support/FreedMemoryProbe.h"

#include <functional>

using namespace WUI;
using namespace paneltest;

class ScrollViewTest : public LeakChecked {};

namespace {

// The origin and size events of a view.
struct ViewLog {
    // Subscribes to the view's origin and size events and records each old and new pair in order,
    // so tests can count and inspect them.
    explicit ViewLog(SWindow* view)
    {
        view->GetEventSet()->SubscribeEvent(EventScrollViewOriginChanged::EventID, &ViewLog::OnOrigin, this);
        view->GetEventSet()->SubscribeEvent(EventScrollViewSizeChanged::EventID, &ViewLog::OnSize, this);
    }
    bool OnOrigin(EventArgs& args)
    {
        auto& e = static_cast<EventScrollViewOriginChanged&>(args);
        origins.push_back({e.ptOldOrigin, e.ptNewOrigin});
        return false;
    }
    bool OnSize(EventArgs& args)
    {
        auto& e = static_cast<EventScrollViewSizeChanged&>(args);
        sizes.push_back({e.szOldViewSize, e.szNewViewSize});
        return false;
    }
    std::vector<std::pair<POINT, POINT>> origins;
    std::vector<std::pair<SIZE, SIZE>> sizes;
};

// A 100 by 90 view over a 300 by 400 area: both bars, a client of 84 by 74, and a child at (10,20)
// sized 50 by 50.
const wchar_t kView[] =
    L"<root><scrollview name='v' pos='0,0,@100,@90' viewSize='300,400'>"
    L"<window name='c' pos='10,20,@50,@50'/></scrollview></root>";

}  // namespace

// A client of 100 x 90 and bars 16 wide.
TEST_F(ScrollViewTest, BarsTheViewNeeds)
{
    PaintHost host;
    host.Load(L"<root><scrollview name='v' pos='0,0,@100,@90' viewSize='100,100'/></root>");
    SScrollView* v = As<SScrollView>(host.Find(L"v"));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->IsClass(L"scrollview"));
    EXPECT_TRUE(v->IsClass(L"div"));
    EXPECT_TRUE(v->IsClipClient());
    // As the rows show, a bar is needed when the view exceeds the client, and one bar's 16 pixels
    // can make the other needed; with a bar a direction's max is its view length - 1 and its page
    // the client length left, and without one its max is the full length - 1 and its page that
    // length, e.g. 89 and 90 vertically.
    const struct {
        SIZE view;
        bool vertical, horizontal;
        int vMax;
        UINT vPage;
        int hMax;
        UINT hPage;
        const char* what;
    } cases[] = {
        {{100, 100}, true, true, 99, 74, 99, 84, "90 high: a vertical bar, whose width leaves 84 < 100: both"},
        {{50, 50}, false, false, 89, 90, 99, 100, "fits"},
        {{100, 90}, false, false, 89, 90, 99, 100, "fits exactly"},
        {{101, 90}, true, true, 89, 74, 100, 84, "one pixel too wide: the bar below takes height"},
        {{120, 60}, false, true, 89, 90, 119, 100, "wide and low: a horizontal bar alone"},
        {{120, 80}, true, true, 79, 74, 119, 84, "the horizontal bar leaves 74 < 80"},
        {{90, 200}, true, true, 199, 74, 89, 84, "the vertical bar leaves 84 < 90"},
        {{80, 400}, true, false, 399, 90, 99, 100, "a vertical bar alone"},
    };
    for (const auto& c : cases) {
        v->SetViewSize(c.view);
        EXPECT_EQ(v->HasScrollBar(TRUE) != FALSE, c.vertical) << c.what;
        EXPECT_EQ(v->HasScrollBar(FALSE) != FALSE, c.horizontal) << c.what;
        const SCROLLINFO& vi = v->GetScrollInfo(TRUE);
        const SCROLLINFO& hi = v->GetScrollInfo(FALSE);
        EXPECT_EQ(vi.nMin, 0);
        EXPECT_EQ(vi.nMax, c.vMax) << c.what;
        EXPECT_EQ(vi.nPage, c.vPage) << c.what;
        EXPECT_EQ(hi.nMax, c.hMax) << c.what;
        EXPECT_EQ(hi.nPage, c.hPage) << c.what;
        const RECT client = v->GetClientRect();
        // The client shrinks by 16 on each side that has a bar.
        EXPECT_EQ(client.right, c.vertical ? 84 : 100) << c.what;
        EXPECT_EQ(client.bottom, c.horizontal ? 74 : 90) << c.what;
    }
}

TEST_F(ScrollViewTest, OriginMovesTheChildren)
{
    PaintHost host;
    host.Load(kView);
    SScrollView* v = As<SScrollView>(host.Find(L"v"));
    SWindow* c = host.Find(L"c");
    ViewLog views(v);
    ScrollLog scrolls(v);
    EXPECT_EQ(c->GetWindowRect().left, 10);
    EXPECT_EQ(c->GetWindowRect().top, 20);
    // Children move by the negated origin, 10 - 30 = -20 and 20 - 40 = -20, and each bar's
    // position follows the origin.
    v->SetViewOrigin(POINT{30, 40});
    EXPECT_EQ(c->GetWindowRect().left, -20);
    EXPECT_EQ(c->GetWindowRect().top, -20);
    EXPECT_EQ(v->GetScrollPos(FALSE), 30);
    EXPECT_EQ(v->GetScrollPos(TRUE), 40);
    // One origin event; its old x of 0 and its new y of 40 are checked.
    ASSERT_EQ(views.origins.size(), 1u);
    EXPECT_EQ(views.origins[0].first.x, 0);
    EXPECT_EQ(views.origins[0].second.y, 40);
    // Past the end: as far as the bars go (300 - 84 and 400 - 74).
    v->SetViewOrigin(POINT{1000, 1000});
    EXPECT_EQ(v->GetViewOrigin().x, 216);
    EXPECT_EQ(v->GetViewOrigin().y, 326);
    // The child follows the clamped origin, not the requested one.
    EXPECT_EQ(c->GetWindowRect().top, 20 - 326);
    v->SetViewOrigin(POINT{0, 0});
    // Cleared so that only the origin event of the scroll below is counted.
    views.origins.clear();
    EXPECT_TRUE(scrolls.entries.empty()) << "moving the origin by code fires no scroll events";
    // A scroll moves the view, with one scroll event.
    v->OnScroll(TRUE, SB_LINEDOWN, 0);
    EXPECT_EQ(v->GetViewOrigin().y, 10);
    EXPECT_EQ(c->GetWindowRect().top, 10);
    ASSERT_EQ(scrolls.entries.size(), 1u);
    EXPECT_TRUE((scrolls.entries[0] == ScrollLog::Entry{SB_LINEDOWN, 10, TRUE}));
    EXPECT_EQ(views.origins.size(), 1u);
    // A new size keeps the origin within the new range.
    v->SetViewSize(SIZE{300, 80});
    // Width 300 keeps the horizontal bar, so the client stays 74 high and the largest origin drops
    // below the old 10.
    EXPECT_EQ(v->GetViewOrigin().y, 6) << "80 - 74";
    ASSERT_EQ(views.sizes.size(), 1u);
    EXPECT_EQ(views.sizes[0].first.cy, 400);
    EXPECT_EQ(views.sizes[0].second.cy, 80);
    v->SetViewSize(SIZE{300, 80});
    EXPECT_EQ(views.sizes.size(), 1u) << "the same size changes nothing";
}

TEST_F(ScrollViewTest, RelativeViewFollowsTheChildren)
{
    PaintHost host;
    host.Load(
        L"<root><scrollview name='v' pos='0,0,@100,@90' viewSize='0,0'>"
        L"<window name='c' pos='0,0,@150,@300'/></scrollview></root>");
    SScrollView* v = As<SScrollView>(host.Find(L"v"));
    ViewLog views(v);
    // viewSize 0,0 makes the size follow the children: the child's 150 by 300 exceeds the 100 by
    // 90 view both ways, so both bars show.
    EXPECT_TRUE(v->IsViewSizeRelative());
    EXPECT_EQ(v->GetViewSize().cx, 150);
    EXPECT_EQ(v->GetViewSize().cy, 300);
    EXPECT_TRUE(v->HasScrollBar(TRUE));
    EXPECT_TRUE(v->HasScrollBar(FALSE));
    // After the child shrinks and the view is moved to 120 by 100, the view size is the child's 50
    // by 60, which needs no bars; the log holds one size event for the two steps.
    host.Find(L"c")->SetAttribute(L"pos", L"0,0,@50,@60", FALSE);
    v->Move2(0, 0, 120, 100);
    EXPECT_EQ(v->GetViewSize().cx, 50);
    EXPECT_EQ(v->GetViewSize().cy, 60);
    EXPECT_FALSE(v->HasScrollBar(TRUE));
    EXPECT_FALSE(v->HasScrollBar(FALSE));
    ASSERT_EQ(views.sizes.size(), 1u);
    // A fixed size ends following; "viewSize" with a 0 takes it up again.
    v->SetAttribute(L"viewSize", L"200,200", FALSE);
    EXPECT_FALSE(v->IsViewSizeRelative());
    EXPECT_EQ(v->GetViewSize().cx, 200);
    // A 0 in either part brings following back; the width then comes from the child's 50.
    v->SetAttribute(L"viewSize", L"0,50", FALSE);
    EXPECT_TRUE(v->IsViewSizeRelative());
    EXPECT_EQ(v->GetViewSize().cx, 50);
    // Anything but two integers is refused, and so is a width this large.
    for (const wchar_t* bad : {L"10", L"10,20,30", L"a,b", L"", L"2000000000,5"})
        EXPECT_EQ(v->SetAttribute(L"viewSize", bad, FALSE), E_FAIL) << bad;
}

TEST_F(ScrollViewTest, OriginFromTheLayoutSurvivesTheFirstLayout)
{
    PaintHost host;
    host.Load(
        L"<root><scrollview name='v' pos='0,0,@100,@90' viewSize='300,400' origin-y='50' origin-x='500'>"
        L"<window name='c' pos='10,20,@50,@50'/></scrollview></root>");
    SScrollView* v = As<SScrollView>(host.Find(L"v"));
    // origin-y and origin-x given before the first layout are kept through it; x 500 is clamped to
    // 300 - 84 = 216.
    EXPECT_EQ(v->GetViewOrigin().y, 50);
    EXPECT_EQ(v->GetViewOrigin().x, 216) << "held at the end of the range";
    EXPECT_EQ(v->GetScrollPos(TRUE), 50);
    EXPECT_EQ(host.Find(L"c")->GetWindowRect().top, 20 - 50);
    EXPECT_EQ(host.Find(L"c")->GetWindowRect().left, 10 - 216);
    // After layout the attribute still moves the origin.
    v->SetAttribute(L"origin-y", L"70", FALSE);
    EXPECT_EQ(v->GetViewOrigin().y, 70);
    // Only a plain number is accepted, so a unit suffix fails.
    EXPECT_EQ(v->SetAttribute(L"origin-x", L"7px", FALSE), E_FAIL);
}

TEST_F(ScrollViewTest, ThumbDragScrollsTheView)
{
    MouseHost host;
    host.Load(
        L"<root><scrollview name='v' pos='0,0,@100,@90' viewSize='80,400'>"
        L"<window name='c' pos='0,0,@50,@50'/></scrollview></root>");
    SScrollView* v = As<SScrollView>(host.Find(L"v"));
    ScrollLog scrolls(v);
    // The bar (84,0)-(100,90): a rail of 58, a thumb of 18, 40 free pixels
    // for 310 positions.
    const SbParts parts = v->GetScrollBarParts(TRUE);
    // The view is 80 wide, so only the vertical bar shows, and origins run 0..400 - 90.
    ASSERT_EQ(parts.freeLength, 40);
    const int y = parts.thumb.top + 5;
    // The press comes 5 pixels below the thumb's top, after a move that puts the mouse over it.
    host.Mouse(WM_MOUSEMOVE, 92, y);
    host.Mouse(WM_LBUTTONDOWN, 92, y);
    // 10 of the 40 free pixels map to 10 * 310 / 40 = 77.5, truncated to 77; 20 pixels give 155.
    host.Mouse(WM_MOUSEMOVE, 92, y + 10);
    // Only x changes, so the position stays 77 and the expected log has no entry for this move.
    host.Mouse(WM_MOUSEMOVE, 93, y + 10);
    host.Mouse(WM_MOUSEMOVE, 92, y + 20);
    // The release reports the final position, leaves the origin at 155 and gives capture back.
    host.Mouse(WM_LBUTTONUP, 92, y + 20);
    const std::vector<ScrollLog::Entry> want = {
        {SB_THUMBTRACK, 77, TRUE}, {SB_THUMBTRACK, 155, TRUE}, {SB_THUMBPOSITION, 155, TRUE}};
    EXPECT_EQ(scrolls.entries, want);
    EXPECT_EQ(v->GetViewOrigin().y, 155);
    EXPECT_EQ(host.Find(L"c")->GetWindowRect().top, -155);
    EXPECT_EQ(host.Container().GetCapture(), 0u);
    // A wheel notch up is one line step.
    host.Container().SetFocus(v->GetSwnd());
    // One notch up (delta +120) steps back by the line size of 10: 155 - 10.
    host.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(40, 40));
    EXPECT_EQ(v->GetViewOrigin().y, 145);
}

// Moving the origin or changing the size from code, or by the wheel, runs the
// view's own events and its children's size handlers: one that destroys the
// view leaves nothing freed in use, and the view fires nothing more.
TEST_F(ScrollViewTest, HandlersMayDestroyTheView)
{
    // Lets the test tell afterwards whether the view's memory was freed.
    FreedMemoryProbe probe;
    struct Destroyer {
        int calls = 0;
        bool On(EventArgs& args)
        {
            // A child's size event has the child as sender, so its parent is the view to destroy.
            SWindow* view = args.sender->IsClass(L"scrollview") ? args.sender : args.sender->GetParent();
            // Only the first call destroys, so any later call would show that the destroyed view
            // kept firing.
            if (calls++ == 0) view->DestroyWindow();
            return false;
        }
    };
    const struct Case {
        const char* what;
        const wchar_t* watched;
        int event;
        std::function<void(MouseHost&, SScrollView*)> act;
    } cases[] = {
        {"origin set, its event", L"v", EventScrollViewOriginChanged::EventID,
         [](MouseHost&, SScrollView* v) {
             v->SetViewOrigin(POINT{30, 40});
         }},
        {"origin set, a child's size", L"c", EventSwndSize::EventID,
         [](MouseHost&, SScrollView* v) {
             v->SetViewOrigin(POINT{30, 40});
         }},
        {"size set, a child's size", L"c", EventSwndSize::EventID,
         [](MouseHost&, SScrollView* v) {
             v->SetViewSize(SIZE{300, 500});
         }},
        {"wheel of three notches", L"v", EventScrollViewOriginChanged::EventID,
         [](MouseHost& h, SScrollView* v) {
             h.Container().SetFocus(v->GetSwnd());
             h.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, -360), MAKELPARAM(40, 40));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MouseHost host;
        // The child's size follows the view's.
        host.Load(
            L"<root><scrollview name='v' pos='0,0,@100,@90' viewSize='300,400'>"
            L"<window name='c' pos='10,20,-10,-10'/></scrollview></root>");
        SScrollView* v = As<SScrollView>(host.Find(L"v"));
        ASSERT_NE(v, nullptr);
        Destroyer destroyer;
        // The handler goes on the view or on the child, as the case names.
        host.Find(c.watched)->GetEventSet()->SubscribeEvent(c.event, &Destroyer::On, &destroyer);
        c.act(host, v);
        // Exactly one call: after the destroy nothing more reaches the handler, even with the
        // wheel's three notches.
        EXPECT_EQ(1, destroyer.calls);
        // The view's memory was freed, and the host no longer finds it by name.
        EXPECT_TRUE(FreedMemoryProbe::IsFreed(v));
        EXPECT_EQ(nullptr, host.Find(L"v"));
    }
}

// An allocation failing anywhere in building, scrolling and painting a view
// leaves no leak and no crash.
TEST_F(ScrollViewTest, FailedAllocationsLeaveNothingBehind)
{
    // Each pass makes allocations fail after the count n, stepping n by 2 from 0 to 158.
    for (long n = 0; n < 160; n += 2) {  // the whole run takes under 100 blocks
        PaintHost host;
        MemFailAfter(n);
        host.Load(
            L"<root><scrollview name='v' pos='0,0,@100,@90' viewSize='0,0'>"
            L"<window pos='0,0,@150,@300'/><div pos='10,10,@40,@40'/></scrollview></root>");
        // Loading may fail part-way and leave no view; then the pass only tears the host down.
        if (SScrollView* v = As<SScrollView>(host.Find(L"v"))) {
            v->OnScroll(TRUE, SB_PAGEDOWN, 0);
            // x 92 lies in the vertical bar's strip 84..100, since the 150 by 300 child needs both
            // bars; the press, move and release go through the non-client messages.
            v->SendSwndMessage(WM_NCLBUTTONDOWN, 0, MAKELPARAM(92, 40));
            v->SendSwndMessage(WM_NCMOUSEMOVE, 0, MAKELPARAM(92, 60));
            v->SendSwndMessage(WM_NCLBUTTONUP, 0, MAKELPARAM(92, 60));
            host.PaintAll();
        }
        // Reset while host is still alive, so its destruction does not run under the count n.
        MemFailAfter(-1);
    }
}
