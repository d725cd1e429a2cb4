// Static text laid out in lines, and links that act only where their text is.
#include "support/LeakCheck.h"
#include "common/ControlHost.h"
#include "controls/SLink.h"
#include "controls/SStatic.h"
#include "render/SFontPool.h"

#include <string>
#include <vector>

using namespace WUI;
using namespace ctltest;

namespace {

// Host event code the link tests count; each test calls TakeHostEvents once before acting so that
// only events raised by the click or key afterwards are counted.
const int kCommand = 10000;

// Height of a line and width of a text in the pool font of that description.
struct FontMetrics {
    // A 1 x 1 target is enough because it is only measured, never drawn on; Attach adopts the
    // reference CreateRenderTarget hands back, and the pool font of the same description makes the
    // numbers match what the control lays out.
    explicit FontMetrics(ControlHost& host, const wchar_t* description)
    {
        IRenderTarget* made = nullptr;
        host.App().GetRenderFactory()->CreateRenderTarget(&made, 1, 1);
        rt.Attach(made);
        rt->SelectObject(SFontPool::GetSingletonPtr()->GetFontByDescription(description), nullptr);
    }
    int Width(const wchar_t* text)
    {
        SIZE size = {0, 0};
        // A length of -1 measures up to the terminating null.
        rt->MeasureText(text, -1, &size);
        return size.cx;
    }
    int LineHeight()
    {
        SIZE size = {0, 0};
        // The height of one character is taken as the height of a whole line.
        rt->MeasureText(L"A", 1, &size);
        return size.cy;
    }
    SAutoRefPtr<IRenderTarget> rt;
};

// Rows of the band [top, bottom) across the element that hold ink.
int InkedRows(ControlHost& host, const RECT& element, int top, int bottom)
{
    int rows = 0;
    // Each row is a one-pixel strip across the element's width and counts once if any of it holds
    // ink; for the band [10, 26) the result is between 0 and 16.
    for (int y = top; y < bottom; ++y) rows += host.Inked(RECT{element.left, y, element.right, y + 1}) > 0;
    return rows;
}

}  // namespace

class StaticTextTest : public LeakChecked {};

TEST_F(StaticTextTest, LinesEndAtBackslashNAndStandInterHeightApart)
{
    ControlHost host;
    host.Load(
        L"<root><text name='t' pos='10,10,@200,@120' multiLines='1' interHeight='7' valign='top'"
        L" font='size:14'>one\\ntwo</text></root>");
    SStatic* text = host.Get<SStatic>(L"t");
    ASSERT_NE(nullptr, text);
    EXPECT_TRUE(text->IsMsgTransparent());
    // Neither centre nor right is set, so the text starts at the left edge and its ink falls in
    // the bands checked below.
    EXPECT_EQ(0u, text->GetTextAlign() & (DT_CENTER | DT_RIGHT)) << "aligned left";
    host.Paint();
    FontMetrics font(host, L"size:14");
    const int lh = font.LineHeight();
    const RECT rc = text->GetWindowRect();
    // With lh = 16 the bands are [10, 26) for the first line, [26, 33) for the gap of interHeight
    // 7, [33, 49) for the second line and [49, 130) empty down to the element's bottom at 10 +
    // 120.
    EXPECT_GT(InkedRows(host, rc, 10, 10 + lh), 0) << "first line";
    EXPECT_EQ(0, InkedRows(host, rc, 10 + lh, 10 + lh + 7)) << "the gap between the lines";
    EXPECT_GT(InkedRows(host, rc, 10 + lh + 7, 10 + 2 * lh + 7), 0) << "second line";
    EXPECT_EQ(0, InkedRows(host, rc, 10 + 2 * lh + 7, 130)) << "nothing below";
}

TEST_F(StaticTextTest, ABlockIsCentredOrPutAtTheBottomWhole)
{
    ControlHost host;
    host.Load(
        L"<root><text name='mid' pos='0,0,@100,@120' multiLines='1' font='size:14'>a\\nb</text>"
        L"<text name='low' pos='100,0,@100,@120' multiLines='1' valign='bottom' font='size:14'>a\\nb</text>"
        L"</root>");
    host.Paint();
    FontMetrics font(host, L"size:14");
    // Without interHeight the test expects a gap of 5 between the two lines; with lh = 16 the
    // block is 37 high, so the centred one starts at (120 - 37) / 2 = 41.
    const int block = 2 * font.LineHeight() + 5;
    const RECT mid = {0, 0, 100, 120}, low = {100, 0, 200, 120};
    const int top = (120 - block) / 2;
    EXPECT_EQ(0, InkedRows(host, mid, 0, top));
    EXPECT_GT(InkedRows(host, mid, top, top + block), 0);
    EXPECT_EQ(0, InkedRows(host, mid, top + block, 120));
    // valign='bottom' puts the block's last row on the element's bottom edge, so everything above
    // 120 - block stays blank.
    EXPECT_EQ(0, InkedRows(host, low, 0, 120 - block));
    EXPECT_GT(InkedRows(host, low, 120 - block, 120), 0);
}

TEST_F(StaticTextTest, MeasuresAsItLaysOut)
{
    ControlHost host;
    host.Load(
        L"<root><text name='m' pos='0,0' multiLines='1' interHeight='3' font='size:14'>ab\\ncdefg\\nh</text>"
        L"<text name='one' pos='0,100' font='size:14'>ab\\ncdefg</text></root>");
    FontMetrics font(host, L"size:14");
    const RECT m = host.Find(L"m")->GetWindowRect();
    // With no size in pos the element takes the laid-out size: as wide as its widest line, and
    // three lines plus two gaps of 3 high.
    EXPECT_EQ(font.Width(L"cdefg"), m.right - m.left) << "the widest line";
    EXPECT_EQ(3 * font.LineHeight() + 2 * 3, m.bottom - m.top);
    const RECT one = host.Find(L"one")->GetWindowRect();
    // Without multiLines the backslash and the n are measured as ordinary characters.
    EXPECT_EQ(font.Width(L"ab\\ncdefg"), one.right - one.left) << "without multiLines the text is one line";
}

// A character wider than the whole rectangle goes alone on its line; the
// layout always advances.
TEST_F(StaticTextTest, ACharacterWiderThanTheRectangleTakesALineOfItsOwn)
{
    ControlHost host;
    // The rectangle is 2 pixels wide, narrower than any character, so each character must wrap
    // onto a line of its own.
    host.Load(L"<root><text name='t' pos='0,0,@2,@100' multiLines='1' font='size:14'/></root>");
    SStatic* text = host.Get<SStatic>(L"t");
    FontMetrics font(host, L"size:14");
    const int w = font.Width(L"W");
    const struct {
        const wchar_t* text;
        int lines, width;
    } cases[] = {{L"W", 1, w}, {L"WW", 2, w}, {L"WWW", 3, w}, {L"W\\nW", 2, w}, {L"\\n", 2, 0}, {L"", 1, 0}};
    for (const auto& c : cases) {
        RECT rc = {0, 0, 2, 100};
        // DT_CALCRECT only measures: rc is rewritten to the text's extent from (0, 0), so
        // rc.bottom is the height and rc.right the width.
        text->DrawText(font.rt, c.text, -1, &rc, DT_CALCRECT | DT_LEFT);
        EXPECT_EQ(c.lines * font.LineHeight() + (c.lines - 1) * 5, rc.bottom) << c.text;
        EXPECT_EQ(c.width, rc.right) << c.text;
    }
}

namespace {

// Kept at file scope because the opener is a plain function pointer and has no other place to
// record into.
std::vector<std::wstring> g_opened;
HWND g_openOwner = nullptr;

bool RecordOpen(HWND owner, LPCWSTR target)
{
    g_opened.push_back(target);
    g_openOwner = owner;
    // Returning true reports the target as opened.
    return true;
}

}  // namespace

class LinkTest : public LeakChecked {
protected:
    void SetUp() override
    {
        LeakChecked::SetUp();
        g_opened.clear();
        // SetTargetOpener hands back the opener it replaces; TearDown puts it back so later tests
        // get the original.
        m_previous = SLink::SetTargetOpener(&RecordOpen);
    }
    void TearDown() override
    {
        SLink::SetTargetOpener(m_previous);
        LeakChecked::TearDown();
    }
    // A link of 300 x 30 at (10, 10) whose text sits at its left.
    static void LoadLink(ControlHost& host, const wchar_t* attrs = L"")
    {
        // The element spans x 10 to 310 and y 10 to 40; its text is much shorter than 300, leaving
        // room beside it.
        std::wstring xml = L"<root><link name='l' pos='10,10,@300,@30' href='https://example.invalid/a' ";
        xml += attrs;
        xml += L">Home page</link></root>";
        host.Load(xml.c_str());
        // Painting here lets the tests check ink inside the link's text rectangle.
        host.Paint();
    }

private:
    SLink::FnOpenTarget m_previous = nullptr;
};

TEST_F(LinkTest, TheTextRectangleFollowsTheAlignment)
{
    const struct {
        const wchar_t* attrs;
        int left;  // -1: centred
        int top;   // -1: centred
    } cases[] = {
        {L"", 10, -1},
        {L"align='right' valign='bottom'", -2, -2},
        {L"align='center' valign='top'", -1, 10},
    };
    for (const auto& c : cases) {
        ControlHost host;
        LoadLink(host, c.attrs);
        const RECT text = host.Get<SLink>(L"l")->GetLinkRect();
        const int w = text.right - text.left, h = text.bottom - text.top;
        // Guards against an empty text rectangle, which could satisfy the position checks by
        // accident.
        ASSERT_GT(w, 20) << c.attrs;
        ASSERT_GT(h, 5) << c.attrs;
        // -2 puts the text against the far edge, 310 = 10 + 300; with w = 80 a centred text starts
        // at 10 + (300 - 80) / 2 = 120.
        const int left = c.left == -1 ? 10 + (300 - w) / 2 : c.left == -2 ? 310 - w : c.left;
        const int top = c.top == -1 ? 10 + (30 - h) / 2 : c.top == -2 ? 40 - h : c.top;
        EXPECT_EQ(left, text.left) << c.attrs;
        EXPECT_EQ(top, text.top) << c.attrs;
        EXPECT_GT(host.Inked(text), 0) << c.attrs;
    }
}

TEST_F(LinkTest, AClickOnTheTextFiresTheCommandAndOpensTheTarget)
{
    ControlHost host;
    // The opener is expected to receive this value as its owner window.
    host.Container().hostHwnd = reinterpret_cast<HWND>(0x1234);
    LoadLink(host);
    const RECT text = host.Get<SLink>(L"l")->GetLinkRect();
    host.TakeHostEvents(kCommand);
    // Two pixels in from the corner lands inside the text rectangle rather than on its edge.
    host.Click(text.left + 2, text.top + 2);
    EXPECT_EQ(1, host.TakeHostEvents(kCommand));
    ASSERT_EQ(1u, g_opened.size());
    EXPECT_EQ(L"https://example.invalid/a", g_opened[0]);
    EXPECT_EQ(reinterpret_cast<HWND>(0x1234), g_openOwner);
}

// A link the layout makes focusable is reached from the keyboard: Enter or
// Space acts as a click on its text, once per press.
TEST_F(LinkTest, EnterOrSpaceOnAFocusedLinkActsAsAClick)
{
    ControlHost host;
    LoadLink(host, L"focusable='1'");
    SLink* link = host.Get<SLink>(L"l");
    // Keys reach the link only while it has the focus.
    link->SetFocus();
    host.TakeHostEvents(kCommand);
    BOOL handled = FALSE;
    host.Key(VK_RETURN, false, &handled);
    EXPECT_TRUE(handled);
    host.Key(VK_SPACE);
    EXPECT_EQ(2, host.TakeHostEvents(kCommand));
    EXPECT_EQ(2u, g_opened.size());
    // Bit 30 of lParam marks a key already down, a repeat while the key is held, which must not
    // act again.
    host.Host().Send(WM_KEYDOWN, VK_RETURN, 1 << 30);  // a held key's repeat
    host.Key('A', false, &handled);
    EXPECT_FALSE(handled) << "other keys pass";
    EXPECT_EQ(0, host.TakeHostEvents(kCommand));
    EXPECT_EQ(2u, g_opened.size());
}

TEST_F(LinkTest, AClickBesideTheTextDoesNothing)
{
    ControlHost host;
    LoadLink(host);
    SLink* link = host.Get<SLink>(L"l");
    const RECT text = link->GetLinkRect();
    // Leaves at least 20 pixels of the link right of its text, so the point 10 pixels beside it is
    // in the link but off the text.
    ASSERT_LT(text.right + 20, 310);
    host.TakeHostEvents(kCommand);
    const int beside = text.right + 10, y = text.top + 2;
    host.Click(beside, y);
    EXPECT_EQ(0, host.TakeHostEvents(kCommand));
    EXPECT_TRUE(g_opened.empty());
    EXPECT_EQ(0u, link->GetState() & (WndState_PushDown | WndState_Hover));
    // A press on the text released beside it is cancelled, and leaves the link unpushed.
    host.Host().Mouse(WM_LBUTTONDOWN, text.left + 2, y);
    EXPECT_TRUE(link->GetState() & WndState_PushDown);
    host.Host().Mouse(WM_LBUTTONUP, beside, y);
    EXPECT_EQ(0u, link->GetState() & WndState_PushDown);
    // Releasing the press also releases the mouse capture.
    EXPECT_EQ(0u, host.Container().GetCapture());
    // A press beside it released on the text, as after a double click, neither.
    host.Host().Mouse(WM_LBUTTONDOWN, beside, y);
    host.Host().Mouse(WM_LBUTTONUP, text.left + 2, y);
    EXPECT_EQ(0, host.TakeHostEvents(kCommand));
    EXPECT_TRUE(g_opened.empty());
}

TEST_F(LinkTest, HoverAndCursorOnlyOverTheText)
{
    ControlHost host;
    LoadLink(host, L"cursor='hand'");
    SLink* link = host.Get<SLink>(L"l");
    const RECT text = link->GetLinkRect();
    host.Move(text.left + 2, text.top + 2);
    EXPECT_TRUE(link->GetState() & WndState_Hover);
    // Over the text OnSetCursor reports it set the cursor; beside the text it returns false.
    EXPECT_TRUE(link->OnSetCursor(POINT{text.left + 2, text.top + 2}));
    host.Move(text.right + 10, text.top + 2);
    EXPECT_FALSE(link->GetState() & WndState_Hover) << "beside the text, still inside the link";
    EXPECT_FALSE(link->OnSetCursor(POINT{text.right + 10, text.top + 2}));
    host.Move(text.left + 2, text.top + 2);
    EXPECT_TRUE(link->GetState() & WndState_Hover);
}

TEST_F(LinkTest, TheTargetIsTheTipUnlessTheLayoutGivesOne)
{
    ControlHost host;
    host.Load(
        L"<root><link name='a' pos='0,0,@100,@20' href='https://example.invalid/'>a</link>"
        L"<link name='b' pos='0,30,@100,@20' href='https://example.invalid/' tip='Our site'>b</link></root>");
    // Without a tip attribute the link shows its href as its tooltip.
    EXPECT_EQ(L"https://example.invalid/", host.Find(L"a")->GetToolTipText());
    EXPECT_EQ(L"Our site", host.Find(L"b")->GetToolTipText());
}

TEST_F(LinkTest, OnlyWebAddressesAndPathsFromTheLayoutOpen)
{
    const struct {
        const wchar_t* target;
        bool fromLayout, opens;
    } cases[] = {
        {L"http://example.invalid/", false, true},
        {L"HTTPS://example.invalid/a?b=c", false, true},
        {L"https://", true, false},
        {L"https://example.invalid/a b", true, false},
        {L" https://example.invalid/", true, false},
        {L"https://example.invalid/\r\ncalc", false, false},
        {L"ftp://example.invalid/", true, false},
        {L"mailto:someone@example.invalid", true, false},
        {L"file:///c:/windows/system32/calc.exe", true, false},
        {L"javascript:alert(1)", true, false},
        {L"C:\\Games\\Orvo\\readme.txt", true, true},
        {L"C:\\Games\\Orvo\\readme.txt", false, false},
        {L"docs/readme.txt", true, true},
        {L"docs/readme.txt", false, false},
        {L"c:readme.txt", true, false},
        {L"\"calc.exe\" /c", true, false},
        {L"", true, false},
    };
    // As the table has it, web addresses with a host open from anywhere, file paths open only when
    // they come from the layout, and drive-relative paths, quoted commands, spaces, other schemes
    // and the empty string never open.
    for (const auto& c : cases)
        EXPECT_EQ(c.opens, SLink::IsOpenableTarget(c.target, c.fromLayout)) << c.target << " " << c.fromLayout;
}

TEST_F(LinkTest, ATargetSetByCodeOpensOnlyWhenItIsAWebAddress)
{
    const struct {
        const wchar_t* href;
        BOOL loading;
        bool opens;
    } cases[] = {
        {L"notes.txt", TRUE, true},
        {L"notes.txt", FALSE, false},
        {L"https://example.invalid/n", FALSE, true},
        {L"cmd.exe", FALSE, false},
    };
    for (const auto& c : cases) {
        ControlHost host;
        LoadLink(host);
        SLink* link = host.Get<SLink>(L"l");
        // A third argument of TRUE sets href as if loading the layout, so a file path is accepted;
        // FALSE sets it as code does.
        link->SetAttribute(L"href", c.href, c.loading);
        // Cleared on every pass so that only this case's click is counted.
        g_opened.clear();
        const RECT text = link->GetLinkRect();
        host.Click(text.left + 2, text.top + 2);
        EXPECT_EQ(c.opens ? 1u : 0u, g_opened.size()) << c.href;
    }
}
