/*
 * Builds and queries the per-class default attribute table. Init copies an "objattr" node into the
 * object's own document, indexes its element children by tag and folds base-class attributes into
 * each. GetDefAttribute walks the same base chain at lookup time.
 */
#include "core/SObjDefAttr.h"

#include "core/SApplication.h"
#include "core/SWindowFactoryMgr.h"
#include "base/XmlLookup.h"

namespace WUI {

const SWindowFactoryMgr* SObjDefAttr::Factories(const SWindowFactoryMgr* given)
{
    if (given) return given;
    return SApplication::GetSingletonPtr();
}

// Appends the base's attributes that the target does not have, in the base's order.
void SObjDefAttr::MergeBase(pugi::xml_node target, pugi::xml_node base)
{
    // The name check ignores case, so a target's "Width" keeps its value over a base's "width".
    for (pugi::xml_attribute a = base.first_attribute(); a; a = a.next_attribute())
        if (!XmlAttributeNoCase(target, a.name())) target.append_attribute(a.name()).set_value(a.value());
}

bool SObjDefAttr::Init(pugi::xml_node objattr, const SWindowFactoryMgr* factories)
{
    if (!objattr) return false;
    // Stored nodes point into m_doc, so the table is emptied before that document is reset.
    RemoveAllAndRelease();
    m_doc.reset();
    pugi::xml_node copy = m_doc.append_copy(objattr);
    if (!copy) return false;
    for (pugi::xml_node c = copy.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) InsertIfAbsent(c.name(), c);
    factories = Factories(factories);
    if (!factories) return true;
    for (Map::Node* n = GetMap().First(); n; n = GetMap().Next(n)) {
        LPCWSTR base = factories->BaseClassNameFromClassName(n->key);
        // Nearer bases merge first and MergeBase never overwrites. With A over B over C, where A
        // holds x, B holds x and y, and C holds y and z, A ends with x from A, y from B and z from
        // C. kMaxBaseChain bounds a chain that loops back on itself.
        for (int depth = 0; base && depth < kMaxBaseChain; ++depth) {
            if (pugi::xml_node* baseNode = Find(base)) MergeBase(n->value, *baseNode);
            base = factories->BaseClassNameFromClassName(base);
        }
    }
    return true;
}

pugi::xml_node SObjDefAttr::GetDefAttribute(LPCWSTR tag) const
{
    const SWindowFactoryMgr* factories = Factories(nullptr);
    if (!tag || !factories || !factories->HasFactory(tag)) return pugi::xml_node();
    for (int depth = 0; tag && depth < kMaxBaseChain; ++depth) {
        if (pugi::xml_node* node = Find(tag)) return *node;
        tag = factories->BaseClassNameFromClassName(tag);
    }
    return pugi::xml_node();
}

}  // namespace WUI
