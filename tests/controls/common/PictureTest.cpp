// Pictures: the image, the icon, the toggle and the frame animation.
#include "support/LeakCheck.h"
#include "common/ControlHost.h"
#include "controls/ControlAttr.h"
#include "controls/SAnimateImgWnd.h"
#include "controls/SIconWnd.h"
#include "controls/SImageWnd.h"
#include "controls/SToggle.h"
#include "render/SSkinObjBase.h"
#include "support/FreedMemoryProbe.h"

#include <vector>

using namespace WUI;
using namespace ctltest;

namespace {

// Opaque colours in the same 0xAARRGGBB form as the pixels read back through Px and Count.
const DWORD kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGrey = 0xFF808080, kYellow = 0xFFFFFF00,
            kCyan = 0xFF00FFFF;
// Ids under which the host records the animation's start and stop events; TakeHostEvents returns
// how many were recorded and clears them.
const int kAnimateStart = 22100, kAnimateStop = 22101;

}  // namespace

class PictureTest : public LeakChecked {};

TEST_F(PictureTest, AnImageShowsTheSkinStateOfItsIndex)
{
    ControlHost host;
    host.AddStripSkin(L"strip3", {kRed, kGreen, kBlue});
    host.Load(
        L"<root><img name='i' pos='0,0,@20,@20' skin='strip3' iconIndex='2'/>"
        L"<img name='m' pos='0,30' skin='strip3'/></root>");
    auto* i = host.Get<SImageWnd>(L"i");
    // An image takes no mouse messages.
    EXPECT_TRUE(i->IsMsgTransparent());
    host.Paint();
    // iconIndex 2 picks the third state of the strip, blue.
    EXPECT_EQ(kBlue, host.Px(10, 10));
    // Only 0 to 2 fit a three-state strip, so 3 and -1 are refused and the index stays 1.
    EXPECT_TRUE(i->SetIconIndex(1));
    EXPECT_FALSE(i->SetIconIndex(3));
    EXPECT_FALSE(i->SetIconIndex(-1));
    EXPECT_EQ(1, i->GetIconIndex());
    host.Paint();
    EXPECT_EQ(kGreen, host.Px(10, 10));
    const RECT m = host.Find(L"m")->GetWindowRect();
    // "m" has no size in pos, so it takes one cell of the strip skin.
    EXPECT_EQ(8, m.right - m.left) << "a skin cell's size";
    EXPECT_EQ(8, m.bottom - m.top);
}

TEST_F(PictureTest, ABitmapIsStretchedOverTheImageAndSizesIt)
{
    ControlHost host;
    host.AddStripSkin(L"strip3", {kRed, kGreen, kBlue});
    host.Load(L"<root><img name='fit' pos='0,0' skin='strip3'/><img name='big' pos='50,0,@40,@20'/></root>");
    IBitmap* bitmap = nullptr;
    host.App().GetRenderFactory()->CreateBitmap(&bitmap);
    const DWORD px[8] = {kYellow, kYellow, kYellow, kYellow, kYellow, kYellow, kYellow, kYellow};
    // A 4 x 2 bitmap, one yellow DWORD per pixel: eight in all.
    bitmap->Init(4, 2, px);
    host.Get<SImageWnd>(L"fit")->SetImage(bitmap);
    host.Get<SImageWnd>(L"big")->SetImage(bitmap);
    // The caller's reference goes here, yet both elements still draw the bitmap below, so each
    // holds its own.
    bitmap->Release();
    // Layout is rerun so "fit", which has no size of its own, is measured by the new image rather
    // than by its 8 x 8 skin cell.
    host.Container().UpdateLayout();
    const RECT fit = host.Find(L"fit")->GetWindowRect();
    EXPECT_EQ(4, fit.right - fit.left) << "the image wins over the skin";
    EXPECT_EQ(2, fit.bottom - fit.top);
    host.Paint();
    // "big" is 40 x 20 and every one of its 800 pixels is yellow: the 4 x 2 bitmap is stretched
    // over the whole element.
    EXPECT_EQ(40 * 20, host.Count(RECT{50, 0, 90, 20}, kYellow));
    host.Get<SImageWnd>(L"big")->SetImage(nullptr);
    host.Paint();
    EXPECT_EQ(0, host.Inked(RECT{50, 0, 90, 20}));
}

// A skin the element owns is released once, whichever way it goes; a skin
// of a pool is never released by the element.
TEST_F(PictureTest, OwnedSkinsAreReleasedOnce)
{
    ControlHost host;
    host.AddStripSkin(L"strip3", {kRed, kGreen, kBlue});
    host.Load(L"<root><img name='i' pos='0,0,@20,@20' skin='strip3'/></root>");
    auto* i = host.Get<SImageWnd>(L"i");
    ISkinObj* pooled = i->GetSkin();
    // CreateSkin returns the skin with one reference, the caller's.
    ISkinObj* own = host.App().CreateSkin(L"colorrect");
    ASSERT_TRUE(i->SetSkin(own, 0, TRUE));
    // Caller's 1 plus the element's 1 makes 2; the probing AddRef brings it to 3 and is undone on
    // the next line.
    EXPECT_EQ(3, own->AddRef()) << "the element took a reference";
    own->Release();
    // Setting the skin attribute swaps in the pooled skin and drops the owned one, back to the
    // caller's single reference.
    i->SetAttribute(L"skin", L"strip3", FALSE);
    EXPECT_EQ(pooled, i->GetSkin());
    EXPECT_EQ(2, own->AddRef()) << "the layout's skin replaced it and let it go";
    own->Release();
    ASSERT_TRUE(i->SetSkin(own, 0, TRUE));
    // SetSkin(nullptr) returns false, yet it still clears the skin and lets an owned one go.
    EXPECT_FALSE(i->SetSkin(nullptr));
    EXPECT_EQ(nullptr, i->GetSkin()) << "an owned skin is released by a null one";
    EXPECT_EQ(2, own->AddRef());
    own->Release();
    // FALSE marks the pooled skin as not owned, so the null skin after it must leave it in place.
    ASSERT_TRUE(i->SetSkin(pooled, 1, FALSE));
    EXPECT_FALSE(i->SetSkin(nullptr));
    EXPECT_EQ(pooled, i->GetSkin()) << "one it did not own stays";
    ASSERT_TRUE(i->SetSkin(own, 0, TRUE));
    // After the caller's reference goes, 1 remains: the element's, released when the element is
    // destroyed.
    EXPECT_EQ(1, own->Release()) << "the element's reference is left for its destruction";
}

// Setting the skin the element owns again, when the element's reference is
// the only one, must not let the skin go on the way.
TEST_F(PictureTest, TheOwnedSkinSetAgainStays)
{
    // FreedMemoryProbe::IsFreed reports whether the skin's memory has been given back.
    FreedMemoryProbe probe;
    ControlHost host;
    host.Load(L"<root><img name='i' pos='0,0,@20,@20'/></root>");
    auto* i = host.Get<SImageWnd>(L"i");
    ISkinObj* own = host.App().CreateSkin(L"colorrect");
    ASSERT_TRUE(i->SetSkin(own, 0, TRUE));
    // From here the element's reference is the only one, so releasing before taking the new
    // reference would free the skin.
    own->Release();
    // Same skin, new index 2: the index changes and the count stays 1, as the AddRef returning 2
    // shows.
    ASSERT_TRUE(i->SetSkin(own, 2, TRUE));
    ASSERT_FALSE(FreedMemoryProbe::IsFreed(own));
    EXPECT_EQ(own, i->GetSkin());
    EXPECT_EQ(2, i->GetIconIndex());
    EXPECT_EQ(2, own->AddRef()) << "still the element's one reference";
    // Given up: the caller's reference is the one left.
    ASSERT_TRUE(i->SetSkin(own, 1, FALSE));
    ASSERT_FALSE(FreedMemoryProbe::IsFreed(own));
    EXPECT_EQ(own, i->GetSkin());
    // Still one reference after ownership is given up; it now belongs to the caller, who releases
    // it on 397.
    EXPECT_EQ(2, own->AddRef());
    own->Release();
    // The skin is no longer owned, so clearing it leaves the count alone and the last Release
    // reaches 0.
    EXPECT_FALSE(i->SetSkin(nullptr));
    EXPECT_EQ(0, own->Release());
    EXPECT_TRUE(FreedMemoryProbe::IsFreed(own));
}

namespace {

// A 16 x 16 icon of one colour; the caller destroys it.
HICON MakeIcon(DWORD color)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 16;
    // A negative height makes the DIB top-down; 32 bits per pixel gives one DWORD per pixel, 16 x
    // 16 = 256 of them.
    bi.bmiHeader.biHeight = -16;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP colorBits = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    for (int n = 0; n < 256; ++n) static_cast<DWORD*>(bits)[n] = color;
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    // TRUE marks an icon rather than a cursor, so the hotspot 8, 8 is not used. CreateIconIndirect
    // keeps its own copies of both bitmaps, so they are deleted below.
    ICONINFO info = {TRUE, 8, 8, mask, colorBits};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colorBits);
    DeleteObject(mask);
    return icon;
}

}  // namespace

TEST_F(PictureTest, AnIconFillsTheClientRectAndMeasuresItsSize)
{
    ControlHost host;
    host.Load(L"<root><icon name='i' pos='10,10'/><icon name='none' pos='40,10' src='NO_SUCH_ICON'/></root>");
    auto* i = host.Get<SIconWnd>(L"i");
    i->SetIcon(MakeIcon(kGreen));
    EXPECT_EQ(16, i->MeasureContent(nullptr).cx);
    EXPECT_EQ(16, i->MeasureContent(nullptr).cy);
    // Layout is invalidated and rerun so the icon element, placed without a size, is measured by
    // the 16 x 16 icon; (18, 18) then lies inside 10..26.
    host.Container().InvalidateLayout();
    host.Container().UpdateLayout();
    host.Paint();
    EXPECT_EQ(kGreen, host.Px(18, 18));
    i->SetIcon(MakeIcon(kBlue));  // the green one is destroyed
    host.Paint();
    EXPECT_EQ(kBlue, host.Px(18, 18));
    // A src that names no icon leaves the element without one, and it measures 0.
    EXPECT_EQ(nullptr, host.Get<SIconWnd>(L"none")->GetIcon());
    EXPECT_EQ(0, host.Get<SIconWnd>(L"none")->MeasureContent(nullptr).cx);
}

TEST_F(PictureTest, AToggleFlipsOnAClickAndDrawsItsSixStates)
{
    ControlHost host;
    host.AddStripSkin(L"six", {kRed, kGreen, kBlue, kGrey, kYellow, kCyan});
    host.Load(L"<root><toggle name='t' pos='10,10,@20,@20' skin='six'/><toggle name='d' pos='50,10'/></root>");
    auto* t = host.Get<SToggle>(L"t");
    // A toggle given no skin gets the built-in tree toggle.
    EXPECT_EQ(BuiltinSkin(kSkinSysTreeToggle), host.Get<SToggle>(L"d")->GetSkin());
    const struct {
        DWORD state;
        BOOL toggled;
        DWORD color;
    } cases[] = {
        {0, FALSE, kRed}, {WndState_Hover, FALSE, kGreen}, {WndState_PushDown | WndState_Hover, FALSE, kBlue},
        {0, TRUE, kGrey}, {WndState_Hover, TRUE, kYellow}, {WndState_PushDown, TRUE, kCyan},
    };
    for (const auto& c : cases) {
        // Adds the case's flags and removes every other flag within 0x1F, so no state is carried
        // over from the previous case.
        t->ModifyState(c.state, ~c.state & 0x1F);
        t->SetToggle(c.toggled);
        host.Paint();
        EXPECT_EQ(c.color, host.Px(20, 20)) << c.state << " " << c.toggled;
    }
    t->ModifyState(0, 0x1F);
    t->SetToggle(FALSE);
    host.Click(20, 20);
    EXPECT_TRUE(t->GetToggle());
    host.Click(20, 20);
    EXPECT_FALSE(t->GetToggle());
    // Pressing on the toggle and releasing at (200, 200), outside it, does not flip it.
    host.Host().Mouse(WM_LBUTTONDOWN, 20, 20);
    host.Host().Mouse(WM_LBUTTONUP, 200, 200);
    EXPECT_FALSE(t->GetToggle()) << "released outside";
    t->SetAttribute(L"toggled", L"1", FALSE);
    EXPECT_TRUE(t->GetToggle());
}

class AnimationTest : public LeakChecked {
protected:
    // An animation of four frames (red, green, blue, grey) at (0, 0, 20, 20).
    SAnimateImgWnd* Load(ControlHost& host, const wchar_t* attrs)
    {
        // Four states, red, green, blue and grey, so frame n draws strip state n.
        host.AddStripSkin(L"four", {kRed, kGreen, kBlue, kGrey});
        std::wstring xml = L"<root><animateimg name='a' pos='0,0,@20,@20' skin='four' ";
        xml += attrs;
        xml += L"/></root>";
        host.Load(xml.c_str());
        return host.Get<SAnimateImgWnd>(L"a");
    }
};

// With speed 0 each tick moves one frame. Seven ticks reach frame 3 on the second pass; the eighth
// ends that pass, stops the animation and puts it back on frame 0.
TEST_F(AnimationTest, RepeatTwoOfFourFramesStopsAfterEightAdvances)
{
    ControlHost host;
    SAnimateImgWnd* a = Load(host, L"speed='0' repeat='2'");
    EXPECT_TRUE(a->IsPlaying()) << "started when first shown";
    EXPECT_EQ(1, host.TakeHostEvents(kAnimateStart));
    host.Ticks(7);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(3, a->GetFrameIndex());
    host.Ticks(1);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(0, a->GetFrameIndex());
    host.Container().hostEvents.clear();
    host.Ticks(5);
    EXPECT_EQ(0, a->GetFrameIndex()) << "no ticks after the stop";
    a->Start();
    a->Start();
    EXPECT_EQ(1, host.TakeHostEvents(kAnimateStart)) << "a second start while playing does nothing";
    // Eight ticks again stop it, so the count of passes started over at Start.
    host.Ticks(8);
    EXPECT_FALSE(a->IsPlaying()) << "the passes are counted anew";
    EXPECT_EQ(1, host.TakeHostEvents(kAnimateStop));
}

// Speed 50 gives 50 / 10 + 1 = 6 ticks per frame, and the first tick already shows frame 1. After
// 14 ticks it is on frame 3; 18 more are three frames, 3 + 3 = 6, which wraps to frame 2, blue.
TEST_F(AnimationTest, AFrameLastsSpeedTenthsPlusOneTicks)
{
    ControlHost host;
    SAnimateImgWnd* a = Load(host, L"speed='50'");
    std::vector<int> frames;
    for (int i = 0; i < 14; ++i) {
        host.Ticks(1);
        frames.push_back(a->GetFrameIndex());
    }
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3}), frames);
    host.Ticks(6 * 3);
    EXPECT_EQ(2, a->GetFrameIndex()) << "round and on: repeat -1 never stops";
    EXPECT_TRUE(a->IsPlaying());
    host.Paint();
    EXPECT_EQ(kBlue, host.Px(10, 10)) << "the frame's skin state";
}

// Two ticks reach frame 2. While hidden the frame is kept and the animation still counts as
// playing; shown again, one tick moves it to 3.
TEST_F(AnimationTest, AHiddenAnimationPausesAndGoesOnWhenShown)
{
    ControlHost host;
    SAnimateImgWnd* a = Load(host, L"speed='0'");
    host.Ticks(2);
    a->SetVisible(FALSE);
    host.Ticks(3);
    EXPECT_EQ(2, a->GetFrameIndex());
    EXPECT_TRUE(a->IsPlaying());
    a->SetVisible(TRUE);
    host.Ticks(1);
    EXPECT_EQ(3, a->GetFrameIndex());
    // Hidden through its parent, too.
    host.Container().SetVisible(FALSE);
    host.Container().SetVisible(TRUE);
    host.Ticks(1);
    // Hidden and shown through the container, one tick takes frame 3 round to 0, so that pause
    // also kept the frame.
    EXPECT_EQ(0, a->GetFrameIndex());
}

TEST_F(AnimationTest, StartAndStopByCode)
{
    ControlHost host;
    SAnimateImgWnd* a = Load(host, L"speed='0' autoStart='0'");
    EXPECT_FALSE(a->IsPlaying());
    host.Ticks(3);
    EXPECT_EQ(0, a->GetFrameIndex());
    // Drops any start event recorded earlier; with autoStart 0 its count is not checked.
    host.TakeHostEvents(kAnimateStart);
    a->Start();
    EXPECT_EQ(1, host.TakeHostEvents(kAnimateStart));
    host.Ticks(1);
    EXPECT_EQ(1, a->GetFrameIndex());
    a->Stop();
    a->Stop();
    // Two Stop calls raise one stop event.
    EXPECT_EQ(1, host.TakeHostEvents(kAnimateStop));
    host.Ticks(2);
    EXPECT_EQ(1, a->GetFrameIndex()) << "stopped where it was";
}

namespace {

// A stop handler that destroys the element raising the event.
struct Destroyer {
    bool Destroy(EventArgs& args)
    {
        args.sender->DestroyWindow();
        return true;
    }
};

}  // namespace

TEST_F(AnimationTest, DestroyingStopsAndAStopHandlerMayDestroyTheElement)
{
    ControlHost host;
    SAnimateImgWnd* a = Load(host, L"speed='0'");
    host.TakeHostEvents(kAnimateStop);
    // Destroying a playing animation raises its stop event once; the ticks after it must not reach
    // the destroyed element.
    a->DestroyWindow();
    EXPECT_EQ(1, host.TakeHostEvents(kAnimateStop));
    host.Ticks(3);
    ControlHost other;
    SAnimateImgWnd* b = Load(other, L"speed='0' repeat='1'");
    Destroyer destroyer;
    b->GetEventSet()->SubscribeEvent(EventAnimateStop::EventID, &Destroyer::Destroy, &destroyer);
    // repeat 1 ends after four ticks. The stop handler destroys the element there, and the
    // remaining ticks must not touch it.
    other.Ticks(6);
    EXPECT_EQ(nullptr, other.Find(L"a"));
    // Without a skin the animation asks for no more ticks.
    ControlHost bare;
    // No skin means no frames, so the index stays 0 however many ticks come.
    bare.Load(L"<root><animateimg name='a' pos='0,0,@20,@20' speed='0'/></root>");
    bare.Ticks(3);
    EXPECT_EQ(0, bare.Get<SAnimateImgWnd>(L"a")->GetFrameIndex());
}

// An animation that starts when first shown, whose visibility handler
// destroys it there: the animation that went starts nothing.
TEST_F(AnimationTest, AVisibilityHandlerThatDestroysTheAnimationStartsNothing)
{
    ControlHost host;
    // visible='0' holds back the start that comes with being first shown.
    SAnimateImgWnd* a = Load(host, L"speed='0' visible='0'");
    ASSERT_FALSE(a->IsPlaying());
    struct Watch {
        int starts = 0;
        bool OnVisible(EventArgs& args)
        {
            args.sender->DestroyWindow();
            return false;
        }
        bool OnStart(EventArgs&)
        {
            ++starts;
            return false;
        }
    } watch;
    a->GetEventSet()->SubscribeEvent(EventSwndVisibleChanged::EventID, &Watch::OnVisible, &watch);
    a->GetEventSet()->SubscribeEvent(EventAnimateStart::EventID, &Watch::OnStart, &watch);
    // Holds a reference so IsPlaying can still be called on the element after it is destroyed.
    SAutoRefPtr<SAnimateImgWnd> keep(a);  // to see what it does once destroyed
    a->SetVisible(TRUE);
    EXPECT_EQ(nullptr, host.Find(L"a"));
    EXPECT_EQ(0, watch.starts);
    EXPECT_FALSE(a->IsPlaying());
}

// Colourising a control recolours the skins it holds.
TEST_F(PictureTest, ColourisingReachesTheControlsSkins)
{
    ControlHost host;
    host.AddStripSkin(L"a", {kRed, kGreen});
    host.AddStripSkin(L"b", {kRed, kGreen});
    host.AddStripSkin(L"c", {kRed, kGreen});
    host.Load(
        L"<root><check name='check' skin='a' focusSkin='b'/><progress name='progress' bkgndSkin='a' posSkin='b'/>"
        L"<toggle name='toggle' skin='c'/><img name='img' skin='c'/><animateimg name='anim' skin='c'/></root>");
    const struct {
        const wchar_t* element;
        const wchar_t* skin;
    } cases[] = {{L"check", L"a"},  {L"check", L"b"}, {L"progress", L"a"}, {L"progress", L"b"},
                 {L"toggle", L"c"}, {L"img", L"c"},   {L"anim", L"c"}};
    for (const auto& c : cases) {
        // Each case resets the skin's colourise value and sets the element's colour to 0 first, so
        // the value read afterwards comes from the element's last call.
        auto* skin = static_cast<SSkinObjBase*>(FindSkin(c.skin));
        skin->OnColorize(0);
        host.Find(c.element)->SetColorizeColor(0);
        host.Find(c.element)->SetColorizeColor(0xFF3080C0);
        EXPECT_EQ(0xFF3080C0u, skin->GetColorizeValue()) << c.element << " " << c.skin;
    }
}
