/*
 * Implements a slider on top of the progress bar, using its value, range, background skin and
 * position skin, and adding a thumb skin. All geometry comes from GetPartRect, which works from
 * the client rectangle, the thumb size and the value within the range; hit tests, painting and the
 * pixel-to-value mapping are all built on it. Clicking the rail jumps the value to that point and
 * starts a drag; a drag maps the pixel distance from the press to a value offset from the value at
 * the press. Every change goes through MoveTo, which fires EventSliderPos and reports whether a
 * handler destroyed the slider.
 */
#include "controls/SSliderBar.h"

#include "controls/ControlAttr.h"

#include <algorithm>

namespace WUI {

namespace {

// Thickness of a skin across the slider's axis.
int Across(ISkinObj* skin, bool vertical)
{
    const SIZE size = SkinSize(skin);
    return vertical ? size.cx : size.cy;
}

// A rectangle from its extents along and across the axis.
RECT AxisRect(bool vertical, int alongStart, int alongEnd, int acrossStart, int acrossEnd)
{
    return vertical ? RECT{acrossStart, alongStart, acrossEnd, alongEnd}
                    : RECT{alongStart, acrossStart, alongEnd, acrossEnd};
}

}  // namespace

SSliderBar::SSliderBar()
{
    m_evtSet.AddEvent<EventSliderPos>();
}

HRESULT SSliderBar::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    static const MemberAttr<SSliderBar, ISkinObj*> skins[] = {{L"thumbSkin", &SSliderBar::m_pSkinThumb, kAttrRedraw}};
    static const MemberAttr<SSliderBar, bool> flags[] = {{L"thumbInRail", &SSliderBar::m_bThumbInRail, kAttrRedraw}};
    HRESULT hr;
    if (SetSkinAttr(this, skins, name, value, hr) || SetFlagAttr(this, flags, name, value, hr))
        return AfterSetAttribute(name, value, hr);
    return SProgress::SetAttribute(name, value, loading);
}

int SSliderBar::OnSliderCreate(LPVOID)
{
    if (!m_pSkinThumb) m_pSkinThumb = BuiltinSkin(kSkinSysSliderThumb);
    SetMsgHandled(FALSE);  // the progress bar's own creation runs next
    return 0;
}

SIZE SSliderBar::GetThumbSize() const
{
    const bool vertical = IsVertical() != FALSE;
    if (m_pSkinThumb) {
        const SIZE size = SkinSize(m_pSkinThumb);
        // The size is swapped for a vertical slider so that cx is always the length along the axis
        // and cy the thickness across it.
        return vertical ? SIZE{size.cy, size.cx} : size;
    }
    const RECT client = GetClientRect();
    const int thick = vertical ? client.right - client.left : client.bottom - client.top;
    // Negative client sizes give a 0x0 thumb.
    return SIZE{std::max(thick, 0), std::max(thick, 0)};
}

RECT SSliderBar::GetPartRect(int part) const
{
    if (part < kPartRail || part > kPartBkgnd) return RECT{0, 0, 0, 0};
    const bool vertical = IsVertical() != FALSE;
    const RECT client = GetClientRect();
    const int start = vertical ? client.top : client.left;
    const int length = vertical ? client.bottom - client.top : client.right - client.left;
    const int acrossStart = vertical ? client.left : client.top;
    const int acrossLength = vertical ? client.right - client.left : client.bottom - client.top;

    const SIZE thumb = GetThumbSize();
    // t is the thumb length and h half of it; the thumb centre runs from h to length - h.
    const int t = thumb.cx, h = t / 2;
    int minValue = 0, maxValue = 0;
    GetRange(&minValue, &maxValue);
    // An empty or inverted range leaves the thumb at the start: nothing to divide by.
    long long e = 0;
    // e is the thumb's start offset; e.g. length 200, t 20, range 0..100, value 50 gives e = 180 *
    // 50 / 100 = 90, so the thumb spans 90..110 and the filled part ends at 100.
    if (maxValue > minValue && length > t)
        e = static_cast<long long>(length - t) * (static_cast<long long>(GetValue()) - minValue) /
            (static_cast<long long>(maxValue) - minValue);

    // The default (the rail) runs from h to length - h, between the thumb centre's two extremes.
    int from = h, to = length - h;
    switch (part) {
    case kPartFilled:
        // With m_bThumbInRail the filled part and the background start at the very edge instead of
        // at the thumb centre.
        from = m_bThumbInRail ? 0 : h;
        to = h + static_cast<int>(e);
        break;
    case kPartThumb:
        from = static_cast<int>(e);
        to = static_cast<int>(e) + t;
        break;
    case kPartBkgnd:
        if (m_bThumbInRail) from = 0, to = length;
        break;
    default: break;
    }
    const int bkgnd = Across(GetBkgndSkin(), vertical);
    // Every part is centred across the axis; the thumb is at least as thick as the background, the
    // other parts exactly as thick.
    const int thick = part == kPartThumb ? std::max<int>(bkgnd, thumb.cy) : bkgnd;
    const int acrossFrom = acrossStart + (acrossLength - thick) / 2;
    return AxisRect(vertical, start + from, start + to, acrossFrom, acrossFrom + thick);
}

int SSliderBar::HitTestPart(POINT pt) const
{
    // The thumb is tested first because it lies on top of the filled part and the rail.
    for (int part : {kPartThumb, kPartFilled, kPartRail}) {
        const RECT rc = GetPartRect(part);
        if (::PtInRect(&rc, pt)) return part;
    }
    return kPartNone;
}

int SSliderBar::RailLength() const
{
    const RECT rail = GetPartRect(kPartRail);
    return IsVertical() ? rail.bottom - rail.top : rail.right - rail.left;
}

int SSliderBar::ValueAt(int from, int offset) const
{
    const int railLength = RailLength();
    if (railLength <= 0) return from;
    int minValue = 0, maxValue = 0;
    GetRange(&minValue, &maxValue);
    const long long span = static_cast<long long>(maxValue) - minValue + 1;
    // span counts the values of the range inclusively; e.g. rail 180, range 0..100, offset 90
    // gives 0 + 101 * 90 / 180 = 50.
    const long long value = from + span * offset / railLength;
    return static_cast<int>(std::max<long long>(std::min<long long>(value, maxValue), minValue));
}

bool SSliderBar::MoveTo(int value, bool always)
{
    // A forced move fires even when the value is unchanged, so a click on the rail always reports
    // a position.
    if (!always && value == GetValue()) return true;
    SetValue(value);
    EventSliderPos evt(this, GetValue());
    FireEvent(evt);
    // SetValue may clamp, so the event carries GetValue() rather than the requested value.
    return !IsDestroyed();
}

void SSliderBar::OnSliderLButtonDown(UINT, POINT pt)
{
    SAutoRefPtr<SWindow> keep(this);  // a handler may destroy the slider
    SetCapture();
    // Without a rail there is no place to jump to: the value stays.
    if (HitTestPart(pt) != kPartThumb && RailLength() > 0) {
        const RECT rail = GetPartRect(kPartRail);
        int minValue = 0;
        GetRange(&minValue, nullptr);
        const int railStart = IsVertical() ? rail.top : rail.left;
        // If a handler destroyed the slider, no drag state is set up.
        if (!MoveTo(ValueAt(minValue, AxisOf(pt) - railStart), true)) return;
    }
    m_bDrag = TRUE;
    m_ptDrag = pt;
    // The drag starts from the value after any jump, so later moves are relative to this press
    // point and value.
    m_nDragValue = GetValue();
    Invalidate();
}

void SSliderBar::OnSliderMouseMove(UINT, POINT pt)
{
    if (m_bDrag) {
        SAutoRefPtr<SWindow> keep(this);
        // The value is recomputed from the press each time rather than stepped, so small moves do
        // not lose pixels to rounding.
        MoveTo(ValueAt(m_nDragValue, AxisOf(pt) - AxisOf(m_ptDrag)), false);
        return;
    }
    const int part = HitTestPart(pt);
    // Moves between non-thumb parts do not update m_nHoverPart, since only the thumb's look
    // depends on it.
    if ((part == kPartThumb) == (m_nHoverPart == kPartThumb)) return;  // only entering or leaving the thumb counts
    m_nHoverPart = part;
    const RECT thumb = GetPartRect(kPartThumb);
    InvalidateRect(&thumb);
}

void SSliderBar::OnSliderLButtonUp(UINT flags, POINT pt)
{
    ReleaseCapture();
    if (m_bDrag) {
        m_bDrag = FALSE;
        const RECT thumb = GetPartRect(kPartThumb);
        InvalidateRect(&thumb);
    }
    // Re-running the move handler with the drag cleared updates the thumb's hover look for the
    // release point.
    OnSliderMouseMove(flags, pt);
}

void SSliderBar::OnSliderMouseLeave()
{
    // During a drag the thumb keeps its pressed look, and a non-hovered thumb needs no repaint.
    if (m_bDrag || m_nHoverPart != kPartThumb) return;
    const RECT thumb = GetPartRect(kPartThumb);
    InvalidateRect(&thumb);
    m_nHoverPart = kPartNone;
}

void SSliderBar::OnSliderPaint(IRenderTarget* rt)
{
    if (!rt) return;
    SPaintState saved;
    BeforePaint(rt, saved);
    const RECT bkgnd = GetPartRect(kPartBkgnd);
    if (GetBkgndSkin()) GetBkgndSkin()->Draw(rt, &bkgnd, 0);
    int minValue = 0;
    GetRange(&minValue, nullptr);
    const RECT filled = GetPartRect(kPartFilled);
    // The filled part is drawn only when the value is above the minimum and the rectangle is not
    // empty.
    if (GetValue() != minValue && GetPosSkin() && !::IsRectEmpty(&filled)) GetPosSkin()->Draw(rt, &filled, 0);
    const RECT thumb = GetPartRect(kPartThumb);
    if (m_pSkinThumb) {
        // State 2 while dragging, 1 while hovered, 0 otherwise; ClampSkinState limits it to the
        // states the skin has.
        const DWORD state = m_bDrag ? 2 : (m_nHoverPart == kPartThumb ? 1 : 0);
        m_pSkinThumb->Draw(rt, &thumb, ClampSkinState(m_pSkinThumb, state));
    } else if (GetPosSkin()) {
        GetPosSkin()->Draw(rt, &thumb, 0);
    }
    AfterPaint(rt, saved);
}

SIZE SSliderBar::MeasureContent(const RECT*)
{
    const bool vertical = IsVertical() != FALSE;
    const int across = std::max(Across(m_pSkinThumb, vertical), Across(GetBkgndSkin(), vertical));
    // The along-axis size is a fixed 100; the across size comes from the thicker of the thumb and
    // background skins.
    return vertical ? SIZE{across, 100} : SIZE{100, across};
}

void SSliderBar::SetColorizeColor(COLORREF color)
{
    SProgress::SetColorizeColor(color);
    ColorizeSkin(m_pSkinThumb, color);
}

}  // namespace WUI
