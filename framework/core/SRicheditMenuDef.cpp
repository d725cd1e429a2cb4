/*
 * Keeps a deep copy of the menu node in its own document.
 */
#include "core/SRicheditMenuDef.h"

namespace WUI {

void SRicheditMenuDef::SetMenu(pugi::xml_node node)
{
    m_doc.reset();
    if (node) m_doc.append_copy(node);
}

}  // namespace WUI
