// What the views showing rows of item panels share: the mouse goes to the
// panel holding the capture or the one under it (with hover entered and
// left), the wheel and keys to the selected panel, the cursor and tooltip to
// the panel the mouse is on. The view says where a panel's row lies, which
// panel is under a point and which one is selected. The host also keeps the
// panels that scrolled out, parked per view type, and runs the binding
// passes of an update; the view binds one pass.
#pragma once

#include "controls/SPanel.h"
#include "itemviews/IItemContainer.h"
#include "itemviews/SItemPanel.h"

#include <vector>

namespace WUI {

class SItemPanelHost : public SPanel, public IItemContainer {
public:
    // Binds the rows in sight, pass after pass while measured rows change
    // the totals (the bars follow), at most kMaxBindPasses times. Called
    // from inside a pass (a clamp of the bar, an adapter's call), it runs
    // once more after that pass. Nothing without rows to bind.
    void UpdateVisibleItems();
    // The bars follow the totals of what the view shows.
    virtual void UpdateScrollBar() = 0;

    // ---- IItemContainer ----
    void SetItemCapture(SItemPanel* panel, bool capture) override;
    BOOL DefersItemRedraw() override { return TRUE; }
    void RelayoutItem(SItemPanel* panel) override;

    // The capture panel, else the hovered one, may set the cursor; without
    // either (or when it declines) the panel's own cursor.
    BOOL OnSetCursor(POINT pt) override;
    // The hovered panel's tip; the panel's own without one.
    BOOL GetToolTipInfo(POINT pt, SwndToolTipInfo& info) override;

    // "wantTab": Tab goes to the view (and its selected panel) instead of
    // moving the focus on. Other names go to the panel.
    HRESULT SetAttribute(const SStringW& name, const SStringW& value, BOOL loading) override;
    UINT GetDlgCode() const override
    {
        return m_bWantTab ? kDlgCodeWantAllKeys : kDlgCodeWantSysKeys | kDlgCodeWantArrows;
    }

    // Key-down stays the view's own: its keys move its selection.
    WUI_SWND_MSG_MAP_BEGIN()
        WUI_MSG_HANDLER(WM_MOUSEWHEEL, OnItemMouseWheel)
        WUI_MSG_RANGE_HANDLER(WM_MOUSEMOVE, WM_MBUTTONDBLCLK, OnItemMouseEvent)
        WUI_MSG_RANGE_HANDLER(WM_XBUTTONDOWN, WM_XBUTTONDBLCLK, OnItemMouseEvent)
        WUI_MSG_VOID(WM_MOUSELEAVE, OnItemMouseLeave)
        WUI_MSG_RANGE_HANDLER(WM_KEYUP, WM_KEYLAST, OnItemKeyEvent)
        WUI_MSG_RANGE_HANDLER(WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, OnItemKeyEvent)
        WUI_MSG_WM_SETFOCUS(OnItemSetFocus)
        WUI_MSG_WM_KILLFOCUS(OnItemKillFocus)
    WUI_SWND_MSG_MAP_END(SPanel)

protected:
    bool m_bWantTab = false;

    // Binding passes of one update: measured rows change the totals, which
    // may bring more rows in sight; an adapter whose sizes never settle must
    // not keep the view binding for ever.
    static constexpr int kMaxBindPasses = 8;
    // The view types an adapter asks for, held to 1..1024.
    static int ClampViewTypes(int count) { return count < 1 ? 1 : (count > 1024 ? 1024 : count); }

    // The row of a shown panel in the view's coordinates (scrolling applied).
    virtual RECT PanelRowRect(SItemPanel* panel) = 0;
    // The shown panel under pt, its row into rowOut; null when none is.
    virtual SItemPanel* PanelFromPoint(POINT pt, RECT* rowOut) = 0;
    // The panel of the selection when it is in sight, else null.
    virtual SItemPanel* SelectedPanel() = 0;
    // A button went down on no row; nothing here. The view may be destroyed
    // when this returns.
    virtual void OnPressOnEmpty() {}

    // ---- binding and the panel pool ----
    // Whether the view has rows to bind (an adapter and what lays it out).
    virtual bool CanBind() const = 0;
    // One binding pass over the rows in sight; false when an adapter's call
    // cut it short and the update is to end.
    virtual bool BindVisibleRows() = 0;
    // The totals a pass may change by measuring rows.
    virtual SIZE MeasuredTotals() const = 0;
    // A panel was just made: the view subscribes to its events.
    virtual void OnPanelMade(SItemPanel* panel) = 0;

    // Parking lists for that many view types; only while none is parked.
    void SetPanelTypes(int count) { m_freeLists.assign(count, std::vector<SItemPanel*>()); }
    int PanelTypeCount() const { return int(m_freeLists.size()); }
    // A parked panel of the type, else a new one; null when none can be made.
    SItemPanel* TakeParkedOrNewPanel(int type);
    // Hides the panel, neither selected nor hovered (a hovered one is told
    // the mouse left), with no focus inside, and keeps it for reuse; a view
    // being destroyed, or a type without a list, destroys it instead.
    void ParkPanel(SItemPanel* panel, int type);
    int ParkedPanelCount() const;
    // A view being deleted mutes its panels, shown and parked: nothing may
    // reach it.
    void MutePanels(const std::vector<SItemPanel*>& shown);
    // Destroys the shown panels and every parked one, hover and capture
    // cleared. The view has emptied its own lists: a panel's destruction may
    // call back into it.
    void DestroyShownAndParked(const std::vector<SItemPanel*>& shown);

    // Drops the view's references to the panel (hover, capture).
    void ForgetPanel(SItemPanel* panel);
    // A mouse message's point made relative to a row.
    static LPARAM RelativePoint(LPARAM lParam, const RECT& row);

    LRESULT OnItemMouseEvent(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnItemMouseWheel(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnItemMouseLeave();
    LRESULT OnItemKeyEvent(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnItemSetFocus();
    void OnItemKillFocus();

    SItemPanel* m_pCapturePanel = nullptr;  // cleared whenever the panel is parked or destroyed
    SItemPanel* m_pHoverPanel = nullptr;    // the same
    int m_nUpdating = 0;                    // UpdateVisibleItems running
    bool m_bUpdatePending = false;          // asked again while running

private:
    std::vector<std::vector<SItemPanel*>> m_freeLists;  // parked panels per view type
};

}  // namespace WUI
