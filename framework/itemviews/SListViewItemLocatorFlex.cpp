/*
 * Keeps measured row heights in segments of 50 rows hung from the leaves of a branch tree, each
 * node summing the heights (dividers included) and counts of the rows below it. OnDataSetChanged
 * rebuilds the tree from the adapter's count with every row at the default height. SetItemHeight
 * stores a height in its segment and adds the change to each node from the leaf up to the top.
 * GetItemTop adds earlier siblings' sums along the path to the top, and GetItemAt walks down from
 * the top, stepping over whole branches. A failed allocation leaves the locator with no rows.
 */
#include "itemviews/SListViewItemLocatorFlex.h"

#include <algorithm>

namespace WUI {

namespace {

// Each level of the tree splits a node into at most this many children.
const int kFanOut = 10;

// Room of the top node for n rows: 50 * 10^depth, the smallest at or above
// n, counted in integers (a floating-point logarithm can land one level
// short at a power of ten, and 10^depth overflows an int for large counts).
long long TopCapacity(int n)
{
    // Example: n = 120 grows 50 to 500; n = 50 stays at 50, a single leaf.
    long long capacity = SListViewItemLocatorFlex::kSegmentSize;
    while (capacity < n) capacity *= kFanOut;
    return capacity;
}

}  // namespace

SListViewItemLocatorFlex::SListViewItemLocatorFlex(int defaultHeight, int divider)
    : m_defHeight(std::max(defaultHeight, 0)), m_divider(std::max(divider, 0))
{}

SListViewItemLocatorFlex::~SListViewItemLocatorFlex()
{
    Clear();
}

void SListViewItemLocatorFlex::SetAdapter(IListAdapter* adapter)
{
    m_adapter = adapter;
    OnDataSetChanged();
}

void SListViewItemLocatorFlex::Clear()
{
    m_tree.DeleteAllItems();
    for (int i = 0; i < m_segments.GetCount(); ++i) MemFree(m_segments[i]);
    m_segments.RemoveAll();
    m_rows = 0;
}

void SListViewItemLocatorFlex::OnDataSetChanged()
{
    Clear();
    if (!m_adapter) return;
    const int n = m_adapter->GetCount();
    if (n <= 0) return;
    // A tree built only in part is cleared, so m_rows is set only when every segment exists.
    if (BuildNode(nullptr, n, TopCapacity(n))) m_rows = n;
    else Clear();
}

bool SListViewItemLocatorFlex::BuildNode(BranchNode* parent, int items, long long capacity)
{
    BranchNode* node = m_tree.AppendChild(parent, BranchInfo{(m_defHeight + m_divider) * items, items});
    if (!node) return false;
    // Children are filled to their capacity in turn, so every leaf but the last holds 50 rows, and
    // segments, added depth first, line up with index / 50: 120 rows under capacity 500 give
    // leaves of 50, 50 and 20.
    if (items > kSegmentSize) {
        const long long childCapacity = capacity / kFanOut;
        for (int left = items; left > 0;) {
            const int part = static_cast<int>(std::min<long long>(left, childCapacity));
            if (!BuildNode(node, part, childCapacity)) return false;
            left -= part;
        }
        return true;
    }
    // Raw memory with no constructor, so each field is set here; Clear frees it.
    Segment* seg = static_cast<Segment*>(MemAlloc(sizeof(Segment)));
    if (!seg) return false;
    seg->leaf = node;
    seg->count = items;
    std::fill_n(seg->heights, kSegmentSize, -1);
    if (m_segments.Add(seg) >= 0) return true;
    MemFree(seg);
    return false;
}

int SListViewItemLocatorFlex::RowHeight(const Segment& seg, int slot) const
{
    const int stored = seg.heights[slot];
    return stored < 0 ? m_defHeight + m_divider : stored;
}

int SListViewItemLocatorFlex::HeightBefore(const BranchNode* node)
{
    int y = 0;
    for (; node; node = node->parent)
        for (const BranchNode* s = node->prevSibling; s; s = s->prevSibling) y += s->data.nBranchHei;
    return y;
}

int SListViewItemLocatorFlex::GetItemHeight(int index)
{
    if (!HasRow(index)) return 0;
    return RowHeight(*m_segments[index / kSegmentSize], index % kSegmentSize) - m_divider;
}

void SListViewItemLocatorFlex::SetItemHeight(int index, int height)
{
    if (!HasRow(index)) return;
    Segment& seg = *m_segments[index / kSegmentSize];
    const int slot = index % kSegmentSize;
    // Example: default 20, divider 1, a row set to 30 stores 31; the change of 10 goes to its leaf
    // and every ancestor, so each branch sum stays exact.
    const int now = std::max(height, 0) + m_divider;
    const int change = now - RowHeight(seg, slot);
    seg.heights[slot] = now;
    if (change == 0) return;
    for (BranchNode* node = seg.leaf; node; node = node->parent) node->data.nBranchHei += change;
}

int SListViewItemLocatorFlex::GetItemTop(int index)
{
    if (!m_adapter || index <= 0 || !m_tree.GetRootItem()) return 0;
    // The top node's sum includes the divider under the last row, so this is where a following row
    // would start.
    if (index >= m_rows) return m_tree.GetRootItem()->data.nBranchHei;
    const Segment& seg = *m_segments[index / kSegmentSize];
    int y = HeightBefore(seg.leaf);
    for (int slot = 0; slot < index % kSegmentSize; ++slot) y += RowHeight(seg, slot);
    return y;
}

int SListViewItemLocatorFlex::GetTotalHeight()
{
    const BranchNode* top = m_tree.GetRootItem();
    return m_adapter && top ? top->data.nBranchHei - m_divider : 0;
}

int SListViewItemLocatorFlex::GetItemAt(int position)
{
    if (!m_adapter || position < 0 || position >= GetTotalHeight()) return -1;
    int y = position;
    int first = 0;  // the first row of the node entered
    const BranchNode* node = m_tree.GetRootItem();
    while (node->firstChild) {
        const BranchNode* child = node->firstChild;
        // The strict comparison keeps a position equal to a branch's height inside that branch,
        // giving the line between rows to the upper one.
        while (child && child->data.nBranchHei < y) {
            y -= child->data.nBranchHei;
            first += child->data.nBranchSize;
            child = child->nextSibling;
        }
        if (!child) return -1;
        node = child;
    }
    const Segment& seg = *m_segments[first / kSegmentSize];
    for (int slot = 0; slot < seg.count; ++slot) {
        const int h = RowHeight(seg, slot);
        if (h >= y) return first + slot;
        y -= h;
    }
    return -1;
}

}  // namespace WUI
