/*
 * Implements a tree control whose items are nodes of a CSTree of tagTVITEM records; a handle is a
 * node's address and counts as an item only while it is in m_live. Visibility is kept per node,
 * and each shown row is tallied in m_nVisibleItems and in a per-pixel histogram of row widths,
 * from which the view size follows. The ordered row list is rebuilt only when m_bRowsDirty is set,
 * and painting and hit testing map rows to the view through RowRect. Because event handlers may
 * destroy the control or delete items, callers hold a reference and look handles up again after
 * each FireEvent.
 */
#include "itemviews/STreeCtrl.h"

#include "controls/ControlAttr.h"
#include "core/SApplication.h"
#include "core/SwndStyle.h"
#include "base/XmlLookup.h"
#include "itemviews/SafeStableSort.h"

#include <algorithm>

namespace WUI {

namespace {

const int kSkinSysTreeCheckbox = 9;
// Bound of the geometry attributes.
const int kMaxExtent = 0x7FFF;
// Widths counted for the widest row; wider rows count as this wide.
const int kMaxTrackedWidth = 0x7FFF;
// Items a layout may list, and how deep: bounds on what outside text can
// make us allocate and how far we recurse.
const int kMaxXmlItems = 200000;
const int kMaxXmlDepth = 64;
// The text's DrawText flags: one line, centred vertically, ellipsis at the end.
const UINT kItemTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

}  // namespace

STreeCtrl::STreeCtrl()
{
    m_dwFlags |= kFlagFocusable | kFlagClipClient;
    m_pToggleSkin = BuiltinSkin(kSkinSysTreeToggle);
    m_pCheckSkin = BuiltinSkin(kSkinSysTreeCheckbox);
    m_evtSet.AddEvent<EventTCSelChanging>();
    m_evtSet.AddEvent<EventTCSelChanged>();
    m_evtSet.AddEvent<EventTCExpand>();
    m_evtSet.AddEvent<EventTCCheckState>();
    m_evtSet.AddEvent<EventTCDbClick>();
    // Items made by code show the built-in toggle too; a layout's skins
    // place the parts again when it loads.
    UpdateItemParts();
}

STreeCtrl::~STreeCtrl() = default;

// ---- handles ----

STreeCtrl::Node* STreeCtrl::NodeOf(HSTREEITEM item) const
{
    // Only handles still in m_live are turned back into node pointers, so a deleted item's handle
    // yields null rather than a freed node; 0 and STVI_ROOT name no item.
    if (!item || item == STVI_ROOT || m_live.find(item) == m_live.end()) return nullptr;
    return reinterpret_cast<Node*>(item);
}

BOOL STreeCtrl::IsItem(HSTREEITEM item) const
{
    return NodeOf(item) != nullptr;
}

// ---- attributes and XML ----

HRESULT STreeCtrl::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    // Integer attributes go through a table of member pointers, each with its own lower bound and
    // kMaxExtent as the upper one. For example, itemHeight "0" is refused while indent "0" is
    // accepted.
    struct IntEntry {
        LPCWSTR name;
        int STreeCtrl::*member;
        int low;
    };
    static const IntEntry kInts[] = {
        {L"indent", &STreeCtrl::m_nIndent, 0},
        {L"itemHeight", &STreeCtrl::m_nItemHeight, 1},
        {L"itemMargin", &STreeCtrl::m_nItemMargin, 0},
    };
    struct FlagEntry {
        LPCWSTR name;
        bool STreeCtrl::*member;
    };
    // Flags take any number.
    static const FlagEntry kFlags[] = {
        {L"checkBox", &STreeCtrl::m_bCheckBox},
        {L"rightClickSel", &STreeCtrl::m_bRightClickSel},
    };
    // Layout attributes re-place the row parts and re-measure every item, except while loading;
    // CreateChildren places the parts again once the layout's attributes are in.
    auto relaid = [&] {
        if (!loading) {
            UpdateItemParts();
            RecalcWidths();
        }
        return AfterSetAttribute(name, value, kAttrRedraw);
    };
    for (const IntEntry& e : kInts) {
        if (_wcsicmp(name, e.name) != 0) continue;
        int n;
        // A row height of 0 would divide by zero in every row lookup.
        if (!AttrParseInt(value, n, true, e.low, kMaxExtent)) return kAttrRefused;
        this->*e.member = n;
        return relaid();
    }
    for (const FlagEntry& e : kFlags) {
        if (_wcsicmp(name, e.name) != 0) continue;
        // AttrParseFlag writes the member directly, and a value it rejects is refused.
        if (!AttrParseFlag(value, this->*e.member)) return kAttrRefused;
        return relaid();
    }
    struct SkinEntry {
        LPCWSTR name;
        ISkinObj* STreeCtrl::*member;
    };
    static const SkinEntry kSkins[] = {
        {L"itemBkgndSkin", &STreeCtrl::m_pItemBgSkin}, {L"itemSelSkin", &STreeCtrl::m_pItemSelSkin},
        {L"toggleSkin", &STreeCtrl::m_pToggleSkin},    {L"iconSkin", &STreeCtrl::m_pIconSkin},
        {L"checkSkin", &STreeCtrl::m_pCheckSkin},
    };
    for (const SkinEntry& e : kSkins) {
        if (_wcsicmp(name, e.name) != 0) continue;
        // A null result from FindSkin drops the part, because UpdateItemParts places only parts
        // that have a skin.
        this->*e.member = FindSkin(value);
        return relaid();
    }
    struct ColorEntry {
        LPCWSTR name;
        COLORREF STreeCtrl::*member;
    };
    static const ColorEntry kColors[] = {
        {L"colorItemBkgnd", &STreeCtrl::m_crItemBg},
        {L"colorItemSelBkgnd", &STreeCtrl::m_crItemSelBg},
        {L"colorItemText", &STreeCtrl::m_crItemText},
        {L"colorItemSelText", &STreeCtrl::m_crItemSelText},
    };
    for (const ColorEntry& e : kColors) {
        if (_wcsicmp(name, e.name) != 0) continue;
        COLORREF color;
        // An empty value is refused rather than clearing the colour. Colours leave the layout
        // alone, so no re-measure follows.
        if (value.IsEmpty() || !ParseColorAttr(value, color)) return kAttrRefused;
        this->*e.member = color;
        return AfterSetAttribute(name, value, kAttrNoRedraw);
    }
    return SScrollView::SetAttribute(name, value, loading);
}

BOOL STreeCtrl::CreateChildren(pugi::xml_node node)
{
    if (!node) return FALSE;
    // Earlier items are dropped so the layout's items replace them, and parts are placed with the
    // skins its attributes have set.
    RemoveAllItems();
    UpdateItemParts();
    return LoadBranch(STVI_ROOT, XmlChildNoCase(node, L"item"));
}

BOOL STreeCtrl::LoadBranch(HSTREEITEM parent, pugi::xml_node item)
{
    // Levels count from 0 at the top. A branch reaching kMaxXmlDepth fails the whole load, and the
    // items inserted so far stay.
    const int level = parent == STVI_ROOT ? 0 : GetItemLevel(parent) + 1;
    if (level >= kMaxXmlDepth) return FALSE;
    for (; item; item = XmlNextSiblingNoCase(item, L"item")) {
        // The bound counts every item in the tree, not only this branch's.
        if (m_tree.GetCount() >= kMaxXmlItems) return FALSE;
        tagTVITEM record;
        LoadItemAttributes(item, &record);
        const HSTREEITEM made =
            InsertItem(record.strText, record.nImage, record.nSelectedImage, record.lParam, parent, STVI_LAST, FALSE);
        if (!made) return FALSE;
        pugi::xml_node child = XmlChildNoCase(item, L"item");
        if (!child) continue;
        if (!LoadBranch(made, child)) return FALSE;
        // Expansion is applied after the children exist, since Expand does nothing for an item
        // without children. A missing expand attribute means expanded.
        Expand(made, XmlAttributeNoCase(item, L"expand").as_bool(true) ? kTvExpand : kTvCollapse);
    }
    return TRUE;
}

void STreeCtrl::LoadItemAttributes(pugi::xml_node node, LPTVITEM item)
{
    SApplication* app = SApplication::GetSingletonPtr();
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        int n = 0;
        if (_wcsicmp(a.name(), L"text") == 0) {
            SStringW text = a.value();
            // The text passes through the application's string table when there is one, then
            // through TranslateText.
            if (app) text = app->GetString(text);
            item->strText = TranslateText(text);
        } else if (_wcsicmp(a.name(), L"img") == 0) {
            if (AttrParseInt(a.value(), n)) item->nImage = n;
        } else if (_wcsicmp(a.name(), L"selImg") == 0) {
            if (AttrParseInt(a.value(), n)) item->nSelectedImage = n;
        } else if (_wcsicmp(a.name(), L"data") == 0) {
            item->lParam = static_cast<LPARAM>(a.as_uint());
        }
    }
}

// ---- parts and widths ----

void STreeCtrl::UpdateItemParts()
{
    // Parts are laid left to right as toggle, check box, icon, each centred in the row height, and
    // m_nTextOffset ends after the last. With row height 20, 16 x 16 toggle and icon skins and no
    // check box: toggle {0,2,16,18}, icon {16,2,32,18}, text offset 32.
    m_uPartsMask = 0;
    int x = 0;
    m_rcToggle = m_rcCheckBox = m_rcIcon = RECT{0, 0, 0, 0};
    auto place = [&](ISkinObj* skin, RECT& rc, UINT part) {
        const SIZE size = skin->GetSkinSize();
        const int top = (m_nItemHeight - size.cy) / 2;
        rc = RECT{x, top, x + size.cx, m_nItemHeight - top};
        x = rc.right;
        m_uPartsMask |= part;
    };
    if (m_pToggleSkin) place(m_pToggleSkin, m_rcToggle, kPartToggle);
    if (m_bCheckBox && m_pCheckSkin) place(m_pCheckSkin, m_rcCheckBox, kPartCheck);
    if (m_pIconSkin) place(m_pIconSkin, m_rcIcon, kPartIcon);
    m_nTextOffset = x;
}

// Content width is the parts plus a margin on each side of the text plus the text width: text
// offset 32, margin 2 and text 50 wide give 88.
void STreeCtrl::CalcItemContentWidth(LPTVITEM item)
{
    int textWidth = 0;
    if (!item->strText.IsEmpty()) {
        // The measuring target is made once, 1 x 1 with the control's text style, and kept until
        // RecalcWidths or destroy drops it. Without a render factory, text measures 0 wide.
        if (!m_measureRt) {
            SApplication* app = SApplication::GetSingletonPtr();
            IRenderFactory* factory = app ? app->GetRenderFactory() : nullptr;
            IRenderTarget* rt = nullptr;
            if (factory && factory->CreateRenderTarget(&rt, 1, 1) && rt) {
                m_measureRt.Attach(rt);
                ApplyTextStyleChain(rt);
            }
        }
        if (m_measureRt) {
            // Without the ellipsis: with it the measure stops at the empty rectangle.
            RECT rc = {0, 0, 0, 0};
            DrawText(m_measureRt, item->strText, item->strText.GetLength(), &rc, DT_SINGLELINE | DT_CALCRECT);
            textWidth = rc.right - rc.left;
        }
    }
    item->nContentWidth = m_nTextOffset + 2 * m_nItemMargin + textWidth;
}

int STreeCtrl::GetItemFullWidth(LPTVITEM item) const
{
    // Indentation plus content: 88 wide at level 2 with indent 16 is 120.
    return item->nLevel * m_nIndent + item->nContentWidth;
}

int STreeCtrl::GetBranchWidth(HSTREEITEM item) const
{
    // A hidden or unknown item contributes nothing; STVI_ROOT stands for all shown rows.
    const Node* top = item == STVI_ROOT ? nullptr : NodeOf(item);
    if (item != STVI_ROOT && (!top || !top->data.bVisible)) return 0;
    int widest = top ? GetItemFullWidth(const_cast<LPTVITEM>(&top->data)) : 0;
    const Node* node = top ? (top->data.bCollapsed ? nullptr : top->firstChild) : m_tree.GetRootItem();
    // Tree order within the branch, skipping collapsed subtrees.
    while (node) {
        widest = std::max(widest, GetItemFullWidth(const_cast<LPTVITEM>(&node->data)));
        const Node* next = node->data.bCollapsed ? nullptr : node->firstChild;
        // Climbs to the nearest ancestor with a next sibling and stops at the branch's top. For
        // STVI_ROOT the top is null, so the walk ends after the last top-level subtree.
        for (const Node* up = node; !next && up && up != top; up = up->parent) next = up->nextSibling;
        node = next;
    }
    return widest;
}

void STreeCtrl::TrackWidth(int width, int delta)
{
    // Widths are clamped into 0..kMaxTrackedWidth so a slot exists for each, and the vector grows
    // on demand.
    width = std::min(std::max(width, 0), kMaxTrackedWidth);
    if (width >= int(m_widthCount.size())) m_widthCount.resize(width + 1, 0);
    m_widthCount[width] += delta;
}

// The widest visible row, as GetBranchWidth(STVI_ROOT) finds it, from the
// width counts.
void STreeCtrl::UpdateMaxWidth()
{
    // Scans down from the widest slot to the first positive count and trims the vector there. With
    // one row at 120 and two at 88, removing the 120 row leaves m_nMaxWidth at 88 and the vector
    // 89 long; with no rows it is 0.
    int w = int(m_widthCount.size()) - 1;
    while (w >= 0 && m_widthCount[w] <= 0) --w;
    m_widthCount.resize(w + 1);
    m_nMaxWidth = std::max(w, 0);
}

void STreeCtrl::AddRow(const tagTVITEM& item)
{
    // AddRow and RemoveRow must see the same full width for a row, so callers take a row out
    // before its text or content width changes and put it back after.
    ++m_nVisibleItems;
    TrackWidth(GetItemFullWidth(const_cast<LPTVITEM>(&item)), 1);
    m_bRowsDirty = true;
}

void STreeCtrl::RemoveRow(const tagTVITEM& item)
{
    --m_nVisibleItems;
    TrackWidth(GetItemFullWidth(const_cast<LPTVITEM>(&item)), -1);
    m_bRowsDirty = true;
}

void STreeCtrl::RecalcWidths()
{
    m_widthCount.clear();
    m_measureRt = nullptr;  // the font may have changed
    // Every node is re-measured, hidden ones too, but only shown rows enter the histogram.
    for (Node* node = m_tree.GetRootItem(); node; node = CSTree<tagTVITEM>::GetNextItem(node)) {
        CalcItemContentWidth(&node->data);
        if (node->data.bVisible) TrackWidth(GetItemFullWidth(&node->data), 1);
    }
    UpdateMaxWidth();
    UpdateViewSize();
}

void STreeCtrl::UpdateViewSize()
{
    // The product is 64-bit and capped, because 32767-pixel rows times 200000 items would overflow
    // an int.
    const long long height = (long long)m_nItemHeight * m_nVisibleItems;
    SetViewSize(SIZE{m_nMaxWidth, int(std::min<long long>(height, 0x3FFFFFFF))});
    Invalidate();
}

// ---- inserting and deleting ----

HSTREEITEM STreeCtrl::InsertItem(LPCWSTR text, int image, int selImage, LPARAM data, HSTREEITEM parent,
                                 HSTREEITEM after, BOOL ensureVisible)
{
    // A null parent means the top level.
    if (!parent) parent = STVI_ROOT;
    Node* parentNode = nullptr;
    if (parent != STVI_ROOT && !(parentNode = NodeOf(parent))) return 0;
    Node* afterNode = nullptr;  // null: first
    if (after == STVI_LAST) {
        afterNode = parentNode ? parentNode->lastChild : m_tree.GetLastRootItem();
    } else if (after != STVI_FIRST) {
        afterNode = NodeOf(after);
        // The item to follow must be a current child of the same parent; otherwise nothing is
        // inserted.
        if (!afterNode || afterNode->parent != parentNode) return 0;
    }
    tagTVITEM record;
    record.strText = text ? text : L"";
    record.nImage = image;
    record.nSelectedImage = selImage;
    record.lParam = data;
    record.nLevel = parentNode ? parentNode->data.nLevel + 1 : 0;
    // A child is shown only when its parent is shown and expanded; a top-level item keeps the
    // record's default.
    if (parentNode) record.bVisible = parentNode->data.bVisible && !parentNode->data.bCollapsed;
    CalcItemContentWidth(&record);
    Node* node = m_tree.InsertAfter(parentNode, afterNode, record);
    if (!node) return 0;
    // m_nTreeEdits lets SortBranch notice insertions made from its compare callback.
    ++m_nTreeEdits;
    const HSTREEITEM handle = HandleOf(node);
    // m_live is what makes NodeOf accept the node's address as a handle.
    m_live.insert(handle);
    node->data.hItem = handle;
    const bool firstChild = parentNode && !parentNode->data.bHasChildren;
    // The parent's row is taken out and put back around the re-measure, so its histogram entry
    // matches its new width.
    if (firstChild) {
        parentNode->data.bHasChildren = TRUE;
        if (parentNode->data.bVisible) RemoveRow(parentNode->data);
        CalcItemContentWidth(&parentNode->data);
        if (parentNode->data.bVisible) AddRow(parentNode->data);
    }
    // Parent check states are adjusted for the unchecked newcomer only while check boxes are on.
    if (m_bCheckBox && parentNode) CheckAfterInsert(parentNode, firstChild);
    OnInsertItem(&node->data);
    // OnInsertItem may leave the item gone. In that case 0 is returned and no row is added.
    if (!IsItem(handle)) return 0;
    if (node->data.bVisible) {
        AddRow(node->data);
        UpdateMaxWidth();
        UpdateViewSize();
    }
    if (ensureVisible) EnsureVisible(handle);
    return handle;
}

HSTREEITEM STreeCtrl::InsertItem(LPCWSTR text, int image, int selImage, HSTREEITEM parent, HSTREEITEM after,
                                 BOOL ensureVisible)
{
    return InsertItem(text, image, selImage, 0, parent, after, ensureVisible);
}

HSTREEITEM STreeCtrl::InsertItem(LPCWSTR text, HSTREEITEM parent, HSTREEITEM after, BOOL ensureVisible)
{
    return InsertItem(text, -1, -1, 0, parent, after, ensureVisible);
}

BOOL STreeCtrl::DeleteItem(HSTREEITEM item)
{
    Node* node = NodeOf(item);
    if (!node) return FALSE;
    // Descendant rows are counted out first. The node keeps its own visibility, which decides
    // below whether its row is removed.
    if (node->data.bVisible && !node->data.bCollapsed) SetBranchVisible(node, FALSE);
    const bool visible = node->data.bVisible != FALSE;
    // Forget every handle of the branch; selection, hover and push go without events.
    for (Node* n = node; n;) {
        const HSTREEITEM h = HandleOf(n);
        m_live.erase(h);
        if (m_hSelItem == h) m_hSelItem = 0;
        if (m_hHoverItem == h) m_hHoverItem = 0, m_nHoverPart = 0;
        if (m_hPushItem == h) m_hPushItem = 0, m_nPushPart = 0;
        Node* next = n->firstChild;
        for (Node* up = n; !next && up != node; up = up->parent) next = up->nextSibling;
        n = next;
    }
    if (visible) RemoveRow(node->data);
    Node* parent = node->parent;
    // parent was read before the node leaves the tree.
    m_tree.DeleteItem(node);
    ++m_nTreeEdits;
    // A parent left without children becomes an expanded leaf, re-measured with the same
    // remove-then-add pairing.
    if (parent && !parent->firstChild) {
        if (parent->data.bVisible) RemoveRow(parent->data);
        parent->data.bHasChildren = FALSE;
        parent->data.bCollapsed = FALSE;
        // A leaf is checked or not: partly was its children's mix.
        if (parent->data.nCheckBoxValue == 2) parent->data.nCheckBoxValue = 0;
        CalcItemContentWidth(&parent->data);
        if (parent->data.bVisible) AddRow(parent->data);
    }
    // Ancestors recompute their check states from the remaining children.
    if (m_bCheckBox && parent) UpdateCheckUp(parent);
    m_bRowsDirty = true;
    UpdateMaxWidth();
    UpdateViewSize();
    return TRUE;
}

// Resets the counts, histogram, selection, hover and push, and scrolls back to the origin; no
// events fire.
void STreeCtrl::RemoveAllItems()
{
    m_tree.DeleteAllItems();
    ++m_nTreeEdits;
    m_live.clear();
    m_rows.clear();
    m_widthCount.clear();
    m_bRowsDirty = true;
    m_nVisibleItems = 0;
    m_hSelItem = m_hHoverItem = m_hPushItem = 0;
    m_nHoverPart = m_nPushPart = 0;
    m_nMaxWidth = 0;
    SetViewSize(SIZE{0, 0});
    SetViewOrigin(POINT{0, 0});
    Invalidate();
}

// ---- expanding ----

void STreeCtrl::SetBranchVisible(Node* node, BOOL visible)
{
    // Walks the shown part of the branch in tree order without recursion.
    Node* child = node->firstChild;
    // Subtrees under a collapsed child are not entered, since they stay hidden either way. Only
    // rows whose visibility changes touch the counts.
    while (child) {
        if (child->data.bVisible != visible) {
            child->data.bVisible = visible;
            if (visible) AddRow(child->data);
            else RemoveRow(child->data);
        }
        Node* next = child->data.bCollapsed ? nullptr : child->firstChild;
        for (Node* up = child; !next && up != node; up = up->parent) next = up->nextSibling;
        child = next;
    }
}

BOOL STreeCtrl::Expand(HSTREEITEM item, UINT code)
{
    Node* node = NodeOf(item);
    // Leaves and unknown handles cannot expand. An unknown code, or a state already in place,
    // returns FALSE without an event.
    if (!node || !node->data.bHasChildren) return FALSE;
    BOOL collapse;
    if (code == kTvCollapse) collapse = TRUE;
    else if (code == kTvExpand) collapse = FALSE;
    else if (code == kTvToggle) collapse = !node->data.bCollapsed;
    else return FALSE;
    if (node->data.bCollapsed == collapse) return FALSE;
    node->data.bCollapsed = collapse;
    // Under a hidden node only the flag changes; its rows stay hidden until an ancestor expands.
    if (node->data.bVisible) SetBranchVisible(node, !collapse);
    SAutoRefPtr<SWindow> keep(this);  // a handler may destroy the control
    EventTCExpand evt(this, item, collapse);
    FireEvent(evt);
    // A destroyed control skips the size update but still reports the change as made.
    if (IsDestroyed()) return TRUE;
    UpdateMaxWidth();
    UpdateViewSize();
    return TRUE;
}

BOOL STreeCtrl::IsCollapsed(HSTREEITEM item) const
{
    const Node* node = NodeOf(item);
    return node && node->data.bCollapsed;
}

// ---- rows ----

const std::vector<STreeCtrl::Node*>& STreeCtrl::Rows()
{
    // Rebuilt in pre-order, skipping collapsed subtrees, after any change that set m_bRowsDirty;
    // each node's nRow is refreshed on the way.
    if (!m_bRowsDirty) return m_rows;
    m_rows.clear();
    m_rows.reserve(m_nVisibleItems);
    Node* node = m_tree.GetRootItem();
    while (node) {
        node->data.nRow = int(m_rows.size());
        m_rows.push_back(node);
        Node* next = node->data.bCollapsed ? nullptr : node->firstChild;
        for (Node* up = node; !next && up; up = up->parent) next = up->nextSibling;
        node = next;
    }
    m_bRowsDirty = false;
    return m_rows;
}

int STreeCtrl::RowOf(HSTREEITEM item)
{
    Node* node = NodeOf(item);
    if (!node || !node->data.bVisible) return -1;
    // Refreshes nRow before it is read.
    Rows();
    return node->data.nRow;
}

RECT STreeCtrl::RowRect(int row, int level) const
{
    const RECT client = GetClientRect();
    const POINT origin = GetViewOrigin();
    RECT rc;
    // Content coordinates become client ones. Row 5 with height 20 and vertical origin 60 has its
    // top 40 below the client top, and the level moves the left edge by level * indent.
    rc.left = client.left + level * m_nIndent - origin.x;
    rc.top = client.top + row * m_nItemHeight - origin.y;
    rc.right = client.right;
    rc.bottom = rc.top + m_nItemHeight;
    return rc;
}

HSTREEITEM STreeCtrl::ItemFromPoint(POINT& pt)
{
    const RECT client = GetClientRect();
    // Above the client area lies no row (the division would round towards row 0).
    if (pt.y < client.top) return 0;
    // With origin.y 60, height 20 and pt.y 45 below the client top, the row is (60 + 45) / 20 = 5.
    // On a hit, pt becomes relative to the row's indented top-left corner, as PartAt expects.
    const int row = (GetViewOrigin().y + pt.y - client.top) / m_nItemHeight;
    const std::vector<Node*>& rows = Rows();
    // Points below the last row hit nothing and leave pt unchanged.
    if (row >= int(rows.size())) return 0;
    const RECT rc = RowRect(row, rows[row]->data.nLevel);
    pt.x -= rc.left;
    pt.y -= rc.top;
    return HandleOf(rows[row]);
}

RECT STreeCtrl::GetItemRect(HSTREEITEM item)
{
    const int row = RowOf(item);
    if (row < 0) return RECT{0, 0, 0, 0};
    return RowRect(row, NodeOf(item)->data.nLevel);
}

BOOL STreeCtrl::EnsureVisible(HSTREEITEM item)
{
    Node* node = NodeOf(item);
    if (!node) return FALSE;
    if (!node->data.bVisible) {
        // Outermost first, so each expansion shows the next level.
        std::vector<HSTREEITEM> collapsed;
        for (Node* up = node->parent; up; up = up->parent)
            if (up->data.bCollapsed) collapsed.push_back(HandleOf(up));
        SAutoRefPtr<SWindow> keep(this);
        for (auto it = collapsed.rbegin(); it != collapsed.rend(); ++it) {
            Expand(*it, kTvExpand);
            // Each Expand fires an event, and a destroyed control stops the walk.
            if (IsDestroyed()) return FALSE;
        }
        if (!(node = NodeOf(item)) || !node->data.bVisible) return FALSE;  // a handler deleted or collapsed it
    }
    const RECT client = GetClientRect();
    const int page = client.bottom - client.top;
    // Scrolls by the least amount. With page 100, height 20 and row 10 (y 200), origin 50 becomes
    // 120 so the row's bottom meets the page's.
    const int y = RowOf(item) * m_nItemHeight;
    const POINT origin = GetViewOrigin();
    if (y + m_nItemHeight > origin.y + page) SetViewOrigin(POINT{origin.x, y + m_nItemHeight - page});
    else if (y < origin.y) SetViewOrigin(POINT{origin.x, y});
    return TRUE;
}

// ---- selection ----

BOOL STreeCtrl::SelectItem(HSTREEITEM item, BOOL ensureVisible)
{
    if (!NodeOf(item)) return FALSE;
    SAutoRefPtr<SWindow> keep(this);
    const HSTREEITEM old = m_hSelItem;
    EventTCSelChanging changing(this, old, item);
    FireEvent(changing);
    // The changing event may cancel. After it the control and the item are checked again, because
    // a handler may have destroyed or deleted either.
    if (changing.bCancel || IsDestroyed() || !NodeOf(item)) return FALSE;
    if (ensureVisible && !EnsureVisible(item)) return FALSE;
    if (IsDestroyed() || !NodeOf(item)) return FALSE;
    // Selecting the current item again still fires both events.
    m_hSelItem = item;
    EventTCSelChanged changed(this, old, item);
    FireEvent(changed);
    if (IsDestroyed()) return TRUE;
    // Both rows are repainted at once; an old item that is gone or hidden has an empty rectangle
    // and draws nothing.
    RedrawItem(old);
    RedrawItem(item);
    return TRUE;
}

void STreeCtrl::RedrawItem(HSTREEITEM item)
{
    RECT rc = GetItemRect(item);
    const RECT client = GetClientRect();
    // A hidden control, or a row outside the client area, draws nothing.
    if (!IsVisible(TRUE) || !::IntersectRect(&rc, &rc, &client)) return;
    IRenderTarget* rt = GetRenderTargetForRect(&rc, kRtBackground, TRUE);
    if (!rt) return;
    SendSwndMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(rt));
    SPaintState saved;
    BeforePaint(rt, saved);
    // The row rectangle is fetched again because rc was clipped to the client area above.
    DrawItem(rt, GetItemRect(item), item);
    AfterPaint(rt, saved);
    ReleaseRenderTarget(rt);
}

// ---- check boxes ----

BOOL STreeCtrl::SetCheckState(HSTREEITEM item, BOOL checked)
{
    Node* node = NodeOf(item);
    if (!m_bCheckBox || !node) return FALSE;
    // The node and every descendant, hidden ones included, get 0 or 1, and then the ancestors
    // follow.
    const int state = checked ? 1 : 0;
    node->data.nCheckBoxValue = state;
    for (Node* n = node->firstChild; n;) {
        n->data.nCheckBoxValue = state;
        Node* next = n->firstChild;
        for (Node* up = n; !next && up != node; up = up->parent) next = up->nextSibling;
        n = next;
    }
    UpdateCheckUp(node->parent);
    Invalidate();
    return TRUE;
}

// An ancestor is checked or unchecked when all its children are, else partly
// checked; that makes every ancestor above a partly checked one partly checked.
void STreeCtrl::UpdateCheckUp(Node* node)
{
    // States are 0 unchecked, 1 checked and 2 partly checked. Children 1, 1, 0 make the parent 2,
    // and the scan stops at the first mismatch.
    for (; node; node = node->parent) {
        const Node* child = node->firstChild;
        if (!child) continue;
        int state = child->data.nCheckBoxValue;
        for (child = child->nextSibling; child && state != 2; child = child->nextSibling)
            if (child->data.nCheckBoxValue != state) state = 2;
        node->data.nCheckBoxValue = state;
    }
}

// The new child is unchecked: a parent that was checked is so no longer for
// its whole branch (a leaf's first child alone decides), and the states
// above follow when the parent's changed.
void STreeCtrl::CheckAfterInsert(Node* parent, bool firstChild)
{
    const int before = parent->data.nCheckBoxValue;
    // A former leaf takes 0 and an unchecked parent stays 0; a checked or partly checked parent
    // becomes 2.
    const int after = firstChild || before == 0 ? 0 : 2;
    if (after == before) return;
    parent->data.nCheckBoxValue = after;
    UpdateCheckUp(parent->parent);
    Invalidate();
}

int STreeCtrl::GetCheckState(HSTREEITEM item) const
{
    const Node* node = NodeOf(item);
    return m_bCheckBox && node ? node->data.nCheckBoxValue : 0;
}

// ---- sorting ----

BOOL STreeCtrl::SortChildren(HSTREEITEM item, FunTreeSortCallback compare, void* context)
{
    if (!item) item = STVI_ROOT;
    Node* node = item == STVI_ROOT ? nullptr : NodeOf(item);
    if (!compare || (item != STVI_ROOT && !node)) return FALSE;
    // Hover and push are dropped before rows move, so no part stays lit under a different item.
    if (m_hHoverItem) {
        if (Node* hover = NodeOf(m_hHoverItem)) hover->data.dwToggleState = hover->data.dwCheckBoxState = 0;
    }
    m_hHoverItem = m_hPushItem = 0;
    m_nHoverPart = m_nPushPart = 0;
    SAutoRefPtr<SWindow> keep(this);  // compare may destroy the control
    SortBranch(node, compare, context);
    // A control destroyed by compare is left as it is.
    if (IsDestroyed()) return TRUE;
    m_bRowsDirty = true;
    Invalidate();
    return TRUE;
}

// Sorts parent's children, then every child's children, without recursion
// (a work list of the parents still to sort). When compare inserts or
// deletes items the nodes in hand may be gone: the sort ends there, what
// compare did stands.
void STreeCtrl::SortBranch(Node* parent, FunTreeSortCallback compare, void* context)
{
    // Snapshot of the edit counter, to spot tree changes made by compare.
    const unsigned edits = m_nTreeEdits;
    std::vector<Node*> pending(1, parent);
    std::vector<Node*> order;
    while (!pending.empty()) {
        Node* p = pending.back();
        pending.pop_back();
        order.clear();
        for (Node* c = p ? p->firstChild : m_tree.GetRootItem(); c; c = c->nextSibling) order.push_back(c);
        // compare gets pointers to the two handles, and a negative result sorts the first before
        // the second.
        SafeStableSort(order, [&](Node* a, Node* b) {
            const HSTREEITEM ha = HandleOf(a), hb = HandleOf(b);
            return compare(context, &ha, &hb) < 0;
        });
        // Checked before relinking, since order may hold nodes that compare deleted.
        if (m_nTreeEdits != edits) return;
        // The children take the sorted order, and those with children of their own are queued
        // next.
        m_tree.RelinkChildren(p, order.data(), int(order.size()));
        for (Node* c : order)
            if (c->firstChild) pending.push_back(c);
    }
}

// ---- accessors ----

SStringW STreeCtrl::GetItemText(HSTREEITEM item) const
{
    const Node* node = NodeOf(item);
    return node ? node->data.strText : SStringW();
}

BOOL STreeCtrl::SetItemText(HSTREEITEM item, LPCWSTR text)
{
    Node* node = NodeOf(item);
    if (!node) return FALSE;
    // Same remove, re-measure and add pairing as for a parent gaining its first child.
    if (node->data.bVisible) RemoveRow(node->data);
    node->data.strText = text ? text : L"";
    CalcItemContentWidth(&node->data);
    if (node->data.bVisible) AddRow(node->data);
    UpdateMaxWidth();
    UpdateViewSize();
    return TRUE;
}

LPARAM STreeCtrl::GetItemData(HSTREEITEM item) const
{
    const Node* node = NodeOf(item);
    return node ? node->data.lParam : 0;
}

BOOL STreeCtrl::SetItemData(HSTREEITEM item, LPARAM data)
{
    Node* node = NodeOf(item);
    if (!node) return FALSE;
    node->data.lParam = data;
    return TRUE;
}

BOOL STreeCtrl::GetItemImage(HSTREEITEM item, int& image, int& selImage) const
{
    const Node* node = NodeOf(item);
    if (!node) return FALSE;
    image = node->data.nImage;
    selImage = node->data.nSelectedImage;
    return TRUE;
}

HSTREEITEM STreeCtrl::GetRootItem() const
{
    return HandleOf(m_tree.GetRootItem());
}

HSTREEITEM STreeCtrl::GetParentItem(HSTREEITEM item) const
{
    const Node* node = NodeOf(item);
    return node ? HandleOf(node->parent) : 0;
}

HSTREEITEM STreeCtrl::GetChildItem(HSTREEITEM item, BOOL first) const
{
    // Null or STVI_ROOT asks for the first or last top-level item.
    if (!item || item == STVI_ROOT) return HandleOf(first ? m_tree.GetRootItem() : m_tree.GetLastRootItem());
    const Node* node = NodeOf(item);
    return node ? HandleOf(first ? node->firstChild : node->lastChild) : 0;
}

HSTREEITEM STreeCtrl::GetNextSiblingItem(HSTREEITEM item) const
{
    const Node* node = NodeOf(item);
    return node ? HandleOf(node->nextSibling) : 0;
}

HSTREEITEM STreeCtrl::GetPrevSiblingItem(HSTREEITEM item) const
{
    const Node* node = NodeOf(item);
    return node ? HandleOf(node->prevSibling) : 0;
}

int STreeCtrl::GetChildrenCount(HSTREEITEM item) const
{
    // Null or STVI_ROOT counts the top-level items; an unknown handle counts 0.
    const Node* node = item == STVI_ROOT || !item ? nullptr : NodeOf(item);
    if (item && item != STVI_ROOT && !node) return 0;
    int n = 0;
    for (const Node* c = node ? node->firstChild : m_tree.GetRootItem(); c; c = c->nextSibling) ++n;
    return n;
}

HSTREEITEM STreeCtrl::GetNextItem(HSTREEITEM item) const
{
    const Node* node = NodeOf(item);
    return node ? HandleOf(CSTree<tagTVITEM>::GetNextItem(node)) : 0;
}

int STreeCtrl::GetItemLevel(HSTREEITEM item) const
{
    const Node* node = NodeOf(item);
    return node ? node->data.nLevel : -1;
}

// ---- painting ----

void STreeCtrl::OnTcPaint(IRenderTarget* rt)
{
    if (!rt) return;
    SPaintState saved;
    BeforePaint(rt, saved);
    const RECT client = GetClientRect();
    const std::vector<Node*>& rows = Rows();
    // Only rows that meet the page are drawn. Origin 30, height 20 and page 100 give first 1 and
    // last 1 + 5 + 1 = 7 (exclusive), so rows 1 to 6.
    const int first = GetViewOrigin().y / m_nItemHeight;
    const int last = first + (client.bottom - client.top + m_nItemHeight - 1) / m_nItemHeight + 1;
    for (int r = std::max(first, 0); r < last && r < int(rows.size()); ++r) {
        Node* node = rows[r];
        RECT rc = RowRect(r, node->data.nLevel);
        // Narrowed to the item's content, so the selection background ends at its text.
        rc.right = rc.left + node->data.nContentWidth;
        DrawItem(rt, rc, HandleOf(node));
    }
    AfterPaint(rt, saved);
}

void STreeCtrl::DrawItem(IRenderTarget* rt, const RECT& rc, HSTREEITEM item)
{
    const Node* node = NodeOf(item);
    if (!node) return;
    const tagTVITEM& it = node->data;
    const bool selected = item == m_hSelItem;
    POINT oldOrg;
    // Drawing is relative to the row's top-left corner, and the old origin is restored at the end.
    rt->OffsetViewportOrg(rc.left, rc.top, &oldOrg);
    const int rowWidth = rc.right - rc.left;
    // The background runs from past the parts plus one margin to the content width, cut at the row
    // width.
    RECT bg = {m_nTextOffset + m_nItemMargin, 0, std::min(it.nContentWidth, rowWidth), m_nItemHeight};
    COLORREF text = m_crItemText;
    if (selected) {
        if (m_pItemSelSkin) m_pItemSelSkin->Draw(rt, &bg, 0);
        else if (m_crItemSelBg != kColorNone) rt->FillSolidRect(&bg, m_crItemSelBg);
        text = m_crItemSelText;
    }
    if ((m_uPartsMask & kPartToggle) && it.bHasChildren) {
        // Toggle skin states are 0 normal, 1 hover and 2 pushed while collapsed, plus 3 while
        // expanded.
        const DWORD s = (it.dwToggleState & kPartPushed) ? 2 : (it.dwToggleState & kPartHover) ? 1 : 0;
        m_pToggleSkin->Draw(rt, &m_rcToggle, ClampSkinState(m_pToggleSkin, it.bCollapsed ? s : s + 3));
    }
    if (m_uPartsMask & kPartCheck) {
        DWORD s = (it.dwCheckBoxState & kPartPushed) ? 2 : (it.dwCheckBoxState & kPartHover) ? 1 : 0;
        // Check skin states add 3 for checked and 6 for partly checked to the normal, hover or
        // pushed index.
        if (it.nCheckBoxValue == 1) s += 3;
        else if (it.nCheckBoxValue == 2) s += 6;
        m_pCheckSkin->Draw(rt, &m_rcCheckBox, ClampSkinState(m_pCheckSkin, s));
    }
    if (m_uPartsMask & kPartIcon) {
        // The selected image is used when the item is selected and has one other than -1; an image
        // of -1 draws no icon.
        const int image = selected && it.nSelectedImage != -1 ? it.nSelectedImage : it.nImage;
        if (image != -1) m_pIconSkin->Draw(rt, &m_rcIcon, ClampSkinState(m_pIconSkin, DWORD(image)));
    }
    // kColorNone leaves the target's text colour as it is, and nothing is restored.
    const COLORREF oldText = text != kColorNone ? rt->SetTextColor(text) : kColorNone;
    RECT rcText = bg;
    ::OffsetRect(&rcText, m_nItemMargin, 0);
    DrawText(rt, it.strText, it.strText.GetLength(), &rcText, kItemTextFormat);
    if (text != kColorNone) rt->SetTextColor(oldText);
    rt->SetViewportOrg(oldOrg);
}

// ---- mouse ----

int STreeCtrl::PartAt(Node* node, POINT rel) const
{
    // rel is relative to the row's indented corner. The toggle counts only for items with
    // children, and the icon is not a part.
    if ((m_uPartsMask & kPartToggle) && node->data.bHasChildren && ::PtInRect(&m_rcToggle, rel)) return kPartToggle;
    if ((m_uPartsMask & kPartCheck) && ::PtInRect(&m_rcCheckBox, rel)) return kPartCheck;
    return 0;
}

void STreeCtrl::SetPartBits(Node* node, int part, DWORD add, DWORD remove)
{
    if (!node || !part) return;
    // Any part other than the toggle addresses the check box bits.
    DWORD& bits = part == kPartToggle ? node->data.dwToggleState : node->data.dwCheckBoxState;
    const DWORD was = bits;
    bits = (bits & ~remove) | add;
    // Repaints only when the bits actually change.
    if (bits != was) InvalidatePart(HandleOf(node), part);
}

void STreeCtrl::InvalidatePart(HSTREEITEM item, int part)
{
    RECT rc = GetItemRect(item);
    // Hidden items have an empty rectangle and need no repaint.
    if (::IsRectEmpty(&rc)) return;
    const RECT& partRect = part == kPartToggle ? m_rcToggle : m_rcCheckBox;
    RECT target = partRect;
    ::OffsetRect(&target, rc.left, rc.top);
    InvalidateRect(&target);
}

void STreeCtrl::OnTcMouseMove(UINT, POINT pt)
{
    POINT rel = pt;
    const HSTREEITEM hit = ItemFromPoint(rel);
    // Moving to another item clears the hover bit of the old item's part and resets the part to 0.
    if (hit != m_hHoverItem) {
        if (Node* old = NodeOf(m_hHoverItem)) SetPartBits(old, m_nHoverPart, 0, kPartHover);
        m_hHoverItem = hit;
        m_nHoverPart = 0;
    }
    Node* node = NodeOf(hit);
    const int part = node ? PartAt(node, rel) : 0;
    if (part == m_nHoverPart) return;
    // The old part of the same item loses hover before the new one gains it.
    SetPartBits(node, m_nHoverPart, 0, kPartHover);
    m_nHoverPart = part;
    SetPartBits(node, part, kPartHover, 0);
}

void STreeCtrl::OnTcMouseLeave()
{
    SWindow::OnMouseLeave();
    if (Node* node = NodeOf(m_hHoverItem)) SetPartBits(node, m_nHoverPart, 0, kPartHover);
    m_hHoverItem = 0;
    m_nHoverPart = 0;
}

void STreeCtrl::OnTcLButtonDown(UINT flags, POINT pt)
{
    SAutoRefPtr<SWindow> keep(this);  // handlers may destroy the control or delete items
    // Base handling runs first and may destroy the control.
    SWindow::OnLButtonDown(flags, pt);
    if (IsDestroyed()) return;
    POINT rel = pt;
    const HSTREEITEM hit = ItemFromPoint(rel);
    m_hHoverItem = hit;
    if (!hit) return;
    if (hit != m_hSelItem) {
        // Selecting may run handlers that delete the item or move rows, so the hit test is
        // repeated before a part is pressed.
        SelectItem(hit, FALSE);
        if (IsDestroyed() || !NodeOf(hit)) return;
        rel = pt;
        if (ItemFromPoint(rel) != hit) return;  // the rows moved under the mouse
    }
    Node* node = NodeOf(hit);
    m_hPushItem = hit;
    m_nPushPart = PartAt(node, rel);
    SetPartBits(node, m_nPushPart, kPartPushed, 0);
    // The toggle acts on press. A check box becomes checked from 0 or 2 and unchecked from 1.
    if (m_nPushPart == kPartToggle) Expand(hit, kTvToggle);
    else if (m_nPushPart == kPartCheck) SetCheckState(hit, node->data.nCheckBoxValue != 1);
}

void STreeCtrl::OnTcLButtonUp(UINT flags, POINT pt)
{
    SAutoRefPtr<SWindow> keep(this);
    SWindow::OnLButtonUp(flags, pt);
    if (IsDestroyed()) return;
    // Push state is cleared even when the pushed item no longer exists.
    const HSTREEITEM pushed = m_hPushItem;
    const int part = m_nPushPart;
    m_hPushItem = 0;
    m_nPushPart = 0;
    Node* node = NodeOf(pushed);
    if (!node) return;
    SetPartBits(node, part, 0, kPartPushed);
    // The check event fires on release wherever the mouse is, as long as the pushed item still
    // exists.
    if (part == kPartCheck) {
        EventTCCheckState evt(this, pushed, node->data.dwCheckBoxState);
        FireEvent(evt);
    }
}

void STreeCtrl::OnTcLButtonDblClk(UINT, POINT pt)
{
    SAutoRefPtr<SWindow> keep(this);
    POINT rel = pt;
    const HSTREEITEM hit = ItemFromPoint(rel);
    Node* node = NodeOf(hit);
    if (!node) return;
    // A double click on the check box flips it: 0 or 2 becomes 1, and 1 becomes 0.
    if (PartAt(node, rel) == kPartCheck) {
        SetCheckState(hit, node->data.nCheckBoxValue != 1);
    }
    EventTCDbClick evt(this, hit);
    FireEvent(evt);
    // A cancelled event keeps the expansion as it is, and Expand does nothing for a leaf.
    if (evt.bCancel || IsDestroyed()) return;
    Expand(hit, kTvToggle);  // nothing when a handler deleted the item
}

void STreeCtrl::OnTcRButtonDown(UINT flags, POINT pt)
{
    SWindow::OnRButtonDown(flags, pt);
    // A right click selects only when rightClickSel is set.
    if (!m_bRightClickSel || IsDestroyed()) return;
    POINT rel = pt;
    if (const HSTREEITEM hit = ItemFromPoint(rel)) SelectItem(hit, FALSE);
}

void STreeCtrl::OnTcDestroy()
{
    // Items and the measuring target are released when the window is destroyed.
    RemoveAllItems();
    m_measureRt = nullptr;
    SetMsgHandled(FALSE);  // the base classes' handling of the message runs too
}

}  // namespace WUI
