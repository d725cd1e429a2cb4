/*
 * Backs the combo with an SListView whose adapter supplies the rows: counts and texts come from
 * the adapter, the selection from the view. SetCurSel checks the index before selecting, and the
 * list's height comes from the item locator's total height.
 */
#include "itemviews/SComboView.h"

#include "core/SApplication.h"

#include <algorithm>

namespace WUI {

SComboView::~SComboView()
{
    ReleaseListElement(m_pListView);
}

int SComboView::GetCurSel() const
{
    return m_pListView ? m_pListView->GetSel() : -1;
}

int SComboView::GetCount() const
{
    IListAdapter* adapter = m_pListView ? m_pListView->GetAdapter() : nullptr;
    // A negative adapter count reads as 0.
    return adapter ? std::max(0, adapter->GetCount()) : 0;
}

// The index is checked here: the list view ignores a bad one silently,
// which would still have fired the selection event.
BOOL SComboView::SetCurSel(int index)
{
    if (!m_pListView || index >= GetCount()) return FALSE;
    // Any negative index means no selection.
    if (index < 0) index = -1;
    if (index == GetCurSel()) return FALSE;
    m_pListView->SetSel(index, false);
    // Confirms the view took the selection before the event fires.
    if (GetCurSel() != index) return FALSE;
    OnSelChanged();
    return TRUE;
}

SStringW SComboView::GetLBText(int index)
{
    IListAdapter* adapter = m_pListView ? m_pListView->GetAdapter() : nullptr;
    if (!adapter || index < 0 || index >= GetCount()) return SStringW();
    return adapter->GetItemText(index);
}

BOOL SComboView::CreateListBox(pugi::xml_node node)
{
    return MakeListElement(&m_pListView, node);
}

int SComboView::GetListBoxHeight()
{
    IListViewItemLocator* locator = m_pListView ? m_pListView->GetItemLocator() : nullptr;
    if (!locator || !GetCount()) return m_nDropHeight;
    return CappedListHeight(m_pListView, locator->GetTotalHeight());
}

void SComboView::EnsureSelVisible()
{
    if (m_pListView) m_pListView->EnsureVisible(m_pListView->GetSel());
}

}  // namespace WUI
