// The panel's bars: scroll codes, scroll info, geometry, attributes, a
// missing skin, the wheel, held arrows and rails on the element timers,
// thumb drags through the container, and the bars' pixels.
#include "controls/SPanel.h"
#include "panels/PanelTestHost.h"
#include "render/SSkinPool.h"
#include "support/MessageRecorder.h"
#include "support/LeakCheck.h"

#include <cstdlib>

using namespace WUI;
using namespace paneltest;

// The fixture adds nothing to LeakChecked; every test here runs under its setup and teardown.
class PanelTest : public LeakChecked {};

namespace {

// Lets SameRect and the tests compare RECTs with ==, by way of EqualRect on all four edges.
bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

::testing::AssertionResult SameRect(const RECT& got, const RECT& want)
{
    // On a mismatch the failure message prints both rects as (left,top,right,bottom).
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.left << "," << got.top << "," << got.right << "," << got.bottom
                                         << ") instead of (" << want.left << "," << want.top << "," << want.right << ","
                                         << want.bottom << ")";
}

// Colours may differ by at most tolerance in each of their four 8-bit channels: 0xFFC6C9CF against
// 0xFFC4C9D0 passes with the default 2, and 0xFFC7C9D0 fails.
bool Near(DWORD got, DWORD want, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// Packs a point the way mouse messages carry it, with x in the low word and y in the high word.
LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

// Colours of the built-in scroll-bar image: the rail, and the thumb in its
// normal, hover and pushed rows.
const DWORD kTrack = 0xFFECEEF1, kThumb = 0xFFC4C9D0, kThumbHover = 0xFFAAB2BE, kThumbPushed = 0xFF8C96A5;
// The panel's background, from kPanel's colorBkgnd.
const DWORD kWhite = 0xFFFFFFFF;

// The panel spans (10,10)-(210,160), so margin 2 leaves the client area (12,12)-(208,158) that the
// geometry checks start from.
const wchar_t kPanel[] = L"<root><div name='p' pos='10,10,@200,@150' margin='2' colorBkgnd='#ffffff'/></root>";

}  // namespace

TEST_F(PanelTest, ScrollCodesMoveTheBar)
{
    PaintHost host;
    host.Load(kPanel);
    SPanel* p = As<SPanel>(host.Find(L"p"));
    ASSERT_NE(p, nullptr);
    // Each want follows from the range and the page. In 0..99 with page 10 the last position is 99
    // - 10 + 1 = 90, so a thumb position of 500 or a page down from 88 stops at 90, and -5 stops
    // at 0. Here a line and a page both move 10. SB_ENDSCROLL and the unknown code 99 leave 50. A
    // page of 100 over 0..99 leaves no room to move at all.
    const struct {
        int nMin, nMax;
        UINT page;
        int pos;
        UINT code;
        int arg, want;
    } cases[] = {
        {0, 99, 10, 50, SB_LINEUP, 0, 40},
        {0, 99, 10, 50, SB_LINEDOWN, 0, 60},
        {0, 99, 10, 50, SB_PAGEUP, 0, 40},
        {0, 99, 10, 50, SB_PAGEDOWN, 0, 60},
        {0, 99, 10, 50, SB_THUMBPOSITION, 70, 70},
        {0, 99, 10, 50, SB_THUMBTRACK, 73, 73},
        {0, 99, 10, 50, SB_TOP, 0, 0},
        {0, 99, 10, 50, SB_BOTTOM, 0, 90},
        {0, 99, 10, 50, SB_ENDSCROLL, 7, 50},
        {0, 99, 10, 50, 99, 7, 50},
        {0, 99, 10, 50, SB_THUMBPOSITION, 500, 90},
        {0, 99, 10, 50, SB_THUMBPOSITION, -5, 0},
        {0, 99, 10, 5, SB_LINEUP, 0, 0},
        {0, 99, 10, 88, SB_PAGEDOWN, 0, 90},
        {100, 199, 10, 150, SB_TOP, 0, 100},
        {100, 199, 10, 150, SB_BOTTOM, 0, 190},
        {100, 199, 10, 105, SB_LINEUP, 0, 100},
        {0, 99, 100, 0, SB_LINEDOWN, 0, 0},
    };
    for (const auto& c : cases) {
        p->SetScrollInfo(ScrollInfo(c.nMin, c.nMax, c.page, c.pos), TRUE);
        // The set position is checked first, so a failure on the next checks belongs to the scroll
        // code and not to SetScrollInfo.
        ASSERT_EQ(p->GetScrollPos(TRUE), c.pos);
        // OnScroll answers TRUE for every case, the unknown code 99 included.
        EXPECT_TRUE(p->OnScroll(TRUE, c.code, c.arg));
        EXPECT_EQ(p->GetScrollPos(TRUE), c.want)
            << "code " << c.code << " from " << c.pos << " in " << c.nMin << ".." << c.nMax << " page " << c.page;
    }
    // With page 0 every scroll ends at position 0, whatever the range says.
    for (UINT code = SB_LINEUP; code <= SB_ENDSCROLL; ++code) {
        p->SetScrollInfo(ScrollInfo(10, 99, 0, 50), FALSE);
        EXPECT_EQ(p->GetScrollPos(FALSE), 0);
        // Every code is given the position argument 50, the thumb codes included, and the result
        // is still 0.
        p->OnScroll(FALSE, code, 50);
        EXPECT_EQ(p->GetScrollPos(FALSE), 0) << "code " << code;
    }
    // WM_VSCROLL and WM_HSCROLL carry the code and the position.
    p->SetScrollInfo(ScrollInfo(0, 99, 10, 0), TRUE);
    // The low word of wParam is the code and the high word is the position, so SB_THUMBPOSITION
    // with 33 lands on 33.
    p->SendSwndMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 33));
    EXPECT_EQ(p->GetScrollPos(TRUE), 33);
    p->SetScrollInfo(ScrollInfo(0, 99, 10, 0), FALSE);
    // SB_PAGEDOWN from 0 moves one page of 10; its position word goes unused.
    p->SendSwndMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    EXPECT_EQ(p->GetScrollPos(FALSE), 10);
}

TEST_F(PanelTest, ScrollInfoPositionAndRange)
{
    PaintHost host;
    host.Load(kPanel);
    SPanel* p = As<SPanel>(host.Find(L"p"));
    p->SetScrollInfo(ScrollInfo(0, 99, 10, 50), TRUE);
    // Only the position: the page stays, so 95 is held at 90 (not made 0).
    SCROLLINFO pos = {};
    pos.fMask = SIF_POS;
    pos.nPos = 95;
    p->SetScrollInfo(pos, TRUE);
    EXPECT_EQ(p->GetScrollPos(TRUE), 90);
    EXPECT_EQ(p->GetScrollInfo(TRUE).nPage, 10u);
    // SIF_TRACKPOS alone sets the track position, and GetScrollInfo returns it.
    SCROLLINFO track = {};
    track.fMask = SIF_TRACKPOS;
    track.nTrackPos = 12;
    p->SetScrollInfo(track, TRUE);
    EXPECT_EQ(p->GetScrollInfo(TRUE).nTrackPos, 12);

    // Below the min the position is held at 0, and the call still answers TRUE.
    EXPECT_TRUE(p->SetScrollPos(TRUE, -30, TRUE));
    EXPECT_EQ(p->GetScrollPos(TRUE), 0);
    // From 80, the range 20..60 with page 10 has its last position at 60 - 10 + 1 = 51.
    p->SetScrollPos(TRUE, 80, FALSE);
    EXPECT_TRUE(p->SetScrollRange(TRUE, 20, 60, TRUE));
    EXPECT_EQ(p->GetScrollPos(TRUE), 51) << "lowered to max - page + 1";
    // The position 51 now lies below the new min of 70.
    p->SetScrollRange(TRUE, 70, 120, FALSE);
    EXPECT_EQ(p->GetScrollPos(TRUE), 70) << "raised to the min";
    int lo = 0, hi = 0;
    EXPECT_TRUE(p->GetScrollRange(TRUE, &lo, &hi));
    EXPECT_EQ(lo, 70);
    EXPECT_EQ(hi, 120);
    // Both out-pointers may be null, and the call still answers TRUE.
    EXPECT_TRUE(p->GetScrollRange(TRUE, nullptr, nullptr));
}

TEST_F(PanelTest, BarsTakeTheirPlaceFromTheClientArea)
{
    PaintHost host;
    host.Load(kPanel);
    SPanel* p = As<SPanel>(host.Find(L"p"));
    // With the host's default arguments the system scroll-bar skin is present.
    ASSERT_NE(p->GetSbSkin(), nullptr);
    EXPECT_EQ(p->GetSbWidth(), 16) << "the built-in skin's cell";
    EXPECT_EQ(p->GetSbArrowSize(), 16);
    // With no bar shown, the client area is the whole inside of the margin.
    EXPECT_TRUE(SameRect(p->GetClientRect(), RECT{12, 12, 208, 158}));
    const RECT hidden = p->GetScrollBarRect(TRUE);
    EXPECT_TRUE(IsRectEmpty(&hidden));
    // A 16-wide vertical bar moves the client's right edge from 208 to 192 and takes 192..208 for
    // itself.
    p->ShowScrollBar(SSB_VERT, TRUE);
    EXPECT_TRUE(p->HasScrollBar(TRUE));
    EXPECT_FALSE(p->HasScrollBar(FALSE));
    EXPECT_TRUE(SameRect(p->GetClientRect(), RECT{12, 12, 192, 158}));
    EXPECT_TRUE(SameRect(p->GetScrollBarRect(TRUE), RECT{192, 12, 208, 158}));
    // With both bars shown, the horizontal bar takes 142..158 and stops at 192, so neither bar
    // rect covers the corner (192,142)-(208,158).
    p->ShowScrollBar(SSB_BOTH, TRUE);
    EXPECT_TRUE(SameRect(p->GetClientRect(), RECT{12, 12, 192, 142}));
    EXPECT_TRUE(SameRect(p->GetScrollBarRect(TRUE), RECT{192, 12, 208, 142}));
    EXPECT_TRUE(SameRect(p->GetScrollBarRect(FALSE), RECT{12, 142, 192, 158}));
    // Margins along each bar, a width and arrows of its own.
    p->SetAttribute(L"sbTop", L"4", FALSE);
    p->SetAttribute(L"sbBottom", L"3", FALSE);
    p->SetAttribute(L"sbLeft", L"5", FALSE);
    p->SetAttribute(L"sbRight", L"6", FALSE);
    EXPECT_TRUE(SameRect(p->GetScrollBarRect(TRUE), RECT{192, 16, 208, 139}));
    EXPECT_TRUE(SameRect(p->GetScrollBarRect(FALSE), RECT{17, 142, 186, 158}));
    // sbWid reads hex, so 0x0A is 10, and the client now ends at 208 - 10 = 198 and 158 - 10 =
    // 148.
    p->SetAttribute(L"sbWid", L"0x0A", FALSE);
    p->SetAttribute(L"sbArrowSize", L"12", FALSE);
    EXPECT_TRUE(SameRect(p->GetClientRect(), RECT{12, 12, 198, 148}));
    EXPECT_EQ(p->GetSbArrowSize(), 12);
    // The bars are non-client: the panel takes the mouse there, not a child.
    EXPECT_TRUE(p->HitNonClient(POINT{200, 50}));
    EXPECT_FALSE(p->HitNonClient(POINT{100, 50}));
    // Hiding the vertical bar gives its 10 pixels back to the client width, while the horizontal
    // bar still takes 148..158.
    p->ShowScrollBar(SSB_VERT, FALSE);
    EXPECT_FALSE(p->HitNonClient(POINT{200, 50}));
    EXPECT_TRUE(SameRect(p->GetClientRect(), RECT{12, 12, 208, 148}));
    // Disabling one bar leaves the other one enabled.
    p->EnableScrollBar(SSB_HORZ, FALSE);
    EXPECT_FALSE(p->IsScrollBarEnable(FALSE));
    EXPECT_TRUE(p->IsScrollBarEnable(TRUE));
}

TEST_F(PanelTest, AttributesRefuseBadValues)
{
    PaintHost host;
    // The value sbEnable='2' leaves the vertical bar enabled and the horizontal bar disabled, as
    // the checks below show.
    host.Load(
        L"<root><div name='p' pos='0,0,@100,@100' sbWid='12' scrollSpeed='7' updateInterval='30'"
        L" sbEnable='2' sbSkin='_skin.sys.scrollbar'/></root>");
    SPanel* p = As<SPanel>(host.Find(L"p"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetSbWidth(), 12);
    EXPECT_EQ(p->GetScrollLineSize(TRUE), 7);
    EXPECT_FALSE(p->IsScrollBarEnable(FALSE));
    EXPECT_TRUE(p->IsScrollBarEnable(TRUE));
    const struct {
        const wchar_t *name, *value;
    } bad[] = {
        {L"sbWid", L"12abc"},
        {L"sbWid", L""},
        {L"sbWid", L"-2"},
        {L"sbWid", L"5000"},
        {L"sbArrowSize", L"x"},
        {L"sbEnable", L"4"},
        {L"scrollSpeed", L"-1"},
        {L"updateInterval", L"1e3"},
        {L"sbTop", L"-1"},
        {L"sbSkin", L"no.such.skin"},
        {L"sbSkin", L"_skin.sys.checkbox"},
    };
    SSkinScrollbar* skin = p->GetSbSkin();
    // Each bad value answers E_FAIL: trailing text, empty, negative, too large, non-numeric, 1e3,
    // and skins that are missing or of another kind. The checks after the loop show that none of
    // them changed the width, the line size or the skin.
    for (const auto& b : bad) EXPECT_EQ(p->SetAttribute(b.name, b.value, FALSE), E_FAIL) << b.name << "=" << b.value;
    EXPECT_EQ(p->GetSbWidth(), 12);
    EXPECT_EQ(p->GetScrollLineSize(TRUE), 7);
    EXPECT_EQ(p->GetSbSkin(), skin) << "a skin that is no scroll-bar skin is refused";
    // Attribute names match regardless of case, and 0x10 reads as 16.
    EXPECT_EQ(p->SetAttribute(L"SBWID", L"0x10", FALSE), S_OK);
    EXPECT_EQ(p->GetSbWidth(), 16);
    // An accepted scrollSpeed answers S_FALSE, where sbWid answered S_OK.
    EXPECT_EQ(p->SetAttribute(L"scrollSpeed", L"3", FALSE), S_FALSE);
    // The panel answers to the classes div and window, but not to scrollview.
    EXPECT_TRUE(p->IsClass(L"div"));
    EXPECT_TRUE(p->IsClass(L"window"));
    EXPECT_FALSE(p->IsClass(L"scrollview"));
}

TEST_F(PanelTest, WithoutASkinTheBarsTakeNoRoomAndDrawNothing)
{
    // The third argument false skips the system resources, so no scroll-bar skin exists.
    PaintHost host(240, 180, false);
    host.Load(kPanel);
    SPanel* p = As<SPanel>(host.Find(L"p"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetSbSkin(), nullptr);
    EXPECT_EQ(p->GetSbWidth(), 0);
    // Bars shown without a skin have width 0, so the client area stays the full inside of the
    // margin.
    p->ShowScrollBar(SSB_BOTH, TRUE);
    p->SetScrollInfo(ScrollInfo(0, 99, 10, 50), TRUE);
    EXPECT_TRUE(SameRect(p->GetClientRect(), RECT{12, 12, 208, 158}));
    host.PaintAll();
    // The column x 207 is the client's last one, and a bar would have covered it.
    EXPECT_EQ(host.Px(207, 80), kWhite) << "the client area reaches the edge";
    // The non-client messages still run without a skin: the press takes no capture, and the
    // position stays 50.
    p->SendSwndMessage(WM_NCPAINT);
    p->SendSwndMessage(WM_NCLBUTTONDOWN, 0, At(207, 80));
    p->SendSwndMessage(WM_NCMOUSEMOVE, 0, At(207, 90));
    p->SendSwndMessage(WM_NCLBUTTONUP, 0, At(207, 90));
    EXPECT_EQ(host.Container().capture, 0u);
    EXPECT_EQ(p->GetScrollPos(TRUE), 50);
    // The system skin was never loaded, so naming it fails.
    EXPECT_EQ(p->SetAttribute(L"sbSkin", L"_skin.sys.scrollbar", FALSE), E_FAIL);
}

TEST_F(PanelTest, WheelScrollsWholeNotches)
{
    PaintHost host;
    host.Load(L"<root><div name='outer' pos='0,0,@200,@150'><div name='p' pos='0,0,@100,@100'/></div></root>");
    SPanel* outer = As<SPanel>(host.Find(L"outer"));
    SPanel* p = As<SPanel>(host.Find(L"p"));
    // Records only the WM_MOUSEMOVE messages that reach the window the container then treats as
    // its host.
    MessageRecorder hostWnd(WM_MOUSEMOVE, WM_MOUSEMOVE);
    host.Container().hostHwnd = hostWnd.Handle();
    p->ShowScrollBar(SSB_VERT, TRUE);
    p->SetScrollInfo(ScrollInfo(0, 999, 100, 500), TRUE);
    // One notch is 120 and moves 10. So 240 goes up 20 to 480, -360 goes down 30 to 510, and 120
    // goes back to 500. The deltas -119 and 119 are each under a notch and leave 480.
    const struct {
        short delta;
        int want;
    } cases[] = {{240, 480}, {-119, 480}, {119, 480}, {-360, 510}, {120, 500}};
    for (const auto& c : cases) {
        // The handler answers 0 each time, and MK_SHIFT in the low word does not turn the scroll
        // horizontal.
        EXPECT_EQ(p->SendSwndMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, c.delta), At(30, 40)), 0);
        EXPECT_EQ(p->GetScrollPos(TRUE), c.want) << c.delta;
    }
    // Each wheel that scrolled tells the host the mouse moved, at the same
    // client point, so hover follows the moved content.
    ASSERT_EQ(hostWnd.Messages().size(), 3u);
    // The recorded move carries the wheel's key state and the wheel's point unchanged.
    EXPECT_EQ(hostWnd.Messages()[0].wParam, WPARAM(MK_SHIFT));
    EXPECT_EQ(hostWnd.Messages()[0].lParam, At(30, 40));
    // A panel without a usable vertical bar passes the wheel to its parent.
    outer->ShowScrollBar(SSB_VERT, TRUE);
    outer->SetScrollInfo(ScrollInfo(0, 999, 100, 500), TRUE);
    p->EnableScrollBar(SSB_VERT, FALSE);
    // The disabled bar keeps p at 500, and outer moves two notches down, 500 + 20 = 520.
    p->SendSwndMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -240), At(30, 40));
    EXPECT_EQ(p->GetScrollPos(TRUE), 500);
    EXPECT_EQ(outer->GetScrollPos(TRUE), 520);
    // A hidden bar passes the wheel on too, so outer goes up one notch to 510.
    p->ShowScrollBar(SSB_VERT, FALSE);
    p->SendSwndMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), At(30, 40));
    EXPECT_EQ(outer->GetScrollPos(TRUE), 510);
    // hostWnd was declared after host and is destroyed first, so the container must not keep its
    // handle.
    host.Container().hostHwnd = nullptr;
}

TEST_F(PanelTest, HeldArrowRepeatsOnTimerOneThenTwo)
{
    PaintHost host;
    host.Load(kPanel);
    SPanel* p = As<SPanel>(host.Find(L"p"));
    // The timer window receives the element timers and turns each tick back into WM_TIMER for the
    // panel.
    TimerHost timers;
    host.Container().hostHwnd = timers.Handle();
    p->ShowScrollBar(SSB_VERT, TRUE);
    p->SetScrollInfo(ScrollInfo(0, 999, 100, 500), TRUE);
    // Vertical bar (192,12)-(208,158): the up arrow is its top 16 pixels.
    p->SendSwndMessage(WM_NCMOUSEMOVE, 0, At(200, 20));
    p->SendSwndMessage(WM_NCLBUTTONDOWN, 0, At(200, 20));
    EXPECT_EQ(p->GetScrollPos(TRUE), 490) << "one step at once";
    EXPECT_EQ(host.Container().capture, p->GetSwnd());
    // Waits for four ticks, or until ten seconds of real time have passed.
    timers.PumpTicks(4, 10000);
    ASSERT_GE(timers.ticks.size(), 4u);
    EXPECT_EQ(timers.ticks[0], 1u) << "the first repeat comes from the delay timer";
    for (size_t i = 1; i < timers.ticks.size(); ++i) EXPECT_EQ(timers.ticks[i], 2u) << "then the repeat timer";
    // Each tick, whether from the delay timer or the repeat timer, moves one line of 10.
    EXPECT_EQ(p->GetScrollPos(TRUE), 490 - 10 * int(timers.ticks.size())) << "a step per tick";
    // KillTimer fails when no such timer exists, so FALSE shows timer 1 is already gone.
    EXPECT_FALSE(KillTimer(timers.Handle(), ElementTimerId(1, p->GetSwnd()))) << "the delay timer killed itself";

    // Off the arrow the repeats pause; back on it they go on.
    const int before = p->GetScrollPos(TRUE);
    // The point (100,60) lies in the client area, off the bar.
    p->SendSwndMessage(WM_NCMOUSEMOVE, 0, At(100, 60));
    // From here on the ticks are sent by hand, so their count is exact.
    p->SendSwndMessage(WM_TIMER, 2);
    EXPECT_EQ(p->GetScrollPos(TRUE), before);
    p->SendSwndMessage(WM_NCMOUSEMOVE, 0, At(200, 20));
    p->SendSwndMessage(WM_TIMER, 2);
    EXPECT_EQ(p->GetScrollPos(TRUE), before - 10);

    p->SendSwndMessage(WM_NCLBUTTONUP, 0, At(200, 20));
    EXPECT_EQ(host.Container().capture, 0u);
    EXPECT_FALSE(KillTimer(timers.Handle(), ElementTimerId(2, p->GetSwnd()))) << "the release kills the repeat";
    const int released = p->GetScrollPos(TRUE);
    // A stray repeat after the release moves nothing.
    p->SendSwndMessage(WM_TIMER, 2);
    EXPECT_EQ(p->GetScrollPos(TRUE), released);
    // The panel never set this id, and nothing is asserted about it.
    p->SendSwndMessage(WM_TIMER, 9);
    // The timers object was declared after host and is destroyed first, so its handle is cleared
    // from the container.
    host.Container().hostHwnd = nullptr;
}

TEST_F(PanelTest, HeldRailStopsUnderTheMouse)
{
    PaintHost host;
    host.Load(kPanel);
    SPanel* p = As<SPanel>(host.Find(L"p"));
    p->ShowScrollBar(SSB_VERT, TRUE);
    p->SetScrollInfo(ScrollInfo(0, 99, 10, 0), TRUE);
    // Rail 28..142 (114 long), thumb 18 long at the top: below it is page down.
    const SbParts parts = p->GetScrollBarParts(TRUE);
    ASSERT_EQ(parts.thumb.top, 28);
    // The point (200,100) is below the thumb, so the press pages down by 10 at once.
    p->SendSwndMessage(WM_NCLBUTTONDOWN, 0, At(200, 100));
    EXPECT_EQ(p->GetScrollPos(TRUE), 10);
    // Twenty repeats would page all the way to 90, so the position staying below 90 shows the
    // repeats stopped at the mouse.
    for (int i = 0; i < 20; ++i) p->SendSwndMessage(WM_TIMER, 2);
    const SbParts now = p->GetScrollBarParts(TRUE);
    EXPECT_TRUE(now.thumb.top <= 100 && 100 < now.thumb.bottom) << "the thumb stopped under the mouse";
    EXPECT_LT(p->GetScrollPos(TRUE), 90);
    p->SendSwndMessage(WM_NCLBUTTONUP, 0, At(200, 100));
    // A disabled bar takes no press.
    p->SetScrollPos(TRUE, 0, FALSE);
    p->EnableScrollBar(SSB_VERT, FALSE);
    // A press on a disabled bar neither scrolls nor takes capture.
    p->SendSwndMessage(WM_NCLBUTTONDOWN, 0, At(200, 100));
    EXPECT_EQ(p->GetScrollPos(TRUE), 0);
    EXPECT_EQ(host.Container().capture, 0u);
}

TEST_F(PanelTest, ThumbDragThroughTheContainer)
{
    // Mouse messages here go through the container, which must find the bar and hand the drag to
    // the panel.
    MouseHost host;
    host.Load(kPanel);
    SPanel* p = As<SPanel>(host.Find(L"p"));
    p->ShowScrollBar(SSB_VERT, TRUE);
    p->SetScrollInfo(ScrollInfo(100, 199, 10, 100), TRUE);
    const SbParts parts = p->GetScrollBarParts(TRUE);  // rail 28..142: 96 free pixels for 90 positions
    // The 114-pixel rail less the 18-pixel thumb leaves 96 free pixels. The positions run from 100
    // to 199 - 10 + 1 = 190.
    ASSERT_EQ(parts.freeLength, 96);
    // Five pixels into the thumb, so the press grabs the thumb and not the rail.
    const int y = parts.thumb.top + 5;
    host.Mouse(WM_MOUSEMOVE, 200, y);
    host.Mouse(WM_LBUTTONDOWN, 200, y);
    EXPECT_EQ(host.Container().GetCapture(), p->GetSwnd());
    EXPECT_TRUE(p->HitNonClient(POINT{100, 60})) << "while dragging every point is the bars'";
    // 48 of 96 free pixels is half, so the position is 100 + 48 * 90 / 96 = 145, and the track
    // position follows it.
    host.Mouse(WM_MOUSEMOVE, 200, y + 48);
    EXPECT_EQ(p->GetScrollPos(TRUE), 145) << "half the free length: half the travel from the min";
    EXPECT_EQ(p->GetScrollInfo(TRUE).nTrackPos, 145);
    // Off the element, beyond the end: held at max - page + 1, not at the
    // travel (nMax - nPage - nMin + 1) alone.
    host.Mouse(WM_MOUSEMOVE, 230, y + 400);
    EXPECT_EQ(p->GetScrollPos(TRUE), 190);
    host.Mouse(WM_LBUTTONUP, 230, y + 400);
    EXPECT_EQ(host.Container().GetCapture(), 0u);
    // The release ends the drag and resets nTrackPos to -1, while the position stays where it was.
    EXPECT_EQ(p->GetScrollInfo(TRUE).nTrackPos, -1);
    EXPECT_EQ(p->GetScrollPos(TRUE), 190);
    EXPECT_FALSE(p->HitNonClient(POINT{100, 60}));

    // Hiding the panel mid-drag ends the drag where it was.
    const SbParts end = p->GetScrollBarParts(TRUE);
    host.Mouse(WM_MOUSEMOVE, 200, end.thumb.top + 2);
    host.Mouse(WM_LBUTTONDOWN, 200, end.thumb.top + 2);
    // 48 pixels up from the end gives 190 - 45 = 145.
    host.Mouse(WM_MOUSEMOVE, 200, end.thumb.top - 46);
    EXPECT_EQ(p->GetScrollPos(TRUE), 145);
    // Hiding the panel drops the capture and the track position but keeps the dragged position.
    p->SetVisible(FALSE);
    EXPECT_EQ(host.Container().GetCapture(), 0u);
    EXPECT_EQ(p->GetScrollInfo(TRUE).nTrackPos, -1);
    EXPECT_EQ(p->GetScrollPos(TRUE), 145);
    EXPECT_FALSE(p->HitNonClient(POINT{100, 60}));
}

TEST_F(PanelTest, BarPixelsAndFeedbackPaintedAtOnce)
{
    PaintHost host;
    host.Load(kPanel);
    SPanel* p = As<SPanel>(host.Find(L"p"));
    p->ShowScrollBar(SSB_BOTH, TRUE);
    p->SetScrollInfo(ScrollInfo(0, 99, 10, 45), TRUE);
    p->SetScrollInfo(ScrollInfo(0, 99, 50, 0), FALSE);
    host.PaintAll();
    host.SavePicture(L"panel_bars.png");
    const SbParts v = p->GetScrollBarParts(TRUE);
    // The middle of the vertical thumb, at the bar's centre column.
    const int x = 200, thumbY = (v.thumb.top + v.thumb.bottom) / 2;
    EXPECT_EQ(host.Px(100, 60), kWhite) << "client area";
    EXPECT_TRUE(Near(host.Px(x, thumbY), kThumb)) << std::hex << host.Px(x, thumbY);
    EXPECT_TRUE(Near(host.Px(x, v.thumb.top - 5), kTrack)) << std::hex << host.Px(x, v.thumb.top - 5);
    EXPECT_TRUE(Near(host.Px(193, 13), kTrack)) << "the up arrow's ground";
    // The point (200,150) is below the vertical bar and right of the horizontal bar, in the corner
    // both bars leave.
    EXPECT_TRUE(Near(host.Px(200, 150), kTrack)) << "the corner";
    const SbParts h = p->GetScrollBarParts(FALSE);
    // Page 50 of 100 gives a long horizontal thumb at the left, and 10 pixels in lies well inside
    // it.
    EXPECT_TRUE(Near(host.Px(h.thumb.left + 10, 150), kThumb)) << std::hex << host.Px(h.thumb.left + 10, 150);

    // Hover and drag show at once, without a paint of the element: only the
    // bar is repainted.
    host.Container().redraws.clear();
    host.Container().targetsTaken.clear();
    p->SendSwndMessage(WM_NCMOUSEMOVE, 0, At(x, thumbY));
    EXPECT_TRUE(Near(host.Px(x, thumbY), kThumbHover)) << std::hex << host.Px(x, thumbY);
    // Exactly one render target is taken, on the vertical bar's rect, and no redraw is queued, so
    // the bar paints itself directly.
    ASSERT_EQ(host.Container().targetsTaken.size(), 1u);
    EXPECT_TRUE(SameRect(host.Container().targetsTaken[0].rect, p->GetScrollBarRect(TRUE)));
    EXPECT_TRUE(host.Container().redraws.empty());
    p->SendSwndMessage(WM_NCLBUTTONDOWN, 0, At(x, thumbY));
    EXPECT_TRUE(Near(host.Px(x, thumbY), kThumbPushed)) << std::hex << host.Px(x, thumbY);
    // Dragging 30 pixels down moves the pushed thumb with the mouse and shows the rail again above
    // it.
    p->SendSwndMessage(WM_NCMOUSEMOVE, 0, At(x, thumbY + 30));
    EXPECT_TRUE(Near(host.Px(x, thumbY + 30), kThumbPushed)) << "the thumb follows the mouse";
    EXPECT_TRUE(Near(host.Px(x, thumbY - 5), kTrack)) << "the rail shows where it was";
    // A release off the bar, then the leave, return the thumb to its normal colour at its new
    // place.
    p->SendSwndMessage(WM_NCLBUTTONUP, 0, At(100, 60));
    p->SendSwndMessage(WM_NCMOUSELEAVE);
    const SbParts after = p->GetScrollBarParts(TRUE);
    const int afterY = (after.thumb.top + after.thumb.bottom) / 2;
    EXPECT_TRUE(Near(host.Px(x, afterY), kThumb)) << std::hex << host.Px(x, afterY) << std::dec << " at " << afterY;
    host.SavePicture(L"panel_bars_after_drag.png");
}

namespace {

// A vertical-only bar skin of three solid thumbs (normal, hover, pushed),
// 8 pixels wide each, under the name "vbar".
void AddVerticalBarSkin(PaintHost& host, const DWORD (&colors)[3])
{
    // Row-major pixels: column x takes colors[x / 8], so columns 0..7 are normal, 8..15 hover and
    // 16..23 pushed, over 40 rows.
    std::vector<DWORD> px(24 * 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 24; ++x) px[y * 24 + x] = colors[x / 8];
    IBitmap* image = nullptr;
    host.App().GetRenderFactory()->CreateBitmap(&image);
    image->Init(24, 40, px.data());
    SSkinVScrollbar* skin = new SSkinVScrollbar;
    skin->SetImage(image);
    image->Release();
    // A fresh pool holding only "vbar" is pushed onto the manager, so sbSkin='vbar' can find it.
    SSkinPool* pool = new SSkinPool;
    pool->InsertIfAbsent(L"vbar", skin);
    SSkinPoolMgr::GetSingletonPtr()->PushSkinPool(pool);
    pool->Release();
}

}  // namespace

// The look of a read-only text's bar: no arrows, no rail (what lies beneath
// shows, not the frame), only the thumb.
TEST_F(PanelTest, VerticalOnlyBarSkin)
{
    PaintHost host;
    const DWORD colors[3] = {0xFF3070C0, 0xFF4080D0, 0xFF2060B0};
    AddVerticalBarSkin(host, colors);
    host.Load(
        L"<root><window pos='0,0,-0,-0' colorBkgnd='#e0e0e0'>"
        L"<div name='p' pos='10,10,@200,@150' margin='1' colorBorder='#000000' colorBkgnd='#ffffff'"
        L" sbSkin='vbar'/></window></root>");
    SPanel* p = As<SPanel>(host.Find(L"p"));
    ASSERT_TRUE(p->GetSbSkin()->IsClass(L"vscrollbar"));
    // The skin's 8-pixel column sets the bar width, and with no arrow cells the arrow size is 0.
    EXPECT_EQ(p->GetSbWidth(), 8);
    EXPECT_EQ(p->GetSbArrowSize(), 0);
    p->ShowScrollBar(SSB_VERT, TRUE);
    p->SetScrollInfo(ScrollInfo(0, 299, 100, 100), TRUE);
    host.PaintAll();
    host.SavePicture(L"panel_vscrollbar_skin.png");
    const SbParts v = p->GetScrollBarParts(TRUE);  // the bar: (201,11)-(209,159)
    EXPECT_EQ(v.rail.top, 11) << "no arrows";
    // The rail 11..159 is 148 long. The thumb is 148 * 100 / 300, which truncates to 49. The 99
    // free pixels over 200 positions put position 100 at 11 + 49 = 60.
    EXPECT_EQ(v.thumb.top, 60);
    EXPECT_EQ(v.thumb.bottom, 109);
    const DWORD grey = 0xFFE0E0E0, black = 0xFF000000;
    EXPECT_EQ(host.Px(205, 80), colors[0]) << "the thumb";
    EXPECT_EQ(host.Px(205, 30), grey) << "no rail: the parent shows";
    EXPECT_EQ(host.Px(200, 80), kWhite) << "the client area ends at the bar";
    EXPECT_EQ(host.Px(10, 80), black) << "the frame";
    EXPECT_EQ(host.Px(209, 30), black) << "the frame beside the bar";
    // Hover switches the thumb to the second column's colour.
    p->SendSwndMessage(WM_NCMOUSEMOVE, 0, At(205, 80));
    EXPECT_EQ(host.Px(205, 80), colors[1]);
    p->SendSwndMessage(WM_NCLBUTTONDOWN, 0, At(205, 80));
    // A 40-pixel drag is 40 * 200 / 99, which truncates to 80, so the position goes from 100 to
    // 180.
    p->SendSwndMessage(WM_NCMOUSEMOVE, 0, At(205, 120));
    EXPECT_EQ(host.Px(205, 125), colors[2]) << "the dragged thumb";
    EXPECT_EQ(host.Px(205, 65), grey) << "what it left shows the parent again";
    EXPECT_EQ(host.Px(209, 65), black);
    p->SendSwndMessage(WM_NCLBUTTONUP, 0, At(205, 120));
    EXPECT_EQ(p->GetScrollPos(TRUE), 180);
    // Three thumb images have no disabled one: a disabled bar shows the normal thumb.
    p->EnableScrollBar(SSB_VERT, FALSE);
    host.PaintAll();
    // Position 180 puts the thumb at 11 + 99 * 180 / 200 = 100 through 149, so y 140 is on it.
    EXPECT_EQ(host.Px(205, 140), colors[0]);
}
