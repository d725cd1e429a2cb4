/*
 * Routes a row view's input to its item panels and manages their pooling. Mouse messages go to the
 * capturing panel, or else to the panel under the point, and the view keeps hover entered and left
 * as the pointer moves. Wheel and key messages go to the selected panel, which also has its focus
 * stored and restored with the view's focus. UpdateVisibleItems repeats the view's binding pass
 * while measured totals change or a nested request arrives. Panels that leave sight are parked per
 * view type and reused, and ForgetPanel drops the hover and capture pointers before a panel is
 * parked or destroyed.
 */
#include "itemviews/SItemPanelHost.h"

#include "base/AttrParse.h"
#include "itemviews/IListAdapter.h"

namespace WUI {

// The view itself takes the container's capture under its own handle. The recorded panel then
// receives every mouse message in OnItemMouseEvent, whatever lies under the pointer.
void SItemPanelHost::SetItemCapture(SItemPanel* panel, bool capture)
{
    if (capture) {
        if (GetContainer()) GetContainer()->SetCapture(m_swnd);
        m_pCapturePanel = panel;
    } else {
        if (GetContainer()) GetContainer()->ReleaseCapture();
        m_pCapturePanel = nullptr;
    }
}

void SItemPanelHost::RelayoutItem(SItemPanel* panel)
{
    // The layout runs at once, inside the caller's call.
    panel->LayoutChildren();
}

// ---- binding and the panel pool ----

void SItemPanelHost::UpdateVisibleItems()
{
    if (!CanBind()) return;
    // A nested call does not recurse. It only flags the running loop to do one more pass.
    if (m_nUpdating) {
        m_bUpdatePending = true;
        return;
    }
    SAutoRefPtr<SWindow> keep(this);  // an adapter's call may destroy the view
    ++m_nUpdating;
    for (int pass = 0; pass < kMaxBindPasses; ++pass) {
        // The flag is cleared at the start of each pass, so only requests made during this pass
        // cause another one.
        m_bUpdatePending = false;
        const SIZE before = MeasuredTotals();
        // The update ends when the view's pass cuts itself short, when the view was destroyed
        // meanwhile, or when it has nothing left to bind.
        if (!BindVisibleRows() || IsDestroyed() || !CanBind()) break;
        const SIZE after = MeasuredTotals();
        const bool changed = after.cx != before.cx || after.cy != before.cy;
        if (changed) UpdateScrollBar();
        // For example, pass 1 measures rows and the height total goes from 2000 to 2400, so the
        // bars are updated and the loop runs again. Pass 2 changes nothing and nobody asked again,
        // so the loop stops.
        if (!changed && !m_bUpdatePending) break;
    }
    --m_nUpdating;
}

SItemPanel* SItemPanelHost::TakeParkedOrNewPanel(int type)
{
    // Parked panels are taken back last in, first out.
    std::vector<SItemPanel*>& parked = m_freeLists[type];
    if (!parked.empty()) {
        SItemPanel* panel = parked.back();
        parked.pop_back();
        return panel;
    }
    // A new panel starts with an empty template and has the view as both its host and its item
    // container. OnPanelMade runs only here, so a reused panel is not subscribed twice.
    SItemPanel* panel = SItemPanel::CreateItemPanel(this, pugi::xml_node(), this);
    if (panel) OnPanelMade(panel);
    return panel;
}

void SItemPanelHost::ParkPanel(SItemPanel* panel, int type)
{
    // This is read before ForgetPanel clears m_pHoverPanel.
    const bool hovered = panel == m_pHoverPanel;
    ForgetPanel(panel);
    // The leave is sent while events are still live, so the view still hears the row's own leave
    // events.
    if (hovered || (panel->GetState() & kItemStateHover)) panel->DispatchHostMessage(WM_MOUSELEAVE, 0, 0);
    // The state changes and hiding below are the view's own doing and must fire no events.
    panel->GetEventSet()->SetMuted(true);
    if (panel->GetState() & kItemStateSelected) {
        panel->ModifyItemState(0, kItemStateSelected);
        panel->GetFocusManager()->ClearFocus();
    }
    panel->ModifyItemState(0, kItemStateHover);
    panel->SetVisible(FALSE, FALSE);
    panel->GetEventSet()->SetMuted(false);
    // A destroyed view or an unknown type keeps nothing parked.
    if (IsDestroyed() || type < 0 || type >= PanelTypeCount()) {
        panel->DestroyWindow();
        return;
    }
    m_freeLists[type].push_back(panel);
}

int SItemPanelHost::ParkedPanelCount() const
{
    int n = 0;
    for (const auto& list : m_freeLists) n += int(list.size());
    return n;
}

void SItemPanelHost::MutePanels(const std::vector<SItemPanel*>& shown)
{
    for (SItemPanel* panel : shown) panel->GetEventSet()->SetMuted(true);
    for (const auto& list : m_freeLists)
        for (SItemPanel* panel : list) panel->GetEventSet()->SetMuted(true);
}

void SItemPanelHost::DestroyShownAndParked(const std::vector<SItemPanel*>& shown)
{
    // The parking lists are emptied and every pointer is cleared before any DestroyWindow, so
    // callbacks from a destruction find no parked panel and no stale hover or capture.
    std::vector<SItemPanel*> panels = shown;
    for (const auto& list : m_freeLists) panels.insert(panels.end(), list.begin(), list.end());
    m_freeLists.clear();
    for (SItemPanel* panel : panels) ForgetPanel(panel);
    m_pHoverPanel = m_pCapturePanel = nullptr;
    for (SItemPanel* panel : panels) panel->DestroyWindow();
}

void SItemPanelHost::ForgetPanel(SItemPanel* panel)
{
    if (m_pHoverPanel == panel) m_pHoverPanel = nullptr;
    if (m_pCapturePanel == panel) {
        m_pCapturePanel = nullptr;
        // The container's capture is released only while the view still holds it.
        if (GetContainer() && GetCapture() == m_swnd) ReleaseCapture();
    }
}

// ---- mouse ----

LPARAM SItemPanelHost::RelativePoint(LPARAM lParam, const RECT& row)
{
    const POINT pt = WUI_MSG_POINT(lParam);
    // For example, the point (120, 75) on a row whose top-left is (0, 60) becomes (120, 15).
    return MAKELPARAM(pt.x - row.left, pt.y - row.top);
}

LRESULT SItemPanelHost::OnItemMouseEvent(UINT msg, WPARAM wParam, LPARAM lParam)
{
    SAutoRefPtr<SWindow> keep(this);  // a row's handler may destroy the view
    // While a panel captures, it gets everything and hover does not change.
    if (m_pCapturePanel) {
        SAutoRefPtr<SItemPanel> panel = m_pCapturePanel;
        panel->DispatchHostMessage(msg, wParam, RelativePoint(lParam, PanelRowRect(panel)));
        SetMsgHandled(TRUE);
        return 0;
    }
    LRESULT ignored = 0;
    const bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
    // A press is processed by the view itself before any row sees it.
    if (down) {
        SPanel::ProcessSwndMessage(msg, wParam, lParam, ignored);
        if (IsDestroyed()) return 0;
    }
    const POINT pt = WUI_MSG_POINT(lParam);
    RECT row = {0, 0, 0, 0};
    SItemPanel* hit = PanelFromPoint(pt, &row);
    if (down && !hit) {
        OnPressOnEmpty();
        if (IsDestroyed()) return 0;
    }
    // The old row is told it was left before the new one is entered. Both rows are invalidated so
    // their hover colours repaint.
    if (hit != m_pHoverPanel) {
        if (SAutoRefPtr<SItemPanel> left = m_pHoverPanel) {
            m_pHoverPanel = nullptr;
            left->DispatchHostMessage(WM_MOUSELEAVE, 0, 0);
            left->InvalidateRect(nullptr);
        }
        m_pHoverPanel = hit;
        if (hit) {
            SAutoRefPtr<SItemPanel> entered = hit;
            hit->DispatchHostMessage(WM_MOUSEHOVER, wParam, RelativePoint(lParam, row));
            hit->InvalidateRect(nullptr);
        }
    }
    if (IsDestroyed()) return 0;
    // The row is looked up again rather than reusing row, because the handlers above ran in
    // between.
    if (SAutoRefPtr<SItemPanel> hover = m_pHoverPanel)
        hover->DispatchHostMessage(msg, wParam, RelativePoint(lParam, PanelRowRect(hover)));
    // A button release reaches the view's own handling only after the row saw it.
    if (!IsDestroyed() && (msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP))
        SPanel::ProcessSwndMessage(msg, wParam, lParam, ignored);
    SetMsgHandled(TRUE);
    return 0;
}

LRESULT SItemPanelHost::OnItemMouseWheel(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (SAutoRefPtr<SItemPanel> panel = SelectedPanel()) {
        const LRESULT r = panel->DispatchHostMessage(msg, wParam, RelativePoint(lParam, PanelRowRect(panel)));
        // A nonzero answer from the row consumes the wheel. Otherwise the view scrolls.
        if (r) return r;
    }
    return OnPanelMouseWheel(msg, wParam, lParam);
}

void SItemPanelHost::OnItemMouseLeave()
{
    if (SAutoRefPtr<SItemPanel> panel = m_pHoverPanel) {
        m_pHoverPanel = nullptr;
        panel->DispatchHostMessage(WM_MOUSELEAVE, 0, 0);
    }
}

HRESULT SItemPanelHost::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    if (_wcsicmp(name, L"wantTab") != 0) return SPanel::SetAttribute(name, value, loading);
    // A malformed flag is refused and m_bWantTab stays as it was.
    return AfterSetAttribute(name, value, AttrParseFlag(value, m_bWantTab) ? kAttrNoRedraw : kAttrRefused);
}

BOOL SItemPanelHost::OnSetCursor(POINT pt)
{
    SItemPanel* panel = m_pCapturePanel ? m_pCapturePanel : m_pHoverPanel;
    if (panel) {
        SAutoRefPtr<SItemPanel> keep = panel;
        const RECT row = PanelRowRect(panel);
        // The point is made relative to the row, as RelativePoint does.
        if (panel->DispatchHostMessage(WM_SETCURSOR, 0, MAKELPARAM(pt.x - row.left, pt.y - row.top))) return TRUE;
    }
    return SPanel::OnSetCursor(pt);
}

BOOL SItemPanelHost::GetToolTipInfo(POINT pt, SwndToolTipInfo& info)
{
    // pt stays in the view's coordinates, as the panel's GetToolTipInfo expects.
    if (m_pHoverPanel) return m_pHoverPanel->GetToolTipInfo(pt, info);
    return SPanel::GetToolTipInfo(pt, info);
}

// ---- keyboard and focus ----

LRESULT SItemPanelHost::OnItemKeyEvent(UINT msg, WPARAM wParam, LPARAM lParam)
{
    SAutoRefPtr<SItemPanel> panel = SelectedPanel();
    // With no selected row in sight, the key is left for the view's default handling.
    if (!panel) {
        SetMsgHandled(FALSE);
        return 0;
    }
    const LRESULT r = panel->DispatchHostMessage(msg, wParam, lParam);
    // The view reports handled exactly when the row did.
    SetMsgHandled(panel->IsMsgHandled());
    return r;
}

void SItemPanelHost::OnItemSetFocus()
{
    SWindow::OnSetFocus();
    // The selected row gets back the focus it had inside it.
    if (SItemPanel* panel = SelectedPanel()) panel->GetFocusManager()->RestoreFocus();
}

void SItemPanelHost::OnItemKillFocus()
{
    SWindow::OnKillFocus();
    // The row remembers its focused element for the next OnItemSetFocus.
    if (SItemPanel* panel = SelectedPanel()) panel->GetFocusManager()->StoreFocus();
}

}  // namespace WUI
