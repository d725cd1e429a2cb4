/*
 * Builds a windowless test host from a GDI render factory, an application, a render target, a fake
 * container and a root window, so element trees can be loaded, laid out and inspected. StubElement
 * reports a fixed content size taken from its "content" attribute and counts its measures and
 * moves. The style, skin and default helpers load XML into global singletons. SavePicture writes
 * the target's bitmap as a PNG.
 */
#include "element/ElementHost.h"

#include "base/AttrParse.h"
#include "core/SObjDefAttr.h"
#include "render/IImgDecoder.h"
#include "render/SSkinPool.h"
#include "render/SStylePool.h"

namespace elemtest {

SIZE StubElement::MeasureContent(const RECT* limit)
{
    // The limit is ignored, so the size is the same under any constraint.
    ++measures;
    (void)limit;
    return content;
}

void StubElement::OnPosChanged(const RECT* oldRect, const RECT* newRect)
{
    ++posChanges;
    SWindow::OnPosChanged(oldRect, newRect);
}

HRESULT StubElement::SetAttribute(const WUI::SStringW& name, const WUI::SStringW& value, BOOL loading)
{
    // The name match ignores case; other attributes go to SWindow.
    if (_wcsicmp(name, L"content") != 0) return SWindow::SetAttribute(name, value, loading);
    int n[2];
    // Anything but exactly two parsed values fails with E_FAIL; for example "30,20" gives
    // SIZE{30,20}.
    if (WUI::AttrParseIntList(value, n, 2, 0, 0x7FFF) != 2) return E_FAIL;
    content = SIZE{n[0], n[1]};
    return S_FALSE;
}

ElementHost::ElementHost(int width, int height)
{
    // The factory must exist before the application and target, which are made from it.
    WUI::CreateRenderFactory_GDI(&m_factory);
    m_app.reset(new WUI::SApplication(m_factory, GetModuleHandleW(nullptr), L"WUIHOST"));
    m_app->RegisterFactory<StubElement>();
    m_factory->CreateRenderTarget(&m_target, width, height);
    m_container.reset(new FakeContainer(m_target));
    m_container->containerRect = RECT{0, 0, width, height};
    m_root = new WUI::SWindow;
    // The container is attached before the move, so the root lays out inside it.
    m_root->SetContainer(m_container.get());
    m_container->root = m_root;
    const RECT rc = {0, 0, width, height};
    m_root->Move(&rc);
}

ElementHost::~ElementHost()
{
    m_root->DestroyWindow();  // takes the root's own reference
    // The container goes only after the root is destroyed, and the factory last, after everything
    // made from it.
    m_container.reset();
    if (m_target) m_target->Release();
    m_app.reset();
    m_factory->Release();
}

WUI::SWindow* ElementHost::Load(const wchar_t* xml)
{
    // The result of CreateChildrenFromString is returned after the tree has been laid out.
    WUI::SWindow* last = m_root->CreateChildrenFromString(xml);
    Layout();
    return last;
}

void ElementHost::Layout()
{
    m_root->UpdateLayout();
}

WUI::SWindow* ElementHost::Find(const wchar_t* name)
{
    return m_root->FindChildByName(name, -1);
}

StubElement* ElementHost::Stub(const wchar_t* name)
{
    return WUI::sobj_cast<StubElement>(Find(name));
}

namespace {

// Loads a pool of Pool from the XML and pushes it onto the manager.
template <class Pool, class Mgr>
void PushPool(const wchar_t* xml, int (Pool::*load)(pugi::xml_node), void (Mgr::*push)(Pool*))
{
    pugi::xml_document doc;
    // XML that does not parse leaves the manager untouched.
    if (!doc.load_string(xml)) return;
    Pool* pool = new Pool;
    (pool->*load)(doc.document_element());
    (Mgr::GetSingletonPtr()->*push)(pool);
    // This drops the reference that went with the new pool once the manager has it.
    pool->Release();
}

}  // namespace

void ElementHost::AddStyles(const wchar_t* xml)
{
    PushPool(xml, &WUI::SStylePool::LoadStyles, &WUI::SStylePoolMgr::PushStylePool);
}

void ElementHost::AddSkins(const wchar_t* xml)
{
    PushPool(xml, &WUI::SSkinPool::LoadSkins, &WUI::SSkinPoolMgr::PushSkinPool);
}

bool ElementHost::SetDefaults(const wchar_t* xml)
{
    pugi::xml_document doc;
    // Gives false if the XML fails to parse or Init fails.
    return doc.load_string(xml) && WUI::SObjDefAttr::GetSingletonPtr()->Init(doc.document_element());
}

void ElementHost::SavePicture(const wchar_t* file)
{
    WUI::IImgDecoderFactory* decoders = nullptr;
    // Without a PNG decoder factory nothing is saved.
    if (!WUI::CreateImgDecoderFactory(L"imgdecoder-png", &decoders) || !decoders) return;
    m_factory->SetImgDecoderFactory(decoders);
    decoders->Release();
    if (auto* bitmap = static_cast<WUI::IBitmap*>(m_target->GetCurrentObject(WUI::OT_BITMAP)))
        bitmap->Save(file, nullptr);
    // The decoder factory is removed again, so it is installed only while saving.
    m_factory->SetImgDecoderFactory(nullptr);
}

}  // namespace elemtest
