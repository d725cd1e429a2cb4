/*
 * Keeps named style nodes in pools and searches a stack of pools from the newest to the oldest. A
 * pool copies loaded XML into its own document, so the styles it loads point into that copy. The
 * manager holds one reference to each pool it pushes and drops it on pop or when the manager is
 * destroyed.
 */
#include "render/SStylePool.h"

#include "base/XmlLookup.h"

namespace WUI {

int SStylePool::LoadStyles(pugi::xml_node node)
{
    if (!node) return 0;
    // The styles are taken from the copy, so the caller's tree need not outlive the pool, and
    // removing the name attribute changes only the copy.
    pugi::xml_node copy = m_doc.append_copy(node);
    for (pugi::xml_node child = copy.first_child(); child; child = child.next_sibling()) {
        // The element name matches in any case, and text or comment children are skipped.
        if (child.type() != pugi::node_element || _wcsicmp(child.name(), L"class") != 0) continue;
        pugi::xml_attribute nameAttr = XmlAttributeNoCase(child, L"name");
        SStringW name(nameAttr.value());
        if (name.IsEmpty()) continue;
        // The name is removed before storing, so the stored node carries only the default
        // attributes.
        child.remove_attribute(nameAttr);
        AddStyle(name, child);
    }
    return 1;
}

bool SStylePool::AddStyle(const SStringW& name, pugi::xml_node node)
{
    // The first style of a name wins; a later duplicate stays unused in the pool's document.
    if (m_styles.Lookup(name)) return false;
    return m_styles.SetValue(name, node) != nullptr;
}

pugi::xml_node SStylePool::GetStyle(const SStringW& name) const
{
    auto* found = m_styles.Lookup(name);
    return found ? found->value : pugi::xml_node();
}

SStylePoolMgr::~SStylePoolMgr()
{
    for (auto* n = m_pools.GetHead(); n; n = n->pNext) n->data->Release();
    m_pools.RemoveAll();
}

void SStylePoolMgr::PushStylePool(SStylePool* pool)
{
    if (!pool || !m_pools.AddTail(pool)) return;
    pool->AddRef();
}

SStylePool* SStylePoolMgr::PopStylePool(SStylePool* pool)
{
    auto* node = pool ? m_pools.Find(pool) : m_pools.GetTail();
    if (!node) return nullptr;
    SStylePool* removed = node->data;
    m_pools.RemoveAt(node);
    // The returned pointer is usable only while the caller holds a reference of its own.
    removed->Release();
    return removed;
}

pugi::xml_node SStylePoolMgr::FindStyle(const SStringW& name) const
{
    // Walking from tail to head lets a newer pool override a style of the same name in an older
    // one.
    for (auto* n = m_pools.GetTail(); n; n = n->pPrev) {
        pugi::xml_node style = n->data->GetStyle(name);
        if (style) return style;
    }
    return pugi::xml_node();
}

}  // namespace WUI
