// The stand-alone scroll bar: it reports presses, moves only under a drag,
// keeps its info through SBM_* messages, and stops repeat timers at the end.
#include "controls/SScrollBar.h"
#include "panels/PanelTestHost.h"
#include "support/LeakCheck.h"

using namespace WUI;
using namespace paneltest;

class ScrollBarTest : public LeakChecked {};

namespace {

// A vertical bar 16 by 200 with arrows 16 long, so the rail runs from 16 to 184 (168 pixels); with
// max 99 and page 10 the highest position is 99 - 10 + 1 = 90, which SetPos(200) returns at the
// end of the first test.
const wchar_t kBar[] = L"<root><scrollbar name='sb' pos='0,0,@16,@200' max='99' page='10' value='45'/></root>";

// Packs client coordinates the way the mouse messages carry them in lParam.
LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

}  // namespace

TEST_F(ScrollBarTest, PressesAreReportedNotActedOn)
{
    PaintHost host;
    host.Load(kBar);
    SScrollBar* sb = As<SScrollBar>(host.Find(L"sb"));
    ASSERT_NE(sb, nullptr);
    EXPECT_TRUE(sb->IsVertical());
    EXPECT_EQ(sb->GetArrowSize(), 16);
    // The thumb is 18 long (the rail test below gives 99..117 at position 50), leaving 150 free
    // pixels for 90 positions: 16 + 45 * 150 / 90 = 91.
    EXPECT_EQ(sb->GetParts().thumb.top, 91);
    ScrollLog log(sb);
    // y 190 lies in the lower arrow (184..200); the press takes the container's capture and the
    // release gives it back.
    sb->SendSwndMessage(WM_LBUTTONDOWN, 0, At(8, 190));
    EXPECT_EQ(host.Container().capture, sb->GetSwnd());
    sb->SendSwndMessage(WM_LBUTTONUP, 0, At(8, 190));
    EXPECT_EQ(host.Container().capture, 0u);
    // y 150 is on the rail below the thumb (91..109), so it reports a page down; y 5 is in the
    // upper arrow and reports a line up.
    sb->SendSwndMessage(WM_LBUTTONDOWN, 0, At(8, 150));
    sb->SendSwndMessage(WM_LBUTTONUP, 0, At(8, 150));
    sb->SendSwndMessage(WM_LBUTTONDOWN, 0, At(8, 5));
    sb->SendSwndMessage(WM_LBUTTONUP, 0, At(8, 5));
    const std::vector<ScrollLog::Entry> presses = {
        {SB_LINEDOWN, 45, TRUE}, {SB_PAGEDOWN, 45, TRUE}, {SB_LINEUP, 45, TRUE}};
    EXPECT_EQ(log.entries, presses);
    EXPECT_EQ(sb->GetPos(), 45) << "a handler moves the bar, not the bar itself";
    log.entries.clear();
    // A thumb drag moves it.
    sb->SendSwndMessage(WM_LBUTTONDOWN, 0, At(8, 100));
    // The press at y 100 grabbed the thumb 9 pixels below its top; moving 75 pixels maps to 45 +
    // 75 * 90 / 150 = 90, the end of the range.
    sb->SendSwndMessage(WM_MOUSEMOVE, 0, At(8, 175));
    // This move maps to the same clamped position 90, and the expected log holds no second track
    // entry for it.
    sb->SendSwndMessage(WM_MOUSEMOVE, 0, At(9, 176));
    sb->SendSwndMessage(WM_LBUTTONUP, 0, At(9, 176));
    const std::vector<ScrollLog::Entry> drag = {{SB_THUMBTRACK, 90, TRUE}, {SB_THUMBPOSITION, 90, TRUE}};
    EXPECT_EQ(log.entries, drag);
    EXPECT_EQ(sb->GetPos(), 90);
    // Once the drag is released no track position remains, which the info shows as -1.
    EXPECT_EQ(sb->GetScrollInfo().nTrackPos, -1);
    // SetPos clamps into 0..90 and returns the position it kept.
    EXPECT_EQ(sb->SetPos(-5), 0);
    EXPECT_EQ(sb->SetPos(200), 90);
}

TEST_F(ScrollBarTest, ScrollInfoMessagesAndAttributes)
{
    PaintHost host;
    // Horizontal, 200 wide, with arrows 20 long, so the left arrow ends at x 20.
    host.Load(L"<root><scrollbar name='sb' pos='0,0,@200,@16' vertical='0' arrowSize='20'/></root>");
    SScrollBar* sb = As<SScrollBar>(host.Find(L"sb"));
    EXPECT_FALSE(sb->IsVertical());
    EXPECT_EQ(sb->GetParts().lineUp.right, 20);
    SCROLLINFO in = {};
    in.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    in.nMin = 100;
    in.nMax = 199;
    in.nPage = 10;
    // 500 is past the end: with range 100..199 and page 10 the position is held at 199 - 10 + 1 =
    // 190.
    in.nPos = 500;
    EXPECT_EQ(sb->SendSwndMessage(SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&in)), 1);
    EXPECT_EQ(sb->GetPos(), 190);
    SCROLLINFO out = {};
    out.fMask = SIF_ALL;
    EXPECT_EQ(sb->SendSwndMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&out)), 1);
    EXPECT_EQ(out.nMin, 100);
    EXPECT_EQ(out.nMax, 199);
    EXPECT_EQ(out.nPage, 10u);
    EXPECT_EQ(out.nPos, 190);
    EXPECT_EQ(out.nTrackPos, -1);
    SCROLLINFO pageOnly = {};
    pageOnly.fMask = SIF_PAGE;
    // nPos is preset so the call can show that a field outside the mask is left as it was.
    pageOnly.nPos = 7;
    sb->SendSwndMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&pageOnly));
    EXPECT_EQ(pageOnly.nPos, 7) << "only what the mask asks for";
    // With a null SCROLLINFO pointer both messages return 0.
    EXPECT_EQ(sb->SendSwndMessage(SBM_SETSCROLLINFO, TRUE, 0), 0);
    EXPECT_EQ(sb->SendSwndMessage(SBM_GETSCROLLINFO, 0, 0), 0);
    // Each numeric or skin attribute refuses a value it cannot parse.
    for (const wchar_t* name : {L"min", L"max", L"value", L"page", L"arrowSize", L"skin"})
        EXPECT_EQ(sb->SetAttribute(name, L"x", FALSE), E_FAIL) << name;
    // A negative page is refused, and so is this skin name.
    EXPECT_EQ(sb->SetAttribute(L"page", L"-1", FALSE), E_FAIL);
    EXPECT_EQ(sb->SetAttribute(L"skin", L"_skin.sys.checkbox", FALSE), E_FAIL);
    // A valid value inside 100..190 is taken, and the call answers S_FALSE.
    EXPECT_EQ(sb->SetAttribute(L"value", L"150", FALSE), S_FALSE);
    EXPECT_EQ(sb->GetPos(), 150);
}

TEST_F(ScrollBarTest, RepeatTimersStopAtTheEnd)
{
    PaintHost host;
    host.Load(kBar);
    SScrollBar* sb = As<SScrollBar>(host.Find(L"sb"));
    TimerHost timers;
    // Pointing the container at the timer window puts element timers on that window, so KillTimer
    // on it shows whether the bar already stopped one.
    host.Container().hostHwnd = timers.Handle();
    // The id under which element timer 1 of this bar is set on the host window.
    const UINT_PTR timer1 = ElementTimerId(1, sb->GetSwnd());
    // A handler repeating the down arrow: the timer stops once the bar is at its end.
    sb->SendSwndMessage(WM_LBUTTONDOWN, 0, At(8, 190));
    sb->SetTimer(1, 60000);
    // At position 45 the down arrow can still move, so the tick leaves the timer set; KillTimer
    // succeeding proves it, and also clears it for the next round.
    sb->SendSwndMessage(WM_TIMER, 1);
    EXPECT_TRUE(KillTimer(timers.Handle(), timer1)) << "not at the end yet";
    sb->SetPos(90);
    sb->SetTimer(1, 60000);
    // At 90, the end, the tick kills the timer itself, so KillTimer finds nothing.
    sb->SendSwndMessage(WM_TIMER, 1);
    EXPECT_FALSE(KillTimer(timers.Handle(), timer1));
    sb->SendSwndMessage(WM_LBUTTONUP, 0, At(8, 190));
    // The rail: until the thumb comes under the mouse.
    sb->SetPos(50);  // thumb 99..117
    // y 30 is on the rail above the thumb at 99..117, a page-up press.
    sb->SendSwndMessage(WM_LBUTTONDOWN, 0, At(8, 30));
    sb->SetPos(10);  // 32..50
    sb->SetTimer(1, 60000);
    // With the thumb at 32..50 the mouse is still above it, so the timer stays.
    sb->SendSwndMessage(WM_TIMER, 1);
    EXPECT_TRUE(KillTimer(timers.Handle(), timer1));
    sb->SetPos(5);  // 24..42
    sb->SetTimer(1, 60000);
    // The thumb at 24..42 now covers y 30, so the bar stops repeating.
    sb->SendSwndMessage(WM_TIMER, 1);
    EXPECT_FALSE(KillTimer(timers.Handle(), timer1));
    sb->SetTimer(2, 60000);
    sb->SendSwndMessage(WM_LBUTTONUP, 0, At(8, 30));
    EXPECT_FALSE(KillTimer(timers.Handle(), ElementTimerId(2, sb->GetSwnd()))) << "the release kills it";
    // timers, declared after host, is destroyed first, so the container is cleared of its handle
    // beforehand.
    host.Container().hostHwnd = nullptr;
}

TEST_F(ScrollBarTest, PaintsItsPartsAndFeedback)
{
    PaintHost host;
    host.Load(kBar);
    SScrollBar* sb = As<SScrollBar>(host.Find(L"sb"));
    host.PaintAll();
    const DWORD thumb = 0xFFC4C9D0, track = 0xFFECEEF1, hoverGround = 0xFFEBF3FD;
    // (8,100) is inside the thumb 91..109, (8,60) is bare rail, and (3,3) is in the upper arrow,
    // whose ground matches the rail while it is not hovered.
    EXPECT_EQ(host.Px(8, 100), thumb);
    EXPECT_EQ(host.Px(8, 60), track);
    EXPECT_EQ(host.Px(3, 3), track);
    // A move into the upper arrow repaints it in the hover colour without another PaintAll.
    sb->SendSwndMessage(WM_MOUSEMOVE, 0, At(8, 5));
    EXPECT_EQ(host.Px(3, 3), hoverGround) << "the arrow under the mouse lights up at once";
    sb->SendSwndMessage(WM_MOUSELEAVE);
    EXPECT_EQ(host.Px(3, 3), track);

    // The third argument builds a host with no skin, so the bar gets no arrow size and paints
    // nothing.
    PaintHost bare(240, 180, false);
    bare.Load(kBar);
    SScrollBar* none = As<SScrollBar>(bare.Find(L"sb"));
    EXPECT_EQ(none->GetArrowSize(), 0);
    bare.PaintAll();
    EXPECT_EQ(bare.Px(8, 100), 0u) << "no skin: nothing drawn";
}
