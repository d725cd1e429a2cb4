/*
 * Shows an adapter's rows as item panels, creating panels only for rows inside the scrolled page.
 * The template child sets up a locator that keeps row tops and heights; SetAdapter needs that
 * locator first and refuses without it. Adapter notifications arrive through the observer, and
 * scrolling and sizing ask for the visible rows to be updated. BindVisibleRows hands each row a
 * panel, preferring the one that showed it last time, and parks panels that are not used.
 * m_visible holds the bound panels in row order starting at m_iFirstVisible, and selection is kept
 * as the row index m_iSelItem.
 */
#include "itemviews/SListView.h"

#include "controls/ControlAttr.h"
#include "base/XmlLookup.h"
#include "itemviews/SListViewItemLocatorFix.h"
#include "itemviews/SListViewItemLocatorFlex.h"

#include <algorithm>
#include <new>

namespace WUI {

namespace {

// Row height used when the template's defHeight is missing or below 1.
const int kDefaultRowHeight = 30;

}  // namespace

// Does nothing while no view is held.
void SListViewDataSetObserver::OnDataSetChanged()
{
    if (m_view) m_view->OnDataSetChanged();
}

void SListViewDataSetObserver::OnDataSetInvalidated()
{
    if (m_view) m_view->OnDataSetInvalidated();
}

// The observer reference is taken over by m_observer. The two selection events are registered so
// handlers can subscribe to them.
SListView::SListView()
{
    m_observer.Attach(new SListViewDataSetObserver(this));
    m_dwFlags |= kFlagFocusable;
    SPanel::SetAttribute(L"updateInterval", L"40", TRUE);
    m_evtSet.AddEvent<EventLVSelChanging>();
    m_evtSet.AddEvent<EventLVSelChanged>();
}

// Normally WM_DESTROY has given every panel up. A view released without it
// gives them up here with their events muted: nothing may reach the view
// being deleted.
SListView::~SListView()
{
    // Unregistering and detaching first keeps any data notification from reaching the view while
    // its panels go.
    DetachAdapter();
    m_observer->Detach();
    MutePanels(ShownPanels());
    // Cleared before the panels are destroyed, so nothing later follows a pointer into a freed
    // panel.
    m_pHoverPanel = m_pCapturePanel = nullptr;
    DestroyPanels();
}

int SListView::Count() const
{
    // A negative adapter count reads as 0, for example -3 gives 0.
    return m_adapter ? std::max(0, m_adapter->GetCount()) : 0;
}

int SListView::GetPanelCount() const
{
    return m_visible.GetCount() + ParkedPanelCount();
}

// ---- attributes and template ----

HRESULT SListView::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    HRESULT hr;
    if (_wcsicmp(name, L"dividerSkin") == 0) {
        m_pDividerSkin = FindSkin(value);
        hr = kAttrRedraw;
    } else if (_wcsicmp(name, L"dividerSize") == 0) {
        // The locator takes the divider size only when it is built in CreateChildren, so a later
        // change does not reach an existing locator.
        hr = AttrParseInt(value, m_nDividerSize, true, 0, 0x7FFF) ? kAttrNoRedraw : kAttrRefused;
    } else {
        return SItemPanelHost::SetAttribute(name, value, loading);
    }
    return AfterSetAttribute(name, value, hr);
}

BOOL SListView::CreateChildren(pugi::xml_node node)
{
    pugi::xml_node tmpl = XmlChildNoCase(node, L"template");
    // Without a template no locator is made, and SetAdapter then returns false.
    if (!tmpl) return TRUE;
    // Reset first, so a second call replaces the stored template instead of adding a second one.
    m_tmplDoc.reset();
    m_tmplDoc.append_copy(tmpl);
    int itemHeight = -1, defHeight = kDefaultRowHeight;
    AttrParseInt(XmlAttributeNoCase(tmpl, L"itemHeight").as_string(L"-1"), itemHeight);
    AttrParseInt(XmlAttributeNoCase(tmpl, L"defHeight").as_string(L"30"), defHeight);
    if (defHeight < 1) defHeight = kDefaultRowHeight;
    SAutoRefPtr<IListViewItemLocator> locator;
    // itemHeight 0 or less (absent reads -1) picks the measuring locator, starting rows at
    // defHeight. For example, itemHeight="24" gives fixed 24-pixel rows, and no itemHeight gives
    // measured rows that start at 30.
    if (itemHeight <= 0) locator.Attach(new (std::nothrow) SListViewItemLocatorFlex(defHeight, m_nDividerSize));
    else locator.Attach(new (std::nothrow) SListViewItemLocatorFix(itemHeight, m_nDividerSize));
    if (!locator) return FALSE;
    SetItemLocator(locator);
    return TRUE;
}

void SListView::SetItemLocator(IListViewItemLocator* locator)
{
    // A null locator is ignored. A new one takes the current adapter and the rows are laid out
    // again.
    if (!locator) return;
    m_locator = locator;
    m_locator->SetAdapter(m_adapter);
    OnDataSetChanged();
}

// ---- adapter ----

void SListView::DetachAdapter()
{
    // m_bObserving makes sure only an observer that was registered gets unregistered. m_adapter
    // itself is left in place.
    if (m_bObserving && m_adapter) m_adapter->UnregisterObserver(m_observer);
    m_bObserving = false;
}

bool SListView::SetAdapter(IListAdapter* adapter)
{
    // Fails until CreateChildren has made a locator, and fails after destruction.
    if (!m_locator || IsDestroyed()) return false;
    // Holds the new adapter for the whole call, even if a callback drops every other reference.
    SAutoRefPtr<IListAdapter> keep(adapter);
    if (m_adapter) {
        DetachAdapter();
        // Old panels go because the new adapter's view types may differ.
        DestroyPanels();
    }
    m_adapter = adapter;
    m_locator->SetAdapter(adapter);
    if (!adapter) {
        m_iSelItem = -1;
        UpdateScrollBar();
        return true;
    }
    // The adapter may call back into the view here and replace the adapter or destroy the view;
    // the next line checks for both.
    adapter->InitFromTemplate(m_tmplDoc.first_child());
    if (m_adapter != adapter || IsDestroyed()) return false;  // replaced from inside the call
    adapter->RegisterObserver(m_observer);
    m_bObserving = true;
    SetPanelTypes(ClampViewTypes(adapter->GetViewTypeCount()));
    OnDataSetChanged();
    return true;
}

void SListView::OnDataSetChanged()
{
    if (!m_adapter || !m_locator || IsDestroyed()) return;
    m_locator->OnDataSetChanged();
    // A selection past the new count is dropped: with row 7 selected and 5 rows left, it becomes
    // -1.
    if (m_iSelItem >= Count()) m_iSelItem = -1;
    UpdateScrollBar();
    UpdateVisibleItems();
}

void SListView::OnDataSetInvalidated()
{
    if (IsDestroyed()) return;
    // Only marks the rows. OnLvPaint updates them before the next paint.
    m_bDataSetInvalidated = true;
    Invalidate();
}

// ---- scrolling ----

void SListView::UpdateScrollBar()
{
    // The page is the list height and the total comes from the locator. For example, total 1000,
    // page 300 and position 900 clamp to 700.
    const RECT client = GetListRect();
    const int page = std::max(0L, client.bottom - client.top);
    const int total = m_locator ? m_locator->GetTotalHeight() : 0;
    m_wBarVisible = SSB_NULL;
    m_siVer.nMin = 0;
    m_siVer.nPage = UINT(page);
    int pos = m_siVer.nPos;
    if (page < total) {
        m_wBarVisible |= SSB_VERT;
        m_siVer.nMax = total - 1;
        pos = std::min(pos, total - page);  // the last page ends at the last row
    } else {
        // When everything fits, the position returns to 0 and nMax equals page-1, so the vertical
        // bar stays hidden.
        pos = 0;
        m_siVer.nMax = page - 1;
    }
    // Every caller binds the rows next: the move of the bar alone binds nothing.
    const bool was = m_bSettingBar;
    // Saved and restored so nested calls keep the outer value. OnScroll skips updating rows while
    // it is set.
    m_bSettingBar = true;
    SetScrollPos(TRUE, pos, FALSE);
    m_bSettingBar = was;
    SendSwndMessage(WM_NCCALCSIZE);
    Invalidate();
}

int SListView::GetScrollLineSize(BOOL)
{
    return m_locator ? m_locator->GetLineStep() : SPanel::GetScrollLineSize(TRUE);
}

BOOL SListView::OnScroll(BOOL vertical, UINT code, int pos)
{
    SPanel::OnScroll(vertical, code, pos);
    // Rows are updated only for a vertical move away from the position last bound; m_nBoundPos is
    // set in BindVisibleRows.
    if (vertical && !m_bSettingBar && GetScrollPos(TRUE) != m_nBoundPos) {
        UpdateVisibleItems();
        if (code == SB_THUMBTRACK) ThrottledUpdate();
    }
    return TRUE;
}

void SListView::EnsureVisible(int index)
{
    if (!m_locator || index < 0 || index >= Count()) return;
    const RECT client = GetListRect();
    const int page = client.bottom - client.top;
    const int first = m_iFirstVisible, last = first + m_visible.GetCount();
    // A row at or above the first shown row is scrolled to the top. Rows strictly before the last
    // shown one stay put, and the last row scrolls to the bottom. Any other row is placed so it
    // ends at the page bottom: with 30-pixel rows, no divider and a 100-pixel page, row 5 gives
    // top of row 6 (180) minus 100, so position 80.
    if (index <= first) OnScroll(TRUE, SB_THUMBPOSITION, m_locator->GetItemTop(index));
    else if (index < last - 1) return;
    else if (index == Count() - 1) OnScroll(TRUE, SB_BOTTOM, 0);
    else OnScroll(TRUE, SB_THUMBPOSITION, m_locator->GetItemTop(index + 1) - page);
}

// ---- binding ----

SIZE SListView::MeasuredTotals() const
{
    // Fixed-height locators report 0 here; measuring locators report the height measured so far.
    return SIZE{0, m_locator->HasFixedHeight() ? 0 : m_locator->GetTotalHeight()};
}

bool SListView::BindVisibleRows()
{
    // Local references keep the adapter and locator alive through adapter callbacks, and `aborted`
    // compares against them to see whether either was replaced.
    SAutoRefPtr<IListAdapter> adapter = m_adapter;
    SAutoRefPtr<IListViewItemLocator> locator = m_locator;
    const RECT client = GetListRect();
    const int width = std::max(0, GetRowWidth()), page = std::max(0L, client.bottom - client.top);
    const int pos = GetScrollPos(TRUE);
    // Recorded so OnScroll can tell whether the position has changed since this pass.
    m_nBoundPos = pos;
    const int oldFirst = m_iFirstVisible;
    // Hover is remembered by row index, because the hovered panel may be handed to another row
    // below.
    const int hoverIndex = m_pHoverPanel ? int(m_pHoverPanel->GetItemIndex()) : -1;
    m_pHoverPanel = nullptr;

    SArray<ItemInfo> old;
    old.Grow(m_visible.GetCount());
    // old[k] holds the panel that showed row oldFirst+k in the last pass.
    for (SList<ItemInfo>::Node* n = m_visible.GetHead(); n; n = n->pNext) old.Add(n->data);
    m_visible.RemoveAll();

    // An adapter's call that replaced the adapter or destroyed the view ends the pass.
    auto aborted = [&] { return IsDestroyed() || m_adapter != adapter || m_locator != locator; };
    const int count = Count();
    const int first = locator->GetItemAt(pos);
    // Rows that surely leave sight give their panels up first, so rows
    // coming in take them instead of new ones. The end of sight is a guess
    // where rows are still to be measured; a panel parked too early is
    // simply taken back.
    if (oldFirst >= 0 && first >= 0) {
        // The last row in sight; past the end it becomes the final row.
        int last = locator->GetItemAt(pos + std::max(1, page) - 1);
        if (last < 0) last = count - 1;
        for (int k = 0; k < old.GetCount(); ++k) {
            const int row = oldFirst + k;
            if (!old[k].panel || (row >= first && row <= last)) continue;
            ParkPanel(old[k].panel, old[k].type);
            old[k].panel = nullptr;
        }
    }
    int i = first;
    int y = i >= 0 ? locator->GetItemTop(i) : 0;
    bool stop = false;
    while (!stop && i >= 0 && i < count && y < pos + page) {
        const DWORD state =
            (i == hoverIndex ? DWORD(kItemStateHover) : 0u) | (i == m_iSelItem ? DWORD(kItemStateSelected) : 0u);
        int type = adapter->GetViewType(i, state);
        if (aborted()) break;
        // A view type the panel pool does not know falls back to type 0.
        if (type < 0 || type >= PanelTypeCount()) type = 0;
        SItemPanel* panel = TakePanel(i, type, old, oldFirst);
        if (!panel) break;
        if (!m_visible.AddTail(ItemInfo{panel, type})) {
            panel->DestroyWindow();
            break;
        }
        panel->SetItemIndex(i);
        panel->SetVisible(TRUE, FALSE);
        // A measured row starts at page height and gets its real height from MeasureItem below.
        RECT rc = {0, 0, width, locator->HasFixedHeight() ? locator->GetItemHeight(i) : page};
        panel->Move(&rc);
        // Muting keeps the state change made during binding from raising panel events.
        panel->GetEventSet()->SetMuted(true);
        panel->ModifyItemState(state, ~state & (kItemStateHover | kItemStateSelected));
        panel->GetEventSet()->SetMuted(false);
        if (state & kItemStateHover) m_pHoverPanel = panel;
        adapter->BindItem(i, panel, m_tmplDoc.first_child());
        if (aborted()) break;
        panel->ColorizeTree(GetColorizeColor());
        if (!locator->HasFixedHeight()) {
            const RECT area = {0, 0, width, 0};
            const SIZE size = adapter->MeasureItem(i, panel, &area);
            if (aborted()) break;
            // A negative measured height becomes 0, and the height is stored in the locator so
            // later tops use it.
            rc.bottom = std::max(0L, size.cy);
            panel->Move(&rc);
            locator->SetItemHeight(i, rc.bottom);
        }
        panel->UpdateLayout();
        // Row tops advance by row height plus the divider strip.
        y = NextRowTop(i, y, rc.bottom - rc.top);
        ++i;
    }
    if (aborted()) {
        // The rows now belong to another adapter, or to nobody: what was taken out goes.
        for (int k = 0; k < old.GetCount(); ++k)
            if (old[k].panel) {
                // Leftover panels are forgotten and destroyed rather than parked, since the pool's
                // types belonged to the replaced adapter. The pass still reports true.
                ForgetPanel(old[k].panel);
                old[k].panel->DestroyWindow();
            }
        return true;
    }
    for (int k = 0; k < old.GetCount(); ++k)
        if (old[k].panel) ParkPanel(old[k].panel, old[k].type);
    // With no row bound the view reads as having no first visible row.
    m_iFirstVisible = m_visible.IsEmpty() ? -1 : first;
    return true;
}

SItemPanel* SListView::TakePanel(int i, int type, SArray<ItemInfo>& old, int oldFirst)
{
    // Reuses the panel that showed this row last pass when its type matches. For example, with
    // oldFirst 10, row 12 looks at old[2]. Panels left in old are parked by the caller.
    if (oldFirst >= 0 && i >= oldFirst && i - oldFirst < old.GetCount()) {
        ItemInfo& entry = old[i - oldFirst];
        if (entry.panel && entry.type == type) {
            SItemPanel* panel = entry.panel;
            entry.panel = nullptr;
            return panel;
        }
    }
    SItemPanel* panel = TakeParkedOrNewPanel(type);
    if (panel) panel->SetItemIndex(i);
    return panel;
}

void SListView::OnPanelMade(SItemPanel* panel)
{
    // Every panel made is subscribed once, so any click on it reaches OnItemClick.
    panel->GetEventSet()->SubscribeEvent(EventItemPanelClick::EventID, &SListView::OnItemClick, this);
}

std::vector<SItemPanel*> SListView::ShownPanels() const
{
    // Returns a copy, so callers can walk it while the list itself changes.
    std::vector<SItemPanel*> panels;
    for (SList<ItemInfo>::Node* n = m_visible.GetHead(); n; n = n->pNext) panels.push_back(n->data.panel);
    return panels;
}

// The lists are emptied before any panel goes: its destruction may call
// back into the view.
void SListView::DestroyPanels()
{
    const std::vector<SItemPanel*> shown = ShownPanels();
    m_visible.RemoveAll();
    m_iFirstVisible = -1;
    // -1 makes the next scroll bind rows again whatever its position.
    m_nBoundPos = -1;
    DestroyShownAndParked(shown);
}

SItemPanel* SListView::GetItemPanel(int index)
{
    // Only bound rows have panels; -1 and rows outside the page give null.
    if (m_iFirstVisible < 0 || index < m_iFirstVisible) return nullptr;
    int i = m_iFirstVisible;
    for (SList<ItemInfo>::Node* n = m_visible.GetHead(); n; n = n->pNext, ++i)
        if (i == index) return n->data.panel;
    return nullptr;
}

SItemPanel* SListView::SelectedPanel()
{
    return GetItemPanel(m_iSelItem);
}

// ---- IItemContainer ----

RECT SListView::GetListRect() const
{
    return GetClientRect();
}

// The row index is unused: every row is followed by the same divider strip.
int SListView::NextRowTop(int, int top, int height)
{
    return top + height + DividerStripHeight();
}

int SListView::DividerStripHeight()
{
    return m_locator ? m_locator->GetDividerHeight() : 0;
}

int SListView::GetRowWidth() const
{
    const RECT rc = GetListRect();
    return rc.right - rc.left;
}

RECT SListView::RowRect(int index) const
{
    RECT rc = GetListRect();
    // Without a locator the rectangle is empty at the list's top-left.
    if (!m_locator) return RECT{rc.left, rc.top, rc.left, rc.top};
    // Locator tops are shifted by the scroll position into client coordinates.
    rc.top += m_locator->GetItemTop(index) - GetScrollPos(TRUE);
    rc.bottom = rc.top + m_locator->GetItemHeight(index);
    return rc;
}

RECT SListView::PanelRowRect(SItemPanel* panel)
{
    return RowRect(int(panel->GetItemIndex()));
}

BOOL SListView::GetItemRect(SItemPanel* panel, RECT* out)
{
    *out = RowRect(int(panel->GetItemIndex()));
    return TRUE;
}

// ---- selection ----

void SListView::SetSel(int index, bool notify)
{
    // Rows past the count are ignored, and any negative index means no selection.
    if (!m_adapter || index >= Count()) return;
    if (index < 0) index = -1;
    const int old = m_iSelItem;
    // Keeps the view alive through event handlers.
    SAutoRefPtr<SWindow> keep(this);
    if (notify) {
        EventLVSelChanging changing(this, old, index);
        FireEvent(changing);
        if (changing.bCancel || IsDestroyed()) return;
        // The changing handler may have shrunk the data, so the index is checked again.
        if (!m_adapter || index >= Count()) return;  // the handler took the row away
    }
    if (old == index) return;
    // The handler may have selected another row itself: that one shows unselected.
    const int shown = m_iSelItem;
    m_iSelItem = index;
    if (SItemPanel* panel = GetItemPanel(shown)) {
        // Focus leaves the row losing the selection, so keys stop going to its controls.
        panel->GetFocusManager()->ClearFocus();
        panel->ModifyItemState(0, kItemStateSelected);
        panel->InvalidateRect(nullptr);
    }
    if (SItemPanel* panel = GetItemPanel(index)) {
        panel->ModifyItemState(kItemStateSelected, 0);
        panel->InvalidateRect(nullptr);
    }
    if (!notify) return;
    EventLVSelChanged changed(this, old, index);
    FireEvent(changed);
}

bool SListView::OnItemClick(EventArgs& args)
{
    SItemPanel* panel = static_cast<SItemPanel*>(args.sender);
    const int index = int(panel->GetItemIndex());
    // Clicking the selected row again fires no events.
    if (index != m_iSelItem) SetSel(index, true);
    return true;
}

// ---- painting ----

void SListView::OnLvPaint(IRenderTarget* rt)
{
    if (!rt) return;
    // An invalidation since the last paint updates the rows first, so stale panels are not drawn.
    if (m_bDataSetInvalidated) {
        UpdateVisibleItems();
        m_bDataSetInvalidated = false;
    }
    SPaintState saved;
    BeforePaint(rt, saved);
    if (m_iFirstVisible != -1 && m_locator) {
        const RECT list = GetListRect();
        rt->PushClipRect(&list, RGN_AND);
        RECT box;
        rt->GetClipBox(&box);
        const int strip = DividerStripHeight();
        int index = m_iFirstVisible;
        for (SList<ItemInfo>::Node* n = m_visible.GetHead(); n; n = n->pNext, ++index) {
            const RECT row = RowRect(index);
            RECT meet;
            // Only rows meeting the clip box are drawn, but the divider under every bound row is
            // drawn.
            if (::IntersectRect(&meet, &row, &box)) n->data.panel->Draw(rt, row);
            if (m_pDividerSkin && strip > 0) {
                const RECT divider = {row.left, row.bottom, row.right, row.bottom + strip};
                m_pDividerSkin->Draw(rt, &divider, 0);
            }
        }
        rt->PopClip();
    }
    AfterPaint(rt, saved);
}

void SListView::SetColorizeColor(COLORREF color)
{
    SPanel::SetColorizeColor(color);
    // Parked panels get the colour when next bound (ColorizeTree in BindVisibleRows).
    for (SList<ItemInfo>::Node* n = m_visible.GetHead(); n; n = n->pNext) n->data.panel->ColorizeTree(color);
}

// ---- mouse ----

SItemPanel* SListView::PanelFromPoint(POINT pt, RECT* rowOut)
{
    // Only bound rows are hit; rowOut is optional.
    int index = m_iFirstVisible;
    for (SList<ItemInfo>::Node* n = m_visible.GetHead(); n; n = n->pNext, ++index) {
        const RECT row = RowRect(index);
        if (::PtInRect(&row, pt)) {
            if (rowOut) *rowOut = row;
            return n->data.panel;
        }
    }
    return nullptr;
}

// ---- keyboard ----

void SListView::ChooseRow(int index)
{
    // Scrolling first lets the new row have a panel before selection marks it. Keyboard selection
    // fires no selection events.
    EnsureVisible(index);
    SetSel(index, false);
}

LRESULT SListView::OnLvKeyDown(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_adapter) {
        // Without an adapter the key is left for others.
        SetMsgHandled(FALSE);
        return 0;
    }
    SAutoRefPtr<SWindow> keep(this);
    if (PanelTakesKey(msg, wParam, lParam)) return 0;
    const UINT vk = UINT(wParam);
    if ((vk == VK_ESCAPE || vk == VK_RETURN) && GetOwner()) {
        GetOwner()->SendSwndMessage(msg, wParam, lParam);
        return 0;
    }
    const int count = Count();
    if (vk == VK_DOWN || vk == VK_UP) {
        // From no selection (-1), Down picks row 0 and Up does nothing. At either end nothing
        // moves.
        if (vk == VK_DOWN && m_iSelItem < count - 1) ChooseRow(m_iSelItem + 1);
        else if (vk == VK_UP && m_iSelItem > 0) ChooseRow(m_iSelItem - 1);
        return 0;
    }
    int target;
    if (!ScrollForKey(vk, &target)) {
        SetMsgHandled(FALSE);
        return 0;
    }
    if (target >= 0) ChooseRow(target);
    return 0;
}

bool SListView::PanelTakesKey(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Keys go to the selected row's panel only with m_bWantTab and only when that row is bound.
    if (!m_bWantTab) return false;
    SAutoRefPtr<SItemPanel> panel = SelectedPanel();
    if (!panel) return false;
    panel->DispatchHostMessage(msg, wParam, lParam);
    // A view destroyed during dispatch also counts as handled, so nothing else touches it.
    return panel->IsMsgHandled() || IsDestroyed();
}

bool SListView::ScrollForKey(UINT vk, int* target)
{
    UINT code;
    bool toFirst;
    switch (vk) {
    case VK_PRIOR: code = SB_PAGEUP, toFirst = true; break;
    case VK_NEXT: code = SB_PAGEDOWN, toFirst = false; break;
    case VK_HOME: code = SB_TOP, toFirst = true; break;
    case VK_END: code = SB_BOTTOM, toFirst = false; break;
    default: return false;
    }
    // Page and Home/End keys scroll first, then select the first or last bound row: the first for
    // Page Up and Home, the last for Page Down and End.
    OnScroll(TRUE, code, 0);
    // -1 when the scroll destroyed the view or left no rows bound.
    if (IsDestroyed() || m_visible.IsEmpty()) *target = -1;
    else *target = toFirst ? m_iFirstVisible : m_iFirstVisible + m_visible.GetCount() - 1;
    return true;
}

// ---- focus, size, end ----

void SListView::OnLvSize(UINT type, SIZE size)
{
    SWindow::OnSize(type, size);
    UpdateScrollBar();
    if (!m_locator) return;
    const int width = GetRowWidth();
    int index = m_iFirstVisible;
    for (SList<ItemInfo>::Node* n = m_visible.GetHead(); n; n = n->pNext, ++index) {
        // Bound panels take the new width before the rows are updated.
        const RECT rc = {0, 0, width, m_locator->GetItemHeight(index)};
        n->data.panel->Move(&rc);
    }
    UpdateVisibleItems();
}

void SListView::OnLvDestroy()
{
    // Same order as the destructor: adapter and observer first, then panels, then the base
    // handling.
    DetachAdapter();
    m_observer->Detach();
    DestroyPanels();
    SWindow::OnDestroy();
}

}  // namespace WUI
