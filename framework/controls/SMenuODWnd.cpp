/*
 * Measures and paints owner-drawn popup menu items for a hidden owner window, using menu
 * attributes copied in at construction. Each item is painted off-screen into a render target from
 * the application's render factory, then copied onto the menu's device context. Measuring makes a
 * zero-size target only to size text in the menu font. Item records arrive through each item's
 * data pointer, which is null for separators. Menu setup and selection notifications go to the
 * real owner, owner-draw messages go to the SOwnerDraw dispatcher, and the rest go to
 * ReflectNotifications.
 */
#include "controls/SMenuODWnd.h"

#include "controls/SMenu.h"
#include "core/SApplication.h"
#include "core/SWindow.h"

#include <algorithm>

namespace WUI {

namespace {

// Each item's text is one line, centred vertically and cut with an ellipsis where it passes the
// text box's right edge.
const UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
// A separator without a skin of its own.
const UINT kBareSeparatorHeight = 3;

// Gives an empty pointer when there is no application, no render factory or the factory fails;
// every caller tests it and skips its work.
SAutoRefPtr<IRenderTarget> NewRenderTarget(int width, int height)
{
    SAutoRefPtr<IRenderTarget> rt;
    SApplication* app = SApplication::GetSingletonPtr();
    IRenderFactory* factory = app ? app->GetRenderFactory() : nullptr;
    IRenderTarget* made = nullptr;
    if (factory && factory->CreateRenderTarget(&made, width, height)) rt.Attach(made);
    return rt;
}

// Selects a font and a text colour into a render target for a scope.
class TextScope {
public:
    // A font is selected only when there is one, so without a font no saved font is kept; the
    // previous text colour is always saved.
    TextScope(IRenderTarget* rt, IFont* font, COLORREF colour) : m_rt(rt)
    {
        if (font) {
            IRenderObj* old = nullptr;
            rt->SelectObject(font, &old);
            m_saved.font.Attach(old);
        }
        m_saved.textColor = rt->SetTextColor(colour);
    }
    // Hands the saved font and colour to RestoreTextStyle when the scope ends, so the target
    // leaves the scope as it entered it.
    ~TextScope() { RestoreTextStyle(m_rt, m_saved); }
    // Copying is barred so the saved state is restored only once.
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;

private:
    IRenderTarget* m_rt;
    SPaintState m_saved;
};

}  // namespace

// The attributes are copied, so later changes to the menu's own SMenuAttr do not reach a popup
// that is already open.
SMenuODWnd::SMenuODWnd(HWND owner, const SMenuAttr& attr) : SMenuAttr(attr), m_hOwner(owner) {}

// Only the default message map is handled; init and select notifications are sent on to the owner
// and count as handled with result 0.
BOOL SMenuODWnd::ProcessWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0) return FALSE;
    switch (msg) {
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
        ::SendMessageW(m_hOwner, msg, wParam, lParam);
        result = 0;
        return TRUE;
    default: break;
    }
    // Draw, measure, delete, compare and menu-char messages are answered by SOwnerDraw; anything
    // else goes to ReflectNotifications.
    if (ProcessOwnerDrawMessage(msg, wParam, lParam, result)) return TRUE;
    BOOL handled = FALSE;
    result = ReflectNotifications(msg, wParam, lParam, handled);
    // A control that leaves its colours alone answers 0: the default colours apply.
    if (handled && msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC && result == 0) handled = FALSE;
    return handled;
}

SIZE SMenuODWnd::MeasureItemText(const SStringW& text)
{
    SIZE size = {0, 0};
    SAutoRefPtr<IRenderTarget> rt = NewRenderTarget(0, 0);
    if (!rt) return size;
    // The menu font is selected before measuring; otherwise the size would be that of the target's
    // own font.
    TextScope scope(rt, GetFont(), m_crTxtNormal);
    rt->MeasureText(text, text.GetLength(), &size);
    return size;
}

void SMenuODWnd::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    // Only menu items are measured; other owner-drawn controls keep what the message already
    // holds.
    if (mis->CtlType != ODT_MENU) return;
    const auto* data = reinterpret_cast<const SMenuItemData*>(mis->itemData);
    // A null record marks a separator, which takes no width and the separator skin's height, or 3
    // without a skin.
    if (!data) {
        mis->itemWidth = 0;
        mis->itemHeight = m_pSepSkin ? m_pSepSkin->GetSkinSize().cy : kBareSeparatorHeight;
        return;
    }
    const SIZE text = MeasureItemText(data->strText);
    int height = m_nItemHei;
    if (height == 0) {
        // Without an item skin the item fits its icon and its text.
        height = m_pItemSkin ? m_pItemSkin->GetSkinSize().cy : std::max<int>(m_szIcon.cy, text.cy) + 2 * m_nIconMargin;
    }
    // Example: a 16-wide icon, icon margin 2, text 60 wide and text margin 5 give 16 + 4 + 60 + 10
    // = 90; a maximum width of 80 cuts this to 80.
    int width = m_szIcon.cx + 2 * m_nIconMargin + text.cx + 2 * m_nTextMargin;
    if (m_nMaxWidth != -1 && m_nMaxWidth < width) width = m_nMaxWidth;
    mis->itemHeight = static_cast<UINT>(height);
    mis->itemWidth = static_cast<UINT>(width);
}

void SMenuODWnd::DrawItem(LPDRAWITEMSTRUCT dis)
{
    const RECT& rc = dis->rcItem;
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    // An empty item rectangle draws nothing.
    if (width <= 0 || height <= 0) return;
    SAutoRefPtr<IRenderTarget> rt = NewRenderTarget(width, height);
    if (!rt) return;
    // The item is drawn at the target's origin and copied to rcItem afterwards.
    const RECT box = {0, 0, width, height};
    // The item is copied without its alpha: what a skin leaves see-through
    // shows the menu colour, not black.
    rt->FillSolidRect(&box, ::GetSysColor(COLOR_MENU) | 0xFF000000);
    // A record means a menu item; without one the item is a separator, drawn only when a separator
    // skin exists and otherwise left in the menu colour.
    if (const auto* data = reinterpret_cast<const SMenuItemData*>(dis->itemData))
        DrawMenuItem(rt, box, *data, dis->itemState);
    else if (m_pSepSkin) m_pSepSkin->Draw(rt, &box, kSkinStateNormal);
    // The target's device context is the source of the copy and is given back right after it.
    HDC dc = rt->GetDC(0);
    ::BitBlt(dis->hDC, rc.left, rc.top, width, height, dc, 0, 0, SRCCOPY);
    rt->ReleaseDC(dc);
}

void SMenuODWnd::DrawMenuItem(IRenderTarget* rt, const RECT& box, const SMenuItemData& data, UINT state)
{
    const bool selected = (state & ODS_SELECTED) != 0;
    const bool grey = (state & ODS_GRAYED) != 0;
    const bool checked = (state & ODS_CHECKED) != 0;
    // With an item skin, selection shows as its hover state; without one, only a selected item
    // gets the system highlight colour.
    if (m_pItemSkin) m_pItemSkin->Draw(rt, &box, selected ? kSkinStateHover : kSkinStateNormal);
    else if (selected) rt->FillSolidRect(&box, ::GetSysColor(COLOR_HIGHLIGHT) | 0xFF000000);

    RECT icon;
    icon.left = m_nIconMargin;
    icon.right = icon.left + m_szIcon.cx;
    // The icon box is centred vertically: an item 24 high and a 16-high icon give top 4 and bottom
    // 20.
    icon.top = (box.bottom - m_szIcon.cy) / 2;
    icon.bottom = icon.top + m_szIcon.cy;
    // A checked item shows the check skin in place of its icon, in the hover state for radio items
    // and the normal state for check marks.
    if (checked) {
        if (m_pCheckSkin) m_pCheckSkin->Draw(rt, &icon, data.bRadio ? kSkinStateHover : kSkinStateNormal);
    } else if (data.iIcon != -1 && m_pIconSkin) {
        m_pIconSkin->Draw(rt, &icon, static_cast<DWORD>(data.iIcon));
    }

    // Text starts after the icon and both margins: icon margin 2, icon 16 and text margin 5 give a
    // left edge of 25. It ends one text margin before the right edge.
    RECT text = {icon.right + m_nIconMargin + m_nTextMargin, box.top, box.right - m_nTextMargin, box.bottom};
    {
        // Grey takes precedence over selection for the text colour.
        TextScope scope(rt, GetFont(), grey ? m_crTxtGray : selected ? m_crTxtSel : m_crTxtNormal);
        rt->DrawText(data.strText, data.strText.GetLength(), &text, kTextFormat);
    }
    // A skin with more than two states has its pushed state drawn over the selected item, text
    // included.
    if (selected && m_pItemSkin && m_pItemSkin->GetStates() > 2) m_pItemSkin->Draw(rt, &box, kSkinStatePushed);
}

LRESULT SMenuODWnd::OnMenuChar(UINT ch, UINT, HMENU menu)
{
    // The typed key goes through LowerMenuChar before being compared; an item whose hot key is
    // zero never matches.
    const wchar_t key = LowerMenuChar(static_cast<wchar_t>(ch));
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_DATA;
        // Items whose data cannot be read are skipped, and the search goes on to the next
        // position.
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        // Separators carry no record.
        const auto* data = reinterpret_cast<const SMenuItemData*>(info.dwItemData);
        // The first match wins; MNC_EXECUTE in the high word makes the menu run that item at once.
        if (data && data->vHotKey && data->vHotKey == key) return MAKELRESULT(i, MNC_EXECUTE);
    }
    // 0 leaves the key to the system's default handling.
    return 0;
}

}  // namespace WUI
