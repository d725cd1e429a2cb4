/*
 * Hosts a window tree inside one row of an item view and acts as that tree's container, forwarding
 * container operations to the host view's container. Coordinates are shifted by the row's
 * rectangle, which comes from the IItemContainer. Drawing and render-target requests are
 * translated between row and view space. Each target's viewport origin is pushed onto m_rtOrigins,
 * so GetRenderTarget and ReleaseRenderTarget must be paired in last-in-first-out order. Mouse
 * messages from the view become panel events, and the panel fires its command once per left-button
 * release. Redraw and relayout requests are passed to the item container, which either repaints at
 * once or invalidates the view.
 */
#include "itemviews/SItemPanel.h"

#include "render/SFontPool.h"

#include <new>

namespace WUI {

namespace {

// What a row's text starts with, whatever the view selected.
const COLORREF kPanelTextColor = 0xFF000000;

// Returns a copy, so callers keep their own rectangle unchanged.
RECT Moved(RECT rc, POINT by)
{
    ::OffsetRect(&rc, by.x, by.y);
    return rc;
}

POINT TopLeft(const RECT& rc)
{
    return POINT{rc.left, rc.top};
}

}  // namespace

// Keeps the host's handle, not its pointer, so a host that is gone can be noticed; a null host
// stores 0.
SItemPanel::SItemPanel(SWindow* host, IItemContainer* container)
    : m_hostSwnd(host ? host->GetSwnd() : 0), m_itemContainer(container)
{}

// The events come before the template, so that it may name handlers of them.
SItemPanel* SItemPanel::CreateItemPanel(SWindow* host, pugi::xml_node tmpl, IItemContainer* container)
{
    // nothrow new, so an allocation failure returns null instead of throwing.
    SItemPanel* panel = new (std::nothrow) SItemPanel(host, container);
    if (!panel) return nullptr;
    SEventSet* events = panel->GetEventSet();
    const bool ready = events->AddEvent<EventItemPanelClick>() && events->AddEvent<EventItemPanelDbclick>() &&
                       events->AddEvent<EventItemPanelRclick>() && events->AddEvent<EventItemPanelHover>() &&
                       events->AddEvent<EventItemPanelLeave>() && (tmpl.empty() || panel->InitFromXml(tmpl));
    if (!ready) {
        // Failure goes through Release, so the final-release path runs WM_DESTROY as for any
        // panel.
        panel->Release();
        return nullptr;
    }
    panel->UpdateZorder();
    return panel;
}

void SItemPanel::OnFinalRelease()
{
    // An already destroyed panel is deleted directly, without a second WM_DESTROY.
    if (!IsDestroyed()) {
        AddRef();  // alive while WM_DESTROY runs: its handlers take and drop references
        SendSwndMessage(WM_DESTROY);
        if (InterlockedDecrement(&m_cRef) > 0) return;  // kept by a handler: its release deletes
    }
    delete this;
}

void SItemPanel::OnPanelDestroy()
{
    // Unregisters from the view's timeline, which OnPanelShowWindow may have registered.
    if (ISwndContainer* host = HostContainer()) host->UnregisterTimelineHandler(this);
    SWindow::OnDestroy();
}

// A shown row ticks with the view's container, so animations inside it run.
void SItemPanel::OnPanelShowWindow(BOOL show, UINT status)
{
    SWindow::OnShowWindow(show, status);
    ISwndContainer* host = HostContainer();
    if (!host) return;
    // Uses visibility including ancestors, so a row whose parent is hidden stops ticking.
    if (IsVisible(TRUE)) host->RegisterTimelineHandler(this);
    else host->UnregisterTimelineHandler(this);
}

HRESULT SItemPanel::SetColorAttr(COLORREF& color, const SStringW& value)
{
    COLORREF parsed;
    // On a parse failure the stored colour keeps its previous value.
    if (!ParseColorAttr(value, parsed)) return kAttrRefused;
    color = parsed;
    return kAttrNoRedraw;
}

HRESULT SItemPanel::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    HRESULT result;
    if (_wcsicmp(name, L"colorNormal") == 0) result = SetColorAttr(m_crNormal, value);
    else if (_wcsicmp(name, L"colorSelected") == 0) result = SetColorAttr(m_crSelected, value);
    else if (_wcsicmp(name, L"colorHover") == 0) result = SetColorAttr(m_crHover, value);
    else return SwndContainerImpl::SetAttribute(name, value, loading);
    return AfterSetAttribute(name, value, result);
}

void SItemPanel::SetColors(COLORREF normal, COLORREF selected)
{
    m_crNormal = normal;
    m_crSelected = selected;
}

SWND SItemPanel::SwndFromPoint(POINT pt)
{
    const SWND hit = SwndContainerImpl::SwndFromPoint(pt);
    // A point on the panel's own background reports 0 instead of the panel, so only child elements
    // count as hits.
    return hit == GetSwnd() ? 0 : hit;
}

ISwndContainer* SItemPanel::HostContainer() const
{
    SWindow* host = GetHostView();
    return host ? host->GetContainer() : nullptr;
}

RECT SItemPanel::ItemRect() const
{
    RECT rc = {0, 0, 0, 0};
    // Stays empty when there is no item container or the container leaves it unset.
    if (IItemContainer* items = ItemContainer()) items->GetItemRect(const_cast<SItemPanel*>(this), &rc);
    return rc;
}

// std::common_type makes the fallback and arguments non-deduced, so R and Args come only from the
// member pointer, and the arguments convert to its parameter types.
template <class R, class... Args>
R SItemPanel::Forward(typename std::common_type<R>::type fallback, R (ISwndContainer::*op)(Args...),
                      typename std::common_type<Args>::type... args) const
{
    ISwndContainer* host = HostContainer();
    return host ? (host->*op)(args...) : fallback;
}

// ---- painting ----

void SItemPanel::Draw(IRenderTarget* rt, const RECT& rcItem)
{
    if (!rt) return;
    UpdateLayout();
    COLORREF background = m_crNormal;
    // Selected beats hover, and hover beats normal. kColorNone means that state has no colour of
    // its own.
    if ((GetState() & WndState_Hover) && m_crHover != kColorNone) background = m_crHover;
    if ((GetState() & WndState_Check) && m_crSelected != kColorNone) background = m_crSelected;
    GetStyle().m_crBg = background;

    SPaintState saved;
    BeforePaint(rt, saved);
    IRegion* clip = nullptr;
    rt->GetClipRegion(&clip);
    SAutoRefPtr<IRegion> rgn;
    rgn.Attach(clip);
    POINT origin;
    // Moves the origin to the row's top-left so the tree paints in row coordinates. The clip
    // region is moved the opposite way to stay aligned with it.
    rt->OffsetViewportOrg(rcItem.left, rcItem.top, &origin);
    if (rgn) rgn->Offset(POINT{-rcItem.left, -rcItem.top});
    UpdateZorder();
    RedrawRegion(rt, rgn);
    // Restores the origin saved at the offset.
    rt->SetViewportOrg(origin);
    AfterPaint(rt, saved);
}

void SItemPanel::BeforePaint(IRenderTarget* rt, SPaintState& saved)
{
    SFontPool* fonts = SFontPool::GetSingletonPtr();
    if (IFont* font = fonts ? fonts->GetDefaultFont() : nullptr) {
        IRenderObj* old = nullptr;
        rt->SelectObject(font, &old);
        saved.font.Attach(old);
    }
    saved.textColor = rt->SetTextColor(kPanelTextColor);
    SPaintState own;  // stays selected: saved already holds what was there before
    SwndContainerImpl::BeforePaint(rt, own);
}

IRenderTarget* SItemPanel::GetRenderTarget(const RECT& rect, int mode)
{
    SWindow* host = GetHostView();
    if (!host) return nullptr;
    // A rect (5,5,20,20) in a row at (0,40) asks the view for (5,45,20,60).
    const POINT offset = TopLeft(ItemRect());
    const RECT area = Moved(rect, offset);
    IRenderTarget* rt = host->GetRenderTargetForRect(&area, mode, TRUE);
    if (!rt) return nullptr;
    POINT origin;
    rt->GetViewportOrg(&origin);
    // The origin is recorded before the offset is applied, so ReleaseRenderTarget can restore it.
    // If it cannot be recorded, the target is given back and null returned.
    if (m_rtOrigins.Add(origin) < 0) {
        host->ReleaseRenderTarget(rt);
        return nullptr;
    }
    // Lets the view paint its own background under the row before the row draws.
    if (mode == kRtBackground) host->SendSwndMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(rt));
    // Returned targets are in row coordinates.
    rt->OffsetViewportOrg(offset.x, offset.y, nullptr);
    return rt;
}

// The origin comes back from the record, not from the row's place now: the
// view may have scrolled while the target was open.
void SItemPanel::ReleaseRenderTarget(IRenderTarget* rt, const RECT&, int)
{
    const int last = m_rtOrigins.GetCount() - 1;
    if (!rt || last < 0) return;
    const POINT origin = m_rtOrigins[last];
    // Pops the newest record, so targets must be released in reverse order of getting them.
    m_rtOrigins.RemoveAt(last);
    SWindow* host = GetHostView();
    if (!host || host->IsDestroyed()) return;  // the view gave its targets back when it went
    rt->SetViewportOrg(origin);
    host->ReleaseRenderTarget(rt);
}

void SItemPanel::OnRedraw(const RECT& rect)
{
    SWindow* host = GetHostView();
    IItemContainer* items = ItemContainer();
    // Nothing is drawn while the view has updates locked.
    if (!items || host->IsUpdateLocked()) return;
    const RECT item = ItemRect();
    if (::IsRectEmpty(&item) || !host->IsVisible(TRUE)) return;
    // The container picks immediate painting or invalidation of the view.
    if (!items->DefersItemRedraw()) {
        PaintNow(rect);
        return;
    }
    RECT rc = Moved(rect, TopLeft(item));
    const RECT client = host->GetClientRect();
    // The area is clipped to both the row and the view's client area; an empty result invalidates
    // nothing.
    if (::IntersectRect(&rc, &rc, &item) && ::IntersectRect(&rc, &rc, &client)) host->InvalidateRect(&rc);
}

void SItemPanel::PaintNow(const RECT& rect)
{
    IRenderTarget* rt = GetRenderTarget(rect, kRtBackground);
    if (!rt) return;
    IRegion* region = nullptr;
    rt->GetRenderFactory()->CreateRegion(&region);
    SAutoRefPtr<IRegion> rgn;
    rgn.Attach(region);
    if (rgn) {
        // The redraw is limited to the requested rect, in row coordinates.
        rgn->CombineRect(&rect, RGN_COPY);
        RedrawRegion(rt, rgn);
    }
    ReleaseRenderTarget(rt, rect, kRtBackground);
}

// ---- the container's other operations ----

BOOL SItemPanel::OnFireEvent(EventArgs& args)
{
    SWindow* host = GetHostView();
    if (!host) return FALSE;
    // Events from the row's tree are wrapped and fired from the view, so the view's handlers see
    // which panel they came from.
    EventOfPanel wrapped(host, this, &args);
    return host->FireEvent(wrapped);
}

HWND SItemPanel::GetHostHwnd()
{
    return Forward<HWND>(nullptr, &ISwndContainer::GetHostHwnd);
}

LPCWSTR SItemPanel::GetTranslatorContext()
{
    return Forward<LPCWSTR>(L"", &ISwndContainer::GetTranslatorContext);
}

BOOL SItemPanel::IsTranslucent()
{
    return Forward<BOOL>(FALSE, &ISwndContainer::IsTranslucent);
}

BOOL SItemPanel::IsSendWheel2Hover()
{
    return Forward<BOOL>(FALSE, &ISwndContainer::IsSendWheel2Hover);
}

BOOL SItemPanel::CreateCaret(SWND owner, HBITMAP bitmap, int width, int height)
{
    // Without a host view, caret calls fail and return FALSE.
    return Forward<BOOL>(FALSE, &ISwndContainer::CreateCaret, owner, bitmap, width, height);
}

BOOL SItemPanel::ShowCaret(BOOL show)
{
    return Forward<BOOL>(FALSE, &ISwndContainer::ShowCaret, show);
}

BOOL SItemPanel::SetCaretPos(int x, int y)
{
    const POINT offset = TopLeft(ItemRect());
    // Caret positions are shifted from row into view coordinates: x=3 in a row at left 10 becomes
    // 13.
    return Forward<BOOL>(FALSE, &ISwndContainer::SetCaretPos, x + offset.x, y + offset.y);
}

void SItemPanel::UpdateWindow()
{
    if (ISwndContainer* host = HostContainer()) host->UpdateWindow();
}

void SItemPanel::UpdateTooltip()
{
    if (ISwndContainer* host = HostContainer()) host->UpdateTooltip();
}

void SItemPanel::OnUpdateCaretRect(const RECT& rect)
{
    if (ISwndContainer* host = HostContainer()) host->OnUpdateCaretRect(Moved(rect, TopLeft(ItemRect())));
}

SMessageLoop* SItemPanel::GetMsgLoop()
{
    return Forward<SMessageLoop*>(nullptr, &ISwndContainer::GetMsgLoop);
}

IScriptModule* SItemPanel::GetScriptModule()
{
    return Forward<IScriptModule*>(nullptr, &ISwndContainer::GetScriptModule);
}

RECT SItemPanel::GetContainerRect()
{
    // The panel's container area is the row rectangle in view coordinates.
    return ItemRect();
}

// The view hears of a capture only once the element has it (a disabled one
// is refused), so it never holds the mouse for a row that does not.
SWND SItemPanel::SetCapture(SWND swnd)
{
    const SWND previous = SwndContainerImpl::SetCapture(swnd);
    IItemContainer* items = ItemContainer();
    if (swnd && SwndContainerImpl::GetCapture() == swnd && items) items->SetItemCapture(this, true);
    return previous;
}

BOOL SItemPanel::ReleaseCapture()
{
    IItemContainer* items = ItemContainer();
    if (SwndContainerImpl::ReleaseCapture() && items) items->SetItemCapture(this, false);
    // Returns TRUE even when no capture was released; the view is told only when one was.
    return TRUE;
}

// ---- input ----

void SItemPanel::FirePanelEvent(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN: {
        EventItemPanelClick evt(this, wParam, lParam);
        SWindow::FireEvent(evt);
        break;
    }
    case WM_LBUTTONDBLCLK: {
        EventItemPanelDbclick evt(this, wParam, lParam);
        SWindow::FireEvent(evt);
        break;
    }
    case WM_RBUTTONDOWN: {
        EventItemPanelRclick evt(this, wParam, lParam);
        SWindow::FireEvent(evt);
        break;
    }
    case WM_MOUSEHOVER: {
        // The hover flag set here is what Draw reads to choose m_crHover.
        ModifyState(WndState_Hover, 0, TRUE);
        EventItemPanelHover evt(this, wParam, lParam);
        SWindow::FireEvent(evt);
        break;
    }
    case WM_MOUSELEAVE: {
        ModifyState(0, WndState_Hover, TRUE);
        EventItemPanelLeave evt(this);
        SWindow::FireEvent(evt);
        break;
    }
    default: break;
    }
}

// The tree's own handling of the button's release is muted, so the panel's
// command fires once, whether the release hit a child or the background. A
// disabled row fires nothing, as a disabled element takes no click.
LRESULT SItemPanel::DispatchHostMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    SAutoRefPtr<SWindow> keep(this);
    const bool enabled = !IsDisabled(TRUE);
    if (enabled) FirePanelEvent(msg, wParam, lParam);
    if (IsDestroyed()) return 0;  // a handler gave the row up
    SEventSet* events = GetEventSet();
    // Only when not already muted, so a mute set by the caller is still in force afterwards.
    const bool command = enabled && msg == WM_LBUTTONUP && !events->IsMuted();
    if (command) events->SetMuted(true);
    const LRESULT result = SwndContainerImpl::DispatchHostMessage(msg, wParam, lParam);
    if (command) {
        events->SetMuted(false);
        if (!IsDestroyed()) FireCommand();
    }
    return result;
}

BOOL SItemPanel::GetToolTipInfo(POINT pt, SwndToolTipInfo& info)
{
    const RECT item = ItemRect();
    const SWND hover = GetHover();
    // Hovering the row's background shows the panel's own tip over the whole row.
    if (hover && hover == GetSwnd()) {
        info.swnd = hover;
        info.key = 0;
        info.rcTarget = item;
        info.strTip = GetToolTipText();
        return TRUE;
    }
    SWindow* element = SWindowMgr::GetWindow(hover);
    if (!element) {
        // No hovered element: an empty tip is reported as handled.
        info = SwndToolTipInfo();
        return TRUE;
    }
    // The point is moved into row coordinates for the element, and its target rect back into view
    // coordinates.
    if (!element->GetToolTipInfo(POINT{pt.x - item.left, pt.y - item.top}, info)) return FALSE;
    ::OffsetRect(&info.rcTarget, item.left, item.top);
    return TRUE;
}

void SItemPanel::InvalidateLayout(SWindow*)
{
    // Draw calls UpdateLayout, which picks up this flag; the container may relayout the row
    // sooner.
    m_dwFlags |= kFlagLayoutDirty;
    if (IItemContainer* items = ItemContainer()) items->RelayoutItem(this);
}

}  // namespace WUI
