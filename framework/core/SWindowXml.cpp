// Building an element from XML and its attribute table.
#include "core/SWindow.h"

#include "base/AttrParse.h"
#include "core/SApplication.h"
#include "base/StringConv.h"
#include "base/XmlLookup.h"
#include "base/XmlMarks.h"
#include "render/SSkinPool.h"
#include "render/SStylePool.h"

namespace WUI {

namespace {

// Layouts nest a few dozen levels at most; deeper ones would only exhaust the stack.
const int kMaxTreeDepth = 128;
// "include" fragments that include each other stop here.
const int kMaxIncludeNesting = 8;
// Fragments that one include of a layout brings in, its own included: a
// fragment that includes itself twice would double at every level.
const int kMaxIncludedFragments = 32;
// Raised around each fragment's CreateChildren, so it holds the depth of includes now in progress;
// IncludeFragment refuses a new one at kMaxIncludeNesting, and resets the fragment count when it
// is zero.
int g_includeNesting = 0;     // UI thread only
// Reset only when an include starts at nesting zero and never lowered, so it counts every fragment
// loaded below one outermost include, nested ones and siblings alike; once it reaches 32, later
// includes are skipped until the next outermost include starts.
int g_includedFragments = 0;  // under the outermost include in progress

// Names OnAttrId maps to the standard dialog command ids; a value matching none leaves the id
// unchanged.
const struct {
    LPCWSTR name;
    int id;
} kStandardIds[] = {{L"IDOK", IDOK},       {L"IDCANCEL", IDCANCEL}, {L"IDABORT", IDABORT},
                    {L"IDRETRY", IDRETRY}, {L"IDIGNORE", IDIGNORE}, {L"IDYES", IDYES},
                    {L"IDNO", IDNO},       {L"IDCLOSE", IDCLOSE},   {L"IDHELP", IDHELP}};

// Only the exact text "0" is off; any other value, for example "false" or "no", counts as on.
bool IsOn(const SStringW& value)
{
    return value != L"0";
}

}  // namespace

// Goes through the application's GetString when an application exists; without one the text comes
// back as given.
SStringW SWindow::ResolveText(const SStringW& text)
{
    SApplication* app = SApplication::GetSingletonPtr();
    return app ? app->GetString(text) : text;
}

// Uses the container's translator context, or an empty context when there is no container or it
// returns null; callers resolve the text before translating it.
SStringW SWindow::TranslateText(const SStringW& text)
{
    SApplication* app = SApplication::GetSingletonPtr();
    ITranslatorMgr* translator = app ? app->GetTranslator() : nullptr;
    if (!translator) return text;
    LPCWSTR context = m_pContainer ? m_pContainer->GetTranslatorContext() : nullptr;
    return translator->Translate(text, context ? context : L"");
}

// Linear, case-insensitive scan; "visible" and "show" share one handler, and each flag entry
// carries the redraw result it reports. Null sends SetAttribute on to the style and then to the
// script fallback.
SWindow::AttrHandler SWindow::FindAttrHandler(const SStringW& name)
{
    static const struct {
        LPCWSTR name;
        AttrHandler handler;
    } attrs[] = {
        {L"class", &SWindow::OnAttrClass},
        {L"id", &SWindow::OnAttrId},
        {L"name", &SWindow::OnAttrName},
        {L"skin", &SWindow::OnAttrSkin},
        {L"ncskin", &SWindow::OnAttrNcSkin},
        {L"focusSkin", &SWindow::OnAttrFocusSkin},
        {L"data", &SWindow::OnAttrData},
        {L"enable", &SWindow::OnAttrEnable},
        {L"visible", &SWindow::OnAttrVisible},
        {L"show", &SWindow::OnAttrVisible},
        {L"display", &SWindow::OnAttrDisplay},
        {L"pos", &SWindow::OnAttrPos},
        {L"offset", &SWindow::OnAttrOffset},
        {L"pos2type", &SWindow::OnAttrPos2Type},
        {L"cache", &SWindow::OnAttrCache},
        {L"alpha", &SWindow::OnAttrAlpha},
        {L"layeredWindow", &SWindow::OnAttrLayered},
        {L"trackMouseEvent", &SWindow::OnAttrTrackMouseEvent},
        {L"tip", &SWindow::OnAttrTip},
        {L"msgTransparent", &SWindow::OnAttrFlag<kFlagMsgTransparent, kAttrNoRedraw>},
        {L"maxWidth", &SWindow::OnAttrMaxWidth},
        {L"clipClient", &SWindow::OnAttrFlag<kFlagClipClient, kAttrNoRedraw>},
        {L"focusable", &SWindow::OnAttrFlag<kFlagFocusable, kAttrNoRedraw>},
        {L"drawFocusRect", &SWindow::OnAttrFlag<kFlagDrawFocusRect, kAttrRedraw>},
        {L"default", &SWindow::OnAttrFlag<kFlagDefault, kAttrNoRedraw>},
        {L"option", &SWindow::OnAttrFlag<kFlagOption, kAttrNoRedraw>},
        {L"float", &SWindow::OnAttrFloat},
    };
    for (const auto& attr : attrs)
        if (_wcsicmp(name, attr.name) == 0) return attr.handler;
    return nullptr;
}

// Setting "visible" or "enable" runs change handlers, which may destroy the
// element: it is kept to the end of the call.
HRESULT SWindow::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    SAutoRefPtr<SWindow> keep(this);
    HRESULT hr;
    // The element's own table wins; the style is asked only for names the table lacks, and a
    // script handler only when the style refuses.
    if (AttrHandler handler = FindAttrHandler(name)) {
        hr = (this->*handler)(value, loading);
    } else {
        hr = m_style.SetAttribute(name, value, loading);
        if (FAILED(hr)) hr = HandleUnknownAttribute(name, value);
    }
    // Common exit, so a kAttrRedraw result repaints whichever path produced it.
    return AfterSetAttribute(name, value, hr);
}

// The loading flag is ignored; the result is the same as SetAttribute's final fallback.
HRESULT SWindow::OnUnknownAttribute(const SStringW& name, const SStringW& value, BOOL)
{
    return HandleUnknownAttribute(name, value);
}

HRESULT SWindow::AfterSetAttribute(const SStringW&, const SStringW&, HRESULT result)
{
    // Only kAttrRedraw repaints; handlers returning kAttrNoRedraw that change the look invalidate
    // or lay out themselves, as OnAttrCache does.
    if (result == kAttrRedraw) InvalidateRect(nullptr);
    return result;
}

HRESULT SWindow::HandleUnknownAttribute(const SStringW& name, const SStringW& value)
{
    // A value becomes a script handler only when the container has a script module; it is passed
    // on as UTF-8.
    if (!m_pContainer || !m_pContainer->GetScriptModule()) return kAttrRefused;
    return m_evtSet.SetScriptHandler(name, StrW2A(value, CP_UTF8)) ? kAttrNoRedraw : kAttrRefused;
}

HRESULT SWindow::OnAttrClass(const SStringW& value, BOOL loading)
{
    SStylePoolMgr* styles = SStylePoolMgr::GetSingletonPtr();
    pugi::xml_node style = styles ? styles->FindStyle(value) : pugi::xml_node();
    // Each attribute of the named style goes through SetAttribute, which does its own redraws; the
    // style's own "class" is skipped, so one style cannot pull in another. An unknown style yields
    // an empty node and sets nothing.
    for (pugi::xml_attribute a = style.first_attribute(); a; a = a.next_attribute())
        if (_wcsicmp(a.name(), L"class") != 0) SetAttribute(SStringW(a.name()), SStringW(a.value()), loading);
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrId(const SStringW& value, BOOL)
{
    // An empty value keeps the current id.
    if (value.IsEmpty()) return kAttrNoRedraw;
    // "#name" takes the application's named id, or 0 when there is no application.
    if (value.GetAt(0) == L'#') {
        SApplication* app = SApplication::GetSingletonPtr();
        m_nID = app ? app->GetNamedId(value.c_str() + 1) : 0;
        return kAttrNoRedraw;
    }
    // A value starting with "ID" is only looked up in the standard table and is accepted even when
    // no entry matches.
    if (wcsncmp(value, L"ID", 2) == 0) {
        for (const auto& id : kStandardIds)
            if (value == id.name) m_nID = id.id;
        return kAttrNoRedraw;
    }
    int id;
    // Any other value must parse as an integer or the attribute is refused.
    if (!AttrParseInt(value, id, false)) return kAttrRefused;
    m_nID = id;
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrName(const SStringW& value, BOOL)
{
    m_strName = value;
    // A name supplies an id only while none is set, so an explicit id wins whichever of the two
    // attributes comes first.
    if (m_nID == 0) {
        SApplication* app = SApplication::GetSingletonPtr();
        m_nID = app ? app->GetNamedId(value) : 0;
    }
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrSkin(const SStringW& value, BOOL loading)
{
    SSkinPoolMgr* skins = SSkinPoolMgr::GetSingletonPtr();
    m_pBgSkin = skins ? skins->FindSkinByName(value) : nullptr;
    // At run time only an element fitting its content on both axes is laid out again.
    if (!loading && m_layout.IsFitContent(kAxisBoth)) InvalidateLayout();
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrNcSkin(const SStringW& value, BOOL)
{
    SSkinPoolMgr* skins = SSkinPoolMgr::GetSingletonPtr();
    m_pNcSkin = skins ? skins->FindSkinByName(value) : nullptr;
    return kAttrRedraw;
}

// An unknown name leaves no focus skin (the dotted rectangle again).
HRESULT SWindow::OnAttrFocusSkin(const SStringW& value, BOOL)
{
    SSkinPoolMgr* skins = SSkinPoolMgr::GetSingletonPtr();
    m_pFocusSkin = skins ? skins->FindSkinByName(value) : nullptr;
    return kAttrRedraw;
}

HRESULT SWindow::OnAttrData(const SStringW& value, BOOL)
{
    int data;
    if (!AttrParseInt(value, data)) return kAttrRefused;
    // The int is converted as is, so -1 becomes a ULONG_PTR with every bit set.
    m_uData = static_cast<ULONG_PTR>(data);
    return kAttrNoRedraw;
}

// Loading sets the own flag as well as the state: a later enabling of the
// parent must not enable an element its layout declared disabled.
HRESULT SWindow::OnAttrEnable(const SStringW& value, BOOL loading)
{
    const BOOL enable = IsOn(value);
    // At run time EnableWindow applies the change and its handlers; while loading, only the flag
    // and state bits are set.
    if (!loading) {
        EnableWindow(enable, TRUE);
        return kAttrNoRedraw;
    }
    if (enable) {
        m_dwFlags &= ~kFlagDisabled;
        ModifyState(0, WndState_Disable);
    } else {
        m_dwFlags |= kFlagDisabled;
        // Disabling also clears the hover state.
        ModifyState(WndState_Disable, WndState_Hover);
    }
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrVisible(const SStringW& value, BOOL loading)
{
    const BOOL show = IsOn(value);
    // While loading only the flag changes; InitFromXml later merges the parent's invisible bit and
    // sends WM_SHOWWINDOW.
    if (!loading) SetVisible(show, TRUE);
    else if (show) m_dwFlags |= kFlagVisible;
    else m_dwFlags &= ~kFlagVisible;
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrDisplay(const SStringW& value, BOOL loading)
{
    if (IsOn(value)) m_dwFlags |= kFlagDisplay;
    else m_dwFlags &= ~kFlagDisplay;
    // The display flag affects layout, so at run time the layout is redone rather than repainted.
    if (!loading) InvalidateLayout();
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrPos(const SStringW& value, BOOL loading)
{
    // An empty or unparsable position is refused; a top-level element is not laid out again.
    if (value.IsEmpty() || !m_layout.InitPosFromString(value)) return kAttrRefused;
    if (!loading && m_pParent) InvalidateLayout();
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrOffset(const SStringW& value, BOOL loading)
{
    if (value.IsEmpty() || !m_layout.InitOffsetFromString(value)) return kAttrRefused;
    if (!loading && m_pParent) InvalidateLayout();
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrPos2Type(const SStringW& value, BOOL loading)
{
    if (!m_layout.InitPos2TypeFromString(value)) return kAttrRefused;
    if (!loading) InvalidateLayout();
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrCache(const SStringW& value, BOOL loading)
{
    if (IsOn(value)) m_dwFlags |= kFlagCache;
    else m_dwFlags &= ~kFlagCache;
    // At run time the cache mode is rebuilt before a full repaint, so the repaint uses the new
    // mode.
    if (!loading) {
        UpdateCacheMode();
        InvalidateRect(nullptr);
    }
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrAlpha(const SStringW& value, BOOL loading)
{
    // The value is parsed and stored by the style; a layered element's alpha is applied when
    // PaintSubtree or ShowLayer blends its target, so only a non-layered one needs its cache mode
    // redone.
    HRESULT hr = m_style.SetAttribute(SStringW(L"alpha"), value, loading);
    if (FAILED(hr)) return hr;
    if (loading) return kAttrNoRedraw;
    if (!IsLayered()) UpdateCacheMode();
    return kAttrRedraw;
}

HRESULT SWindow::OnAttrLayered(const SStringW& value, BOOL loading)
{
    if (IsOn(value)) m_dwFlags |= kFlagLayered;
    else m_dwFlags &= ~kFlagLayered;
    if (loading) return kAttrNoRedraw;
    // Loading only records the flag; at run time UpdateLayeredMode acts on it before the repaint.
    UpdateLayeredMode();
    return kAttrRedraw;
}

HRESULT SWindow::OnAttrTrackMouseEvent(const SStringW& value, BOOL loading)
{
    if (IsOn(value)) m_style.m_flags |= SwndStyle::kTrackMouseEvent;
    else m_style.m_flags &= ~static_cast<DWORD>(SwndStyle::kTrackMouseEvent);
    // Registration is updated only at run time.
    if (!loading) UpdateTrackMouseRegistration();
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrTip(const SStringW& value, BOOL loading)
{
    // Resolved and then translated, like element text; the visible tooltip is refreshed only when
    // this element is the container's hover element.
    m_strToolTip = TranslateText(ResolveText(value));
    if (!loading && m_pContainer && m_pContainer->GetHover() == m_swnd) m_pContainer->UpdateTooltip();
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrMaxWidth(const SStringW& value, BOOL)
{
    int width;
    // Accepted range is -1 to kMaxLayoutValue; values outside it are refused and m_nMaxWidth keeps
    // its value.
    if (!AttrParseInt(value, width, true, -1, kMaxLayoutValue)) return kAttrRefused;
    m_nMaxWidth = width;
    return kAttrNoRedraw;
}

HRESULT SWindow::OnAttrFloat(const SStringW& value, BOOL)
{
    return AttrParseFlag(value, m_bFloat) ? kAttrNoRedraw : kAttrRefused;
}

// Any nonzero integer sets the flag and zero clears it; the template's result decides whether the
// change repaints.
template <DWORD flag, HRESULT result>
HRESULT SWindow::OnAttrFlag(const SStringW& value, BOOL)
{
    int n;
    if (!AttrParseInt(value, n)) return kAttrRefused;
    if (n) m_dwFlags |= flag;
    else m_dwFlags &= ~flag;
    return result;
}

// Handlers run during the build (create, state, visibility, the children's)
// and may destroy the element: it is kept alive to the end and the build
// stops once it is destroyed.
BOOL SWindow::InitFromXml(pugi::xml_node node)
{
    SAutoRefPtr<SWindow> keep(this);
    SStringW text(node.text().get());
    // Blank text keeps the existing m_strText rather than clearing it.
    text.TrimBlank();
    if (!text.IsEmpty()) m_strText = TranslateText(ResolveText(text));

    // Cleared first, so item counts come only from this node's attributes.
    m_layout.Clear();
    {
        // Read after the rest, so "pos" can decide whether they count.
        XmlMarkScope marks;
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            if (_wcsicmp(a.name(), L"width") == 0 || _wcsicmp(a.name(), L"height") == 0 ||
                _wcsicmp(a.name(), L"size") == 0)
                marks.Mark(a);
        if (node) SObject::InitFromXml(node);
    }
    if (m_bDestroyed) return FALSE;
    // A position with four items fixes every edge, so width, height and size are applied only
    // otherwise.
    if (m_layout.GetItemCount() != 4) ApplySizeAttributes(node);

    // A nonzero WM_CREATE reply fails the build: a child is removed through its parent, while a
    // top-level element gets WM_DESTROY unless already destroyed.
    if (SendSwndMessage(WM_CREATE) != 0) {
        if (m_pParent) m_pParent->DestroyChild(this);
        else if (!m_bDestroyed) SendSwndMessage(WM_DESTROY);
        return FALSE;
    }
    // The element takes on the parent's invisible and disabled bits before WM_SHOWWINDOW reports
    // its visibility.
    if (m_pParent && !m_bDestroyed) ModifyState(m_pParent->m_dwState & (WndState_Invisible | WndState_Disable), 0);
    if (!m_bDestroyed) SendSwndMessage(WM_SHOWWINDOW, !(m_dwState & WndState_Invisible), 1);
    CreateChildren(node);  // makes nothing once the element is destroyed
    if (m_bDestroyed) return FALSE;
    InvalidateLayout();
    return TRUE;
}

void SWindow::ApplySizeAttributes(pugi::xml_node node)
{
    if (pugi::xml_attribute width = XmlAttributeNoCase(node, L"width")) m_layout.InitWidth(width.value());
    if (pugi::xml_attribute height = XmlAttributeNoCase(node, L"height")) m_layout.InitHeight(height.value());
    if (pugi::xml_attribute size = XmlAttributeNoCase(node, L"size")) m_layout.InitSizeFromString(size.value());
}

BOOL SWindow::CreateChildren(pugi::xml_node node)
{
    // At depth 128 or more no children are made and FALSE is returned.
    if (TreeDepth() >= kMaxTreeDepth) return FALSE;
    SAutoRefPtr<SWindow> keep(this);  // a child's handler may destroy this element
    for (pugi::xml_node c = node.first_child(); c && !m_bDestroyed; c = c.next_sibling()) {
        // Text, comments and marked nodes make no element.
        if (c.type() != pugi::node_element || XmlGetMark(c)) continue;
        if (_wcsicmp(c.name(), L"include") == 0) IncludeFragment(c);
        else CreateChildFromNode(c);
    }
    return TRUE;
}

BOOL SWindow::CreateChildFromNode(pugi::xml_node node)
{
    SApplication* app = SApplication::GetSingletonPtr();
    SWindow* child = app ? app->CreateWindowByName(node.name()) : nullptr;
    if (!child) return FALSE;
    // Without a handle nothing could find the element again.
    if (!child->GetSwnd() || !InsertChild(child)) {
        child->Release();
        return FALSE;
    }
    SAutoRefPtr<SWindow> keep(child);  // an override may go on after the base build was cut short
    // The child's own build result is returned; it stays inserted even when this is FALSE.
    return child->InitFromXml(node);
}

void SWindow::IncludeFragment(pugi::xml_node node)
{
    SApplication* app = SApplication::GetSingletonPtr();
    SStringW parts[2];
    // With two parts the first is the resource type and the second the name; with one part the
    // type is LAYOUT.
    const int n = ParseResId(XmlAttributeNoCase(node, L"src").value(), parts);
    if (!app || n == 0 || g_includeNesting >= kMaxIncludeNesting) return;
    if (g_includeNesting == 0) g_includedFragments = 0;
    if (g_includedFragments >= kMaxIncludedFragments) return;
    pugi::xml_document doc;
    if (!app->LoadXmlDocument(doc, n == 2 ? parts[1] : parts[0], n == 2 ? parts[0] : SStringW(L"LAYOUT"))) return;
    // Counted only after a successful load, so missing resources use none of the budget.
    ++g_includedFragments;
    ++g_includeNesting;
    // The children of the fragment's "include" root are created under this element, so the include
    // node itself makes no element.
    CreateChildren(XmlChildNoCase(doc, L"include"));
    --g_includeNesting;
}

SWindow* SWindow::CreateChildrenFromString(LPCWSTR xml)
{
    pugi::xml_document doc;
    // A null or unparsable string returns null; otherwise the result is the last child, which may
    // be one that existed before if the string made none.
    if (!xml || !doc.load_string(xml)) return nullptr;
    CreateChildren(doc.document_element());
    return m_pLastChild;
}

}  // namespace WUI
