/*
 * Wraps a HostedContainer in a host that loads element trees from XML and feeds them host messages
 * the way a window would. A base object supplies the application and render target. The
 * constructor registers the ProbeElement and GroupRadio factories, sizes the container to the host
 * and makes itself s_current. Each ProbeElement then appends "<name> <word>" lines to that host's
 * log, which TakeLog drains. Send, Mouse and Key all go through DispatchHostMessage.
 */
#include "element/ContainerHost.h"

#include "base/AttrParse.h"

namespace elemtest {

// Set by the constructor and cleared by any destructor, so ProbeElement logs only while a host is
// alive.
ContainerHost* ContainerHost::s_current = nullptr;

namespace {

// Only messages listed here are logged, each under its short word.
const struct {
    UINT msg;
    const wchar_t* name;
} kLoggedMessages[] = {
    {WM_MOUSEMOVE, L"move"},          {WM_NCMOUSEMOVE, L"ncmove"},
    {WM_MOUSEHOVER, L"hover"},        {WM_NCMOUSEHOVER, L"nchover"},
    {WM_MOUSELEAVE, L"leave"},        {WM_NCMOUSELEAVE, L"ncleave"},
    {WM_LBUTTONDOWN, L"down"},        {WM_LBUTTONUP, L"up"},
    {WM_NCLBUTTONDOWN, L"ncdown"},    {WM_NCLBUTTONUP, L"ncup"},
    {WM_RBUTTONDOWN, L"rdown"},       {WM_MOUSEWHEEL, L"wheel"},
    {WM_KEYDOWN, L"keydown"},         {WM_CHAR, L"char"},
    {WM_SETFOCUS, L"setfocus"},       {WM_KILLFOCUS, L"killfocus"},
    {WM_ACTIVATEAPP, L"activateapp"},
};

bool IsKeyMessage(UINT msg)
{
    // The range covers every keyboard message, including key-up and system keys, not only
    // WM_KEYDOWN and WM_CHAR.
    return msg >= WM_KEYFIRST && msg <= WM_KEYLAST;
}

}  // namespace

// The container keeps its own reference on the target for its whole life, dropped in the
// destructor.
HostedContainer::HostedContainer(WUI::IRenderTarget* target) : m_target(target)
{
    if (m_target) m_target->AddRef();
}

HostedContainer::~HostedContainer()
{
    if (m_target) m_target->Release();
}

// Records each event id that reaches the host and returns FALSE, so the host never claims an
// event.
BOOL HostedContainer::OnFireEvent(WUI::EventArgs& args)
{
    hostEvents.push_back(args.GetId());
    return FALSE;
}

// Each call adds a reference that ReleaseRenderTarget takes back; the rectangle and flag are
// ignored.
WUI::IRenderTarget* HostedContainer::GetRenderTarget(const RECT&, int)
{
    if (m_target) m_target->AddRef();
    return m_target;
}

void HostedContainer::ReleaseRenderTarget(WUI::IRenderTarget* rt, const RECT&, int)
{
    if (rt) rt->Release();
}

// Logging comes before key swallowing, so a key taken by takeKeys is still logged.
BOOL ProbeElement::ProcessSwndMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    ContainerHost* host = ContainerHost::Current();
    for (const auto& m : kLoggedMessages) {
        if (m.msg == msg && host) host->log.push_back(std::wstring(GetName()) + L" " + m.name);
    }
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) lastFocusParam = wParam;
    // Answering TRUE here keeps SWindow from ever seeing the key.
    if (takeKeys && IsKeyMessage(msg)) {
        result = 0;
        return TRUE;
    }
    return SWindow::ProcessSwndMessage(msg, wParam, lParam, result);
}

// S_FALSE marks the attribute as handled here; a value that does not parse falls through to
// SWindow.
HRESULT ProbeElement::SetAttribute(const WUI::SStringW& name, const WUI::SStringW& value, BOOL loading)
{
    int n = 0;
    if (_wcsicmp(name, L"dlgCode") == 0 && WUI::AttrParseInt(value, n)) {
        dlgCode = static_cast<UINT>(n);
        return S_FALSE;
    }
    if (_wcsicmp(name, L"takeKeys") == 0 && WUI::AttrParseInt(value, n)) {
        takeKeys = n != 0;
        return S_FALSE;
    }
    return SWindow::SetAttribute(name, value, loading);
}

WUI::SWindow* GroupRadio::GetCheckedSiblingInGroup()
{
    // Scans the parent's children in order and returns the first checked group member, which may
    // be this element itself.
    for (SWindow* s = GetParent()->GetWindow(WUI::GSW_FIRSTCHILD); s; s = s->GetWindow(WUI::GSW_NEXTSIBLING))
        if (s->JoinsSiblingGroup() && s->IsChecked()) return s;
    return nullptr;
}

ContainerHost::ContainerHost(int width, int height) : m_base(width, height)
{
    // The factories are registered before any Load, so XML can name these classes.
    m_base.App().RegisterFactory<ProbeElement>();
    m_base.App().RegisterFactory<GroupRadio>();
    m_container = new HostedContainer(m_base.Target());
    const RECT rc = {0, 0, width, height};
    m_container->Move(&rc);
    s_current = this;
}

// The host window's WM_DESTROY, then its last reference.
ContainerHost::~ContainerHost()
{
    m_container->SendSwndMessage(WM_DESTROY);
    m_container->Release();
    // Cleared unconditionally, even if another host became current later.
    s_current = nullptr;
}

void ContainerHost::Load(const wchar_t* xml)
{
    m_container->CreateChildrenFromString(xml);
    m_container->UpdateLayout();
}

WUI::SWindow* ContainerHost::Find(const wchar_t* name)
{
    return m_container->FindChildByName(name, -1);
}

WUI::SWND ContainerHost::Swnd(const wchar_t* name)
{
    WUI::SWindow* element = Find(name);
    return element ? element->GetSwnd() : 0;
}

LRESULT ContainerHost::Send(UINT msg, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    const LRESULT result = m_container->DispatchHostMessage(msg, wParam, lParam);
    // Read after the dispatch so it reflects this message.
    if (handled) *handled = m_container->IsMsgHandled();
    return result;
}

LRESULT ContainerHost::Mouse(UINT msg, int x, int y, BOOL* handled)
{
    // For example, x 150 and y 50 pack to lParam 0x00320096.
    return Send(msg, 0, MAKELPARAM(x, y), handled);
}

LRESULT ContainerHost::Key(UINT vk, bool ctrl, bool shift, bool alt, BOOL* handled)
{
    // The high bit 0x80 marks a key as down; every key is set back to up afterwards so no modifier
    // stays held.
    BYTE keys[256] = {};
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_MENU] = alt ? 0x80 : 0;
    ::SetKeyboardState(keys);
    const LRESULT result = Send(WM_KEYDOWN, vk, 0, handled);
    BYTE none[256] = {};
    ::SetKeyboardState(none);
    return result;
}

std::vector<std::wstring> ContainerHost::TakeLog()
{
    std::vector<std::wstring> taken;
    // Swapping leaves log empty and returns the entries in the order they were logged.
    taken.swap(log);
    return taken;
}

}  // namespace elemtest
