/*
 * Routes a host window's native messages into an element tree whose root is this container.
 * Capture, hover and focus are held as handles and checked against SWindowMgr before each use, so
 * a destroyed element reads as none. Mouse messages go to the capture holder first, then to the
 * hover, which UpdateHover recomputes from the point. Keyboard messages go through the focus
 * manager to the focused element. Deliver copies an element's handled flag onto the root so the
 * host can tell whether the message was taken. The animation-handler and mouse-tracking lists are
 * walked through snapshots, because the callbacks they trigger may change them.
 */
#include "core/SwndContainerImpl.h"

#include "core/SApplication.h"
#include "base/SArray.h"

namespace WUI {

namespace {

// Mouse messages of the client area map to their non-client twins by this offset.
const UINT kNonClientOffset = WM_LBUTTONDOWN - WM_NCLBUTTONDOWN;

// Returns FALSE for an item already present, so each handler or handle sits in a list at most
// once; otherwise returns whether the append produced a node.
template <class T>
BOOL AddUnique(SList<T>& list, const T& item)
{
    if (list.Find(item)) return FALSE;
    return list.AddTail(item) != nullptr;
}

// Returns FALSE when the item is absent; only the first match is removed, which is the only one
// AddUnique lets in.
template <class T>
BOOL RemoveItem(SList<T>& list, const T& item)
{
    typename SList<T>::Node* node = list.Find(item);
    if (!node) return FALSE;
    list.RemoveAt(node);
    return TRUE;
}

// A copy to walk while the handlers called change the list.
template <class T>
void Snapshot(const SList<T>& list, SArray<T>& out)
{
    for (typename SList<T>::Node* n = list.GetHead(); n; n = n->pNext) out.Add(n->data);
}

}  // namespace

SwndContainerImpl::SwndContainerImpl() : m_focusMgr(this), m_dropTarget(this)
{
    // The root element's container is this object itself.
    SetContainer(this);
}

// The host is gone by now, so the tree must not reach it: the elements are
// cut off from the container before they are destroyed.
SwndContainerImpl::~SwndContainerImpl()
{
    m_timelineHandlers.RemoveAll();
    m_trackMouseSwnds.RemoveAll();
    SetContainer(nullptr);
    while (SWindow* child = GetWindow(GSW_FIRSTCHILD)) DestroyChild(child);
}

void SwndContainerImpl::OnNextFrame()
{
    // A hidden root ticks no handler at all; the registrations stay for when it is shown again.
    if (!IsVisible(TRUE)) return;
    // Holds a reference on the root for the whole loop, so a handler that releases the container
    // does not destroy it while other handlers are still being called.
    SAutoRefPtr<SWindow> keep(this);
    SArray<ITimelineHandler*> handlers;
    Snapshot(m_timelineHandlers, handlers);
    for (int i = 0; i < handlers.GetCount(); ++i) {
        // Each handler is checked against the live list before its call, so one removed by an
        // earlier handler is skipped. One added meanwhile is not in the snapshot and waits for the
        // next frame.
        if (m_timelineHandlers.Find(handlers[i])) handlers[i]->OnNextFrame();
    }
}

BOOL SwndContainerImpl::RegisterTimelineHandler(ITimelineHandler* handler)
{
    // A null handler is refused; a duplicate gives FALSE and leaves the list unchanged.
    return handler && AddUnique(m_timelineHandlers, handler);
}

BOOL SwndContainerImpl::UnregisterTimelineHandler(ITimelineHandler* handler)
{
    return RemoveItem(m_timelineHandlers, handler);
}

BOOL SwndContainerImpl::RegisterTrackMouseEvent(SWND swnd)
{
    return swnd && AddUnique(m_trackMouseSwnds, swnd);
}

BOOL SwndContainerImpl::UnregisterTrackMouseEvent(SWND swnd)
{
    return RemoveItem(m_trackMouseSwnds, swnd);
}

BOOL SwndContainerImpl::RegisterDragDrop(SWND swnd, IDropTarget* target)
{
    return m_dropTarget.RegisterDragDrop(swnd, target);
}

BOOL SwndContainerImpl::RevokeDragDrop(SWND swnd)
{
    return m_dropTarget.RevokeDragDrop(swnd);
}

SWND SwndContainerImpl::GetCapture()
{
    // A capture left behind by a destroyed element is cleared here, lazily, so callers see 0
    // rather than a dead handle.
    if (!SWindowMgr::GetWindow(m_capture)) m_capture = 0;
    return m_capture;
}

BOOL SwndContainerImpl::ReleaseCapture()
{
    // There is no owner check: this clears whichever element holds the capture, and it never
    // fails.
    m_capture = 0;
    return TRUE;
}

SWND SwndContainerImpl::SetCapture(SWND swnd)
{
    SWindow* element = SWindowMgr::GetWindow(swnd);
    // The refusal returns 0, which is also what success returns when nobody held the capture, so
    // the result alone cannot tell the two apart.
    if (!element || element->IsDisabled(TRUE)) return 0;
    const SWND previous = GetCapture();
    m_capture = swnd;
    return previous;
}

void SwndContainerImpl::SetFocus(SWND swnd)
{
    HWND host = swnd ? GetHostHwnd() : nullptr;
    // Native focus is set first because ::SetFocus sends WM_SETFOCUS, which DispatchHostMessage
    // answers by restoring the stored focus. The direct set below then overrides that. Handle 0
    // never touches the native focus.
    if (host && ::GetFocus() != host && !(::GetWindowLongW(host, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) ::SetFocus(host);
    m_focusMgr.SetFocusedSwnd(swnd, kFocusChangeDirect);
}

SWND SwndContainerImpl::GetHover()
{
    if (!SWindowMgr::GetWindow(m_hover)) m_hover = 0;
    return m_hover;
}

SWND SwndContainerImpl::GetFocus()
{
    const SWND focused = m_focusMgr.GetFocusedSwnd();
    return SWindowMgr::GetWindow(focused) ? focused : 0;
}

void SwndContainerImpl::UpdateZorder()
{
    // The flag starts at 1, so the first call always numbers the tree.
    if (!m_bZorderDirty) return;
    AssignZorder(0);
    m_bZorderDirty = 0;
}

LRESULT SwndContainerImpl::DispatchHostMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    SAutoRefPtr<SWindow> keep(this);
    // The message is marked handled by default. Only the fall-through at the end clears the flag,
    // and Deliver overwrites it with the element's own.
    SetMsgHandled(TRUE);
    switch (msg) {
    case WM_ACTIVATE:
        // Click activation (WA_CLICKACTIVE) takes neither branch.
        if (LOWORD(wParam) == WA_INACTIVE) m_focusMgr.StoreFocus();
        else if (LOWORD(wParam) == WA_ACTIVE) m_focusMgr.RestoreFocus();
        return 0;
    case WM_SETFOCUS: m_focusMgr.RestoreFocus(); return 0;
    case WM_KILLFOCUS: m_focusMgr.StoreFocus(); return 0;
    case WM_ACTIVATEAPP: BroadcastSwndMessage(msg, wParam, lParam); return 0;
    case WM_SETCURSOR: return OnHostSetCursor(lParam);
    case WM_KEYDOWN:
        // A key the focus manager consumes never reaches the focused element.
        if (m_focusMgr.OnKeyDown(static_cast<UINT>(wParam))) return 0;
        return OnHostKeyDown(wParam, lParam);
    case WM_MOUSEMOVE: return OnHostMouseMove(wParam, lParam);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: return OnHostMouseWheel(msg, wParam, lParam);
    case WM_MOUSELEAVE: OnHostMouseLeave(); return 0;
    default: break;
    }
    // WM_KEYUP through WM_UNICHAR (character, system-key and dead-key messages) and the IME
    // composition messages go to the focused element; with no live focus they stay unhandled.
    if ((msg > WM_KEYDOWN && msg <= WM_UNICHAR) || (msg >= WM_IME_STARTCOMPOSITION && msg <= WM_IME_COMPOSITION) ||
        msg == WM_IME_CHAR)
        return Deliver(GetFocus(), msg, wParam, lParam);
    // The wheel messages inside this range were already taken by the switch.
    if (msg == WM_MOUSEHOVER || (msg >= WM_LBUTTONDOWN && msg <= WM_XBUTTONDBLCLK))
        return OnHostMouseButton(msg, wParam, lParam);
    SetMsgHandled(FALSE);
    return 0;
}

// The focused element first; Enter it leaves presses the page's main
// element (once per press, not on the repeats of a held key).
LRESULT SwndContainerImpl::OnHostKeyDown(WPARAM key, LPARAM lParam)
{
    const LRESULT result = Deliver(GetFocus(), WM_KEYDOWN, key, lParam);
    if (IsMsgHandled() || key != VK_RETURN) return result;
    SWindow* main = m_focusMgr.FindDefaultElement(false);
    if (!main) return result;
    SetMsgHandled(TRUE);
    // Bit 30 of lParam is the previous key state, which is set on auto-repeat. A held Enter
    // therefore fires the command once, yet every repeat is still reported as handled.
    if (!(lParam & (1 << 30))) main->FireCommand();
    return 0;
}

LRESULT SwndContainerImpl::Deliver(SWND swnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SWindow* element = SWindowMgr::GetWindow(swnd);
    if (!element) {
        SetMsgHandled(FALSE);
        return 0;
    }
    BOOL handled = FALSE;
    const LRESULT result = element->SendSwndMessage(msg, wParam, lParam, &handled);
    SetMsgHandled(handled);
    return result;
}

void SwndContainerImpl::Notify(SWND swnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (SWindow* element = SWindowMgr::GetWindow(swnd)) element->SendSwndMessage(msg, wParam, lParam);
}

// Live, enabled elements only: a disabled element never takes mouse input.
SWND SwndContainerImpl::EnabledOrNone(SWND swnd)
{
    SWindow* element = SWindowMgr::GetWindow(swnd);
    return element && !element->IsDisabled(TRUE) ? swnd : 0;
}

LRESULT SwndContainerImpl::OnHostSetCursor(LPARAM lParam)
{
    // The capture holder is asked even if it has been disabled since; only the hover goes through
    // EnabledOrNone.
    SWND target = GetCapture();
    if (!target) target = EnabledOrNone(GetHover());
    SWindow* element = SWindowMgr::GetWindow(target);
    const BOOL set = element ? element->OnSetCursor(WUI_MSG_POINT(lParam)) : FALSE;
    if (!set) {
        SApplication* app = SApplication::GetSingletonPtr();
        HCURSOR arrow = app ? app->LoadCursor(IDC_ARROW) : ::LoadCursorW(nullptr, IDC_ARROW);
        ::SetCursor(arrow);
    }
    // FALSE even after the fallback arrow is set, which tells the host that no element chose the
    // cursor.
    return set;
}

// The element under the point becomes the hover: the old one leaves (a
// tracked one only once the point has left it; a disabled one was never
// hovered), the new one is hovered, and
// a move between client and non-client area within one element says so.
// Whenever the hover changes the non-client flag is taken afresh, so it
// never describes another element.
void SwndContainerImpl::UpdateHover(POINT pt, WPARAM wParam, LPARAM lParam)
{
    const SWND under = SwndFromPoint(pt);
    if (under != GetHover()) {
        SWindow* old = SWindowMgr::GetWindow(EnabledOrNone(m_hover));
        // This runs before m_bNcHover is reset, so LeaveHover still sends the non-client leave
        // that belongs to the old element. A tracked element still under the point is left to
        // TrackMouse, which sends its leave once the point leaves it.
        if (old && !(old->GetStyle().IsTrackMouseEvent() && old->HitTest(pt, FALSE))) LeaveHover(m_hover);
        m_hover = under;
        m_bNcHover = FALSE;
        SWindow* element = SWindowMgr::GetWindow(EnabledOrNone(under));
        if (!element) return;
        m_bNcHover = element->HitNonClient(pt);
        // An element already in hover state gets no second hover notice, but m_bNcHover has
        // already been taken for it.
        if (element->GetState() & WndState_Hover) return;
        if (m_bNcHover) Notify(under, WM_NCMOUSEHOVER, wParam, lParam);
        Notify(under, WM_MOUSEHOVER, wParam, lParam);
        return;
    }
    SWindow* element = SWindowMgr::GetWindow(EnabledOrNone(under));
    if (!element) return;
    const BOOL nonClient = element->HitNonClient(pt);
    // Example: moving from border to client sets the flag to FALSE and sends only WM_NCMOUSELEAVE;
    // the plain hover stays.
    if (nonClient == m_bNcHover) return;
    m_bNcHover = nonClient;
    Notify(under, nonClient ? WM_NCMOUSEHOVER : WM_NCMOUSELEAVE, wParam, lParam);
}

void SwndContainerImpl::LeaveHover(SWND swnd)
{
    if (m_bNcHover) Notify(swnd, WM_NCMOUSELEAVE, 0, 0);
    Notify(swnd, WM_MOUSELEAVE, 0, 0);
}

LRESULT SwndContainerImpl::OnHostMouseButton(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The capture holder gets the button even outside its area, and the hover is not recomputed.
    SWND target = GetCapture();
    if (!target) {
        UpdateHover(WUI_MSG_POINT(lParam), wParam, lParam);
        target = m_hover;
    }
    // This also drops a capture holder disabled since it captured, leaving the message unhandled.
    target = EnabledOrNone(target);
    if (!target) {
        SetMsgHandled(FALSE);
        return 0;
    }
    UINT sent = msg;
    // Client and non-client button messages run in the same order, so WM_RBUTTONUP minus
    // kNonClientOffset is WM_NCRBUTTONUP. WM_MOUSEHOVER lies outside that block and gets its own
    // mapping.
    if (target == m_hover && m_bNcHover) sent = msg == WM_MOUSEHOVER ? WM_NCMOUSEHOVER : msg - kNonClientOffset;
    return Deliver(target, sent, wParam, lParam);
}

LRESULT SwndContainerImpl::OnHostMouseMove(WPARAM wParam, LPARAM lParam)
{
    const POINT pt = WUI_MSG_POINT(lParam);
    SWND target = GetCapture();
    if (target) {
        MoveHoverCaptured(target, pt, wParam, lParam);
        target = EnabledOrNone(target);
    } else {
        UpdateHover(pt, wParam, lParam);
        target = EnabledOrNone(m_hover);
    }
    const LRESULT result = Deliver(target, m_bNcHover ? WM_NCMOUSEMOVE : WM_MOUSEMOVE, wParam, lParam);
    // Tracking runs after the target has seen the move, with the same point.
    TrackMouse(&pt);
    return result;
}

// While an element holds the capture it is the only possible hover: it
// leaves when the mouse leaves it and is hovered again when it comes back.
void SwndContainerImpl::MoveHoverCaptured(SWND capture, POINT pt, WPARAM wParam, LPARAM lParam)
{
    SWindow* element = SWindowMgr::GetWindow(capture);
    // During capture the holder is the only possible hover, and only while the point is inside it.
    const SWND under = element && element->HitTest(pt, FALSE) ? capture : 0;
    if (under == GetHover()) return;
    if (m_hover) LeaveHover(m_hover);
    m_hover = under;
    element = SWindowMgr::GetWindow(under);
    if (!element || (element->GetState() & WndState_Hover)) return;
    if (m_bNcHover) Notify(under, WM_NCMOUSEHOVER, wParam, lParam);
    Notify(under, WM_MOUSEHOVER, wParam, lParam);
}

void SwndContainerImpl::OnHostMouseLeave()
{
    if (const SWND capture = GetCapture()) {
        // The capture holder gets the leave even when it is not the hover, and the hover then gets
        // nothing from this branch.
        Notify(capture, WM_MOUSELEAVE, 0, 0);
    } else if (const SWND hover = EnabledOrNone(GetHover())) {
        Notify(hover, WM_MOUSELEAVE, 0, 0);
        if (m_bNcHover) Notify(hover, WM_NCMOUSELEAVE, 0, 0);
    }
    // With no point, every tracked element still in hover state gets a leave.
    TrackMouse(nullptr);
    // Clearing the hover means the next move starts afresh and sends a new hover.
    m_hover = 0;
    m_bNcHover = FALSE;
}

void SwndContainerImpl::TrackMouse(const POINT* pt)
{
    SArray<SWND> tracked;
    Snapshot(m_trackMouseSwnds, tracked);
    for (int i = 0; i < tracked.GetCount(); ++i) {
        SWindow* element = SWindowMgr::GetWindow(tracked[i]);
        if (!element) {
            // Dead handles are pruned here; removing them mid-loop is harmless because the
            // snapshot is what is walked.
            UnregisterTrackMouseEvent(tracked[i]);
            continue;
        }
        if (!element->IsVisible(TRUE)) continue;
        const BOOL inside = pt && element->HitTest(*pt, FALSE);
        const BOOL hovering = (element->GetState() & WndState_Hover) != 0;
        // Enter needs an enabled element, but leave is sent even to a disabled one so it does not
        // stay hovered.
        if (inside && !hovering && !element->IsDisabled(TRUE)) Notify(tracked[i], WM_MOUSEHOVER, 0, 0);
        else if (!inside && hovering) Notify(tracked[i], WM_MOUSELEAVE, 0, 0);
    }
}

LRESULT SwndContainerImpl::OnHostMouseWheel(UINT msg, WPARAM wParam, LPARAM lParam)
{
    SWND target = GetCapture();
    // Without capture, IsSendWheel2Hover chooses between the element under the point (with the
    // hover recomputed first) and the focused one.
    if (!target && IsSendWheel2Hover()) {
        UpdateHover(WUI_MSG_POINT(lParam), wParam, lParam);
        target = m_hover;
    } else if (!target) {
        target = GetFocus();
    }
    target = EnabledOrNone(target);
    if (!target) {
        SetMsgHandled(FALSE);
        return 0;
    }
    return Deliver(target, msg, wParam, lParam);
}

}  // namespace WUI
