/*
 * Implements a stand-alone scroll bar whose whole state is one SCROLLINFO plus hover, held-part
 * and thumb-drag fields. Every geometry question is answered afresh by SbComputeParts from the
 * placed rectangle, the arrow size and that SCROLLINFO, so painting, hit tests and repaint areas
 * always agree with the current range and position. Mouse handlers capture the mouse, fire
 * EventScroll with the SB_* code of the part pressed, and during a thumb drag keep the live
 * position in nTrackPos, committing it to nPos on release. Repaints are done at once through
 * RedrawArea and cover only the pieces that changed.
 */
#include "controls/SScrollBar.h"

#include "controls/ScrollEvents.h"
#include "controls/ControlAttr.h"
#include "base/AttrParse.h"

#include <climits>

namespace WUI {

namespace {

// Upper bound for the "arrowSize" attribute; the lower bound -1 means "take the skin's ideal
// size".
const int kMaxArrowSize = 1024;

bool IsArrow(int part)
{
    // Only the two arrows repaint just their own rectangle; rail parts repaint the whole rail,
    // since the thumb and both page areas share it.
    return part == SB_LINEUP || part == SB_LINEDOWN;
}

}  // namespace

SScrollBar::SScrollBar() : m_si()
{
    m_si.cbSize = sizeof m_si;
    // -1 in nTrackPos marks "no drag in progress"; SbComputeParts then places the thumb at nPos,
    // and the button-up handler only commits a track position that is not -1.
    m_si.nTrackPos = -1;
    m_evtSet.AddEvent<EventScroll>();
    // A bar starts with the built-in system scroll-bar skin, so it can paint before any "skin"
    // attribute is given.
    m_skin = sobj_cast<SSkinScrollbar>(BuiltinSkin(kSkinSysScrollbar));
}

// ---- attributes ----

HRESULT SScrollBar::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    if (_wcsicmp(name, L"skin") == 0) return AfterSetAttribute(name, value, OnAttrSkin(value, loading));
    static const struct {
        LPCWSTR name;
        int low, high;
    } kInts[] = {
        {L"arrowSize", -1, kMaxArrowSize}, {L"min", INT_MIN, INT_MAX}, {L"max", INT_MIN, INT_MAX},
        {L"value", INT_MIN, INT_MAX},      {L"page", 0, INT_MAX},      {L"vertical", INT_MIN, INT_MAX},
    };
    // The table index selects the switch case below, so the order of kInts and the case numbers
    // must change together; for example "page" is entry 4 and is stored as UINT, which is why its
    // lower bound is 0.
    for (int i = 0; i < int(sizeof kInts / sizeof kInts[0]); ++i) {
        if (_wcsicmp(name, kInts[i].name) != 0) continue;
        int n = 0;
        // Out-of-range or unparsable values are refused and leave the member unchanged.
        if (!AttrParseInt(value, n, true, kInts[i].low, kInts[i].high)) return kAttrRefused;
        switch (i) {
        case 0: m_nArrowSize = n; break;
        case 1: m_si.nMin = n; break;
        case 2: m_si.nMax = n; break;
        case 3:
            if (loading) m_si.nPos = n;  // the range may come later in the layout
            else SetPos(n);
            break;
        case 4: m_si.nPage = UINT(n); break;
        // Any nonzero "vertical" value turns the bar vertical.
        default: m_bVertical = n != 0; break;
        }
        return AfterSetAttribute(name, value, kAttrNoRedraw);
    }
    return SWindow::SetAttribute(name, value, loading);
}

// Only a scroll-bar skin will do; anything else keeps the one there is.
HRESULT SScrollBar::OnAttrSkin(const SStringW& value, BOOL loading)
{
    SSkinScrollbar* skin = sobj_cast<SSkinScrollbar>(FindSkin(value));
    if (!skin) return kAttrRefused;
    m_skin = skin;
    return loading ? kAttrNoRedraw : kAttrRedraw;
}

// ---- geometry and look ----

int SScrollBar::GetArrowSize() const
{
    if (!m_skin || !m_skin->HasArrow()) return 0;
    // With no override, the arrow length follows the skin; e.g. arrowSize -1 and an ideal size of
    // 16 gives 16-pixel arrows.
    return m_nArrowSize != -1 ? m_nArrowSize : m_skin->GetIdealSize();
}

SbParts SScrollBar::GetParts() const
{
    return SbComputeParts(GetPlacedRect(), m_bVertical != FALSE, GetArrowSize(), m_si);
}

SbLook SScrollBar::Look() const
{
    return SbLookFor(IsDisabled(TRUE) != FALSE, true, m_nHoverPart, m_nClickPart, m_drag.active);
}

RECT SScrollBar::ThumbRect(const SbParts& parts) const
{
    // While dragging, the thumb follows the mouse pixel by pixel instead of snapping to the
    // nearest position.
    return m_drag.active ? m_drag.Thumb(parts.rail, m_bVertical != FALSE) : parts.thumb;
}

void SScrollBar::OnBarPaint(IRenderTarget* rt)
{
    const SbParts parts = GetParts();
    SbDrawBar(rt, m_skin, parts, ThumbRect(parts), m_bVertical != FALSE, Look());
}

void SScrollBar::RedrawArea(const RECT& area)
{
    // Nothing is painted for an empty area or a hidden bar; erase then paint go straight to a
    // render target for just that area.
    if (::IsRectEmpty(&area) || !IsVisible(TRUE)) return;
    IRenderTarget* rt = GetRenderTargetForRect(&area, kRtBackground, FALSE);
    if (!rt) return;
    SendSwndMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(rt));
    SendSwndMessage(WM_PAINT, reinterpret_cast<WPARAM>(rt));
    ReleaseRenderTarget(rt);
}

void SScrollBar::FireScroll(int code)
{
    EventScroll evt(this, code, m_si.nPos, m_bVertical);
    FireEvent(evt);
}

int SScrollBar::SetPos(int pos)
{
    // Returns the clamped value even when nothing changed, so callers learn where the position
    // really ended up.
    const int now = SbClampPos(m_si, pos);
    if (now == m_si.nPos) return now;
    // The old thumb is measured before nPos changes so that both its old and new places are
    // repainted; during a drag the thumb is drawn from the drag state, so no repaint is needed.
    RECT old = GetParts().thumb;
    m_si.nPos = now;
    if (!m_drag.active) {
        const RECT thumb = GetParts().thumb;
        ::UnionRect(&old, &old, &thumb);
        RedrawArea(old);
    }
    return now;
}

// ---- the mouse ----

void SScrollBar::OnBarLButtonDown(UINT, POINT pt)
{
    // Capture keeps move and button-up messages coming while the mouse leaves the bar with the
    // button held.
    SetCapture();
    m_ptLast = pt;
    const SbParts parts = GetParts();
    const int part = SbHitTest(parts, pt);
    m_nHoverPart = part;
    if (part == kSbPartNone) return;
    m_nClickPart = part;
    // Pressing the thumb starts a drag without firing; scroll events come from the moves and the
    // release.
    if (part == SB_THUMBTRACK) {
        m_drag.Begin(pt, m_si, parts.thumb);
        RedrawArea(parts.rail);
        return;
    }
    RedrawArea(IsArrow(part) ? parts.Part(part) : parts.rail);
    // The part code doubles as the scroll code, e.g. SB_PAGEDOWN for the rail after the thumb.
    FireScroll(part);
}

void SScrollBar::OnBarMouseMove(UINT, POINT pt)
{
    m_ptLast = pt;
    const SbParts parts = GetParts();
    if (m_drag.active) {
        // The position is derived from the drag's start, so repeated moves do not accumulate
        // rounding.
        const int pos = m_drag.MoveTo(pt, m_si, parts.freeLength, m_bVertical != FALSE);
        RedrawArea(parts.rail);
        // The rail is repainted on every move, but an event fires only when the position actually
        // changes.
        if (pos == m_si.nTrackPos) return;
        m_si.nTrackPos = pos;
        EventScroll evt(this, SB_THUMBTRACK, pos, m_bVertical);
        FireEvent(evt);
        return;
    }
    const int part = SbHitTest(parts, pt);
    if (part == m_nHoverPart) return;
    m_nHoverPart = part;
    RedrawArea(GetPlacedRect());
}

void SScrollBar::OnBarLButtonUp(UINT flags, POINT pt)
{
    ReleaseCapture();
    if (m_drag.active) {
        m_drag.active = false;
        m_nClickPart = kSbPartNone;
        // The tracked position is committed before SB_THUMBPOSITION fires, so handlers read the
        // final nPos.
        if (m_si.nTrackPos != -1) m_si.nPos = m_si.nTrackPos;
        m_si.nTrackPos = -1;
        // Clearing the hover part makes the following mouse-move see a change and repaint the bar
        // with the hover part found under the release point.
        m_nHoverPart = kSbPartNone;
        RedrawArea(GetParts().rail);
        OnBarMouseMove(flags, pt);
        FireScroll(SB_THUMBPOSITION);
        return;
    }
    KillTimer(1);
    KillTimer(2);
    const int clicked = m_nClickPart;
    m_nClickPart = kSbPartNone;
    // Only the held piece is repainted: an arrow alone, or the rail for a page part.
    if (IsArrow(clicked)) RedrawArea(GetParts().Part(clicked));
    else if (clicked != kSbPartNone) RedrawArea(GetParts().rail);
}

void SScrollBar::OnBarMouseLeave()
{
    // During a drag the mouse may leave the bar and the drag goes on; otherwise hover is
    // recomputed for the point (-1,-1), which clears the lit part when that point hits nothing.
    if (!m_drag.active) OnBarMouseMove(0, POINT{-1, -1});
}

// A repeat timer that a handler started stops at the end of the range, or
// once the thumb has come under the mouse of a held rail.
LRESULT SScrollBar::OnBarTimer(UINT, WPARAM wParam, LPARAM)
{
    // Only timer ids 1 and 2 are handled here; other timers are left to other handlers.
    if (wParam != 1 && wParam != 2) {
        SetMsgHandled(FALSE);
        return 0;
    }
    bool stop;
    switch (m_nClickPart) {
    case SB_LINEUP: stop = m_si.nPos <= m_si.nMin; break;
    case SB_LINEDOWN: stop = m_si.nPos >= SbMaxPos(m_si); break;
    case SB_PAGEUP:
    // A held page part stops repeating once the thumb reaches the last known mouse point.
    case SB_PAGEDOWN: stop = SbHitTest(GetParts(), m_ptLast) == SB_THUMBTRACK; break;
    default: stop = true; break;
    }
    if (stop) KillTimer(UINT(wParam));
    return 0;
}

// ---- scroll info messages ----

LRESULT SScrollBar::OnSetScrollInfo(UINT, WPARAM wParam, LPARAM lParam)
{
    const SCROLLINFO* info = reinterpret_cast<const SCROLLINFO*>(lParam);
    if (!info) return 0;
    if (info->fMask & SIF_PAGE) m_si.nPage = info->nPage;
    if (info->fMask & SIF_POS) m_si.nPos = info->nPos;
    if (info->fMask & SIF_RANGE) {
        m_si.nMin = info->nMin;
        m_si.nMax = info->nMax;
    }
    // The position is clamped only after page, position and range have all been applied, so one
    // message can set a new range and a position within it together.
    m_si.nPos = SbClampPos(m_si, m_si.nPos);
    // A nonzero wParam asks for a repaint; the return value is 1 on success and 0 for a null
    // SCROLLINFO.
    if (wParam) InvalidateRect(nullptr);
    return 1;
}

LRESULT SScrollBar::OnGetScrollInfo(UINT, WPARAM, LPARAM lParam)
{
    SCROLLINFO* info = reinterpret_cast<SCROLLINFO*>(lParam);
    if (!info) return 0;
    // Only the fields named in fMask are written; nTrackPos reads -1 outside a drag.
    if (info->fMask & SIF_PAGE) info->nPage = m_si.nPage;
    if (info->fMask & SIF_POS) info->nPos = m_si.nPos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = m_si.nTrackPos;
    if (info->fMask & SIF_RANGE) {
        info->nMin = m_si.nMin;
        info->nMax = m_si.nMax;
    }
    return 1;
}

}  // namespace WUI
