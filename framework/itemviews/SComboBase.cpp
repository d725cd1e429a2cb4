/*
 * Implements the behaviour the combo boxes share: attribute parsing, making the optional edit and
 * the list element, text access, painting the drop button, and opening and closing the drop-down
 * window. A subclass supplies the list through the pure virtual members, and the base turns the
 * list's selection events into OnSelChanged and EventCBSelChange. m_dwBtnState holds the button as
 * 0 normal, 1 hover or 2 open, and mouse handling leaves it alone while it is 2. DropDown makes
 * the popup; OnCreateDropDown and OnDestroyDropDown move the list element between the combo's
 * container and the popup's root. Several paths hold a reference on the combo because handlers
 * they call may destroy it.
 */
#include "itemviews/SComboBase.h"

#include "controls/ControlAttr.h"
#include "controls/RichEditEvents.h"
#include "core/SApplication.h"
#include "base/XmlLookup.h"
#include "itemviews/SComboEdit.h"

#include <algorithm>
#include <new>

namespace WUI {

namespace {

// Upper bound accepted for the dropHeight attribute.
const int kMaxDropHeight = 0x7FFF;

}  // namespace

// The built-in drop button is the default skin until btnSkin names another; both events are
// registered here so handlers can subscribe to them.
SComboBase::SComboBase() : m_pSkinBtn(BuiltinSkin(kSkinSysDropBtn))
{
    m_dwFlags |= kFlagFocusable;
    m_style.SetAttribute(L"align", L"left", TRUE);
    m_style.SetAttribute(L"valign", L"middle", TRUE);
    m_evtSet.AddEvent<EventCBSelChange>();
    m_evtSet.AddEvent<EventRENotify>();
}

SComboBase::~SComboBase() = default;

// ---- attributes and children ----

HRESULT SComboBase::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    // Each integer attribute maps to a member pointer and the inclusive range AttrParseInt
    // accepts; an unparsable or out-of-range value is refused and the member keeps its old value.
    struct Entry {
        LPCWSTR name;
        int SComboBase::*member;
        int low, high;
    };
    static const Entry kInts[] = {
        {L"dropHeight", &SComboBase::m_nDropHeight, 0, kMaxDropHeight},
        {L"curSel", &SComboBase::m_iInitSel, -1, 0x7FFFFFFF},
        {L"animateTime", &SComboBase::m_nAnimTime, 0, 10000},
    };
    for (const Entry& e : kInts) {
        if (_wcsicmp(name, e.name) != 0) continue;
        int n;
        if (!AttrParseInt(value, n, true, e.low, e.high)) return kAttrRefused;
        this->*e.member = n;
        return AfterSetAttribute(name, value, kAttrNoRedraw);
    }
    if (_wcsicmp(name, L"dropDown") == 0) {
        // Only 0 and 1 are taken.
        if (!AttrParseFlag(value, m_bDropdown, 0, 1)) return kAttrRefused;
        return AfterSetAttribute(name, value, kAttrNoRedraw);
    }
    if (_wcsicmp(name, L"btnSkin") == 0) {
        ISkinObj* skin = FindSkin(value);
        if (!skin) return kAttrRefused;
        m_pSkinBtn = skin;
        return AfterSetAttribute(name, value, kAttrRedraw);
    }
    return SWindow::SetAttribute(name, value, loading);
}

BOOL SComboBase::CreateChildren(pugi::xml_node node)
{
    // Each call starts from an empty copy, so a later creation without dropdownStyle keeps no
    // older style; the copy outlives node because OnCreateDropDown reads it when the list opens.
    m_xmlDropdownStyle.reset();
    if (pugi::xml_node style = XmlChildNoCase(node, L"dropdownStyle")) m_xmlDropdownStyle.append_copy(style);
    // The edit is made only for editable combos (dropDown 0), and before the list, so a failed
    // edit stops creation before any list exists.
    if (!m_bDropdown && !CreateEdit(node)) return FALSE;
    return CreateListBox(node);
}

void SComboBase::SetUpListElement(SWindow* list, pugi::xml_node node)
{
    // While closed the list sits in the combo's container; OnCreateDropDown moves it into the
    // popup and OnDestroyDropDown sets the container back.
    list->SetContainer(GetContainer());
    if (pugi::xml_node style = XmlChildNoCase(node, L"liststyle")) list->InitFromXml(style);
    else list->SendSwndMessage(WM_CREATE);
    // Fills its parent, so inside the popup the list takes the whole drop-down window.
    list->SetAttribute(L"pos", L"0,0,-0,-0", TRUE);
    list->SetOwner(this);
    list->SetID(kComboListId);
    list->SetVisible(FALSE);
}

int SComboBase::CappedListHeight(const SWindow* list, long long contentHeight) const
{
    const RECT& margin = list->GetStyle().m_rcMargin;
    // Summing in long long keeps a huge content height from wrapping, and the min fits int because
    // m_nDropHeight does. Example: margins 2 and 2 with 10 rows of 20 give 204, capped to 200 by
    // the default drop height.
    const long long natural = (long long)margin.top + margin.bottom + contentHeight;
    return int(std::min<long long>(m_nDropHeight, natural));
}

// The list normally got WM_DESTROY with the combo.
void SComboBase::ReleaseListElement(SWindow* list)
{
    if (!list) return;
    // Owner and events go before WM_DESTROY so its notifications reach neither the combo being
    // deleted nor any subscriber; Release then drops the reference MakeListElement stored.
    list->SetOwner(nullptr);
    list->GetEventSet()->SetMuted(true);
    if (!list->IsDestroyed()) list->SendSwndMessage(WM_DESTROY);
    list->Release();
}

BOOL SComboBase::CreateEdit(pugi::xml_node node)
{
    // nothrow new, so an allocation failure returns FALSE instead of throwing.
    SComboEdit* edit = new (std::nothrow) SComboEdit(this);
    if (!edit) return FALSE;
    SWindowFactoryMgr::ApplyDefaultAttributes(edit);
    InsertChild(edit);
    m_pEdit = edit;
    if (pugi::xml_node style = XmlChildNoCase(node, L"editStyle")) edit->InitFromXml(style);
    else edit->SendSwndMessage(WM_CREATE);
    if (m_pEdit != edit || edit->IsDestroyed()) {  // it refused its creation: its parent dropped it
        m_pEdit = nullptr;
        return FALSE;
    }
    // The edit keeps the insets and stops left of the button. Example: insets 2,3,4,5 and a
    // 16-pixel button give pos 2,3,-20,-5.
    const SIZE btn = ButtonSize();
    const RECT& in = m_style.m_rcInset;
    wchar_t pos[64];
    wsprintfW(pos, L"%d,%d,-%d,-%d", int(in.left), int(in.top), int(in.right + btn.cx), int(in.bottom));
    edit->SetAttribute(L"pos", pos, TRUE);
    edit->SetID(kComboEditId);
    // Only change notifications are asked for; they come back as EventRENotify with EN_CHANGE, on
    // which FireEvent clears the selection.
    edit->SendSwndMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
    return TRUE;
}

// ---- text ----

SStringW SComboBase::GetWindowText() const
{
    if (m_pEdit) return m_pEdit->GetWindowText();
    const int sel = GetCurSel();
    // const_cast because GetLBText is not const.
    return sel == -1 ? SStringW() : const_cast<SComboBase*>(this)->GetLBText(sel);
}

void SComboBase::SetWindowText(const SStringW& text)
{
    SAutoRefPtr<SWindow> keep(this);  // a selection handler may destroy the combo
    SWindow::SetWindowText(text);
    // The selection is cleared before the edit is set: OnSelChanged writes the empty text of row
    // -1 into the edit, which SetEditText then overwrites with the new text.
    SetCurSel(-1);
    if (m_pEdit && !IsDestroyed()) SetEditText(text);
}

void SComboBase::SetEditText(const SStringW& text)
{
    if (!m_pEdit) return;
    // The earlier flag is restored rather than cleared, so a set nested inside another keeps the
    // outer one marked.
    const bool was = m_bEditUpdating;
    m_bEditUpdating = true;
    m_pEdit->SetWindowText(text);
    m_bEditUpdating = was;
}

int SComboBase::FindString(LPCWSTR text, int start)
{
    if (!text) return -1;
    // A negative start searches from row 0; with null text nothing is searched.
    for (int i = std::max(0, start); i < GetCount(); ++i)
        if (wcscmp(GetLBText(i), text) == 0) return i;
    return -1;
}

void SComboBase::OnSelChanged()
{
    // Skipped while the edit is being updated, so text the user typed is not replaced by the empty
    // text of selection -1.
    if (m_pEdit && !m_bEditUpdating) SetEditText(GetLBText(GetCurSel()));
    Invalidate();
    EventCBSelChange evt(this, GetCurSel());
    FireEvent(evt);
}

// The list's selection and command while it is open; the edit's changes.
BOOL SComboBase::FireEvent(EventArgs& args)
{
    // Only while the popup is open and only from the element with the list's id; events from a
    // closed list go on to SWindow::FireEvent.
    if (args.idFrom == kComboListId && m_pDropDownWnd) {
        if (args.GetId() == EventInfo<EventLBSelChanged>::id || args.GetId() == EventInfo<EventLVSelChanged>::id) {
            OnSelChanged();
            return TRUE;
        }
        // A command event from the list closes the popup as IDCANCEL, so OnDestroyDropDown fires
        // no second selection event.
        if (args.GetId() == EventCmd::EventID) {
            CloseUp();
            return TRUE;
        }
    }
    if (args.GetId() == EventRENotify::EventID && !m_bEditUpdating &&
        static_cast<EventRENotify&>(args).iNotify == EN_CHANGE) {
        // Typing clears the selection and keeps what was typed: the edit is
        // marked as updated while the selection goes, so nothing writes it back.
        SAutoRefPtr<SWindow> keep(this);  // a selection handler may destroy the combo
        m_bEditUpdating = true;
        SetCurSel(-1);
        m_bEditUpdating = false;
        // When the combo was destroyed meanwhile the event is not passed on; the result tells
        // whether a handler took it.
        if (IsDestroyed()) return args.handled > 0;
    }
    return SWindow::FireEvent(args);
}

// ---- geometry and painting ----

SIZE SComboBase::ButtonSize() const
{
    if (m_pSkinBtn) return m_pSkinBtn->GetSkinSize();
    // No button skin: a square strip the height of the client area.
    const RECT client = GetClientRect();
    const int side = client.bottom - client.top;
    return SIZE{side, side};
}

void SComboBase::GetDropBtnRect(RECT* out) const
{
    *out = GetClientRect();
    // max keeps the strip inside the client area when the button is wider than the combo.
    out->left = std::max(out->left, out->right - ButtonSize().cx);
}

void SComboBase::GetTextRect(RECT& rc) const
{
    rc = GetClientRect();
    const RECT& in = m_style.m_rcInset;
    rc.left += in.left;
    rc.top += in.top;
    rc.right -= in.right + ButtonSize().cx;
    rc.bottom -= in.bottom;
    // Clamped so a narrow combo yields an empty rect rather than one with right below left.
    rc.right = std::max(rc.left, rc.right);
    rc.bottom = std::max(rc.top, rc.bottom);
}

void SComboBase::DrawFocus(IRenderTarget* rt)
{
    if (!IsFocusable() || !IsDrawFocusRect()) return;
    RECT rc = GetClientRect();
    rc.right = std::max(rc.left, rc.right - ButtonSize().cx);
    DrawDefaultFocusRect(rt, rc);
}

void SComboBase::RedrawButton()
{
    RECT rc;
    GetDropBtnRect(&rc);
    InvalidateRect(&rc);
}

void SComboBase::SetColorizeColor(COLORREF color)
{
    SWindow::SetColorizeColor(color);
    ColorizeSkin(m_pSkinBtn, color);
}

BOOL SComboBase::IsFocusable() const
{
    return !m_pEdit && SWindow::IsFocusable();
}

void SComboBase::OnCbPaint(IRenderTarget* rt)
{
    if (!rt) return;
    SPaintState saved;
    BeforePaint(rt, saved);
    // Only a non-editable combo draws the selected text; an editable one shows it in its edit
    // child.
    if (!m_pEdit && GetCurSel() != -1) {
        RECT rc;
        GetTextRect(rc);
        const SStringW text = GetWindowText();
        DrawText(rt, text, text.GetLength(), &rc, GetTextAlign());
    }
    if (IsFocused()) DrawFocus(rt);
    AfterPaint(rt, saved);
    // The button is drawn after AfterPaint, outside the paint state saved for the text.
    if (m_pSkinBtn) {
        RECT btn;
        GetDropBtnRect(&btn);
        m_pSkinBtn->Draw(rt, &btn, ClampSkinState(m_pSkinBtn, m_dwBtnState));
    }
}

// ---- opening and closing ----

RECT SComboBase::PlaceDropDown(const RECT& combo, int height, int limitBottom, bool* above)
{
    // Left and right stay the combo's, so the list is as wide as the combo; above is chosen
    // without checking that it fits. Example: combo top 680, bottom 700, height 200, limit 768:
    // 900 passes 768, so the list spans 480 to 680.
    RECT rc = combo;
    *above = combo.bottom + height > limitBottom;
    if (*above) {
        rc.top = combo.top - height;
        rc.bottom = combo.top;
    } else {
        rc.top = combo.bottom;
        rc.bottom = combo.bottom + height;
    }
    return rc;
}

void SComboBase::DropDown()
{
    // State 2 or an existing popup means the list is already open; a combo outside any container
    // has no host window to place against.
    if (m_dwBtnState == 2 || m_pDropDownWnd || !GetContainer()) return;
    HWND host = GetContainer()->GetHostHwnd();
    if (!host) return;
    SAutoRefPtr<SWindow> keep(this);
    SDropDownWnd_ComboBox* dropDown = new (std::nothrow) SDropDownWnd_ComboBox(this);
    if (!dropDown) return;
    const int height = GetListBoxHeight();

    // The window rect is in container coordinates: the container's offset makes it host-client,
    // and mapping to null turns its two corners into screen coordinates.
    RECT rc = GetWindowRect();
    const RECT frame = GetContainer()->GetContainerRect();
    ::OffsetRect(&rc, frame.left, frame.top);
    ::MapWindowPoints(host, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    // The primary screen's height is used when the host has no monitor or the query fails.
    int limit = ::GetSystemMetrics(SM_CYSCREEN);
    if (HMONITOR monitor = ::MonitorFromWindow(host, MONITOR_DEFAULTTONULL)) {
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        if (::GetMonitorInfoW(monitor, &info)) limit = info.rcMonitor.bottom;
    }
    bool above = false;
    const RECT place = PlaceDropDown(rc, height, limit, &above);

    // Until Create returns the window is the maker's: a failure leaves it to
    // us. The list's handlers run while it is filled and may end it, when
    // the window's reference goes: ours keeps the object to the end.
    SAutoRefPtr<SWindow> hold(dropDown);
    // Set before Create so the combo reads as open from then on; a different value after Create
    // means the popup already ended, and nothing more is done.
    m_pDropDownWnd = dropDown;
    if (!dropDown->Create(place, nullptr, WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW)) {
        m_pDropDownWnd = nullptr;
        dropDown->Release();
        return;
    }
    if (m_pDropDownWnd != dropDown) return;
    // An animateTime of 0 shows the popup at once without activating it; otherwise it slides down,
    // or up when placed above.
    if (m_nAnimTime < 1)
        ::SetWindowPos(dropDown->m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    else dropDown->AnimateHostWindow(m_nAnimTime, AW_SLIDE | (above ? AW_VER_NEGATIVE : AW_VER_POSITIVE));
    // Capture only when the popup outlived the animation, so mouse input goes to it.
    if (m_pDropDownWnd == dropDown) ::SetCapture(dropDown->m_hWnd);
}

void SComboBase::CloseUp()
{
    if (m_pDropDownWnd) m_pDropDownWnd->EndDropDown(IDCANCEL);
}

// The style is the root element's: the window itself keeps its own attributes.
void SComboBase::OnCreateDropDown(SDropDownWnd* dropDown)
{
    if (pugi::xml_node style = m_xmlDropdownStyle.first_child()) ApplyXmlAttributes(dropDown, style);
    // The button shows pushed as long as the popup exists; the mouse handlers leave it alone
    // meanwhile.
    m_dwBtnState = 2;
    RedrawButton();
    SWindow* list = GetListElement();
    if (!list) return;
    dropDown->InsertChild(list);
    list->AddRef();  // the root's reference; the combo keeps its own
    dropDown->InvalidateLayout();
    dropDown->UpdateLayout();
    list->SetVisible(TRUE);
    list->SetFocus();
    EnsureSelVisible();
}

void SComboBase::OnDestroyDropDown(SDropDownWnd* dropDown)
{
    SAutoRefPtr<SWindow> keep(this);
    if (SWindow* list = GetListElement()) {
        // Released only when the popup really had the list as child, balancing the AddRef in
        // OnCreateDropDown; the list then goes back, hidden, to the combo's container.
        if (dropDown->RemoveChild(list)) list->Release();
        list->SetVisible(FALSE);
        list->SetContainer(GetContainer());
    }
    // The edit's handlers may destroy the combo, which forgets the edit.
    if (SAutoRefPtr<SWindow> edit = m_pEdit) {
        edit->SetFocus();
        // An end of 65535 takes the selection to the end of any shorter text.
        if (!IsDestroyed()) edit->SendSwndMessage(EM_SETSEL, 0, 65535);
        if (!IsDestroyed()) edit->SendSwndMessage(EM_SCROLLCARET);
    }
    // Cleared even when the combo died, so DropDown and CloseUp see it closed.
    m_dwBtnState = 0;
    m_pDropDownWnd = nullptr;
    if (IsDestroyed()) return;
    RedrawButton();
    // Hover is dropped and a mouse move at the cursor's current place is posted, so hover is
    // worked out again from where the mouse now is.
    if (GetState() & WndState_Hover) ModifyState(0, WndState_Hover, TRUE);
    if (ISwndContainer* container = GetContainer()) {
        if (HWND host = container->GetHostHwnd()) {
            POINT pt;
            ::GetCursorPos(&pt);
            ::ScreenToClient(host, &pt);
            ::PostMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        }
    }
    // Only an IDOK ending reports the selection once more; CloseUp's IDCANCEL does not.
    if (dropDown->GetExitCode() == IDOK && !IsDestroyed()) OnSelChanged();
}

// ---- messages ----

void SComboBase::OnCbLButtonDown(UINT, POINT)
{
    SetFocus();
    DropDown();
}

void SComboBase::OnCbMouseMove(UINT flags, POINT pt)
{
    // While open the button stays pushed whatever the mouse does.
    if (m_dwBtnState == 2) return;
    SWindow::OnMouseHover(flags, pt);
    RECT btn;
    GetDropBtnRect(&btn);
    if (::PtInRect(&btn, pt)) {
        if (m_dwBtnState != 1) {
            m_dwBtnState = 1;
            RedrawButton();
        }
    } else if (m_dwBtnState == 1) {
        m_dwBtnState = 0;
        RedrawButton();
    }
}

void SComboBase::OnCbMouseLeave()
{
    if (m_dwBtnState == 2) return;
    if (GetState() & WndState_Hover) SWindow::OnMouseLeave();
    if (m_dwBtnState == 1) {
        m_dwBtnState = 0;
        RedrawButton();
    }
}

LRESULT SComboBase::OnCbKeyDown(UINT, WPARAM wParam, LPARAM)
{
    // Down arrow opens the list; other keys go on to default handling.
    if (wParam == VK_DOWN) DropDown();
    else SetMsgHandled(FALSE);
    return 0;
}

LRESULT SComboBase::OnCbChar(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A drop-down list leaves characters unhandled; an editable combo passes them to its edit.
    if (!m_pEdit) {
        SetMsgHandled(FALSE);
        return 0;
    }
    return m_pEdit->SendSwndMessage(msg, wParam, lParam);
}

void SComboBase::OnCbSetFocus()
{
    // An editable combo hands focus on to its edit, matching IsFocusable.
    if (m_pEdit) m_pEdit->SetFocus();
    else SWindow::OnSetFocus();
}

void SComboBase::OnCbKillFocus()
{
    SWindow::OnKillFocus();
    // Losing focus closes an open list.
    CloseUp();
}

// The list goes with the combo while the combo still lives: its end fires
// events that reach the combo as its owner.
void SComboBase::OnCbDestroy()
{
    CloseUp();
    if (SWindow* list = GetListElement())
        if (!list->IsDestroyed()) list->SendSwndMessage(WM_DESTROY);
    m_pEdit = nullptr;  // the tree lets it go with the other children
    SWindow::OnDestroy();
}

}  // namespace WUI
