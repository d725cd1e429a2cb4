/*
 * Keeps the tree's row geometry in the adapter's per-item slots and keeps it consistent as items
 * change. OnBranchChanged lays a branch out again from the defaults through the recursive
 * InitBranch. A height change goes up the ancestors as a delta and restacks the later siblings'
 * offsets, while a width change goes up through PropagateWidth; both stop at the first collapsed
 * ancestor. GetItemTop sums offsets up the ancestor chain and GetItemAt descends from the root, so
 * neither visits the whole tree. Each walk over the adapter's links is bounded by a LoopGuard or
 * by kMaxDepth.
 */
#include "itemviews/STreeViewItemLocator.h"

#include <algorithm>

namespace WUI {

namespace {

// How deep a branch is laid out: an adapter whose tree loops must not take
// the stack with it.
const int kMaxDepth = 1024;

// Ends a walk along one kind of the adapter's links (parents, or siblings)
// where they come round to an item met before. Brent's method: one compare
// a step and no memory; the loop is seen within twice its length.
class LoopGuard {
public:
    // False once item comes round again.
    bool Fresh(HSTREEITEM item)
    {
        if (item == m_mark) return false;
        // After m_span steps the mark moves to the current item and the span doubles, so once the
        // walk is inside a loop the mark eventually stays put long enough to be met again. Trace
        // of A→B→A: A becomes the mark, B is step one of two, and the next A returns false.
        if (++m_steps == m_span) {
            m_mark = item;
            m_span *= 2;
            m_steps = 0;
        }
        return true;
    }

private:
    // 0 is never passed in, since every caller stops on a null item before asking.
    HSTREEITEM m_mark = 0;
    unsigned m_steps = 0;
    unsigned m_span = 1;
};

}  // namespace

// A negative indent is taken as 0.
STreeViewItemLocator::STreeViewItemLocator(int indent) : m_nIndent(std::max(0, indent)) {}

void STreeViewItemLocator::SetAdapter(ITreeAdapter* adapter)
{
    // Only stores the adapter; the slots are filled by OnBranchChanged, which for STVI_ROOT also
    // fills the totals.
    m_adapter = adapter;
}

int STreeViewItemLocator::BranchHeight(HSTREEITEM item)
{
    int h = Get(item, kHeight);
    if (IsExpanded(item)) h += Get(item, kChildrenHeight);
    return h;
}

int STreeViewItemLocator::BranchWidthAs(HSTREEITEM item, bool expanded)
{
    const int w = Get(item, kWidth);
    if (!expanded || !m_adapter->GetFirstChildItem(item)) return w;
    return std::max(w, Get(item, kChildrenWidth));
}

void STreeViewItemLocator::InitBranch(HSTREEITEM item, int depth)
{
    // The root has no row of its own, so its own height and width are 0 and the totals are its
    // children's sums.
    const bool root = item == STVI_ROOT;
    Set(item, kHeight, root ? 0 : m_nDefHeight);
    Set(item, kWidth, root ? 0 : m_nDefWidth);
    // At kMaxDepth the children are not visited and the branch counts as childless.
    HSTREEITEM child = depth < kMaxDepth ? m_adapter->GetFirstChildItem(item) : 0;
    if (!child) {
        Set(item, kChildrenHeight, 0);
        Set(item, kChildrenWidth, 0);
        return;
    }
    int sum = 0, widest = 0;
    LoopGuard siblings;
    for (; child && siblings.Fresh(child); child = m_adapter->GetNextSiblingItem(child)) {
        // Each child's offset is the sum of the branch heights above it: children of height 50, 80
        // (expanded, with 30 beneath) and 50 get offsets 0, 50 and 160, and the sum is 210.
        Set(child, kOffset, sum);
        InitBranch(child, depth + 1);
        sum += BranchHeight(child);
        widest = std::max(widest, BranchWidth(child));
    }
    Set(item, kChildrenHeight, sum);
    // The widest child branch, as RecordItemWidth keeps it from here on.
    Set(item, kChildrenWidth, widest + ChildIndent(item));
}

void STreeViewItemLocator::OnBranchChanged(HSTREEITEM item)
{
    if (!m_adapter || !item) return;
    // Sizes are read before InitBranch resets the branch to the defaults, so the differences can
    // be passed up; InitBranch leaves the item's own offset alone.
    const int before = BranchHeight(item), widthBefore = BranchWidth(item);
    InitBranch(item, 0);
    // The root has no ancestors or siblings to update.
    if (item == STVI_ROOT) return;
    PropagateWidth(item, widthBefore, BranchWidth(item));
    const int after = BranchHeight(item);
    if (before == after) return;
    AddToAncestors(item, after - before);
    UpdateOffsets(item);
}

// A collapsed ancestor's own branch does not change with its children, so
// the sums above it stay.
void STreeViewItemLocator::AddToAncestors(HSTREEITEM item, int delta)
{
    LoopGuard ancestors;
    for (HSTREEITEM up = m_adapter->GetParentItem(item); up && ancestors.Fresh(up); up = m_adapter->GetParentItem(up)) {
        Set(up, kChildrenHeight, Get(up, kChildrenHeight) + delta);
        if (!IsExpanded(up)) break;
    }
}

void STreeViewItemLocator::OnExpandStateChanged(HSTREEITEM item, BOOL oldExpanded, BOOL newExpanded)
{
    // Comparing with ! treats the flags as truth values, so two different nonzero values count as
    // the same state.
    if (!m_adapter || !item || !oldExpanded == !newExpanded) return;
    // The item's own children height stays; only its ancestors gain or lose it.
    const int d = Get(item, kChildrenHeight);
    AddToAncestors(item, newExpanded ? d : -d);
    UpdateOffsets(item);
    // The children's widths count only while they are shown.
    PropagateWidth(item, BranchWidthAs(item, oldExpanded), BranchWidthAs(item, newExpanded));
}

void STreeViewItemLocator::UpdateOffsets(HSTREEITEM item)
{
    LoopGuard ancestors;
    while (item && item != STVI_ROOT && ancestors.Fresh(item)) {
        // The siblings after item are restacked from item's bottom; those before it keep their
        // offsets.
        int y = Get(item, kOffset) + BranchHeight(item);
        LoopGuard siblings;
        // Seeding the guard with item itself catches a sibling chain that leads back to it.
        siblings.Fresh(item);
        for (HSTREEITEM s = m_adapter->GetNextSiblingItem(item); s && siblings.Fresh(s);
             s = m_adapter->GetNextSiblingItem(s)) {
            Set(s, kOffset, y);
            y += BranchHeight(s);
        }
        const HSTREEITEM parent = m_adapter->GetParentItem(item);
        // Under the root nothing is left to shift, and a collapsed parent's branch height did not
        // change, so nothing above it moves.
        if (!parent || parent == STVI_ROOT || !IsExpanded(parent)) return;
        item = parent;
    }
}

int STreeViewItemLocator::GetTotalHeight()
{
    return m_adapter ? Get(STVI_ROOT, kChildrenHeight) : 0;
}

int STreeViewItemLocator::GetTotalWidth()
{
    return m_adapter ? Get(STVI_ROOT, kChildrenWidth) : 0;
}

int STreeViewItemLocator::GetItemTop(HSTREEITEM item)
{
    if (!m_adapter || !item || item == STVI_ROOT || !m_adapter->IsItemVisible(item)) return -1;
    int top = 0;
    LoopGuard ancestors;
    for (HSTREEITEM up = item; up && up != STVI_ROOT; up = m_adapter->GetParentItem(up)) {
        if (!ancestors.Fresh(up)) return -1;  // never reaches the root: not shown
        // Each ancestor adds its offset and its own row height, since its children area starts
        // below its row: an item at offset 30 under a top-level parent at offset 100 with height
        // 50 has top 30 + 100 + 50 = 180.
        top += Get(up, kOffset);
        if (up != item) top += Get(up, kHeight);
    }
    return top;
}

HSTREEITEM STreeViewItemLocator::GetItemAt(int y)
{
    if (!m_adapter || y < 0) return 0;
    HSTREEITEM item = STVI_ROOT;
    // c is the top of the current item's branch.
    int c = 0;
    for (int depth = 0; item && depth <= kMaxDepth; ++depth) {
        if (y >= c + BranchHeight(item)) return 0;
        c += Get(item, kHeight);
        // The root's height is 0, so the root itself never matches.
        if (y < c) return item == STVI_ROOT ? 0 : item;
        const int d = Get(item, kChildrenHeight);
        HSTREEITEM child;
        LoopGuard siblings;
        // The scan starts from the end of the children area that y lies nearer to.
        if (y - c < d / 2) {
            int top = c;
            for (child = m_adapter->GetFirstChildItem(item); child; child = m_adapter->GetNextSiblingItem(child)) {
                if (!siblings.Fresh(child)) return 0;
                const int bh = BranchHeight(child);
                if (y < top + bh) break;
                top += bh;
            }
            c = top;
        } else {
            int bottom = c + d;
            for (child = m_adapter->GetLastChildItem(item); child; child = m_adapter->GetPrevSiblingItem(child)) {
                if (!siblings.Fresh(child)) return 0;
                bottom -= BranchHeight(child);
                if (y >= bottom) break;
            }
            c = bottom;
        }
        // A collapsed child is never descended into: its branch is only its row, so y falls in
        // that row at the next step. A scan that ran out leaves child at 0, which ends the descent
        // with 0.
        item = child;
    }
    return 0;
}

void STreeViewItemLocator::RecordItemWidth(HSTREEITEM item, int width)
{
    // An unchanged width returns early and propagates nothing.
    if (!m_adapter || !item || item == STVI_ROOT || Get(item, kWidth) == width) return;
    const int bw0 = BranchWidth(item);
    Set(item, kWidth, width);
    PropagateWidth(item, bw0, BranchWidth(item));
}

void STreeViewItemLocator::PropagateWidth(HSTREEITEM item, int bw0, int bw1)
{
    HSTREEITEM child = item;
    LoopGuard ancestors;
    while (bw0 != bw1) {
        const HSTREEITEM up = m_adapter->GetParentItem(child);
        if (!up || !ancestors.Fresh(up)) return;
        const int f = ChildIndent(up);
        const int e = Get(up, kChildrenWidth);
        int value;
        // The changed branch was the widest one, the one that set e.
        if (bw0 + f == e) {
            // Example: siblings of branch widths 120 and 80 under indent 10 give e = 130; the 120
            // one shrinking to 60 rescans to 80 and stores 90.
            if (bw1 < bw0) {  // the widest shrank: the widest of its siblings now
                value = 0;
                LoopGuard siblings;
                for (HSTREEITEM s = m_adapter->GetFirstChildItem(up); s && siblings.Fresh(s);
                     s = m_adapter->GetNextSiblingItem(s))
                    value = std::max(value, BranchWidth(s));
                value += f;
            } else {
                value = bw1 + f;
            }
        } else {
            value = bw1 + f;
            // A branch that was not the widest matters only once it exceeds the widest.
            if (e >= value) return;
        }
        const int upBefore = BranchWidth(up);
        Set(up, kChildrenWidth, value);
        // Above the root or a collapsed ancestor no branch width changes.
        if (up == STVI_ROOT || !IsExpanded(up)) return;
        // The ancestor's own branch width change drives the next step.
        bw0 = upBefore;
        bw1 = BranchWidth(up);
        child = up;
    }
}

int STreeViewItemLocator::GetItemWidth(HSTREEITEM item)
{
    return m_adapter ? Get(item, kWidth) : 0;
}

void STreeViewItemLocator::RecordItemHeight(HSTREEITEM item, int height)
{
    if (!m_adapter || !item || item == STVI_ROOT) return;
    const int old = Get(item, kHeight);
    if (old == height) return;
    Set(item, kHeight, height);
    AddToAncestors(item, height - old);
    UpdateOffsets(item);
}

int STreeViewItemLocator::GetItemHeight(HSTREEITEM item)
{
    return m_adapter ? Get(item, kHeight) : 0;
}

int STreeViewItemLocator::GetItemIndent(HSTREEITEM item)
{
    if (!m_adapter || !item || item == STVI_ROOT) return 0;
    // Top-level items have depth 0 and so no indent; each ancestor below the root adds m_nIndent.
    int depth = 0;
    for (HSTREEITEM up = m_adapter->GetParentItem(item); up && up != STVI_ROOT && depth < kMaxDepth;
         up = m_adapter->GetParentItem(up))
        ++depth;
    return depth * m_nIndent;
}

}  // namespace WUI
