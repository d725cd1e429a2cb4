/*
 * Hosts one COM/ActiveX control inside a framework element, acting as its client site, in-place
 * site (windowed or windowless), container, bind host and service provider, and passing drawing,
 * capture, focus and invalidation on to an IAxHostDelegate. CreateControl makes the control and
 * caches its IOleObject and IOleInPlaceObject. ActivateAx then loads or initialises it, sets the
 * site, advises, finds a view object and activates it in place. PlaceControl, Draw, ForwardMessage
 * and ShowControlWindow serve it while it lives. Teardown or the destructor undoes all of this
 * through ReleaseAll, which ActiveXSite's callbacks rely on through the shared flags
 * m_bInPlaceActive, m_bWindowless and m_bRunningLocked.
 */
#include "controls/SAxContainer.h"

#include "base/SystemLibrary.h"

namespace WUI {

namespace {

// Services a hosted control may ask the container itself for.
const GUID kSidWebBrowserApp = {0x0002DF05, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kSidHostService = {0x1B36028E, 0xB491, 0x4BB2, {0x85, 0x84, 0x8A, 0x9E, 0x0A, 0x67, 0x7D, 0x6E}};
const IID kIidDocHostUIHandler = {0xBD3F23C0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};

// Misc status bits a control may answer.
const DWORD kMiscSetClientSiteFirst = 0x20000;
const DWORD kMiscNoActivate = 0x4400;  // invisible at run time, or no UI activation

// urlmon.dll, from the system folder, stays loaded once a moniker came from it.
void* UrlmonProc(const char* name)
{
    // The function-local static loads the library once, on first use. A failed load stays null, so
    // every later lookup returns nullptr and callers fall back to an error.
    static HMODULE urlmon = LoadSystemLibrary(L"urlmon.dll");
    return urlmon ? reinterpret_cast<void*>(::GetProcAddress(urlmon, name)) : nullptr;
}

// Reads the screen's dots per inch on the given axis. It falls back to 96 when no screen DC is had
// or the device reports zero or less, so callers can divide by the result.
int LogPixels(int axis)
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, axis) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

// ---- SAxContainer ----

HRESULT SAxContainer::CreateMoniker(LPOLESTR name, IBindCtx*, IMoniker** out, DWORD)
{
    typedef HRESULT(WINAPI * FnCreate)(IMoniker*, LPCWSTR, IMoniker**, DWORD);
    // Only CreateURLMonikerEx is used. If urlmon is missing, no moniker is made and the caller
    // gets E_FAIL.
    if (!out) return E_POINTER;
    *out = nullptr;
    FnCreate create = reinterpret_cast<FnCreate>(UrlmonProc("CreateURLMonikerEx"));
    return create ? create(nullptr, name, out, URL_MK_UNIFORM) : E_FAIL;
}

HRESULT SAxContainer::MonikerBindToStorage(IMoniker* moniker, IBindCtx* bc, IBindStatusCallback* callback, REFIID iid,
                                           void** out)
{
    typedef HRESULT(WINAPI * FnRegister)(IBindCtx*, IBindStatusCallback*, IBindStatusCallback**, DWORD);
    if (!moniker || !out) return E_POINTER;
    *out = nullptr;
    // A borrowed bind context gets its own AddRef, so that the single Release after binding
    // balances both the borrowed and the freshly created context.
    IBindCtx* ctx = bc;
    if (ctx) {
        ctx->AddRef();
    } else {
        const HRESULT hr = ::CreateBindCtx(0, &ctx);
        if (FAILED(hr)) return hr;
    }
    // The callback is registered only when urlmon exports the function; otherwise the bind still
    // runs without it. The registration result is ignored.
    if (callback) {
        if (FnRegister reg = reinterpret_cast<FnRegister>(UrlmonProc("RegisterBindStatusCallback")))
            reg(ctx, callback, nullptr, 0);
    }
    const HRESULT hr = moniker->BindToStorage(ctx, nullptr, iid, out);
    ctx->Release();
    return hr;
}

HRESULT SAxContainer::QueryService(REFGUID service, REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // These three services are answered by the container's own QueryInterface, so the requested
    // iid must be one it knows. Any other service gets E_FAIL.
    if (IsEqualGUID(service, IID_IBindHost) || IsEqualGUID(service, kSidWebBrowserApp) ||
        IsEqualGUID(service, kSidHostService))
        return static_cast<IDispatch*>(this)->QueryInterface(iid, out);
    return E_FAIL;
}

HRESULT SAxContainer::GetTypeInfoCount(UINT* count)
{
    // Reports no type information for the container's IDispatch.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

// ---- ActiveXSite ----

HWND ActiveXSite::HostWindow() const
{
    // Without a delegate there is no host window, which makes GetWindow, ShowObject and
    // DefWindowProc forwarding fail or do nothing.
    return m_delegate ? m_delegate->GetAxHostWindow() : nullptr;
}

HRESULT ActiveXSite::GetContainer(IOleContainer** out)
{
    // ContainerInterface already adds a reference, as an out parameter requires.
    if (!out) return E_POINTER;
    *out = ContainerInterface();
    return S_OK;
}

HRESULT ActiveXSite::ShowObject()
{
    // Showing is refused until the control is active in place with a non-empty rectangle on a real
    // host window.
    if (!HostWindow() || ::IsRectEmpty(&m_rcControl) || !m_bInPlaceActive) return E_FAIL;
    m_bVisible = TRUE;
    if (m_delegate) m_delegate->OnAxInvalidate(&m_rcControl);
    return S_OK;
}

HRESULT ActiveXSite::OnShowWindow(BOOL show)
{
    m_bVisible = show;
    return S_OK;
}

HRESULT ActiveXSite::GetWindow(HWND* out)
{
    if (!out) return E_POINTER;
    *out = HostWindow();
    return *out ? S_OK : E_FAIL;
}

HRESULT ActiveXSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                      LPOLEINPLACEFRAMEINFO info)
{
    // The site offers no frame or document window and no accelerators. Position and clip are both
    // the control's rectangle, so the control is never clipped by anything else.
    if (!frame || !doc || !pos || !clip || !info) return E_POINTER;
    *frame = nullptr;
    *doc = nullptr;
    *pos = m_rcControl;
    *clip = m_rcControl;
    info->fMDIApp = FALSE;
    info->hwndFrame = HostWindow();
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

HRESULT ActiveXSite::OnPosRectChange(LPCRECT rect)
{
    // Nothing changes for a null or unchanged rectangle, or before an in-place object exists; all
    // of these still report success.
    if (!rect || ::EqualRect(rect, &m_rcControl) || !m_inPlaceObject) return S_OK;
    m_rcControl = *rect;
    const HRESULT hr = m_inPlaceObject->SetObjectRects(rect, rect);
    if (FAILED(hr)) return hr;
    if (!m_oleObject) return S_OK;
    // Extents are in HIMETRIC, 2540 per inch. For example, 100 px wide at 96 dpi gives
    // MulDiv(2540, 100, 96) = 2646.
    const int dpiX = LogPixels(LOGPIXELSX), dpiY = LogPixels(LOGPIXELSY);
    SIZEL extent = {::MulDiv(2540, rect->right - rect->left, dpiX), ::MulDiv(2540, rect->bottom - rect->top, dpiY)};
    m_oleObject->SetExtent(DVASPECT_CONTENT, &extent);
    // The control may keep a different extent; the rectangle is resized to what it accepted. 2646
    // back at 96 dpi gives MulDiv(96, 2646, 2540) = 100 px.
    if (SUCCEEDED(m_oleObject->GetExtent(DVASPECT_CONTENT, &extent))) {
        m_rcControl.right = m_rcControl.left + ::MulDiv(dpiX, extent.cx, 2540);
        m_rcControl.bottom = m_rcControl.top + ::MulDiv(dpiY, extent.cy, 2540);
    }
    return S_OK;
}

HRESULT ActiveXSite::OnInPlaceActivate()
{
    m_bInPlaceActive = TRUE;
    return S_OK;
}

HRESULT ActiveXSite::OnInPlaceActivateEx(BOOL* noRedraw, DWORD flags)
{
    m_bInPlaceActive = TRUE;
    // Held while the control is active in place; given back on deactivation
    // or at teardown.
    if (m_control && !m_bRunningLocked && SUCCEEDED(::OleLockRunning(m_control, TRUE, FALSE))) m_bRunningLocked = TRUE;
    if (noRedraw) *noRedraw = FALSE;
    // A control that is not windowless, or that has no IOleInPlaceObjectWindowless, gets S_FALSE
    // and stays windowed.
    if (!(flags & ACTIVATE_WINDOWLESS)) {
        m_bWindowless = FALSE;
        return S_FALSE;
    }
    IOleInPlaceObjectWindowless* windowless = nullptr;
    if (!m_control ||
        FAILED(m_control->QueryInterface(IID_IOleInPlaceObjectWindowless, reinterpret_cast<void**>(&windowless))) ||
        !windowless)
        return S_FALSE;
    // A reactivation replaces the previous windowless interface rather than leaking it.
    ReleaseAndClear(m_windowlessObject);
    m_windowlessObject = windowless;
    m_bWindowless = TRUE;
    return S_OK;
}

HRESULT ActiveXSite::OnInPlaceDeactivateEx(BOOL)
{
    // The running lock taken on activation is given back here, once, guarded by the flag.
    m_bWindowless = FALSE;
    m_bInPlaceActive = FALSE;
    if (m_bRunningLocked) {
        m_bRunningLocked = FALSE;
        ::OleLockRunning(m_control, FALSE, FALSE);
    }
    return S_OK;
}

HRESULT ActiveXSite::SetCapture(BOOL capture)
{
    // Any non-zero BOOL counts as TRUE, so repeated requests with different true values do not
    // reach the delegate again.
    capture = capture ? TRUE : FALSE;
    if (capture == m_bCapture) return S_OK;
    m_bCapture = capture;
    if (m_delegate) m_delegate->OnAxSetCapture(capture);
    return S_OK;
}

HRESULT ActiveXSite::SetFocus(BOOL focus)
{
    focus = focus ? TRUE : FALSE;
    // Focus changes only repaint the control's rectangle so it can draw or drop its focus look.
    if (focus == m_bFocus) return S_OK;
    m_bFocus = focus;
    if (m_delegate) m_delegate->OnAxInvalidate(&m_rcControl);
    return S_OK;
}

HRESULT ActiveXSite::GetDC(LPCRECT rect, DWORD flags, HDC* dc)
{
    // The out DC is cleared first, so it is null whenever the delegate declines or is absent.
    if (dc) *dc = nullptr;
    return m_delegate ? m_delegate->OnAxGetDC(rect, flags, dc) : S_FALSE;
}

HRESULT ActiveXSite::ReleaseDC(HDC dc)
{
    return m_delegate ? m_delegate->OnAxReleaseDC(dc) : S_FALSE;
}

HRESULT ActiveXSite::InvalidateRect(LPCRECT rect, BOOL)
{
    if (m_delegate) m_delegate->OnAxInvalidate(rect ? rect : &m_rcControl);
    return S_OK;
}

HRESULT ActiveXSite::OnDefWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const HWND host = HostWindow();
    // Default processing runs on the host window; with no host, the result is 0. Either way S_OK
    // is returned.
    const LRESULT r = host ? ::DefWindowProcW(host, msg, wParam, lParam) : 0;
    if (result) *result = r;
    return S_OK;
}

// ---- SAxContainerImpl ----

SAxContainerImpl::SAxContainerImpl(IAxHostDelegate* host)
{
    m_delegate = host;
}

// By now nothing holds the site; what a control never gave back goes here.
SAxContainerImpl::~SAxContainerImpl()
{
    ReleaseAll();
}

HRESULT SAxContainerImpl::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // Each interface is returned through the base that owns its vtable; the windowed in-place site
    // interfaces all resolve to IOleInPlaceSiteWindowless.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) *out = static_cast<IDispatch*>(this);
    else if (IsEqualIID(iid, IID_IOleContainer) || IsEqualIID(iid, IID_IParseDisplayName))
        *out = static_cast<IOleContainer*>(this);
    else if (IsEqualIID(iid, IID_IBindHost)) *out = static_cast<IBindHost*>(this);
    else if (IsEqualIID(iid, IID_IServiceProvider)) *out = static_cast<IServiceProvider*>(this);
    else if (IsEqualIID(iid, IID_IOleClientSite)) *out = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(iid, IID_IOleControlSite)) *out = static_cast<IOleControlSite*>(this);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite) ||
             IsEqualIID(iid, IID_IOleInPlaceSiteEx) || IsEqualIID(iid, IID_IOleInPlaceSiteWindowless))
        *out = static_cast<IOleInPlaceSiteWindowless*>(this);
    else if (IsEqualIID(iid, IID_IAdviseSink)) *out = static_cast<IAdviseSink*>(this);
    else if (IsEqualIID(iid, kIidDocHostUIHandler) && m_external) return m_external->QueryInterface(iid, out);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG SAxContainerImpl::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_refs));
}

ULONG SAxContainerImpl::Release()
{
    const LONG left = ::InterlockedDecrement(&m_refs);
    // The object frees itself when the last reference goes, so nothing may touch members after a
    // Release that could be the last.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

IOleContainer* SAxContainerImpl::ContainerInterface()
{
    AddRef();
    return static_cast<IOleContainer*>(this);
}

HRESULT SAxContainerImpl::CreateControl(REFCLSID clsid, DWORD context)
{
    // One container hosts at most one control; a second CreateControl is refused.
    if (m_control) return E_UNEXPECTED;
    IUnknown* control = nullptr;
    const HRESULT hr = ::CoCreateInstance(clsid, nullptr, context, IID_IUnknown, reinterpret_cast<void**>(&control));
    if (FAILED(hr)) return hr;
    if (!control) return E_UNEXPECTED;
    m_control = control;
    // Either query may leave its pointer null; ActivateAx then returns E_UNEXPECTED, and
    // OnPosRectChange does nothing.
    m_control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&m_oleObject));
    m_control->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_inPlaceObject));
    return S_OK;
}

HRESULT SAxContainerImpl::ActivateAx(const RECT& rect, IStream* stream)
{
    if (!m_oleObject) return E_UNEXPECTED;
    m_rcControl = rect;  // what the control reads through GetWindowContext while it activates
    IOleClientSite* site = static_cast<IOleClientSite*>(this);
    if (FAILED(m_oleObject->GetMiscStatus(DVASPECT_CONTENT, &m_miscStatus))) m_miscStatus = 0;
    // Controls that ask for the site before loading get it now; others get it only after a
    // successful load, and a failed load takes an early site back.
    const bool siteFirst = (m_miscStatus & kMiscSetClientSiteFirst) != 0;
    if (siteFirst) m_oleObject->SetClientSite(site);

    HRESULT hr = S_OK;
    IPersistStreamInit* init = nullptr;
    IPersistStream* persist = nullptr;
    // IPersistStreamInit is preferred: it loads the stream or initialises a new object. Plain
    // IPersistStream is tried only when there is a stream. A control with neither still activates.
    if (SUCCEEDED(m_control->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&init))) && init) {
        hr = stream ? init->Load(stream) : init->InitNew();
        init->Release();
    } else if (stream && SUCCEEDED(m_control->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist))) &&
               persist) {
        hr = persist->Load(stream);
        persist->Release();
    }
    if (FAILED(hr)) {
        if (siteFirst) m_oleObject->SetClientSite(nullptr);
        return hr;
    }
    if (!siteFirst) m_oleObject->SetClientSite(site);
    if (m_delegate) m_delegate->OnAxActivate(m_control);
    // The delegate's callback may run Teardown, which clears m_oleObject; activation stops there.
    if (!m_oleObject) return E_UNEXPECTED;  // the element was torn down meanwhile

    const struct {
        const IID* iid;
        int kind;
    } views[] = {
        {&IID_IViewObjectEx, kViewObjectEx}, {&IID_IViewObject2, kViewObject2}, {&IID_IViewObject, kViewObject}};
    // The most capable view interface is tried first. m_viewKind records which one was found, and
    // a failed query's pointer is cleared before the next try.
    for (const auto& v : views) {
        if (SUCCEEDED(m_control->QueryInterface(*v.iid, reinterpret_cast<void**>(&m_viewObject))) && m_viewObject) {
            m_viewKind = v.kind;
            break;
        }
        m_viewObject = nullptr;
    }
    IAdviseSink* sink = static_cast<IAdviseSink*>(this);
    // A zero cookie marks "not advised", so ReleaseAll skips Unadvise.
    if (FAILED(m_oleObject->Advise(sink, &m_adviseCookie))) m_adviseCookie = 0;
    if (m_viewObject) m_viewObject->SetAdvise(DVASPECT_CONTENT, 0, sink);
    // Controls with these status bits are loaded and advised but never activated in place; S_FALSE
    // tells the caller so.
    if (m_miscStatus & kMiscNoActivate) return S_FALSE;
    RECT pos = rect;
    if (FAILED(m_oleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, HostWindow(), &pos)))
        return E_UNEXPECTED;
    m_bInPlaceActive = TRUE;
    return S_OK;
}

void SAxContainerImpl::PlaceControl(const RECT& rect)
{
    // Emptying the stored rectangle makes OnPosRectChange see a change and push the new rectangle
    // to the control. Without an in-place object, the rectangle is simply stored.
    m_rcControl = m_inPlaceObject ? RECT{0, 0, 0, 0} : rect;
    OnPosRectChange(&rect);
}

void SAxContainerImpl::ShowControlWindow(BOOL show)
{
    IOleWindow* window = nullptr;
    if (!m_control || FAILED(m_control->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window))) || !window)
        return;
    HWND hwnd = nullptr;
    if (SUCCEEDED(window->GetWindow(&hwnd)) && hwnd && ::IsWindow(hwnd)) {
        const HWND focus = ::GetFocus();
        // If focus is inside the control's window when it is hidden, focus moves to the host
        // window so it is not left in a hidden window.
        const bool hadFocus = focus && (focus == hwnd || ::IsChild(hwnd, focus));
        ::ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        if (!show && hadFocus && HostWindow()) ::SetFocus(HostWindow());
    }
    window->Release();
}

BOOL SAxContainerImpl::Draw(HDC dc, const RECT& area)
{
    RECT overlap;
    // Nothing is drawn when hidden, without a view object, or when the dirty area misses the
    // control. The control always draws at its full rectangle with lindex -1.
    if (!dc || !m_bVisible || !m_viewObject || !::IntersectRect(&overlap, &area, &m_rcControl)) return FALSE;
    RECTL bounds = {m_rcControl.left, m_rcControl.top, m_rcControl.right, m_rcControl.bottom};
    return SUCCEEDED(
        m_viewObject->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0));
}

LRESULT SAxContainerImpl::ForwardMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    handled = FALSE;
    // Only an active windowless control takes messages; otherwise handled stays FALSE and the
    // caller processes the message itself.
    if (!m_bInPlaceActive || !m_bWindowless || !m_windowlessObject) return 0;
    // The message may close the window, and the teardown lets the control
    // go while its call still runs: the call holds it.
    IOleInPlaceObjectWindowless* control = m_windowlessObject;
    control->AddRef();
    LRESULT result = 0;
    // Any result other than S_OK is reported as 0, but the message still counts as handled.
    if (control->OnWindowMessage(msg, wParam, lParam, &result) != S_OK) result = 0;
    control->Release();
    handled = TRUE;
    return result;
}

void SAxContainerImpl::SetExternalUIHandler(IUnknown* handler)
{
    // The new handler is referenced before the old one is released, and the member already holds
    // the new value while the old one's Release runs.
    if (handler == m_external) return;
    if (handler) handler->AddRef();
    IUnknown* old = m_external;
    m_external = handler;
    if (old) old->Release();
}

void SAxContainerImpl::Teardown()
{
    // Balanced by a plain decrement rather than Release, so Teardown itself never deletes the
    // object.
    AddRef();  // the control's releases of the site must not free it midway
    if (m_delegate) m_delegate->OnAxTeardown();
    ReleaseAll();
    m_delegate = nullptr;
    ::InterlockedDecrement(&m_refs);  // the caller still holds its own reference
}

void SAxContainerImpl::ReleaseAll()
{
    // The order matters: view and advise sinks are unhooked and the control deactivated before its
    // site is cleared and it is closed without saving, and the interface pointers are released
    // last.
    if (m_viewObject) m_viewObject->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
    ReleaseAndClear(m_viewObject);
    m_viewKind = kViewNone;
    ReleaseAndClear(m_windowlessObject);
    if (m_bInPlaceActive && m_inPlaceObject) m_inPlaceObject->InPlaceDeactivate();
    m_bInPlaceActive = FALSE;
    m_bWindowless = FALSE;
    if (m_bRunningLocked) {
        m_bRunningLocked = FALSE;
        ::OleLockRunning(m_control, FALSE, FALSE);
    }
    if (m_oleObject) {
        if (m_adviseCookie) m_oleObject->Unadvise(m_adviseCookie);
        m_adviseCookie = 0;
        m_oleObject->SetClientSite(nullptr);
        m_oleObject->Close(OLECLOSE_NOSAVE);
    }
    ReleaseControl();
    ReleaseAndClear(m_external);
    m_bCapture = FALSE;
    m_bFocus = FALSE;
    m_bVisible = FALSE;
}

void SAxContainerImpl::ReleaseControl()
{
    ReleaseAndClear(m_oleObject);
    ReleaseAndClear(m_inPlaceObject);
    ReleaseAndClear(m_control);
}

}  // namespace WUI
