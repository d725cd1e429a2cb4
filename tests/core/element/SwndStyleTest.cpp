// The element style: defaults, its attribute table, refused values.
#include "core/SwndStyle.h"
#include "element/ElementHost.h"
#include "support/LeakCheck.h"
#include "render/SFontPool.h"

using namespace WUI;
using namespace elemtest;

// It has no members of its own, so each test gets the LeakChecked fixture's setup and teardown.
class SwndStyleTest : public LeakChecked {};

TEST_F(SwndStyleTest, DefaultsOfANewElement)
{
    // A bare style with no host starts with kColorNone text, an alpha of 255, a sepSpace of 5 and
    // a single state.
    SwndStyle s;
    EXPECT_EQ(s.GetTextColor(0), kColorNone);
    EXPECT_EQ(s.m_nTextAlign, 256u);
    EXPECT_EQ(s.m_nVAlign, 4096u);
    EXPECT_EQ(s.GetTextAlign(), 0x25u);
    EXPECT_EQ(s.m_strCursor, L"arrow");
    EXPECT_EQ(s.m_byAlpha, 255);
    EXPECT_EQ(s.m_bySepSpace, 5);
    EXPECT_TRUE(s.IsBkgndBlend());
    EXPECT_EQ(s.GetStates(), 1);
    EXPECT_STREQ(s.GetClassName(), L"style");
}

TEST_F(SwndStyleTest, BandsAlignmentAndFlags)
{
    // result is the HRESULT expected while loading: margin changes return S_FALSE and padding or
    // inset changes return S_OK. The rects are what both bands must hold afterwards, starting from
    // all zero. Two margin values fill left/right, then top/bottom ("4,2" gives 4,2,4,2). padding
    // and inset set only the values given, from the left onward.
    struct Case {
        const wchar_t *name, *value;
        HRESULT result;  // loading
        RECT margin, padding;
    } cases[] = {
        {L"margin", L"4", S_FALSE, {4, 4, 4, 4}, {0, 0, 0, 0}},
        {L"margin", L"4,2", S_FALSE, {4, 2, 4, 2}, {0, 0, 0, 0}},
        {L"margin", L"1,2,3,4", S_FALSE, {1, 2, 3, 4}, {0, 0, 0, 0}},
        {L"MARGIN", L"-3", S_FALSE, {-3, -3, -3, -3}, {0, 0, 0, 0}},
        {L"margin-x", L"6", S_FALSE, {6, 0, 6, 0}, {0, 0, 0, 0}},
        {L"margin-y", L"6", S_FALSE, {0, 6, 0, 6}, {0, 0, 0, 0}},
        {L"padding", L"7", S_OK, {0, 0, 0, 0}, {7, 0, 0, 0}},
        {L"inset", L"1,2,3", S_OK, {0, 0, 0, 0}, {1, 2, 3, 0}},
        // Refused: the bands keep their values.
        {L"margin", L"1,2,3", E_FAIL, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {L"margin", L"1,,2", E_FAIL, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {L"margin", L"4x", E_FAIL, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {L"margin", L"99999999999", E_FAIL, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {L"margin", L"40000", E_FAIL, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {L"margin-x", L"0x10", E_FAIL, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {L"padding", L"1,2,3,4,5", E_FAIL, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {L"padding", L"", E_FAIL, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    // A fresh style per case means each refused value is checked against zeroed bands.
    for (const Case& c : cases) {
        SwndStyle s;
        EXPECT_EQ(s.SetAttribute(c.name, c.value, TRUE), c.result) << c.name << "=" << c.value;
        EXPECT_TRUE(EqualRect(&s.m_rcMargin, &c.margin)) << c.name << "=" << c.value;
        EXPECT_TRUE(EqualRect(&s.m_rcInset, &c.padding)) << c.name << "=" << c.value;
    }
    SwndStyle live;
    // The same margin change with loading FALSE returns S_OK instead of S_FALSE.
    EXPECT_EQ(live.SetAttribute(L"margin", L"2", FALSE), S_OK);  // redraw when not loading

    SwndStyle s;
    EXPECT_EQ(s.SetAttribute(L"align", L"Center", TRUE), E_FAIL);  // words keep their case
    EXPECT_EQ(s.m_nTextAlign, 256u);
    EXPECT_EQ(s.SetAttribute(L"ALIGN", L"right", TRUE), S_OK);  // names do not
    EXPECT_EQ(s.SetAttribute(L"valign", L"bottom", TRUE), S_OK);
    // align and valign combine into one flag set that also carries DT_SINGLELINE.
    EXPECT_EQ(s.GetTextAlign(), static_cast<UINT>(DT_RIGHT | DT_BOTTOM | DT_SINGLELINE));
    EXPECT_EQ(s.SetAttribute(L"valign", L"center", TRUE), E_FAIL);
    // "dotted" adds DT_END_ELLIPSIS on top of the current alignment and returns S_FALSE.
    EXPECT_EQ(s.SetAttribute(L"dotted", L"1", TRUE), S_FALSE);
    EXPECT_EQ(s.GetTextAlign(), static_cast<UINT>(DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_END_ELLIPSIS));
    EXPECT_EQ(s.SetAttribute(L"textMode", L"0x10", TRUE), S_OK);  // overrides alignment and "dotted"
    EXPECT_EQ(s.GetTextAlign(), 0x10u);
    // A refused textMode leaves the earlier 0x10 in place.
    EXPECT_EQ(s.SetAttribute(L"textMode", L"ten", TRUE), E_FAIL);
    EXPECT_EQ(s.GetTextAlign(), 0x10u);

    EXPECT_EQ(s.SetAttribute(L"alpha", L"128", TRUE), S_OK);
    EXPECT_EQ(s.SetAttribute(L"alpha", L"256", TRUE), E_FAIL);  // would wrap to 0
    EXPECT_EQ(s.m_byAlpha, 128);
    // sepSpace accepts hex ("0x0C" becomes 12), while margin-x refuses "0x10".
    EXPECT_EQ(s.SetAttribute(L"sepSpace", L"0x0C", TRUE), S_OK);
    EXPECT_EQ(s.m_bySepSpace, 12);
    EXPECT_EQ(s.SetAttribute(L"bkgndBlend", L"2", TRUE), S_OK);  // the lowest bit
    EXPECT_FALSE(s.IsBkgndBlend());
    EXPECT_EQ(s.SetAttribute(L"trackMouseEvent", L"1", TRUE), S_FALSE);
    EXPECT_TRUE(s.IsTrackMouseEvent());
    EXPECT_EQ(s.SetAttribute(L"cursor", L"hand", TRUE), S_FALSE);
    EXPECT_EQ(s.m_strCursor, L"hand");
    // Unknown names return E_NOTIMPL, unlike the E_FAIL given for bad values.
    EXPECT_EQ(s.SetAttribute(L"unknown", L"1", TRUE), E_NOTIMPL);
}

TEST_F(SwndStyleTest, ColoursFontsAndStates)
{
    ElementHost host;  // the application's font pool and named colours
    SwndStyle s;
    // Worked colours: "rgb(0,0,255)" is stored as 0xFFFF0000 and "#ff0000" reads back as
    // 0xFF0000FF, with full alpha in the top byte. An empty value and "blue" are refused and keep
    // the stored colour.
    EXPECT_EQ(s.SetAttribute(L"colorText", L"#ff0000", TRUE), S_OK);
    EXPECT_EQ(s.SetAttribute(L"colorBkgnd", L"rgb(0,0,255)", TRUE), S_OK);
    EXPECT_EQ(s.m_crBg, 0xFFFF0000u);
    EXPECT_EQ(s.SetAttribute(L"colorBkgnd", L"", TRUE), E_FAIL);
    EXPECT_EQ(s.SetAttribute(L"colorBkgnd", L"blue", TRUE), E_FAIL);
    EXPECT_EQ(s.m_crBg, 0xFFFF0000u);
    EXPECT_EQ(s.SetAttribute(L"colorBorder", L"@color/none", TRUE), S_OK);  // a name the table lacks
    EXPECT_EQ(s.m_crBorder, kColorNone);

    // An unset state draws with the normal colour and font.
    EXPECT_EQ(s.GetTextColor(1), 0xFF0000FFu);
    EXPECT_EQ(s.GetStates(), 1);
    EXPECT_EQ(s.SetAttribute(L"colorTextHover", L"#00ff00", TRUE), S_OK);
    EXPECT_EQ(s.SetAttribute(L"colorTextDisable", L"#808080", TRUE), S_OK);
    // Hover, state 1, now has its own green, while state 2 still falls back to the normal red.
    EXPECT_EQ(s.GetTextColor(1), 0xFF00FF00u);
    EXPECT_EQ(s.GetTextColor(2), 0xFF0000FFu);
    EXPECT_EQ(s.GetStates(), 3);

    // There is no font until one is set. "font" yields the same object the pool returns for that
    // description, and states without their own font share it.
    EXPECT_EQ(s.GetTextFont(0), nullptr);
    EXPECT_EQ(s.SetAttribute(L"font", L"size:20", TRUE), S_OK);
    ASSERT_NE(s.GetTextFont(0), nullptr);
    EXPECT_EQ(s.GetTextFont(0), SFontPool::GetSingletonPtr()->GetFontByDescription(L"size:20"));
    EXPECT_EQ(s.GetTextFont(2), s.GetTextFont(0));
    // fontPush gives state 2 its own font, and the state count stays 3.
    EXPECT_EQ(s.SetAttribute(L"fontPush", L"size:22", TRUE), S_OK);
    EXPECT_NE(s.GetTextFont(2), s.GetTextFont(0));
    EXPECT_EQ(s.GetStates(), 3);  // the larger of colours (3) and fonts (2)
}
