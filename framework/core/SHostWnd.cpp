// The host window: creation, loading a layout, and the native message map.
#include "core/SHostWnd.h"

#include "core/IToolTip.h"
#include "core/SApplication.h"
#include "core/SHostDropTarget.h"
#include "core/SScriptTimer.h"
#include "base/StringConv.h"
#include "base/XmlLookup.h"
#include "render/SSkinPool.h"
#include "render/SStylePool.h"

#include <commctrl.h>
#include <windowsx.h>

namespace WUI {

namespace {

const DWORD kHostStyle = WS_CLIPCHILDREN | WS_TABSTOP;  // 0x02010000
// Resizes only: the window does not move, activate or change z-order, and no WM_WINDOWPOSCHANGING
// is sent.
const UINT kSizeOnly = SWP_NOSENDCHANGING | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE;

// Double-clicks count as presses, so a double-click is remembered like a down and can be ended by
// its button-up.
bool IsButtonDown(UINT msg)
{
    return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK ||
           msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK;
}

bool IsButtonUp(UINT msg)
{
    return msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP;
}

// The button-up that ends a remembered press.
UINT ButtonUpOf(UINT msg)
{
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) return WM_LBUTTONUP;
    if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK) return WM_RBUTTONUP;
    if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK) return WM_MBUTTONUP;
    // Anything that is not a press, including WM_MOUSELEAVE and 0, gives 0: no button-up is sent
    // then.
    return 0;
}

bool IsKeyRelayMessage(UINT msg)
{
    // Covers the key, character, dead-character and system-key messages through WM_UNICHAR, IME
    // composition start to composition, and the IME character message.
    return (msg >= WM_KEYDOWN && msg <= WM_UNICHAR) || (msg >= WM_IME_STARTCOMPOSITION && msg <= WM_IME_COMPOSITION) ||
           msg == WM_IME_CHAR;
}

bool IsMouseRelayMessage(UINT msg)
{
    // Covers the left, right and middle buttons, then the X buttons through the horizontal wheel;
    // the mouse move and the vertical wheel fall outside both ranges.
    return (msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONDBLCLK) || (msg >= WM_XBUTTONDOWN && msg <= WM_MOUSEHWHEEL);
}

}  // namespace

BOOL SDummyWnd::ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM, LPARAM, LRESULT& result, DWORD mapId)
{
    // Only WM_PAINT in the default map is taken here; everything else goes to default handling.
    if (mapId != 0 || msg != WM_PAINT) return FALSE;
    // Validated first: a paint that asks for another one gets it.
    PAINTSTRUCT ps;
    ::BeginPaint(hWnd, &ps);
    ::EndPaint(hWnd, &ps);
    // With no dc and only the changed area, the host's paint step pushes what changed.
    m_host->OnPrint(nullptr, SHostWnd::kPaintInvalidOnly);
    result = 0;
    return TRUE;
}

SHostWnd::SHostWnd(LPCWSTR layout) : m_dummyWnd(this), m_strLayout(layout ? layout : L"")
{
    // Both events are registered so that InitFromXml and OnDestroy can fire them.
    m_evtSet.AddEvent<EventInit>();
    m_evtSet.AddEvent<EventExit>();
    // Empty pools exist from the start, so each later pop has a pool to name.
    m_privStylePool.Attach(new SStylePool);
    m_privSkinPool.Attach(new SSkinPool);
}

SHostWnd::~SHostWnd()
{
    // The window is destroyed while the object is still whole, so WM_DESTROY's handlers still find
    // the tree and the pools.
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    if (SStylePoolMgr* styles = SStylePoolMgr::GetSingletonPtr()) styles->PopStylePool(m_privStylePool);
    if (SSkinPoolMgr* skins = SSkinPoolMgr::GetSingletonPtr()) skins->PopSkinPool(m_privSkinPool);
    m_script = nullptr;
    m_caret = nullptr;
    m_memRT = nullptr;
    m_rgnInvalidate = nullptr;
}

void SHostWnd::OnFinalRelease()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        // The count was 0. The extra reference keeps the object alive while handlers take and drop
        // references during DestroyWindow. If it drops back to 0, the object is deleted below; if
        // a handler kept one (count 2, now 1), that handler's release deletes it.
        AddRef();
        ::DestroyWindow(m_hWnd);
        if (InterlockedDecrement(&m_cRef) > 0) return;  // kept by a handler: its release deletes
    }
    delete this;
}

HWND SHostWnd::Create(HWND parent, int x, int y, int cx, int cy)
{
    return CreateEx(parent, kHostStyle, 0, x, y, cx, cy);
}

HWND SHostWnd::CreateEx(HWND parent, DWORD style, DWORD exStyle, int x, int y, int cx, int cy)
{
    // A second call returns the existing handle and loads nothing again.
    if (m_hWnd) return m_hWnd;
    if (!CSimpleWnd::Create(L"HOSTWND", style, exStyle, x, y, cx, cy, parent, nullptr)) return nullptr;
    if (!m_strLayout.IsEmpty()) {
        SStringW parts[2];
        // For example, "LAYOUT:main" gives two parts and loads name "main" of type "LAYOUT". A
        // bare "main" gives one part and loads the same thing. 0 parts loads nothing.
        const int n = ParseResId(m_strLayout, parts);
        pugi::xml_document doc;
        SApplication* app = SApplication::GetSingletonPtr();
        if (app && n > 0 &&
            app->LoadXmlDocument(doc, n == 2 ? parts[1] : parts[0], n == 2 ? parts[0] : SStringW(L"LAYOUT")))
            InitFromXml(XmlChildNoCase(doc, L"WUI"), cx, cy);
    }
    // Centring runs after the layout has sized the window.
    if (m_hWnd && (cx == 0 || cy == 0)) CenterWindow(parent);
    return m_hWnd;
}

BOOL SHostWnd::InitFromXml(pugi::xml_node node)
{
    const RECT rc = GetPlacedRect();
    // The current placed size is kept; an empty rectangle means the layout's own size is used.
    return InitFromXml(node, rc.right - rc.left, rc.bottom - rc.top);
}

BOOL SHostWnd::InitFromXml(pugi::xml_node node, int cx, int cy)
{
    if (!node || !m_hWnd || !::IsWindow(m_hWnd)) return FALSE;
    // EventExit handlers and destroying the old tree can drop references to this window.
    SAutoRefPtr<SWindow> keep(this);
    // A module from an earlier load sees EventExit before it is let go.
    if (m_script) {
        EventExit evt(this);
        SWindow::FireEvent(evt);
        m_script = nullptr;
    }
    // The earlier tree is destroyed before anything new is loaded.
    ResetRoot();
    if (SApplication* app = SApplication::GetSingletonPtr()) {
        IScriptModule* script = nullptr;
        // Each load gets a fresh module; it stays null when the application makes none.
        app->CreateScriptModule(&script);
        m_script.Attach(script);
    }
    // Pools and script are loaded before the tree is built, so elements made below find this
    // window's styles and skins first.
    LoadPrivatePools(node);
    LoadScript(XmlChildNoCase(node, L"script"));

    // Reset so that attributes of an earlier layout do not carry over.
    m_attr.Reset();
    m_attr.InitFromXml(node);
    // Style bits are only added: a reload never clears bits set earlier.
    ApplyWindowStyles();
    ::SetWindowTextW(m_hWnd, m_attr.m_strTitle);
    ApplyTranslucency();
    if (m_attr.m_hAppIconSmall)
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_attr.m_hAppIconSmall));
    if (m_attr.m_hAppIconBig)
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_attr.m_hAppIconBig));
    // Sized to the layout's size without moving; the position is left to CreateEx's centring.
    if (cx == 0 || cy == 0) ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_attr.m_size.cx, m_attr.m_size.cy, kSizeOnly);

    SWindow::InitFromXml(XmlChildNoCase(node, L"root"));
    MarkZorderDirty();
    UpdateZorder();
    const RECT old = m_rcWindow;
    // The root takes the client rectangle, and the position change lays out the new tree.
    m_rcWindow = GetClientRect();
    OnPosChanged(&old, &m_rcWindow);
    // The layout requests made while building are dropped, because the root was just placed.
    m_dwFlags &= ~kFlagLayoutDirty;

    // The whole image is drawn at the first paint, not only the invalid parts.
    m_bNeedAllRepaint = TRUE;
    OnRedraw(m_rcWindow);
    EventInit evt(this);
    // EventInit fires last, once the tree is placed and a repaint is requested.
    SWindow::FireEvent(evt);
    return TRUE;
}

// WM_DESTROY has unlinked the children and cut the root from its container;
// the root becomes buildable again.
void SHostWnd::ResetRoot()
{
    // Destroying the root marks it destroyed and cuts it from its container.
    SendSwndMessage(WM_DESTROY);
    // Both the flag and the container link are restored, or the root could not take new children.
    m_bDestroyed = FALSE;
    SetContainer(this);
    // Updates queued for elements of the old tree are dropped.
    m_pendingUpdates.RemoveAll();
}

// A pool of this window's own goes on top of the manager's stack, so this
// window's lookups see its styles and skins first.
void SHostWnd::LoadPrivatePools(pugi::xml_node node)
{
    SStylePoolMgr* styles = SStylePoolMgr::GetSingletonPtr();
    // The previous private pool is popped and replaced on every load.
    if (styles) styles->PopStylePool(m_privStylePool);
    m_privStylePool.Attach(new SStylePool);
    const pugi::xml_node style = XmlChildNoCase(node, L"style");
    // The style pool is pushed only when the style node has children. The skin pool is pushed only
    // when at least one skin loaded, so an empty layout puts nothing on either stack.
    if (styles && style.first_child()) {
        m_privStylePool->LoadStyles(style);
        styles->PushStylePool(m_privStylePool);
    }
    SSkinPoolMgr* skins = SSkinPoolMgr::GetSingletonPtr();
    if (skins) skins->PopSkinPool(m_privSkinPool);
    m_privSkinPool.Attach(new SSkinPool);
    if (skins && m_privSkinPool->LoadSkins(XmlChildNoCase(node, L"skin")) > 0) skins->PushSkinPool(m_privSkinPool);
}

void SHostWnd::LoadScript(pugi::xml_node node)
{
    SApplication* app = SApplication::GetSingletonPtr();
    if (!m_script || !node || !app) return;
    const pugi::xml_attribute src = XmlAttributeNoCase(node, L"src");
    // Inline script text is converted to UTF-8 before loading.
    if (!src) {
        const SStringA text = StrW2A(node.text().get(), CP_UTF8);
        m_script->LoadScriptBuffer(text.c_str(), text.GetLength());
        return;
    }
    SStringW parts[2];
    SResBuffer bytes;
    // src must be "TYPE:NAME"; a bare name loads nothing.
    if (ParseResId(src.value(), parts) == 2 && app->ReadResource(parts[0], parts[1], bytes))
        m_script->LoadScriptBuffer(bytes.Data(), bytes.Size());
}

void SHostWnd::ApplyWindowStyles()
{
    // For example, a resizable app window gets WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX and
    // WS_SYSMENU, with WS_EX_APPWINDOW. A tool window flag counts only when the window is not an
    // app window.
    DWORD style = m_attr.m_bResizable ? (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX) : WS_MINIMIZEBOX;
    DWORD exStyle = 0;
    if (m_attr.m_bAppWnd) {
        exStyle |= WS_EX_APPWINDOW;
        style |= WS_SYSMENU;
    } else if (m_attr.m_bToolWnd) {
        exStyle |= WS_EX_TOOLWINDOW;
    }
    // An explicit style replaces the computed one; WS_VISIBLE is removed so that showing the
    // window stays with the caller.
    if (m_attr.m_dwStyle) style = m_attr.m_dwStyle & ~WS_VISIBLE;
    if (m_attr.m_dwExStyle) exStyle = m_attr.m_dwExStyle;
    else if (m_attr.m_bTranslucent) exStyle |= WS_EX_LAYERED;
    ModifyStyle(0, style);
    ModifyStyleEx(0, exStyle);
}

// The dummy window is made once, however often the window is reloaded. It is
// owned by the host, so no taskbar shows it and it goes and comes with the
// minimised host; the system destroys it before the host's WM_DESTROY, after
// which the host paints (and validates) its own window.
void SHostWnd::ApplyTranslucency()
{
    if (!m_attr.m_bTranslucent) {
        const DWORD ex = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE));
        // Not translucent: a window already layered, or with an alpha other than 255, gets a
        // uniform alpha. For example, alpha 200 makes the window layered and shows it at 200.
        if ((ex & WS_EX_LAYERED) || m_attr.m_byAlpha != 255) {
            ModifyStyleEx(0, WS_EX_LAYERED);
            ::SetLayeredWindowAttributes(m_hWnd, 0, m_attr.m_byAlpha, LWA_ALPHA);
        }
        return;
    }
    ModifyStyleEx(0, WS_EX_LAYERED);
    // The dummy window already exists after the first translucent load.
    if (m_dummyWnd.m_hWnd) return;
    if (!m_dummyWnd.Create(L"WUI_DUMMY_WND", WS_POPUP, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, 0, 0, 10, 10, m_hWnd,
                           nullptr))
        return;
    m_dummyWnd.ModifyStyleEx(0, WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(m_dummyWnd.m_hWnd, 0, 0, LWA_ALPHA);
    // It is shown because a hidden window gets no paint messages.
    m_dummyWnd.ShowWindow(SW_SHOWNOACTIVATE);
}

BOOL SHostWnd::DestroyWindow()
{
    return ::DestroyWindow(m_hWnd);
}

BOOL SHostWnd::OnFireEvent(EventArgs&)
{
    return FALSE;
}

UINT SHostWnd::RegisterScriptTimer(const SStringW& handler, UINT elapse, BOOL repeat)
{
    SScriptTimer* timers = SScriptTimer::GetSingletonPtr();
    // Returns 0 when there is no timer service or no window yet.
    return timers && m_hWnd ? timers->SetTimer(m_hWnd, handler, elapse, repeat) : 0;
}

void SHostWnd::UnregisterScriptTimer(UINT id)
{
    if (SScriptTimer* timers = SScriptTimer::GetSingletonPtr()) timers->KillTimer(id);
}

SMessageLoop* SHostWnd::GetMsgLoop()
{
    SApplication* app = SApplication::GetSingletonPtr();
    // The application's loop; a modal dialog answers with its own loop instead.
    return app ? app->GetMsgLoop() : nullptr;
}

RECT SHostWnd::GetClientRect() const
{
    RECT rc = {0, 0, 0, 0};
    // Without a window the rectangle is all zero.
    if (m_hWnd) ::GetClientRect(m_hWnd, &rc);
    return rc;
}

// A layout already due has its paint requested: a tree being built asks once.
void SHostWnd::InvalidateLayout(SWindow* child)
{
    // Read before the base call marks the layout dirty. A layout that was already due has its
    // paint requested.
    const BOOL due = IsLayoutDirty();
    SWindow::InvalidateLayout(child);
    if (due) return;
    // Walks up from the requester to the first ancestor that has an area. For example, a new child
    // with an empty rectangle inside a panel at (10,10,110,60) repaints that panel's rectangle.
    for (SWindow* w = child; w && w != this; w = w->GetParent()) {
        const RECT rc = w->GetPlacedRect();
        if (!::IsRectEmpty(&rc)) {
            OnRedraw(rc);
            return;
        }
    }
    // With no child, or none with an area, the whole client area is repainted.
    OnRedraw(GetClientRect());
}

BOOL SHostWnd::ReleaseCapture()
{
    SwndContainerImpl::ReleaseCapture();
    // The native capture is released only when this window holds it; the result is always TRUE.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    return TRUE;
}

SWND SHostWnd::SetCapture(SWND swnd)
{
    SWindow* element = SWindowMgr::GetWindow(swnd);
    // An unknown or disabled element gets no capture and 0.
    if (!element || element->IsDisabled(TRUE)) return 0;
    const SWND previous = SwndContainerImpl::SetCapture(swnd);
    // The native capture keeps mouse messages coming when the cursor leaves the window.
    if (m_hWnd && ::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
    return previous;
}

BOOL SHostWnd::RegisterTimelineHandler(ITimelineHandler* handler)
{
    if (!SwndContainerImpl::RegisterTimelineHandler(handler)) return FALSE;
    // The 10 ms tick starts with the first handler and stops when the last one leaves.
    if (GetTimelineHandlerCount() == 1) SWindow::SetTimer(kTimerTimeline, 10);
    return TRUE;
}

BOOL SHostWnd::UnregisterTimelineHandler(ITimelineHandler* handler)
{
    if (!SwndContainerImpl::UnregisterTimelineHandler(handler)) return FALSE;
    if (GetTimelineHandlerCount() == 0) SWindow::KillTimer(kTimerTimeline);
    return TRUE;
}

// ---- native messages ----

BOOL SHostWnd::ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0) return FALSE;
    // Cases set this to FALSE to pass a message on to default handling.
    BOOL handled = TRUE;
    result = 0;
    switch (msg) {
    case WM_CREATE: result = OnCreate(); break;
    case WM_DESTROY: OnDestroy(); break;
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); break;
    case WM_ACTIVATE: OnActivate(LOWORD(wParam)); break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ACTIVATEAPP: result = DispatchHostMessage(msg, wParam, lParam); break;
    case WM_PAINT: OnPaint(); break;
    case WM_PRINT: OnPrint(reinterpret_cast<HDC>(wParam), static_cast<UINT>(lParam)); break;
    // Answered 1 so the system does not erase: the paint step covers the whole window.
    case WM_ERASEBKGND: result = 1; break;
    case WM_MOUSEMOVE:
        // Leave tracking is asked for once per entry; the next WM_MOUSELEAVE clears the flag so
        // that it is asked again.
        if (!m_bTrackFlag) {
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
            m_bTrackFlag = ::TrackMouseEvent(&tme);
        }
        result = OnMouseEvent(msg, wParam, lParam);
        break;
    case WM_MOUSELEAVE:
        m_bTrackFlag = FALSE;
        result = OnMouseEvent(msg, 0, 0);
        break;
    case WM_MOUSEWHEEL: result = OnMouseWheel(wParam, lParam, handled); break;
    case WM_SETCURSOR: result = OnSetCursor(reinterpret_cast<HWND>(wParam), lParam, handled); break;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); break;
    // Taken with result 0, so default handling does not run for it.
    case WM_WINDOWPOSCHANGING: break;
    case WM_NOTIFY:
        // Only custom-draw notifications are reflected to elements; the others go on.
        if (reinterpret_cast<LPNMHDR>(lParam)->code == static_cast<UINT>(NM_CUSTOMDRAW))
            result = ReflectNotifications(msg, wParam, lParam, handled);
        else handled = FALSE;
        break;
    case WM_NCCALCSIZE: result = OnNcCalcSize(static_cast<BOOL>(wParam), lParam); break;
    case WM_NCHITTEST: result = OnNcHitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); break;
    // Answered 1 without default handling, so the activation change goes ahead and the system
    // draws no frame.
    case WM_NCACTIVATE: result = 1; break;
    case WM_TIMER: OnTimer(wParam, handled); break;
    case WM_CAPTURECHANGED: OnCaptureChanged(reinterpret_cast<HWND>(lParam)); break;
    case UM_UPDATESWND: OnUpdateSwnd(static_cast<SWND>(wParam)); break;
    case UM_SCRIPTTIMER: result = OnScriptTimer(static_cast<UINT>(wParam), reinterpret_cast<LPCWSTR>(lParam)); break;
    case UM_HOSTEVENT: result = OnHostEvent(lParam); break;
    case UM_SPY_SETSPY:
    case UM_SPY_GETWINDOW:
    case UM_SPY_DESCRIBE:
    case UM_SPY_FROMPOINT: result = OnSpyMessage(msg, wParam, lParam); break;
    default:
        if (IsKeyRelayMessage(msg)) result = OnKeyEvent(msg, wParam, lParam, handled);
        else if (IsMouseRelayMessage(msg) && msg != WM_MOUSEHWHEEL) result = OnMouseEvent(msg, wParam, lParam);
        else handled = FALSE;
        break;
    }
    (void)hWnd;
    return handled;
}

LRESULT SHostWnd::OnCreate()
{
    SApplication* app = SApplication::GetSingletonPtr();
    IRenderFactory* factory = app ? app->GetRenderFactory() : nullptr;
    IRenderTarget* rt = nullptr;
    IRegion* rgn = nullptr;
    if (factory) {
        // The image starts at 0 by 0; OnSize gives it the window's size.
        factory->CreateRenderTarget(&rt, 0, 0);
        factory->CreateRegion(&rgn);
    }
    m_memRT.Attach(rt);
    m_rgnInvalidate.Attach(rgn);
    if (IToolTipFactory* tips = app ? app->GetToolTipFactory() : nullptr) {
        m_pTipCtrl = tips->CreateToolTip(m_hWnd);
        // The tooltip is filtered by the loop GetMsgLoop names, which OnDestroy asks for again on
        // removal.
        SMessageLoop* loop = GetMsgLoop();
        if (m_pTipCtrl && loop) loop->AddMessageFilter(m_pTipCtrl);
    }
    SetContainer(this);
    // Stays null when the platform refuses registration.
    m_oleDropTarget.Attach(SHostDropTarget::Register(m_hWnd, this));
    return 0;
}

// The teardown order of the class comment.
void SHostWnd::OnDestroy()
{
    SAutoRefPtr<SWindow> keep(this);
    // Drags stop reaching the tree before it is torn down.
    if (m_oleDropTarget) m_oleDropTarget->Revoke();
    m_oleDropTarget = nullptr;
    EventExit evt(this);
    // EventExit fires while the tree still exists.
    SWindow::FireEvent(evt);
    SendSwndMessage(WM_DESTROY);
    if (m_pTipCtrl) {
        // Removed from the same loop it was added to.
        if (SMessageLoop* loop = GetMsgLoop()) loop->RemoveMessageFilter(m_pTipCtrl);
        SApplication* app = SApplication::GetSingletonPtr();
        if (IToolTipFactory* tips = app ? app->GetToolTipFactory() : nullptr) tips->DestroyToolTip(m_pTipCtrl);
        m_pTipCtrl = nullptr;
    }
    // Gone already, unless the host is a child window (its top-level
    // ancestor owns the dummy then).
    if (m_dummyWnd.m_hWnd) m_dummyWnd.DestroyWindow();
    m_memRT = nullptr;
    m_rgnInvalidate = nullptr;
    m_pendingUpdates.RemoveAll();
    m_deferredRects.RemoveAll();
    m_caret = nullptr;
    m_bCaretShown = m_bCaretDrawn = FALSE;

    const DWORD style = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE));
    // Overlapped means not a child, not a popup and not a tool window.
    const bool overlapped = !(style & (WS_CHILD | WS_POPUP)) && !(exStyle & WS_EX_TOOLWINDOW);
    // For example, a plain overlapped window of undefined type ends the thread's loop when it
    // closes; a popup of undefined type does not.
    if (m_attr.m_byWndType == kWndTypeAppMain || (m_attr.m_byWndType == kWndTypeUndefine && overlapped))
        ::PostQuitMessage(1);
}

void SHostWnd::OnSize(UINT type, int width, int height)
{
    // Minimised or empty sizes are skipped, so the image and the tree keep their last size.
    if (type == SIZE_MINIMIZED || ::IsIconic(m_hWnd) || width <= 0 || height <= 0) return;
    m_bResizing = TRUE;
    if (m_memRT) m_memRT->Resize(SIZE{width, height});
    const RECT rc = {0, 0, width, height};
    Move(&rc);
    m_bNeedAllRepaint = TRUE;
    OnRedraw(rc);
    m_bResizing = FALSE;
}

void SHostWnd::OnActivate(UINT state)
{
    // Activation gives the native focus to this window.
    if (state != WA_INACTIVE) {
        ::SetFocus(m_hWnd);
    } else {
        ::SetFocus(nullptr);
        // On deactivation, a button still held sees its button-up, so no element stays pressed.
        ReleaseRememberedButton();
    }
}

LRESULT SHostWnd::OnMouseEvent(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The last press is remembered for ReleaseRememberedButton, and the last point for the
    // tooltip; a move or a button-up forgets the press.
    if (IsButtonDown(msg)) {
        m_msgMouse = msg;
        m_wParamMouse = wParam;
        m_lParamMouse = lParam;
        // A child host takes the focus itself when pressed.
        if (CSimpleWnd::GetStyle() & WS_CHILD) ::SetFocus(m_hWnd);
    } else if (IsButtonUp(msg)) {
        m_msgMouse = 0;
    } else if (msg == WM_MOUSEMOVE) {
        m_msgMouse = 0;
        m_wParamMouse = wParam;
        m_lParamMouse = lParam;
    } else if (msg == WM_MOUSELEAVE) {
        m_msgMouse = WM_MOUSELEAVE;
        m_wParamMouse = 0;
        m_lParamMouse = 0;
    }
    SAutoRefPtr<SWindow> keep(this);
    DispatchHostMessage(msg, wParam, lParam);
    UpdateTooltip();
    return 0;
}

void SHostWnd::ReleaseRememberedButton()
{
    const UINT up = ButtonUpOf(m_msgMouse);
    // Sent, not posted, so the button-up runs before the caller goes on.
    if (up) ::SendMessageW(m_hWnd, up, m_wParamMouse, m_lParamMouse);
}

LRESULT SHostWnd::OnMouseWheel(WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    // The wheel's point comes in screen coordinates; elements get client coordinates.
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ScreenToClient(m_hWnd, &pt);
    SAutoRefPtr<SWindow> keep(this);
    const LRESULT result = DispatchHostMessage(WM_MOUSEWHEEL, wParam, MAKELPARAM(pt.x, pt.y));
    handled = IsMsgHandled();
    UpdateTooltip();
    return result;
}

// System keys stay with the system unless the focused element asks for them.
LRESULT SHostWnd::OnKeyEvent(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    if (msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) {
        SWindow* focus = SWindowMgr::GetWindow(GetFocus());
        if (!focus || !(focus->GetDlgCode() & SWindow::kDlgCodeWantSysKeys)) {
            handled = FALSE;
            return 0;
        }
    }
    SAutoRefPtr<SWindow> keep(this);
    const LRESULT result = DispatchHostMessage(msg, wParam, lParam);
    handled = IsMsgHandled();
    return result;
}

LRESULT SHostWnd::OnSetCursor(HWND hWnd, LPARAM lParam, BOOL& handled)
{
    // Cursor requests for other windows are answered 0.
    if (hWnd != m_hWnd) return 0;
    // Outside the client area, the system sets its own resize and frame cursors.
    if (LOWORD(lParam) != HTCLIENT) {
        handled = FALSE;
        return 0;
    }
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    return DispatchHostMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(pt.x, pt.y));
}

void SHostWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    // Without a monitor the system's defaults stand.
    HMONITOR monitor = ::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONULL);
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    if (!monitor || !::GetMonitorInfoW(monitor, &mi)) return;
    const RECT& work = mi.rcWork;
    const RECT& mon = mi.rcMonitor;
    const RECT& inset = m_attr.m_rcMaxInset;
    // The maximised window covers the work area, grown outward by the inset. For example, work
    // area (0,0,1920,1040) on monitor (0,0,1920,1080) with an inset of 5 on each side gives
    // position (-5,-5) and size 1930 by 1050.
    info->ptMaxPosition.x = abs(work.left - mon.left) - inset.left;
    info->ptMaxPosition.y = abs(work.top - mon.top) - inset.top;
    info->ptMaxSize.x = abs(work.right - work.left) + inset.right + inset.left;
    info->ptMaxSize.y = abs(work.bottom - work.top) + inset.bottom + inset.top;
    info->ptMaxTrackSize = info->ptMaxSize;
    info->ptMinTrackSize.x = m_attr.m_szMin.cx;
    info->ptMinTrackSize.y = m_attr.m_szMin.cy;
}

// The whole window is client area: the frame is the layout's to draw.
LRESULT SHostWnd::OnNcCalcSize(BOOL validRects, LPARAM lParam)
{
    if (!validRects) return 0;  // the proposed window rectangle is the client rectangle
    NCCALCSIZE_PARAMS* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
    const WINDOWPOS* pos = params->lppos;
    // When the size does not change, the system's proposal stands.
    if (!pos || (pos->flags & SWP_NOSIZE)) return 0;
    RECT& rc = params->rgrc[0];
    if (!(pos->flags & SWP_NOMOVE)) {
        rc.left = pos->x;
        rc.top = pos->y;
    }
    // The client rectangle is set to the new window rectangle itself, leaving no frame.
    rc.right = rc.left + pos->cx;
    rc.bottom = rc.top + pos->cy;
    return 0;
}

LRESULT SHostWnd::OnNcHitTest(POINT screen)
{
    // A window that is not resizable, or is maximised, is client area everywhere.
    if (!m_attr.m_bResizable || ::IsZoomed(m_hWnd)) return HTCLIENT;
    POINT pt = screen;
    ::ScreenToClient(m_hWnd, &pt);
    const RECT rc = GetPlacedRect();
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    const RECT& m = m_attr.m_rcMargin;
    // The margins form resize bands inside the root's rectangle. For example, width 400 with a
    // right margin of 4 makes x 397 the right edge, and the bottom-right corner when y is also in
    // the bottom band.
    const bool below = pt.y > height - m.bottom;
    const bool above = pt.y < m.top;
    if (pt.x > width - m.right) return below ? HTBOTTOMRIGHT : (above ? HTTOPRIGHT : HTRIGHT);
    if (pt.x < m.left) return below ? HTBOTTOMLEFT : (above ? HTTOPLEFT : HTLEFT);
    return below ? HTBOTTOM : (above ? HTTOP : HTCLIENT);
}

// The clipboard viewer's hidden window takes the capture briefly on some
// systems: that is no reason to let go of a pressed button.
void SHostWnd::OnCaptureChanged(HWND gaining)
{
    // Capture coming back to this window changes nothing.
    if (gaining == m_hWnd) return;
    wchar_t cls[31] = {};
    // With no gaining window the class name stays empty, so the button is released.
    if (gaining) ::GetClassNameW(gaining, cls, 31);
    if (wcscmp(cls, L"CLIPBRDWNDCLASS") != 0) ReleaseRememberedButton();
}

// The handler may load the window anew, which lets the module go, or close
// it: both the window and the module are kept to the end of the run.
LRESULT SHostWnd::OnScriptTimer(UINT id, LPCWSTR handler)
{
    if (!m_script || !handler) return 0;
    SAutoRefPtr<SWindow> keep(this);
    SAutoRefPtr<IScriptModule> script(m_script);
    EventTimer evt(this, id);
    // The handler's name is converted to UTF-8 for the script module.
    script->RunHandler(StrW2A(handler, CP_UTF8), evt);
    return 0;
}

void SHostWnd::UpdateTooltip()
{
    if (!m_pTipCtrl) return;
    SWindow* hover = SWindowMgr::GetWindow(GetHover());
    // No tip while a press or a leave is remembered, or when nothing is hovered.
    if (m_msgMouse || !hover) {
        m_pTipCtrl->ClearTip();
        return;
    }
    SwndToolTipInfo info;
    // The hovered element is asked at the last remembered mouse point; with no tip there, the
    // shown tip is cleared.
    if (!hover->GetToolTipInfo(WUI_MSG_POINT(m_lParamMouse), info)) {
        m_pTipCtrl->ClearTip();
        return;
    }
    // A tip is identified by its element and key.
    m_pTipCtrl->UpdateTip(TIPID{info.swnd, info.key}, info.rcTarget, info.strTip);
}

}  // namespace WUI
