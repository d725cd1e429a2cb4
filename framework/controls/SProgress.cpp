/*
 * Implements the progress bar. SetAttribute matches attribute names against three tables: skins,
 * integers and flags. Creation supplies any missing skin. Painting draws the background over the
 * client rect, then the bar rect from GetBarRect, then the percentage from Share(100). Share does
 * the range arithmetic for both the bar's length and the text, so the two always agree on how the
 * value is pulled into the range.
 */
#include "controls/SProgress.h"

#include "controls/ControlAttr.h"

#include <algorithm>

namespace WUI {

HRESULT SProgress::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    static const MemberAttr<SProgress, ISkinObj*> skins[] = {
        {L"bkgndSkin", &SProgress::m_pSkinBg, kAttrRedraw},
        {L"posSkin", &SProgress::m_pSkinPos, kAttrRedraw},
    };
    static const MemberAttr<SProgress, int> ints[] = {
        {L"min", &SProgress::m_nMin, kAttrNoRedraw},
        {L"max", &SProgress::m_nMax, kAttrNoRedraw},
        {L"value", &SProgress::m_nValue, kAttrNoRedraw},
    };
    static const MemberAttr<SProgress, bool> flags[] = {
        {L"vertical", &SProgress::m_bVertical, kAttrNoRedraw},
        {L"showPercent", &SProgress::m_bShowPercent, kAttrNoRedraw},
    };
    HRESULT hr;
    // Each setter tries its table and stops at the first match, with hr set. Names that none of
    // the tables know fall through to the window's own attributes. "min", "max" and "value" are
    // stored here as given; they are only pulled into range later, by Share.
    if (SetSkinAttr(this, skins, name, value, hr) || SetIntAttr(this, ints, name, value, hr) ||
        SetFlagAttr(this, flags, name, value, hr))
        return AfterSetAttribute(name, value, hr);
    return SWindow::SetAttribute(name, value, loading);
}

int SProgress::OnProgressCreate(LPVOID createParam)
{
    // The direction read here is the one at creation, so "vertical" must be set before the element
    // is created. Changing it later does not swap these built-in skins.
    if (!m_pSkinBg) m_pSkinBg = BuiltinSkin(m_bVertical ? kSkinSysVertProgBkgnd : kSkinSysProgBkgnd);
    if (!m_pSkinPos) m_pSkinPos = BuiltinSkin(m_bVertical ? kSkinSysVertProgBar : kSkinSysProgBar);
    if (!m_pSkinBg || !m_pSkinPos) return -1;
    return OnCreate(createParam);
}

void SProgress::SetRange(int minValue, int maxValue)
{
    m_nMin = minValue;
    m_nMax = maxValue;
    // For example, with the range 0..50 and a value of 80, min(80, 50) = 50 and then max(50, 0) =
    // 50. With an inverted range, SetRange(10, 5), the value ends at 10, because the lower bound
    // is applied last.
    m_nValue = std::max(std::min(m_nValue, m_nMax), m_nMin);
    Invalidate();
}

void SProgress::GetRange(int* minValue, int* maxValue) const
{
    if (minValue) *minValue = m_nMin;
    if (maxValue) *maxValue = m_nMax;
}

BOOL SProgress::SetValue(int value)
{
    m_nValue = std::max(std::min(value, m_nMax), m_nMin);
    Invalidate();
    return TRUE;
}

int SProgress::Share(int scale) const
{
    if (m_nMax <= m_nMin) return -1;
    // Both the range and the product are taken in 64 bits, because max - min alone overflows an
    // int for a range such as INT_MIN..INT_MAX. For example, min 0, max 100, value 30 and scale
    // 200 give done = 30 and 30 * 200 / 100 = 60.
    const long long range = static_cast<long long>(m_nMax) - m_nMin;
    // A value below min gives 0 rather than a negative share.
    const long long done = std::max(std::min<long long>(m_nValue, m_nMax) - m_nMin, 0LL);
    return static_cast<int>(done * scale / range);
}

RECT SProgress::GetBarRect() const
{
    RECT rc = GetClientRect();
    const int share = Share(m_bVertical ? rc.bottom - rc.top : rc.right - rc.left);
    // When the range is empty, Share returns -1; max(share, 0) turns that into a zero-length bar
    // instead of an inverted rect.
    if (m_bVertical) rc.bottom = rc.top + std::max(share, 0);
    else rc.right = rc.left + std::max(share, 0);
    return rc;
}

void SProgress::OnProgressPaint(IRenderTarget* rt)
{
    if (!rt) return;
    SPaintState saved;
    BeforePaint(rt, saved);
    const RECT client = GetClientRect();
    if (m_pSkinBg) m_pSkinBg->Draw(rt, &client, 0);
    const RECT bar = GetBarRect();
    if (m_pSkinPos && !::IsRectEmpty(&bar)) m_pSkinPos->Draw(rt, &bar, 0);
    const int percent = Share(100);
    // The percentage is skipped on a vertical bar and when the range is empty (-1). It is centred
    // on the placed rect, not on the client rect.
    if (m_bShowPercent && !m_bVertical && percent >= 0) {
        SStringW text;
        text.Format(L"%d%%", percent);
        RECT rc = GetPlacedRect();
        DrawText(rt, text, text.GetLength(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    AfterPaint(rt, saved);
}

SIZE SProgress::MeasureContent(const RECT*)
{
    // The limit is not used; the size comes from the background skin, the margins and any fixed
    // layout size only.
    const SIZE skin = SkinSize(m_pSkinBg);
    const RECT& margin = m_style.m_rcMargin;
    SIZE size = {skin.cx + margin.left + margin.right, skin.cy + margin.top + margin.bottom};
    const int longAxis = m_bVertical ? kAxisY : kAxisX;
    if (m_layout.IsSpecifiedSize(longAxis)) {
        const int fixed = m_layout.GetSpecifiedSize(longAxis);
        if (m_bVertical) size.cy = fixed;
        else size.cx = fixed;
    }
    return size;
}

void SProgress::SetColorizeColor(COLORREF color)
{
    SWindow::SetColorizeColor(color);
    ColorizeSkin(m_pSkinBg, color);
    ColorizeSkin(m_pSkinPos, color);
}

}  // namespace WUI
