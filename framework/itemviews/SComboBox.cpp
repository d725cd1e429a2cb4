/*
 * Backs the combo with an SListBox: each query forwards to m_pListBox and yields -1, 0 or empty
 * text while no box exists. CreateListBox makes the box, fills it from the item children of the
 * items child and then applies curSel; the destructor hands the box to ReleaseListElement.
 */
#include "itemviews/SComboBox.h"

#include "base/AttrParse.h"
#include "core/SApplication.h"
#include "base/XmlLookup.h"

#include <algorithm>

namespace WUI {

namespace {

const int kMaxXmlItems = 65536;

}  // namespace

SComboBox::~SComboBox()
{
    ReleaseListElement(m_pListBox);
}

int SComboBox::GetCurSel() const
{
    return m_pListBox ? m_pListBox->GetCurSel() : -1;
}

int SComboBox::GetCount() const
{
    return m_pListBox ? m_pListBox->GetCount() : 0;
}

BOOL SComboBox::SetCurSel(int index)
{
    // OnSelChanged fires only when the list box accepts the index.
    if (!m_pListBox || !m_pListBox->SetCurSel(index)) return FALSE;
    OnSelChanged();
    return TRUE;
}

SStringW SComboBox::GetLBText(int index)
{
    SStringW text;
    if (m_pListBox) m_pListBox->GetText(index, text);
    return text;
}

int SComboBox::AddString(LPCWSTR text, int icon, LPARAM data)
{
    return m_pListBox ? m_pListBox->AddString(text, icon, data) : -1;
}

int SComboBox::InsertString(int index, LPCWSTR text, int icon, LPARAM data)
{
    return m_pListBox ? m_pListBox->InsertString(index, text, icon, data) : -1;
}

BOOL SComboBox::DeleteString(int index)
{
    return m_pListBox ? m_pListBox->DeleteString(index) : FALSE;
}

void SComboBox::ResetContent()
{
    if (m_pListBox) m_pListBox->DeleteAll();
    // Invalidated even without a list, since the selected text shown may change.
    Invalidate();
}

BOOL SComboBox::CreateListBox(pugi::xml_node node)
{
    if (!MakeListElement(&m_pListBox, node)) return FALSE;
    SListBox* list = m_pListBox;
    SApplication* app = SApplication::GetSingletonPtr();
    // Set after the liststyle child was applied, so it overrides that child's value.
    list->SetAttribute(L"hotTrack", L"1", TRUE);
    pugi::xml_node items = XmlChildNoCase(node, L"items");
    int made = 0;
    // At most kMaxXmlItems rows are read; icon and data default to 0 when absent, and each text is
    // looked up in the application's strings and then translated.
    for (pugi::xml_node item = XmlChildNoCase(items, L"item"); item && made < kMaxXmlItems;
         item = XmlNextSiblingNoCase(item, L"item"), ++made) {
        int icon = 0, data = 0;
        AttrParseInt(XmlAttributeNoCase(item, L"icon").as_string(L"0"), icon);
        AttrParseInt(XmlAttributeNoCase(item, L"data").as_string(L"0"), data);
        SStringW text = XmlAttributeNoCase(item, L"text").as_string();
        if (app) text = app->GetString(text);
        list->AddString(TranslateText(text), icon, data);
    }
    // curSel is applied once the rows exist, and fires OnSelChanged like any SetCurSel.
    if (m_iInitSel != -1) SetCurSel(m_iInitSel);
    return TRUE;
}

int SComboBox::GetListBoxHeight()
{
    // An empty list opens at the full drop height. Example: 5 rows of 24 with no margins give 120,
    // below the default 200.
    if (!m_pListBox || !m_pListBox->GetCount()) return m_nDropHeight;
    return CappedListHeight(m_pListBox, (long long)m_pListBox->GetItemHeight() * m_pListBox->GetCount());
}

void SComboBox::EnsureSelVisible()
{
    if (m_pListBox) m_pListBox->EnsureVisible(m_pListBox->GetCurSel());
}

}  // namespace WUI
