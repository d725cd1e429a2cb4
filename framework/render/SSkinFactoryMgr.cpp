/*
 * Keeps one heap-allocated factory clone per tag; registering clones the caller's factory,
 * unregistering and destruction delete clones, and CreateSkin asks the tag's factory for a new
 * skin.
 */
#include "render/SSkinFactoryMgr.h"

#include "render/SSkinButton.h"
#include "render/SSkinColorRect.h"
#include "render/SSkinGradation.h"
#include "render/SSkinImgList.h"
#include "render/SSkinScrollbar.h"

namespace WUI {

SSkinFactoryMgr::SSkinFactoryMgr()
{
    RegisterStandardSkins();
}

SSkinFactoryMgr::~SSkinFactoryMgr()
{
    // The map holds raw pointers, so each factory is deleted before the nodes are removed.
    for (auto* n = m_factories.First(); n; n = m_factories.Next(n)) delete n->value;
    m_factories.RemoveAll();
}

void SSkinFactoryMgr::RegisterStandardSkins()
{
    RegisterFactory(TplSkinFactory<SSkinImgList>());
    RegisterFactory(TplSkinFactory<SSkinImgFrame>());
    RegisterFactory(TplSkinFactory<SSkinButton>());
    RegisterFactory(TplSkinFactory<SSkinGradation>());
    RegisterFactory(TplSkinFactory<SSkinScrollbar>());
    RegisterFactory(TplSkinFactory<SSkinColorRect>());
}

bool SSkinFactoryMgr::RegisterFactory(const SSkinFactory& factory)
{
    const SStringW& tag = factory.GetTypeName();
    // A taken tag is refused before cloning, so nothing is allocated and the earlier factory
    // stays.
    if (m_factories.Lookup(tag)) return false;
    SSkinFactory* copy = factory.Clone();
    if (!copy) return false;
    if (!m_factories.SetValue(tag, copy)) {
        delete copy;
        return false;
    }
    return true;
}

bool SSkinFactoryMgr::UnregisterFactory(const SStringW& tag)
{
    auto* node = m_factories.Lookup(tag);
    if (!node) return false;
    // Deleted while the node still points at it, then the key is removed.
    delete node->value;
    return m_factories.RemoveKey(tag);
}

ISkinObj* SSkinFactoryMgr::CreateSkin(const SStringW& tag) const
{
    auto* node = m_factories.Lookup(tag);
    return node ? node->value->NewSkin() : nullptr;
}

}  // namespace WUI
