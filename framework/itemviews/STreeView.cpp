/*
 * Shows an adapter's tree as item panels, binding panels only for the rows that fall within the
 * client height. The locator holds each item's top, indent, width and height; the observer
 * forwards the adapter's branch and expand-state changes to OnBranchChanged and
 * OnBranchExpandStateChanged, which refresh the locator, then the scroll bars, then the visible
 * items. BindVisibleRows keeps the panels of items still shown, takes parked or new ones for the
 * rest, records measured sizes back into the locator and parks what is left over. Adapter calls
 * may destroy the view or replace the adapter, so methods hold references and check IsDestroyed or
 * a changed adapter after each such call. The selection is a handle, m_hSelected, and panel states
 * follow it.
 */
#include "itemviews/STreeView.h"

#include "controls/ControlAttr.h"
#include "base/XmlLookup.h"

#include <algorithm>
#include <new>

namespace WUI {

namespace {

// Items bound in one pass, whatever the adapter's heights.
const int kMaxBoundItems = 10000;

}  // namespace

void STreeViewDataSetObserver::OnBranchChanged(HSTREEITEM item)
{
    if (m_view) m_view->OnBranchChanged(item);
}

void STreeViewDataSetObserver::OnBranchInvalidated(HSTREEITEM item)
{
    // An invalidated branch is laid out again exactly like a changed one.
    if (m_view) m_view->OnBranchChanged(item);
}

void STreeViewDataSetObserver::OnBranchExpandStateChanged(HSTREEITEM item, BOOL oldExpanded, BOOL newExpanded)
{
    if (m_view) m_view->OnBranchExpandStateChanged(item, oldExpanded, newExpanded);
}

STreeView::STreeView()
{
    // The observer keeps this view and checks it before each forward; the destructor and
    // OnTvDestroy call Detach on it.
    m_observer.Attach(new STreeViewDataSetObserver(this));
    // Indent 10 until an "indent" attribute replaces the locator while loading.
    m_locator.Attach(new STreeViewItemLocator(10));
    m_dwFlags |= kFlagFocusable;
    SPanel::SetAttribute(L"updateInterval", L"40", TRUE);
    m_evtSet.AddEvent<EventTVSelChanging>();
    m_evtSet.AddEvent<EventTVSelChanged>();
}

STreeView::~STreeView()
{
    // Observation stops first, so no adapter notification arrives while the panels are muted and
    // destroyed.
    DetachAdapter();
    m_observer->Detach();
    MutePanels(ShownPanels());
    // The hover and capture pointers would dangle once DestroyPanels removes the panels.
    m_pHoverPanel = m_pCapturePanel = nullptr;
    DestroyPanels();
}

int STreeView::GetPanelCount() const
{
    // Bound rows plus parked panels kept for reuse.
    return int(m_visible.size()) + ParkedPanelCount();
}

// ---- attributes and template ----

HRESULT STreeView::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    HRESULT hr;
    if (_wcsicmp(name, L"indent") == 0) {
        int indent;
        // A new locator mid-life would lose every size the old one recorded.
        if (!loading || !AttrParseInt(value, indent, false, 0, 0x7FFF)) return kAttrRefused;
        SAutoRefPtr<ITreeViewItemLocator> locator;
        // A failed allocation refuses the attribute and the old locator stays.
        locator.Attach(new (std::nothrow) STreeViewItemLocator(indent));
        if (!locator) return kAttrRefused;
        m_locator = locator;
        // The new locator is given the current adapter so it measures the same items.
        m_locator->SetAdapter(m_adapter);
        hr = kAttrRedraw;
    } else {
        return SItemPanelHost::SetAttribute(name, value, loading);
    }
    return AfterSetAttribute(name, value, hr);
}

BOOL STreeView::CreateChildren(pugi::xml_node node)
{
    // Only the "template" child is kept, copied into m_tmplDoc in place of any earlier copy;
    // without one the old copy stays, and TRUE is returned either way.
    pugi::xml_node tmpl = XmlChildNoCase(node, L"template");
    if (tmpl) {
        m_tmplDoc.reset();
        m_tmplDoc.append_copy(tmpl);
    }
    return TRUE;
}

// ---- adapter ----

void STreeView::DetachAdapter()
{
    // m_bObserving guards against unregistering twice or from an adapter that was never
    // registered.
    if (m_bObserving && m_adapter) m_adapter->UnregisterObserver(m_observer);
    m_bObserving = false;
}

bool STreeView::SetAdapter(ITreeAdapter* adapter)
{
    if (IsDestroyed()) return false;
    // Holds the new adapter while DetachAdapter and DestroyPanels run, which may release other
    // references to it.
    SAutoRefPtr<ITreeAdapter> keep(adapter);
    DetachAdapter();
    // The old adapter's panels show its items: none of them stays.
    DestroyPanels();
    // Handles of the old adapter mean nothing to the new one.
    m_hSelected = 0;
    m_adapter = adapter;
    m_locator->SetAdapter(adapter);
    // A null adapter leaves an empty view; the scroll bars are reset to the client size.
    if (!adapter) {
        UpdateScrollBar();
        return true;
    }
    adapter->RegisterObserver(m_observer);
    m_bObserving = true;
    adapter->InitFromTemplate(m_tmplDoc.first_child());
    if (m_adapter != adapter || IsDestroyed()) return true;  // replaced from inside the call
    const int types = ClampViewTypes(adapter->GetViewTypeCount());
    SetPanelTypes(types);
    // Lays out the whole tree from the root and binds the first rows.
    OnBranchChanged(STVI_ROOT);
    return true;
}

void STreeView::OnBranchChanged(HSTREEITEM item)
{
    if (!m_adapter || IsDestroyed()) return;
    // The locator goes first: the bars read its totals and binding reads its positions.
    m_locator->OnBranchChanged(item);
    UpdateScrollBar();
    UpdateVisibleItems();
}

void STreeView::OnBranchExpandStateChanged(HSTREEITEM item, BOOL oldExpanded, BOOL newExpanded)
{
    if (!m_adapter || IsDestroyed()) return;
    m_locator->OnExpandStateChanged(item, oldExpanded, newExpanded);
    UpdateScrollBar();
    UpdateVisibleItems();
}

// ---- scrolling ----

void STreeView::UpdateScrollBar()
{
    const RECT client = GetClientRect();
    const int c = std::max(0L, client.right - client.left), b = std::max(0L, client.bottom - client.top);
    const int s = GetSbWidth();
    const int W = m_adapter ? m_locator->GetTotalWidth() : 0, H = m_adapter ? m_locator->GetTotalHeight() : 0;
    const bool horzAllowed = m_adapter && !m_adapter->IsHorzScrollDisabled();
    m_wBarVisible = SSB_NULL;
    int hpos = m_siHoz.nPos, vpos = m_siVer.nPos;
    // A vertical bar shows when the content is taller, or when it fits only without a horizontal
    // bar that a wider content will bring. Example: b=100, H=90, s=16, c=200, W=250: 100<106 and
    // 200<250, so vertical; then 184<250 adds the horizontal bar and the vertical page becomes 84.
    if (b < H || (b < H + s && c < W)) {
        m_wBarVisible |= SSB_VERT;
        m_siVer.nMin = 0;
        m_siVer.nMax = H - 1;
        m_siVer.nPage = UINT(b);
        if (c - s < W && horzAllowed) {
            m_wBarVisible |= SSB_HORZ;
            m_siHoz.nMin = 0;
            m_siHoz.nMax = W - 1;
            m_siHoz.nPage = UINT(std::max(0, c - s));
            m_siVer.nPage = UINT(std::max(0, b - s));
        }
    } else {
        // Without a vertical bar the position returns to 0 and the range covers just the client.
        vpos = 0;
        m_siVer.nMin = 0;
        m_siVer.nMax = std::max(0, b - 1);
        m_siVer.nPage = UINT(b);
        if (c < W && horzAllowed) {
            m_wBarVisible |= SSB_HORZ;
            m_siHoz.nMin = 0;
            m_siHoz.nMax = W - 1;
            m_siHoz.nPage = UINT(c);
        }
    }
    // Also reached when the adapter disables horizontal scrolling: the position returns to 0.
    if (!(m_wBarVisible & SSB_HORZ)) {
        hpos = 0;
        m_siHoz.nMin = 0;
        m_siHoz.nMax = std::max(0, c - 1);
        m_siHoz.nPage = UINT(c);
    }
    // Keeps the page inside the content: H=500, page 84, vpos 450 becomes 416.
    if ((m_wBarVisible & SSB_HORZ) && hpos + int(m_siHoz.nPage) > W) hpos = std::max(0, W - int(m_siHoz.nPage));
    if ((m_wBarVisible & SSB_VERT) && vpos + int(m_siVer.nPage) > H) vpos = std::max(0, H - int(m_siVer.nPage));
    // Every caller binds the rows next: the moves of the bars bind nothing.
    const bool was = m_bSettingBar;
    // OnScroll skips binding while this is set; the earlier value is restored so nested calls keep
    // theirs.
    m_bSettingBar = true;
    SetScrollPos(FALSE, hpos, TRUE);
    SetScrollPos(TRUE, vpos, TRUE);
    m_bSettingBar = was;
    SendSwndMessage(WM_NCCALCSIZE);
    Invalidate();
}

int STreeView::GetScrollLineSize(BOOL)
{
    return m_locator->GetLineStep();
}

BOOL STreeView::OnScroll(BOOL vertical, UINT code, int pos)
{
    const int before = GetScrollPos(vertical);
    SPanel::OnScroll(vertical, code, pos);
    // Only a vertical change rebinds; horizontal moves merely shift the rows when they are drawn,
    // through ItemRect.
    if (vertical && !m_bSettingBar && GetScrollPos(TRUE) != before) {
        UpdateVisibleItems();
        if (code == SB_THUMBTRACK) ThrottledUpdate();
    }
    return TRUE;
}

void STreeView::ScrollToShow(BOOL vertical, int start, int size)
{
    const int pos = GetScrollPos(vertical);
    const int page = int(GetScrollInfo(vertical).nPage);
    // A span starting at or above the top is scrolled to the top; one ending below the page is
    // scrolled so its end meets the page end. Example: pos=100, page=80, start=170, size=20:
    // 190>180, so the position becomes 110.
    if (start <= pos || start + size <= pos) OnScroll(vertical, SB_THUMBPOSITION, start);
    else if (start + size > pos + page) OnScroll(vertical, SB_THUMBPOSITION, start + size - page);
}

void STreeView::EnsureVisible(HSTREEITEM item)
{
    // Null and the root have no row to show.
    if (!m_adapter || !item || item == STVI_ROOT) return;
    SAutoRefPtr<SWindow> keep(this);
    SAutoRefPtr<ITreeAdapter> adapter = m_adapter;
    std::vector<HSTREEITEM> ancestors;
    // Ancestors from the parent upwards, up to 1024 levels, stopping at 0 or the root.
    for (HSTREEITEM up = adapter->GetParentItem(item); up && up != STVI_ROOT && ancestors.size() < 1024;
         up = adapter->GetParentItem(up))
        ancestors.push_back(up);
    // Outermost first, so each expansion exposes the next ancestor; expanding notifies and may
    // destroy the view or swap the adapter.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        if (!adapter->IsItemExpanded(*it)) adapter->ExpandItem(*it, kTvExpand);
        if (IsDestroyed() || m_adapter != adapter) return;
    }
    const int top = m_locator->GetItemTop(item);
    // A negative top means the locator gives the item no place, so nothing scrolls.
    if (top < 0) return;
    ScrollToShow(TRUE, top, m_locator->GetItemHeight(item));
    ScrollToShow(FALSE, m_locator->GetItemIndent(item), m_locator->GetItemWidth(item));
}

// ---- binding ----

SIZE STreeView::MeasuredTotals() const
{
    return SIZE{m_locator->GetTotalWidth(), m_locator->GetTotalHeight()};
}

bool STreeView::BindVisibleRows()
{
    SAutoRefPtr<ITreeAdapter> adapter = m_adapter;
    SAutoRefPtr<ITreeViewItemLocator> locator = m_locator;
    // True once the view is destroyed or the adapter or locator was replaced during a callback;
    // binding then stops.
    auto aborted = [&] { return IsDestroyed() || m_adapter != adapter || m_locator != locator; };
    const RECT client = GetClientRect();
    const int width = std::max(0L, client.right - client.left), page = std::max(0L, client.bottom - client.top);
    const int pos = GetScrollPos(TRUE);
    // The hovered panel is remembered by its item handle, since panels are reassigned below.
    const HSTREEITEM hoverItem = m_pHoverPanel ? HSTREEITEM(m_pHoverPanel->GetItemIndex()) : 0;

    // Last pass's panels move into old; each one rebound to the same item with the same type is
    // taken back out.
    std::unordered_map<HSTREEITEM, ItemInfo> old;
    old.swap(m_visibleMap);
    m_visible.clear();
    HSTREEITEM item = locator->GetItemAt(pos);
    // y is the first row's top relative to the view and may be negative: top 95 at position 100
    // gives -5.
    int y = item ? locator->GetItemTop(item) - pos : 0;
    bool ok = true;
    while (item && y < page && int(m_visible.size()) < kMaxBoundItems) {
        int type = adapter->GetViewType(item);
        if (aborted()) {
            ok = false;
            break;
        }
        // A type out of range falls back to type 0.
        if (type < 0 || type >= PanelTypeCount()) type = 0;
        SItemPanel* panel = nullptr;
        auto found = old.find(item);
        if (found != old.end() && found->second.type == type) {
            panel = found->second.panel;
            old.erase(found);
        } else {
            panel = TakeParkedOrNewPanel(type);
        }
        // Without a panel binding stops; later rows stay unbound and the result is still true.
        if (!panel) break;
        panel->SetItemIndex(LPARAM(item));
        const ItemInfo info{panel, type, item};
        m_visibleMap[item] = info;
        m_visible.push_back(info);
        panel->SetVisible(TRUE, FALSE);
        // The panel's state is set with its events muted, so binding fires no state-change events.
        const DWORD state =
            (item == m_hSelected ? DWORD(kItemStateSelected) : 0u) | (item == hoverItem ? DWORD(kItemStateHover) : 0u);
        panel->GetEventSet()->SetMuted(true);
        panel->ModifyItemState(state, ~state & (kItemStateHover | kItemStateSelected));
        panel->GetEventSet()->SetMuted(false);
        adapter->BindItem(item, panel, m_tmplDoc.first_child());
        if (aborted()) {
            ok = false;
            break;
        }
        panel->ColorizeTree(GetColorizeColor());
        const int indent = locator->GetItemIndent(item);
        // Measurement gets the row from the item's indent to the client width, with 10000 as the
        // height limit.
        const RECT area = {indent, 0, width, 10000};
        const SIZE size = adapter->MeasureItem(item, panel, &area);
        if (aborted()) {
            ok = false;
            break;
        }
        // Negative measured sizes count as 0.
        const RECT rc = {0, 0, std::max(0L, size.cx), std::max(0L, size.cy)};
        panel->Move(&rc);
        // Recorded sizes replace the locator's estimates, so later tops follow the real heights.
        locator->RecordItemWidth(item, rc.right);
        locator->RecordItemHeight(item, rc.bottom);
        panel->UpdateLayout();
        y += rc.bottom;
        // Rows stop once they fill the page.
        if (y >= page) break;
        item = adapter->GetNextVisibleItem(item);
        if (aborted()) {
            ok = false;
            break;
        }
    }
    // A hovered item that is no longer bound loses its hover panel.
    if (m_pHoverPanel && m_visibleMap.find(hoverItem) == m_visibleMap.end()) m_pHoverPanel = nullptr;
    for (auto& entry : old) {
        if (ok) {
            ParkPanel(entry.second.panel, entry.second.type);
        } else {
            // The rows now belong to another adapter, or to nobody: what was taken out goes.
            ForgetPanel(entry.second.panel);
            entry.second.panel->DestroyWindow();
        }
    }
    // False only when aborted; the view is then left with whatever rows were bound.
    return ok;
}

void STreeView::OnPanelMade(SItemPanel* panel)
{
    // Every new panel reports its clicks and double clicks to this view.
    panel->GetEventSet()->SubscribeEvent(EventItemPanelClick::EventID, &STreeView::OnItemClick, this);
    panel->GetEventSet()->SubscribeEvent(EventItemPanelDbclick::EventID, &STreeView::OnItemDbClick, this);
}

std::vector<SItemPanel*> STreeView::ShownPanels() const
{
    std::vector<SItemPanel*> panels;
    // In m_visible order, top row first.
    for (const ItemInfo& info : m_visible) panels.push_back(info.panel);
    return panels;
}

// The lists are emptied before any panel goes: its destruction may call back.
void STreeView::DestroyPanels()
{
    const std::vector<SItemPanel*> shown = ShownPanels();
    m_visible.clear();
    m_visibleMap.clear();
    DestroyShownAndParked(shown);
}

SItemPanel* STreeView::GetItemPanel(HSTREEITEM item)
{
    // Only bound items have panels; null for any other handle.
    auto found = m_visibleMap.find(item);
    return found == m_visibleMap.end() ? nullptr : found->second.panel;
}

SItemPanel* STreeView::SelectedPanel()
{
    return m_hSelected ? GetItemPanel(m_hSelected) : nullptr;
}

// ---- IItemContainer ----

RECT STreeView::ItemRect(HSTREEITEM item)
{
    const RECT client = GetClientRect();
    RECT rc;
    // Row from the locator's position offset by both scroll positions: indent 20, horizontal
    // position 5, client left 0 gives left 15.
    rc.left = client.left + m_locator->GetItemIndent(item) - GetScrollPos(FALSE);
    rc.right = rc.left + m_locator->GetItemWidth(item);
    rc.top = client.top + m_locator->GetItemTop(item) - GetScrollPos(TRUE);
    rc.bottom = rc.top + m_locator->GetItemHeight(item);
    return rc;
}

RECT STreeView::PanelRowRect(SItemPanel* panel)
{
    return ItemRect(HSTREEITEM(panel->GetItemIndex()));
}

BOOL STreeView::GetItemRect(SItemPanel* panel, RECT* out)
{
    const HSTREEITEM item = HSTREEITEM(panel->GetItemIndex());
    // FALSE without an adapter, for a null handle, or for an item the locator gives no top.
    if (!m_adapter || !item || m_locator->GetItemTop(item) < 0) return FALSE;
    *out = ItemRect(item);
    return TRUE;
}

// ---- selection ----

void STreeView::SetSel(HSTREEITEM item, bool notify)
{
    if (!m_adapter) return;
    SAutoRefPtr<SWindow> keep(this);
    const HSTREEITEM old = m_hSelected;
    // The changing event fires even when item is already selected; a cancel or the view's
    // destruction stops here.
    if (notify) {
        EventTVSelChanging changing(this, old, item);
        FireEvent(changing);
        if (changing.bCancel || IsDestroyed()) return;
    }
    // Reselecting the current item fires no changed event.
    if (old == item) return;
    // The handler may have selected another item itself: that one shows unselected.
    if (SItemPanel* panel = GetItemPanel(m_hSelected)) {
        panel->GetFocusManager()->ClearFocus();
        panel->ModifyItemState(0, kItemStateSelected);
        panel->InvalidateRect(nullptr);
    }
    m_hSelected = item;
    if (SItemPanel* panel = GetItemPanel(item)) {
        panel->ModifyItemState(kItemStateSelected, 0);
        panel->InvalidateRect(nullptr);
    }
    // Without notify no changed event follows.
    if (!notify) return;
    EventTVSelChanged changed(this, old, item);
    FireEvent(changed);
}

bool STreeView::OnItemClick(EventArgs& args)
{
    const HSTREEITEM item = HSTREEITEM(static_cast<SItemPanel*>(args.sender)->GetItemIndex());
    // Clicking the selected item selects nothing anew.
    if (item != m_hSelected) SetSel(item, true);
    return true;
}

bool STreeView::OnItemDbClick(EventArgs& args)
{
    const HSTREEITEM item = HSTREEITEM(static_cast<SItemPanel*>(args.sender)->GetItemIndex());
    // Only items with children toggle; the adapter is held while ExpandItem notifies.
    if (m_adapter && m_adapter->HasChildren(item)) {
        SAutoRefPtr<ITreeAdapter> adapter = m_adapter;
        adapter->ExpandItem(item, kTvToggle);
    }
    return true;
}

// ---- painting ----

void STreeView::OnTvPaint(IRenderTarget* rt)
{
    if (!rt) return;
    SPaintState saved;
    BeforePaint(rt, saved);
    if (m_adapter && !m_visible.empty()) {
        const RECT client = GetClientRect();
        rt->PushClipRect(&client, RGN_AND);
        RECT box;
        rt->GetClipBox(&box);
        // Rows stack from the first bound item's top, each lower by the height of the one above;
        // only rows meeting the clip box are drawn.
        int top = m_locator->GetItemTop(m_visible.front().item) - GetScrollPos(TRUE);
        for (const ItemInfo& info : m_visible) {
            RECT rc;
            rc.left = client.left + m_locator->GetItemIndent(info.item) - GetScrollPos(FALSE);
            rc.right = rc.left + m_locator->GetItemWidth(info.item);
            rc.top = client.top + top;
            rc.bottom = rc.top + m_locator->GetItemHeight(info.item);
            RECT meet;
            if (::IntersectRect(&meet, &rc, &box)) info.panel->Draw(rt, rc);
            top += rc.bottom - rc.top;
        }
        rt->PopClip();
    }
    AfterPaint(rt, saved);
}

void STreeView::SetColorizeColor(COLORREF color)
{
    SPanel::SetColorizeColor(color);
    // Parked panels take the colour when they are bound again.
    for (const ItemInfo& info : m_visible) info.panel->ColorizeTree(color);
}

// ---- mouse ----

SItemPanel* STreeView::PanelFromPoint(POINT pt, RECT* rowOut)
{
    // The first bound row whose rectangle holds pt wins; rowOut receives that rectangle.
    for (const ItemInfo& info : m_visible) {
        const RECT rc = ItemRect(info.item);
        if (::PtInRect(&rc, pt)) {
            if (rowOut) *rowOut = rc;
            return info.panel;
        }
    }
    return nullptr;
}

// Its panel shows itself unselected.
void STreeView::OnPressOnEmpty()
{
    // The focus leaves the panel and the selected state is removed with events muted; the
    // selection clears even when the item has no bound panel.
    if (!m_hSelected) return;
    if (SAutoRefPtr<SItemPanel> panel = SelectedPanel()) {
        panel->DispatchHostMessage(WM_KILLFOCUS, 0, 0);
        panel->GetEventSet()->SetMuted(true);
        panel->ModifyItemState(0, kItemStateSelected);
        panel->GetEventSet()->SetMuted(false);
        panel->InvalidateRect(nullptr);
    }
    m_hSelected = 0;
}

// ---- keyboard ----

void STreeView::ChooseItem(HSTREEITEM item)
{
    // Shows the item, expanding ancestors, then selects it without events.
    if (!item) return;
    SAutoRefPtr<SWindow> keep(this);
    EnsureVisible(item);
    if (!IsDestroyed()) SetSel(item, false);
}

LRESULT STreeView::OnTvKeyDown(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_adapter) {
        SetMsgHandled(FALSE);
        return 0;
    }
    SAutoRefPtr<SWindow> keep(this);
    SAutoRefPtr<ITreeAdapter> adapter = m_adapter;
    // With m_bWantTab the selected panel sees the key first; if it handles it nothing more
    // happens.
    if (m_bWantTab) {
        if (SAutoRefPtr<SItemPanel> panel = SelectedPanel()) {
            panel->DispatchHostMessage(msg, wParam, lParam);
            if (panel->IsMsgHandled() || IsDestroyed()) return 0;
        }
    }
    const UINT vk = UINT(wParam);
    // Escape and Return go to the owner when there is one.
    if ((vk == VK_ESCAPE || vk == VK_RETURN) && GetOwner()) {
        GetOwner()->SendSwndMessage(msg, wParam, lParam);
        return 0;
    }
    const HSTREEITEM sel = m_hSelected;
    switch (vk) {
    case VK_PRIOR: OnScroll(TRUE, SB_PAGEUP, 0); return 0;
    case VK_NEXT: OnScroll(TRUE, SB_PAGEDOWN, 0); return 0;
    case VK_HOME: OnScroll(TRUE, SB_TOP, 0); return 0;
    case VK_END: OnScroll(TRUE, SB_BOTTOM, 0); return 0;
    // Left collapses an expanded item with children, otherwise moves to the previous visible item;
    // Right expands or moves to the next one.
    case VK_LEFT:
        if (sel && adapter->HasChildren(sel) && adapter->IsItemExpanded(sel)) adapter->ExpandItem(sel, kTvCollapse);
        else if (sel) ChooseItem(adapter->GetPrevVisibleItem(sel));
        return 0;
    case VK_RIGHT:
        if (sel && adapter->HasChildren(sel) && !adapter->IsItemExpanded(sel)) adapter->ExpandItem(sel, kTvExpand);
        else if (sel) ChooseItem(adapter->GetNextVisibleItem(sel));
        return 0;
    // With nothing selected Up and Down choose the first visible item.
    case VK_UP: ChooseItem(sel ? adapter->GetPrevVisibleItem(sel) : adapter->GetFirstVisibleItem()); return 0;
    case VK_DOWN: ChooseItem(sel ? adapter->GetNextVisibleItem(sel) : adapter->GetFirstVisibleItem()); return 0;
    default: break;
    }
    // Any other key goes to the item key handling.
    return OnItemKeyEvent(msg, wParam, lParam);
}

// ---- focus, size, end ----

void STreeView::OnTvSize(UINT type, SIZE size)
{
    // The base size handling runs first, so the bars and rows use the new client rectangle.
    SWindow::OnSize(type, size);
    if (!m_adapter) return;
    UpdateScrollBar();
    UpdateVisibleItems();
}

void STreeView::OnTvDestroy()
{
    // Observation stops before the panels go, so no notification reaches them while they are
    // destroyed.
    DetachAdapter();
    m_observer->Detach();
    DestroyPanels();
    SWindow::OnDestroy();
}

}  // namespace WUI
