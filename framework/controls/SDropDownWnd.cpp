/*
 * Implements the drop-down popup host. The constructor registers it as a filter on the owner
 * element's message loop. Create makes the native window under the owner's host window and hands
 * it to the owner. The window procedure turns outside clicks, Enter, Escape and loss of focus or
 * activation into EndDropDown, which records the first exit code and destroys the window;
 * FreeThunk then drops the window's reference. The filter and the message handling take a
 * reference of their own first, so the object outlives a call that destroyed its window.
 */
#include "controls/SDropDownWnd.h"

namespace WUI {

namespace {

// Follows owner, element, container, loop; any missing link gives null, and the drop-down then
// registers no filter.
SMessageLoop* OwnerLoop(ISDropDownOwner* owner)
{
    SWindow* element = owner ? owner->GetDropDownOwner() : nullptr;
    ISwndContainer* container = element ? element->GetContainer() : nullptr;
    return container ? container->GetMsgLoop() : nullptr;
}

}  // namespace

SDropDownWnd::SDropDownWnd(ISDropDownOwner* owner) : SHostWnd(nullptr), m_owner(owner)
{
    m_msgLoop = OwnerLoop(owner);
    if (m_msgLoop) m_msgLoop->AddMessageFilter(this);
}

SDropDownWnd::~SDropDownWnd()
{
    if (m_msgLoop) m_msgLoop->RemoveMessageFilter(this);
}

HWND SDropDownWnd::Create(const RECT& rc, LPVOID, DWORD style, DWORD exStyle)
{
    SWindow* element = m_owner ? m_owner->GetDropDownOwner() : nullptr;
    ISwndContainer* container = element ? element->GetContainer() : nullptr;
    HWND parent = container ? container->GetHostHwnd() : nullptr;
    // The screen rect becomes an origin plus width and height; a null parent is passed when no
    // container is found.
    HWND hwnd = CreateEx(parent, style, exStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    if (!hwnd) return nullptr;
    m_owner->OnCreateDropDown(this);
    return hwnd;
}

void SDropDownWnd::EndDropDown(UINT code)
{
    // -1 means open, so later calls return here: the first code sticks and the window is destroyed
    // only once.
    if (m_exitCode != -1) return;
    m_exitCode = int(code);
    SAutoRefPtr<SWindow> keep(this);  // the window's last message lets its reference go
    DestroyWindow();
}

BOOL SDropDownWnd::ReleaseCapture()
{
    const BOOL released = SHostWnd::ReleaseCapture();
    // The capture is taken back unless the drop-down is ending, so clicks outside the popup still
    // arrive here and close it.
    if (m_hWnd && m_exitCode == -1) ::SetCapture(m_hWnd);
    return released;
}

void SDropDownWnd::FreeThunk(HWND hWnd)
{
    SHostWnd::FreeThunk(hWnd);
    Release();  // deleted now unless a call of ours still runs and holds a reference
}

BOOL SDropDownWnd::InClient(POINT pt) const
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    return ::PtInRect(&rc, pt);
}

// A filter call may end the drop-down (a key sent to it closes it): the
// reference keeps the object until the call is done.
BOOL SDropDownWnd::PreTranslateMessage(MSG* msg)
{
    // Once the window is gone m_hWnd is null and the filter does nothing.
    if (!m_hWnd) return FALSE;
    SAutoRefPtr<SWindow> keep(this);
    // The popup is never active itself, so the application's activation change is forwarded for
    // the WM_ACTIVATEAPP case below to cancel on deactivation.
    if (msg->message == WM_ACTIVATEAPP) {
        ::SendMessageW(m_hWnd, WM_ACTIVATEAPP, msg->wParam, msg->lParam);
    } else if (msg->message == WM_MOUSEMOVE) {
        ::SendMessageW(m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
    // FALSE lets every message go on to its own window.
    return FALSE;
}

BOOL SDropDownWnd::ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    SAutoRefPtr<SWindow> keep(this);
    // Sign extension through short keeps points left of or above the client area (delivered under
    // capture) negative, so InClient rejects them.
    const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (msg) {
    case WM_DESTROY:
        if (m_owner) m_owner->OnDestroyDropDown(this);
        break;
    case WM_ACTIVATE: result = 0; return TRUE;
    case WM_KILLFOCUS:
        // wParam is the window gaining focus: focus going anywhere else cancels.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd) EndDropDown(IDCANCEL);
        result = 0;
        return TRUE;
    case WM_ACTIVATEAPP:
        if (!wParam) EndDropDown(IDCANCEL);
        result = 0;
        return TRUE;
    // Clicking the popup does not activate it, so the owner's window keeps the activation.
    case WM_MOUSEACTIVATE: result = MA_NOACTIVATEANDEAT; return TRUE;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            EndDropDown(wParam == VK_RETURN ? IDOK : IDCANCEL);
            result = 0;
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        if (!InClient(pt)) {
            EndDropDown(IDCANCEL);
            result = 0;
            return TRUE;
        }
        // Marks a press that began inside, so its matching release is handled.
        m_bClick = TRUE;
        break;
    case WM_LBUTTONUP:
        // The release of the press that opened the drop-down is not ours.
        if (!m_bClick) {
            result = 0;
            return TRUE;
        }
        m_bClick = FALSE;
        // The base handles the release first; if that did not end the drop-down and the window
        // still exists, a release outside the client area cancels it.
        SHostWnd::ProcessWindowMessage(hWnd, msg, wParam, lParam, result, mapId);
        if (m_exitCode == -1 && m_hWnd && !InClient(pt)) EndDropDown(IDCANCEL);
        return TRUE;
    default: break;
    }
    return SHostWnd::ProcessWindowMessage(hWnd, msg, wParam, lParam, result, mapId);
}

BOOL SDropDownWnd_ComboBox::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd) return FALSE;
    SAutoRefPtr<SWindow> keep(this);
    // The base filter still forwards activation changes and sets the cursor.
    SDropDownWnd::PreTranslateMessage(msg);
    const bool key =
        (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) &&
        (msg->wParam == VK_UP || msg->wParam == VK_DOWN || msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
    if (!key && msg->message != WM_MOUSEWHEEL) return FALSE;
    // The base call may have ended the drop-down, so m_hWnd is checked again; the listed keys and
    // the wheel are consumed either way, so the owner's focused element never sees them.
    if (m_hWnd) ::SendMessageW(m_hWnd, msg->message, msg->wParam, msg->lParam);
    return TRUE;
}

}  // namespace WUI
