// The element's rectangles, moves, the layout of its children and its measure.
#include "core/SWindow.h"

#include "core/SApplication.h"
#include "render/IRenderTarget.h"

#include <algorithm>

namespace WUI {

namespace {

// "No limit" of a measure.
const int kUnbounded = 0x7FFF;

}  // namespace

RECT SWindow::GetPlacedRect() const
{
    return IsPlaced() ? m_rcWindow : RECT{0, 0, 0, 0};
}

RECT SWindow::GetClientRect() const
{
    RECT rc;
    // The qualified name calls this class's version without virtual dispatch, while
    // GetChildrenLayoutRect calls it unqualified.
    SWindow::ComputeClientRect(rc);
    return rc;
}

void SWindow::ComputeClientRect(RECT& rc) const
{
    rc = GetPlacedRect();
    if (!IsPlaced()) return;
    const RECT& m = m_style.m_rcMargin;
    rc.left += m.left;
    rc.top += m.top;
    // Margins wider than the rect clamp it to zero size: left 0 and right 10 with margins 8 and 8
    // give left 8 and right max(8, 2) = 8.
    rc.right = std::max(rc.left, rc.right - m.right);
    rc.bottom = std::max(rc.top, rc.bottom - m.bottom);
}

void SWindow::GetTextRect(RECT& rc) const
{
    rc = GetClientRect();
    const RECT& p = m_style.m_rcInset;
    rc.left += p.left;
    rc.top += p.top;
    rc.right -= p.right;
    rc.bottom -= p.bottom;
}

RECT SWindow::GetChildrenLayoutRect() const
{
    RECT rc;
    ComputeClientRect(rc);
    return rc;
}

void SWindow::SetWindowText(const SStringW& text)
{
    m_strText = text;
    InvalidateRect(nullptr);
    // A fit-content size depends on the text, so the parent must lay out again.
    if (m_layout.IsFitContent(kAxisBoth)) {
        InvalidateLayout();
        InvalidateRect(nullptr);
    }
}

// The children's moves run their handlers, which may destroy the element:
// it is kept to the end of the call.
void SWindow::Move(const RECT* rect)
{
    // A null rect hands placement back to the parent's flow; the root has no flow and keeps its
    // rect.
    if (!rect) {
        if (!m_pParent) return;
        m_bFloat = false;
        InvalidateLayout();
        return;
    }
    // An explicit rect makes the element float, so the parent's LayoutChildren leaves it out of
    // the flow.
    m_bFloat = true;
    if (EqualRect(rect, &m_rcWindow) && !IsLayoutDirty()) return;
    SAutoRefPtr<SWindow> keep(this);
    const RECT old = m_rcWindow, now = *rect;
    m_rcWindow = now;
    // This is cleared before OnPosChanged, so a layout request raised by its handlers stays set.
    m_dwFlags &= ~kFlagLayoutDirty;
    OnPosChanged(&old, &now);
}

void SWindow::Move2(int x, int y, int cx, int cy)
{
    const RECT current = GetPlacedRect();
    // -1 keeps the current width or height, and an unplaced element counts as zero.
    if (cx == -1) cx = current.right - current.left;
    if (cy == -1) cy = current.bottom - current.top;
    const RECT rc = {x, y, x + cx, y + cy};
    Move(&rc);
}

void SWindow::OnPosChanged(const RECT* oldRect, const RECT* newRect)
{
    if (m_pParent) {
        // Both the old and the new area of the parent repaint, without marking the parent's cache
        // dirty.
        m_pParent->InvalidateRectEx(oldRect, FALSE);
        m_pParent->InvalidateRectEx(newRect, FALSE);
    } else {
        InvalidateRectEx(nullptr, TRUE);
    }
    SendSwndMessage(WM_NCCALCSIZE);
    LayoutChildren();
    const RECT client = GetClientRect();
    SendSwndMessage(WM_SIZE, 0, MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

void SWindow::LayoutChildren()
{
    const RECT client = GetClientRect();
    // Floating children place themselves from the client rect and lay out their own children when
    // dirty; the rest are queued and positioned together by SwndLayout inside
    // GetChildrenLayoutRect.
    ForEachChild([&client](SWindow* child) {
        if (!child->IsFloat()) return;
        child->OnFloatLayout(client);
        if (child->IsLayoutDirty()) {
            child->m_dwFlags &= ~kFlagLayoutDirty;
            child->LayoutChildren();
        }
    });
    SArray<SwndRepos> list;
    if (!list.Grow(m_nChildrenCount)) return;  // queuing marks a child unplaced: only with room for all
    for (SWindow* c = m_pFirstChild; c; c = c->m_pNextSibling)
        if (!c->IsFloat()) list.Add(SwndRepos(c, false));
    SwndLayout::CalcChildrenPositions(list, GetChildrenLayoutRect());
}

void SWindow::OnFloatLayout(const RECT&) {}

void SWindow::InvalidateLayout(SWindow* child)
{
    m_dwFlags |= kFlagLayoutDirty;
    // Each ancestor up to the root is marked dirty and receives the element where the request
    // began: a request from C reaches P and then G, both with C.
    if (m_pParent) m_pParent->InvalidateLayout(child ? child : this);
}

void SWindow::UpdateLayout()
{
    if (!IsLayoutDirty()) return;
    m_dwFlags &= ~kFlagLayoutDirty;  // a request made during the pass stays
    LayoutChildren();
}

SIZE SWindow::MeasureContent(const RECT* limit)
{
    const int limitW = limit ? limit->right - limit->left : kUnbounded;
    const int limitH = limit ? limit->bottom - limit->top : kUnbounded;
    int width = kUnbounded, height = kUnbounded;
    if (m_layout.IsSpecifiedSize(kAxisX)) width = m_layout.GetSpecifiedSize(kAxisX);
    else if (m_layout.IsFitParent(kAxisX) && limitW > 0) width = limitW;
    if (m_layout.IsSpecifiedSize(kAxisY)) height = m_layout.GetSpecifiedSize(kAxisY);
    else if (m_layout.IsFitParent(kAxisY) && limitH > 0) height = limitH;
    // When both sizes are fixed, no text is measured.
    if (width != kUnbounded && height != kUnbounded) return SIZE{width, height};

    RECT text = {0, 0, 0, 0};
    if (!m_strText.IsEmpty()) {
        // The low four bits (DT_CENTER, DT_RIGHT, DT_VCENTER, DT_BOTTOM) are dropped, so only the
        // text's extent counts.
        UINT format = (GetTextAlign() & ~0xFu) | DT_CALCRECT;
        int measureWidth = kUnbounded;
        if (m_nMaxWidth != -1 || width != kUnbounded) {
            format |= DT_WORDBREAK;
            const RECT& pad = m_style.m_rcInset;
            // With a max width the inset is not subtracted: a max of 200 and a width of 150 give
            // 150. Without one, width 150 and insets of 10 and 10 give 130.
            if (m_nMaxWidth != -1) measureWidth = width != kUnbounded ? std::min(m_nMaxWidth, width) : m_nMaxWidth;
            else measureWidth = width - pad.left - pad.right;
            if (measureWidth <= 0) measureWidth = kUnbounded;
        }
        text.right = measureWidth;
        text.bottom = kUnbounded;
        if (SAutoRefPtr<IRenderTarget> rt = SApplication::NewMeasureTarget()) {
            ApplyTextStyleChain(rt);
            DrawText(rt, m_strText, m_strText.GetLength(), &text, format);
        } else {
            // Without a measure target the text counts as zero size.
            text = RECT{0, 0, 0, 0};
        }
    }
    const RECT& pad = m_style.m_rcInset;
    const RECT& margin = m_style.m_rcMargin;
    SIZE content = {text.right - text.left + pad.left + pad.right, text.bottom - text.top + pad.top + pad.bottom};
    const SIZE children = MeasureChildren(RECT{0, 0, limitW, limitH});
    content.cx = std::max(content.cx, children.cx) + margin.left + margin.right;
    // For example, text of 40x16 with insets of 4 gives 48x24, children of 60x20 raise it to
    // 60x24, and margins of 1 give 62x26.
    content.cy = std::max(content.cy, children.cy) + margin.top + margin.bottom;
    if (width == kUnbounded) width = content.cx;
    if (height == kUnbounded) height = content.cy;
    return SIZE{width, height};
}

SIZE SWindow::MeasureChildren(const RECT& limit)
{
    SArray<SwndRepos> queued;
    if (!queued.Grow(m_nChildrenCount)) return SIZE{0, 0};
    for (SWindow* c = m_pFirstChild; c; c = c->m_pNextSibling)
        if (!c->IsFloat() && (c->IsVisible(FALSE) || c->IsDisplay())) queued.Add(SwndRepos(c, true));
    // Positions are computed on a copy, and queued keeps each child's saved rect, which is
    // restored below, so measuring moves nothing.
    SArray<SwndRepos> pass(queued);
    SwndLayout::CalcChildrenPositions(pass, limit);
    SIZE extent = {0, 0};
    for (int i = 0; i < queued.GetCount(); ++i) {
        SWindow* child = queued[i].GetElement();
        if (child->IsPlaced()) {
            // The extent runs from the limit's origin to each placed child's far edge.
            extent.cx = std::max<LONG>(extent.cx, child->m_rcWindow.right - limit.left);
            extent.cy = std::max<LONG>(extent.cy, child->m_rcWindow.bottom - limit.top);
        }
        child->m_rcWindow = queued[i].GetSavedRect();
    }
    return extent;
}

}  // namespace WUI
