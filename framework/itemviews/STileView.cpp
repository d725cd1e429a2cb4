/*
 * Lays out a list view's items as a grid of equal tiles. CreateChildren reads the template's
 * itemHeight and itemWidth and builds an STileViewItemLocator, which then answers every geometry
 * question. The column count is refitted to the client width when the locator is made, before an
 * adapter is accepted and on each resize, and SetAdapter refuses until a locator exists. RowRect
 * and EnsureVisible translate the locator's content coordinates by the client origin and the
 * vertical scroll position, and the arrow keys move one tile sideways or one row up or down
 * through the locator.
 */
#include "itemviews/STileView.h"

#include "base/AttrParse.h"
#include "base/XmlLookup.h"

#include <algorithm>
#include <new>

namespace WUI {

namespace {

const int kMaxMargin = 0x7FFF;

}  // namespace

// ---- template and attributes ----

HRESULT STileView::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    if (_wcsicmp(name, L"marginSize") != 0) return SListView::SetAttribute(name, value, loading);
    int margin = 0;
    // A value AttrParseInt does not accept leaves the margin unchanged and is reported as refused.
    if (!AttrParseInt(value, margin, true, INT_MIN, kMaxMargin)) return AfterSetAttribute(name, value, kAttrRefused);
    m_nMarginSize = std::max(margin, 0);  // a negative margin would pull tiles over each other
    // The margin is copied into the locator only when CreateChildren builds it.
    return AfterSetAttribute(name, value, kAttrNoRedraw);
}

BOOL STileView::CreateChildren(pugi::xml_node node)
{
    pugi::xml_node tmpl = XmlChildNoCase(node, L"template");
    if (!tmpl) return TRUE;
    // Reset first so a second template replaces the stored one instead of following it.
    m_tmplDoc.reset();
    m_tmplDoc.append_copy(tmpl);
    int height = -1, width = -1;
    // A missing attribute yields -1, which fails the positive-size check below.
    AttrParseInt(XmlAttributeNoCase(tmpl, L"itemHeight").as_string(L"-1"), height);
    AttrParseInt(XmlAttributeNoCase(tmpl, L"itemWidth").as_string(L"-1"), width);
    if (height <= 0 || width <= 0) return TRUE;  // no locator: no adapter can be set
    // With nothrow an allocation failure shows as an empty pointer, and CreateChildren fails
    // instead of throwing.
    m_tiles.Attach(new (std::nothrow) STileViewItemLocator(height, width, m_nMarginSize));
    if (!m_tiles) return FALSE;
    // Columns are fitted before the list view gets the locator, so its first layout already uses
    // the client width.
    FitColumns();
    SetItemLocator(m_tiles);
    return TRUE;
}

void STileView::FitColumns()
{
    if (!m_tiles) return;
    const RECT client = GetClientRect();
    // With margin 4 and tile width 100, a client 330 wide gives 330 / 104 = 3 columns.
    m_tiles->SetContainerWidth(client.right - client.left);
}

bool STileView::SetAdapter(IListAdapter* adapter)
{
    // Without a locator (no template, or a non-positive tile size) no adapter is accepted.
    if (!m_tiles) return false;
    FitColumns();
    return SListView::SetAdapter(adapter);
}

// ---- geometry ----

// The locator's tile, moved by the client origin and the scroll position.
RECT STileView::RowRect(int index) const
{
    const RECT client = GetClientRect();
    // Without a locator every row is an empty rectangle at the client origin.
    if (!m_tiles) return RECT{client.left, client.top, client.left, client.top};
    RECT rc = m_tiles->GetItemRect(index);
    // GetItemTop is the row's top plus the margin. Index 4 with margin 4, height 50, 3 columns and
    // scroll 20 gives 54 + 4 - 20 = 38 below the client top; the rect moves there and its height
    // is reset to the tile height.
    const int top = client.top + m_tiles->GetItemTop(index) - GetScrollPos(TRUE);
    ::OffsetRect(&rc, client.left, top - rc.top);
    rc.bottom = rc.top + m_tiles->GetItemHeight(index);
    return rc;
}

int STileView::GetRowWidth() const
{
    return m_tiles ? m_tiles->GetItemWidth() : 0;
}

// Tiles of one row share its top; the next row starts a line step lower.
int STileView::NextRowTop(int index, int top, int)
{
    // With 3 columns, indices 0 and 1 keep the top, and index 2 adds margin + height for the next
    // row.
    return m_tiles && m_tiles->IsLastInRow(index) ? top + m_tiles->GetLineStep() : top;
}

void STileView::EnsureVisible(int index)
{
    // Out-of-range indices and a missing adapter or locator change nothing.
    if (!m_tiles || !m_adapter || index < 0 || index >= Count()) return;
    const RECT tile = m_tiles->GetItemRect(index);
    const RECT client = GetClientRect();
    const int page = client.bottom - client.top;
    // The two checks run in order, so for a tile taller than the page the second wins and its
    // bottom stays in sight.
    if (tile.top < GetScrollPos(TRUE)) OnScroll(TRUE, SB_THUMBPOSITION, tile.top);
    if (GetScrollPos(TRUE) + page < tile.bottom) OnScroll(TRUE, SB_THUMBPOSITION, tile.bottom - page);
}

void STileView::OnTileSize(UINT, SIZE)
{
    FitColumns();
    SetMsgHandled(FALSE);  // the list view's handling: bar, panels, rows in sight
}

// ---- keyboard ----

// Down with nothing selected starts at the first tile.
int STileView::NavigationTarget(UINT vk)
{
    const int count = Count(), sel = m_iSelItem;
    switch (vk) {
    // Right and left stop at the ends; -1 means no move.
    case VK_RIGHT: return sel < count - 1 ? sel + 1 : -1;
    case VK_LEFT: return sel > 0 ? sel - 1 : -1;
    case VK_UP: return sel > 0 ? m_tiles->GetUpIndex(sel) : -1;
    case VK_DOWN:
        // Down from the last tile gives no move, and so does an empty list, where count - 1 is -1.
        if (sel >= count - 1) return -1;
        return sel < 0 ? 0 : m_tiles->GetDownIndex(sel);
    default: break;
    }
    // Page, Home and End are left to ScrollForKey, which may set the target; it stays -1
    // otherwise.
    int target = -1;
    ScrollForKey(vk, &target);
    return target;
}

void STileView::ChooseTile(int index)
{
    EnsureVisible(index);
    // The tile is scrolled into view before it is selected.
    SetSel(index, false);
}

LRESULT STileView::OnTileKeyDown(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const UINT vk = UINT(wParam);
    const bool navigation = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR ||
                            vk == VK_NEXT || vk == VK_HOME || vk == VK_END;
    if (!navigation || !m_adapter || !m_tiles) {
        SetMsgHandled(FALSE);  // the list view's handling
        return 0;
    }
    // The reference keeps the control alive while panel or selection handlers run.
    SAutoRefPtr<SWindow> keep(this);
    // A key a panel takes goes no further.
    if (PanelTakesKey(msg, wParam, lParam)) return 0;
    const int target = NavigationTarget(vk);
    if (target >= 0 && !IsDestroyed()) ChooseTile(target);
    return 0;
}

}  // namespace WUI
