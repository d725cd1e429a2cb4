// Item locators: the fixed and tile locators' arithmetic, the flexible
// locator's branch tree (its shape for counts around powers of ten), its
// answers against a plain model of row heights, bad indexes and heights, and
// running out of memory while it builds.
#include "CountAdapter.h"
#include "support/LeakCheck.h"
#include "itemviews/SListViewItemLocatorFix.h"
#include "itemviews/SListViewItemLocatorFlex.h"
#include "itemviews/STileViewItemLocator.h"

#include <random>
#include <vector>

using namespace WUI;
using namespace itemtest;

// Every test in this file runs in this fixture, so whatever its base checks around a test applies
// to all of them.
class LocatorTest : public LeakChecked {};

namespace {

// Builds a T from the given arguments and hands back a reference-counted pointer to it; Attach
// takes over the reference the new object starts with, so no extra reference is left behind to
// spoil the leak and destruction checks.
template <class T, class... Args>
SAutoRefPtr<T> Make(Args... args)
{
    SAutoRefPtr<T> p;
    p.Attach(new T(args...));
    return p;
}

typedef SListViewItemLocatorFlex Flex;
typedef Flex::BranchNode Node;

// The flexible locator over a new adapter of n rows.
SAutoRefPtr<Flex> FlexOf(int n, int defaultHeight, int divider)
{
    SAutoRefPtr<Flex> flex = Make<Flex>(defaultHeight, divider);
    // The temporary pointer drops its reference at the end of this statement, so the adapter lives
    // on only through what the locator holds.
    flex->SetAdapter(Make<CountAdapter>(n));
    return flex;
}

// Row counts of the node's direct children in sibling order; it walks one level only, not the
// children's subtrees.
std::vector<int> ChildCounts(const Node* node)
{
    std::vector<int> counts;
    for (const Node* c = node->firstChild; c; c = c->nextSibling) counts.push_back(c->data.nBranchSize);
    return counts;
}

// Checks every node against its children (sums, at most ten of them) and
// collects the leaves' row counts in order.
void CheckBranch(const Node* node, std::vector<int>& leaves)
{
    // A node without children is a leaf and stands for one segment, so it may hold no more rows
    // than a segment.
    if (!node->firstChild) {
        EXPECT_LE(node->data.nBranchSize, Flex::kSegmentSize);
        leaves.push_back(node->data.nBranchSize);
        return;
    }
    int rows = 0, height = 0, children = 0;
    for (const Node* c = node->firstChild; c; c = c->nextSibling) {
        EXPECT_EQ(c->parent, node);
        rows += c->data.nBranchSize;
        height += c->data.nBranchHei;
        ++children;
        CheckBranch(c, leaves);
    }
    // No node may have more than ten children, which is why more than ten segments need another
    // level.
    EXPECT_LE(children, 10);
    EXPECT_EQ(rows, node->data.nBranchSize);
    EXPECT_EQ(height, node->data.nBranchHei);
}

// The tree of a locator over n rows: one top node of n rows, full segments
// of 50 but the last, one per leaf; the depth of the top node's subtree.
int CheckTree(Flex& flex, int n)
{
    const Node* top = flex.GetBranchTree().GetRootItem();
    if (n == 0) {
        EXPECT_EQ(top, nullptr);
        return 0;
    }
    // The whole list hangs under a single top node with no siblings.
    EXPECT_EQ(top->nextSibling, nullptr);
    EXPECT_EQ(top->data.nBranchSize, n);
    std::vector<int> leaves;
    CheckBranch(top, leaves);
    // Ceiling division: 120 rows give (120 + 49) / 50 = 3 leaves, holding 50, 50 and 20 rows.
    EXPECT_EQ(static_cast<int>(leaves.size()), (n + 49) / 50);
    EXPECT_EQ(flex.GetSegmentCount(), static_cast<int>(leaves.size()));
    for (size_t i = 0; i + 1 < leaves.size(); ++i) EXPECT_EQ(leaves[i], 50) << "leaf " << i;
    int depth = 0;
    // Counts edges down the first-child chain: a lone leaf gives 0, and 600 rows give top, then a
    // 500-row node, then a 50-row leaf, so 2.
    for (const Node* n2 = top; n2->firstChild; n2 = n2->firstChild) ++depth;
    return depth;
}

// Row heights (divider included) as a plain array: what every answer of the
// flexible locator must agree with.
struct Model {
    std::vector<int> heights;
    int divider;

    // Where row i starts: the sum of all full heights, dividers included, above it.
    int Top(int i) const
    {
        int y = 0;
        for (int k = 0; k < i; ++k) y += heights[k];
        return y;
    }
    // The divider below the last row is not part of the total: three rows of 20 + 2 give 66 - 2 =
    // 64.
    int Total() const { return heights.empty() ? 0 : Top(static_cast<int>(heights.size())) - divider; }
};

void ExpectAgrees(Flex& flex, const Model& model)
{
    const int n = static_cast<int>(model.heights.size());
    ASSERT_EQ(flex.GetTotalHeight(), model.Total());
    int top = 0, row = 0;
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(flex.GetItemTop(i), top) << "row " << i;
        // Heights asked of the locator leave the divider out, while the model keeps it in.
        ASSERT_EQ(flex.GetItemHeight(i), model.heights[i] - model.divider) << "row " << i;
        top += model.heights[i];
    }
    // Every position: row i takes top(i) + 1 to top(i) + height (position 0 is row 0's).
    top = 0;
    for (int y = 0; y < model.Total(); ++y) {
        while (y > top + model.heights[row]) top += model.heights[row++];
        ASSERT_EQ(flex.GetItemAt(y), row) << "position " << y;
    }
}

}  // namespace

TEST_F(LocatorTest, FixedRowsAreArithmetic)
{
    SAutoRefPtr<SListViewItemLocatorFix> fix = Make<SListViewItemLocatorFix>(30, 1);
    EXPECT_EQ(fix->GetItemAt(5), -1) << "no adapter";
    EXPECT_EQ(fix->GetTotalHeight(), 0);
    fix->SetAdapter(Make<CountAdapter>(10));
    EXPECT_TRUE(fix->HasFixedHeight());
    // 3 × (30 + 1) = 93.
    EXPECT_EQ(fix->GetItemTop(3), 93);
    // 10 × 31 less the last divider: 310 - 1 = 309.
    EXPECT_EQ(fix->GetTotalHeight(), 309);
    // 62 is row 2's own top line, 2 × 31, and the fixed locator gives it to row 2; the flexible
    // one below gives a row's top line to the row above.
    EXPECT_EQ(fix->GetItemAt(62), 2);
    // Past the end the fixed locator answers with the count, where the flexible one answers -1.
    EXPECT_EQ(fix->GetItemAt(1000), 10) << "below the last row: the count";
    EXPECT_EQ(fix->GetItemAt(-40), 0);
    EXPECT_EQ(fix->GetItemTop(-2), 0);
    EXPECT_EQ(fix->GetItemHeight(7), 30);
    EXPECT_EQ(fix->GetLineStep(), 31);
    EXPECT_EQ(fix->GetDividerHeight(), 1);
    fix->SetItemHeight(3, 80);
    // Row 4 still starts at 4 × 31 = 124.
    EXPECT_EQ(fix->GetItemTop(4), 124) << "measured heights do not change fixed rows";
    fix->SetAdapter(Make<CountAdapter>(0));
    EXPECT_EQ(fix->GetTotalHeight(), 0);

    // Sizes that would divide by zero or run backwards.
    SAutoRefPtr<SListViewItemLocatorFix> flat = Make<SListViewItemLocatorFix>(0, 0);
    flat->SetAdapter(Make<CountAdapter>(5));
    // With a step of 0 every position maps to row 0 rather than being divided by zero.
    EXPECT_EQ(flat->GetItemAt(100), 0);
    EXPECT_EQ(flat->GetTotalHeight(), 0);
    SAutoRefPtr<SListViewItemLocatorFix> negative = Make<SListViewItemLocatorFix>(-30, -4);
    negative->SetAdapter(Make<CountAdapter>(5));
    // Negative sizes read as 0.
    EXPECT_EQ(negative->GetItemHeight(0), 0);
    EXPECT_EQ(negative->GetLineStep(), 0);
}

TEST_F(LocatorTest, FlexibleRowsMeasuredOneByOne)
{
    SAutoRefPtr<Flex> flex = FlexOf(120, 30, 0);
    EXPECT_FALSE(flex->HasFixedHeight());
    const Node* top = flex->GetBranchTree().GetRootItem();
    ASSERT_NE(top, nullptr);
    // Three segments fit under one top node, so the tree is one level deep.
    EXPECT_EQ(ChildCounts(top), (std::vector<int>{50, 50, 20}));
    EXPECT_EQ(flex->GetSegmentCount(), 3);
    EXPECT_EQ(flex->GetTotalHeight(), 3600);
    // 61 × 30 = 1830.
    const int before = flex->GetItemTop(61);
    flex->SetItemHeight(60, 40);
    EXPECT_EQ(flex->GetItemTop(61), before + 10);
    // Rows above the measured one keep their tops: 60 × 30.
    EXPECT_EQ(flex->GetItemTop(60), 1800);
    EXPECT_EQ(flex->GetTotalHeight(), 3610);
    EXPECT_EQ(flex->GetItemHeight(60), 40);
    // Row 60 covers 1801 to 1800 + 40 = 1840.
    EXPECT_EQ(flex->GetItemAt(1840), 60) << "the bottom line of the row is its own";
    EXPECT_EQ(flex->GetItemAt(1841), 61);
    // A second measurement replaces the first rather than adding to it: 50 is 20 over the default.
    flex->SetItemHeight(60, 50);
    EXPECT_EQ(flex->GetItemTop(61), before + 20) << "from 40 to 50";
    EXPECT_EQ(flex->GetTotalHeight(), 3620);
    flex->SetItemHeight(60, 30);
    EXPECT_EQ(flex->GetTotalHeight(), 3600);
    EXPECT_EQ(flex->GetLineStep(), 30);

    // With a divider every row's stored height carries it; the total ends at the last row.
    SAutoRefPtr<Flex> divided = FlexOf(3, 20, 2);
    // 3 × (20 + 2) - 2 = 64; row 2 starts at 2 × 22 = 44.
    EXPECT_EQ(divided->GetTotalHeight(), 64);
    EXPECT_EQ(divided->GetItemTop(2), 44);
    EXPECT_EQ(divided->GetItemHeight(1), 20);
    EXPECT_EQ(divided->GetLineStep(), 22);
    EXPECT_EQ(divided->GetItemAt(21), 0) << "the divider belongs to the row above";
    EXPECT_EQ(divided->GetItemAt(63), 2);
    // Positions run from 0 to the total less one, so the total itself is past the end.
    EXPECT_EQ(divided->GetItemAt(64), -1);
}

TEST_F(LocatorTest, FlexibleTreeShape)
{
    SAutoRefPtr<Flex> flex = FlexOf(600, 30, 0);
    const Node* top = flex->GetBranchTree().GetRootItem();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->data.nBranchSize, 600);
    // 600 rows make 12 segments, more than ten, so the top splits into a 500-row node of ten
    // segments and a 100-row node of two.
    EXPECT_EQ(ChildCounts(top), (std::vector<int>{500, 100}));
    EXPECT_EQ(ChildCounts(top->firstChild), std::vector<int>(10, 50));
    EXPECT_EQ(ChildCounts(top->lastChild), (std::vector<int>{50, 50}));
    EXPECT_EQ(flex->GetSegmentCount(), 12);
    EXPECT_EQ(CheckTree(*flex, 600), 2);

    // The depth is the smallest with room for every segment, also right at
    // and just past the powers of ten, where a logarithm in floating point
    // may land a level off.
    const struct {
        // A depth of d holds up to 50 × 10^d rows: 500 rows are ten segments and fit at depth 1,
        // while 501 need eleven and so depth 2.
        int rows, depth;
    } cases[] = {{1, 0},    {50, 0},    {51, 1},    {500, 1},    {501, 2},    {5000, 2},
                 {5001, 3}, {50000, 3}, {50001, 4}, {500000, 4}, {500001, 5}, {1000000, 5}};
    for (const auto& c : cases) {
        // Height 7 plus divider 1 gives a step of 8 per row.
        SAutoRefPtr<Flex> sized = FlexOf(c.rows, 7, 1);
        EXPECT_EQ(CheckTree(*sized, c.rows), c.depth) << c.rows << " rows";
        EXPECT_EQ(sized->GetTotalHeight(), c.rows * 8 - 1);
        const int last = c.rows - 1;
        EXPECT_EQ(sized->GetItemTop(last), last * 8);
        // last × 8 + 1 is the first line of the last row under the top-line rule.
        EXPECT_EQ(sized->GetItemAt(last * 8 + 1), last);
    }
}

TEST_F(LocatorTest, FlexibleAnswersMatchAModelOfRandomHeights)
{
    // A fixed seed makes every run draw the same rows and heights.
    std::mt19937 random(22);
    for (int divider : {0, 2}) {
        const int n = 1234;
        SAutoRefPtr<Flex> flex = FlexOf(n, 25, divider);
        // The model starts with every row at the default height plus its divider.
        Model model{std::vector<int>(n, 25 + divider), divider};
        ExpectAgrees(*flex, model);
        // Heights of 1 and up, measured in random order, some rows twice.
        for (int k = 0; k < 2 * n; ++k) {
            const int row = static_cast<int>(random() % n);
            // Heights run from 1 to 80; at least 1 keeps each row's top + 1 inside that row for
            // the round trip below, even with no divider.
            const int height = 1 + static_cast<int>(random() % 80);
            flex->SetItemHeight(row, height);
            // The model stores heights with the divider, the locator takes them without.
            model.heights[row] = height + divider;
        }
        ExpectAgrees(*flex, model);
        // Round trip: the first line below each row's top must lead back to that row.
        for (int i = 0; i < n; ++i) ASSERT_EQ(flex->GetItemAt(flex->GetItemTop(i) + 1), i) << "row " << i;
    }
}

TEST_F(LocatorTest, FlexibleGuardsIndexesAndHeights)
{
    SAutoRefPtr<Flex> empty = FlexOf(0, 30, 0);
    EXPECT_EQ(empty->GetTotalHeight(), 0);
    EXPECT_EQ(empty->GetItemAt(0), -1);
    EXPECT_EQ(empty->GetItemTop(3), 0);
    EXPECT_EQ(empty->GetItemHeight(0), 0);
    // Measuring a row of an empty list must do nothing and must not fail.
    empty->SetItemHeight(0, 10);

    SAutoRefPtr<Flex> none = Make<Flex>(30, 0);
    EXPECT_EQ(none->GetItemAt(0), -1) << "no adapter";
    EXPECT_EQ(none->GetItemHeight(0), 0);
    none->SetItemHeight(0, 50);
    EXPECT_EQ(none->GetTotalHeight(), 0);

    // 60 rows of 30 + 1 give a total of 60 × 31 - 1 = 1859.
    SAutoRefPtr<Flex> flex = FlexOf(60, 30, 1);
    const int total = flex->GetTotalHeight();
    // Below zero, at and past the count, and the largest int all count as outside the list.
    for (int bad : {-1, -100, 60, 61, 0x7FFFFFFF}) {
        flex->SetItemHeight(bad, 500);
        EXPECT_EQ(flex->GetItemHeight(bad), 0) << bad;
    }
    EXPECT_EQ(flex->GetTotalHeight(), total) << "no row outside the list was recorded";
    EXPECT_EQ(flex->GetItemTop(-5), 0);
    // total + 1 = 60 × 31, the top a 61st row would have.
    EXPECT_EQ(flex->GetItemTop(60), total + 1) << "where a row after the last would start";
    EXPECT_EQ(flex->GetItemTop(1000), total + 1);
    EXPECT_EQ(flex->GetItemAt(-1), -1);
    EXPECT_EQ(flex->GetItemAt(total), -1);

    flex->SetItemHeight(5, -20);
    EXPECT_EQ(flex->GetItemHeight(5), 0) << "a negative height counts as 0";
    // The row loses its 30 but keeps its 1-line divider.
    EXPECT_EQ(flex->GetTotalHeight(), total - 30);
    EXPECT_EQ(flex->GetItemTop(6) - flex->GetItemTop(5), 1) << "the divider stays";

    // A negative default height and divider leave every row without height, so there is no
    // position to find.
    SAutoRefPtr<Flex> negative = FlexOf(4, -30, -2);
    EXPECT_EQ(negative->GetTotalHeight(), 0);
    EXPECT_EQ(negative->GetItemAt(0), -1);
}

TEST_F(LocatorTest, FlexibleFollowsItsAdapter)
{
    bool destroyed = false;
    // The flag is expected to turn true once the adapter is destroyed, as the last check shows.
    CountAdapter* adapter = new CountAdapter(10, &destroyed);
    SAutoRefPtr<Flex> flex = Make<Flex>(20, 0);
    flex->SetAdapter(adapter);
    // A new object starts with one reference, the test's; releasing it leaves only the locator's.
    adapter->Release();  // the locator holds it now
    flex->SetItemHeight(3, 50);
    // 9 × 20 + 50 = 230.
    EXPECT_EQ(flex->GetTotalHeight(), 230);
    // Changing the count without notice leaves the locator with its old rows.
    adapter->count = 75;
    EXPECT_EQ(flex->GetTotalHeight(), 230) << "rows change when the data set is said to";
    flex->OnDataSetChanged();
    // 75 × 20 = 1500; the earlier measurement of row 3 is dropped in the rebuild.
    EXPECT_EQ(flex->GetTotalHeight(), 1500) << "rebuilt at the default height";
    EXPECT_EQ(flex->GetItemHeight(3), 20);
    adapter->count = -4;
    flex->OnDataSetChanged();
    EXPECT_EQ(flex->GetTotalHeight(), 0) << "a negative count is no rows";
    flex->SetAdapter(nullptr);
    EXPECT_TRUE(destroyed) << "the locator let its adapter go";
    EXPECT_EQ(flex->GetItemAt(0), -1);
}

TEST_F(LocatorTest, FlexibleBuildOutOfMemoryHoldsNoRows)
{
    // One adapter is shared by every pass; each locator takes and lets go its own reference.
    SAutoRefPtr<CountAdapter> adapter = Make<CountAdapter>(700);
    // Makes the build's allocations fail at each point from the first to the fortieth.
    for (long failAt = 0; failAt < 40; ++failAt) {
        SAutoRefPtr<Flex> flex = Make<Flex>(30, 0);
        MemFailAfter(failAt);
        flex->SetAdapter(adapter);
        // Reset right after the build, so the checks below run with memory.
        MemFailAfter(-1);
        // The build leaves either the whole tree or none; there is no partial tree.
        if (flex->GetBranchTree().GetRootItem()) {
            // 700 rows make 14 segments, more than ten, so depth 2.
            EXPECT_EQ(CheckTree(*flex, 700), 2) << "built whole after " << failAt;
            continue;
        }
        EXPECT_EQ(flex->GetTotalHeight(), 0) << failAt;
        EXPECT_EQ(flex->GetItemAt(10), -1);
        EXPECT_EQ(flex->GetItemTop(300), 0);
        EXPECT_EQ(flex->GetSegmentCount(), 0);
        flex->OnDataSetChanged();
        EXPECT_EQ(CheckTree(*flex, 700), 2) << "a later rebuild with memory works";
    }
}

TEST_F(LocatorTest, BranchTreeFreesDeepAndWideTrees)
{
    CSTree<int> tree;
    CSTree<int>::Node* node = nullptr;
    // Each node is the child of the one before, so the tree is a chain 100000 levels deep.
    for (int i = 0; i < 100000; ++i) node = tree.AppendChild(node, i);  // a chain: no recursion when freed
    CSTree<int>::Node* top = tree.GetRootItem();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->firstChild->parent, top);
    EXPECT_EQ(node->data, 99999);
    // Appending under null adds top-level siblings after the first top node.
    for (int i = 0; i < 5; ++i) tree.AppendChild(nullptr, -i);
    EXPECT_EQ(top->nextSibling->prevSibling, top);
    // The count covers nodes on every level: 100000 in the chain and 5 at the top.
    EXPECT_EQ(tree.GetCount(), 100005);
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    EXPECT_EQ(tree.GetCount(), 0);
    MemFailAfter(0);
    // A failed allocation gives null and adds nothing to the count.
    EXPECT_EQ(tree.AppendChild(nullptr, 1), nullptr);
    MemFailAfter(-1);
    EXPECT_EQ(tree.GetCount(), 0);
}

TEST_F(LocatorTest, TilesInRows)
{
    // Tiles 80 high and 100 wide with a margin of 10, as the rectangle checks below show.
    SAutoRefPtr<STileViewItemLocator> tiles = Make<STileViewItemLocator>(80, 100, 10);
    EXPECT_EQ(tiles->GetItemAt(0), -1) << "no adapter";
    tiles->SetAdapter(Make<CountAdapter>(7));
    EXPECT_EQ(tiles->GetColumns(), 1);
    tiles->SetContainerWidth(335);
    // Three tiles with their margins, 3 × 110 = 330, fit in 335; four would need 440.
    EXPECT_EQ(tiles->GetColumns(), 3);
    const RECT r4 = tiles->GetItemRect(4);
    // Tile 4 is in row 1, column 1 of three columns: left 10 + 110 = 120, top 10 + 90 = 100, right
    // 220, bottom 180.
    EXPECT_EQ(r4.left, 120);
    EXPECT_EQ(r4.top, 10 + 90);
    EXPECT_EQ(r4.right, 220);
    EXPECT_EQ(r4.bottom, 180);
    // The line top leaves out the margin above the tile.
    EXPECT_EQ(tiles->GetItemLineTop(4), 90);
    EXPECT_EQ(tiles->GetItemLineTop(-1), 0);
    EXPECT_TRUE(IsRectEmpty(&static_cast<const RECT&>(tiles->GetItemRect(-1))));
    // Seven tiles in three columns take three rows: 3 × 90 + 10 = 280.
    EXPECT_EQ(tiles->GetTotalHeight(), 3 * 90 + 10);
    EXPECT_EQ(tiles->GetLineStep(), 90);
    EXPECT_EQ(tiles->GetItemHeight(), 80);
    // Position 95 is in row 1, which begins at 90, and that row's first tile is 3.
    EXPECT_EQ(tiles->GetItemAt(95), 3);
    // Out of range, positions clamp: to 0 above and to the count below.
    EXPECT_EQ(tiles->GetItemAt(-1), 0);
    EXPECT_EQ(tiles->GetItemAt(10000), 7);

    const struct {
        int index, up, down;
        BOOL lastInRow;
    } moves[] = {{0, 0, 3, FALSE}, {2, 2, 5, TRUE}, {4, 1, 6, FALSE}, {5, 2, 6, TRUE}, {6, 3, 6, FALSE}};
    for (const auto& m : moves) {
        EXPECT_EQ(tiles->GetUpIndex(m.index), m.up) << m.index;
        EXPECT_EQ(tiles->GetDownIndex(m.index), m.down) << m.index;
        EXPECT_EQ(tiles->IsLastInRow(m.index), m.lastInRow) << m.index;
    }

    tiles->SetContainerWidth(50);
    EXPECT_EQ(tiles->GetColumns(), 1) << "narrower than a tile: still one per row";
    // One tile per row makes seven rows: 7 × 90 + 10 = 640.
    EXPECT_EQ(tiles->GetTotalHeight(), 7 * 90 + 10);
    tiles->SetAdapter(nullptr);
    EXPECT_EQ(tiles->GetTotalHeight(), 0);

    SAutoRefPtr<STileViewItemLocator> flat = Make<STileViewItemLocator>(0, 0, -5);
    flat->SetAdapter(Make<CountAdapter>(3));
    flat->SetContainerWidth(300);
    EXPECT_EQ(flat->GetColumns(), 1);
    // Zero-size tiles with a negative margin still give one column and map positions to tile 0
    // rather than dividing by zero.
    EXPECT_EQ(flat->GetItemAt(50), 0);
}
