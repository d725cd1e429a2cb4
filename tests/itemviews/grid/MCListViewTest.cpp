// The multi-column list view: each row's cells placed under the header's
// items and following a divider drag and an item drag, rows below the
// header, both scroll bars, sorting through the adapter by column number,
// a view without a header.
#include "GridTestSupport.h"
#include "ColumnsAdapter.h"
#include "support/LeakCheck.h"
#include "app/AdoptRef.h"
#include "itemviews/SMCListView.h"

#include <string>

using namespace WUI;
using namespace gridtest;

class MCListViewTest : public LeakChecked {};

namespace {

// A 300 by 200 view whose header columns are 80, 60 and 100 wide, so the columns in number order
// span 0 to 80, 80 to 140 and 140 to 240; each row is 30 high and holds the text cells c0, c1 and
// c2.
const wchar_t kView[] =
    L"<root><mclistview name='mc' pos='0,0,@300,@200'>"
    L"<header name='hdr'><items><item width='80'>Name</item><item width='60'>Size</item>"
    L"<item width='100'>Date</item></items></header>"
    L"<template itemHeight='30'><text name='c0'/><text name='c1'/><text name='c2'/></template>"
    L"</mclistview></root>";

// Left and right edge of each column number's cell in a row, in column-number order.
std::vector<int> CellEdges(SMCListView* mc, int row)
{
    std::vector<int> edges;
    // A row without a bound panel gives an empty vector, so the comparison in the test fails
    // instead of reading cells.
    SItemPanel* panel = mc->GetItemPanel(row);
    if (!panel) return edges;
    // Three columns, matching the three cells of kView's template.
    for (int column = 0; column < 3; ++column) {
        SStringW name;
        name.Format(L"c%d", column);
        const RECT rc = panel->FindChildByName(name)->GetWindowRect();
        edges.push_back(rc.left);
        edges.push_back(rc.right);
    }
    return edges;
}

// Sort flags in GetItemInfo index order, which follows the shown order once an item has been
// dragged, while the adapter's record is by column number.
std::vector<UINT> Marks(SHeaderCtrl* hdr)
{
    std::vector<UINT> marks;
    for (int i = 0; i < hdr->GetItemCount(); ++i) marks.push_back(hdr->GetItemInfo(i)->sortFlag);
    return marks;
}

}  // namespace

TEST_F(MCListViewTest, CellsFollowTheHeader)
{
    GridHost host;
    SMCListView* mc = host.Load<SMCListView>(kView, L"mc");
    ASSERT_TRUE(mc && mc->GetHeaderCtrl());
    auto adapter = AdoptRef(new ColumnsAdapter(5));
    ASSERT_TRUE(mc->SetAdapter(adapter.get()));
    ASSERT_EQ(5, mc->GetVisibleCount());
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ((std::vector<int>{0, 80, 80, 140, 140, 240}), CellEdges(mc, row));
        EXPECT_EQ(240, mc->GetItemPanel(row)->GetWindowRect().right);
    }
    // kView sets no headerHeight, so the rows start at the default of 25.
    RECT row0;
    ASSERT_TRUE(mc->GetItemRect(mc->GetItemPanel(0), &row0));
    EXPECT_EQ(25, row0.top);  // below the default header
    EXPECT_EQ(240, row0.right);

    // Name's divider dragged 20 to the right: the cells move while it goes on.
    host.Drag(POINT{78, 10}, {POINT{98, 10}}, false);
    // With the button still down the divider is at 98: Name is 100 wide and every later edge moves
    // by 20.
    EXPECT_EQ((std::vector<int>{0, 100, 100, 160, 160, 260}), CellEdges(mc, 3));
    EXPECT_EQ(260, mc->GetItemPanel(3)->GetWindowRect().right);
    host.Send(WM_LBUTTONUP, 0, MAKELPARAM(98, 10));

    // Name dragged onto Date: Size, Date, Name; each column's cells go with it.
    host.Drag(POINT{40, 10}, {POINT{41, 10}, POINT{200, 10}});
    // GetItemInfo is indexed by shown position, so Name is at 2 after the drop.
    ASSERT_STREQ(L"Name", mc->GetHeaderCtrl()->GetItemInfo(2)->text);
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        // Shown order Size 0 to 60, Date 60 to 160, Name 160 to 260 (still 100 wide), listed here
        // as c0 Name, c1 Size, c2 Date.
        EXPECT_EQ((std::vector<int>{160, 260, 0, 60, 60, 160}), CellEdges(mc, row));
        // Column 0's text, row times ten, stays in the cell named c0 wherever that column is
        // shown.
        EXPECT_STREQ(std::to_wstring(row * 10).c_str(), mc->GetItemPanel(row)->FindChildByName(L"c0")->GetWindowText());
    }
}

TEST_F(MCListViewTest, RowsScrollBothWaysUnderTheHeader)
{
    GridHost host;
    SMCListView* mc = host.Load<SMCListView>(kView, L"mc");
    ASSERT_TRUE(mc);
    auto adapter = AdoptRef(new ColumnsAdapter(20));
    ASSERT_TRUE(mc->SetAdapter(adapter.get()));
    EXPECT_EQ(25, mc->GetListRect().top);
    EXPECT_TRUE(mc->HasScrollBar(TRUE));
    // The three columns total 240, less than the width of 300, so there is no horizontal bar.
    EXPECT_FALSE(mc->HasScrollBar(FALSE));
    // nMax is the content height less one: 20 rows of 30 give 599; the page is the 175 below the
    // header.
    EXPECT_EQ(20 * 30 - 1, mc->GetScrollInfo(TRUE).nMax);
    EXPECT_EQ(UINT(200 - 25), mc->GetScrollInfo(TRUE).nPage);

    // Index -1 appends, giving index 3; the columns now total 440 and need a horizontal bar.
    EXPECT_EQ(3, mc->InsertColumn(-1, L"Wide", 200));
    EXPECT_EQ(4, mc->GetColumnCount());
    EXPECT_TRUE(mc->HasScrollBar(FALSE));
    EXPECT_EQ(440 - 1, mc->GetScrollInfo(FALSE).nMax);
    mc->SetScrollPos(FALSE, 50, TRUE);
    // A horizontal scroll of 50 moves the header and every row left by 50.
    EXPECT_EQ(-50, mc->GetHeaderCtrl()->GetWindowRect().left);
    RECT row;
    ASSERT_TRUE(mc->GetItemRect(mc->GetItemPanel(0), &row));
    EXPECT_EQ(-50, row.left);
    EXPECT_EQ(-50 + 440, row.right);

    mc->SetScrollPos(TRUE, 45, TRUE);  // row 1 at the list's top
    EXPECT_EQ(1, mc->GetFirstVisibleIndex());
    ASSERT_TRUE(mc->GetItemRect(mc->GetItemPanel(2), &row));
    // Row 2 starts 60 into the content: 25 plus 60 minus the scroll of 45 gives 40.
    EXPECT_EQ(25 + 60 - 45, row.top);

    EXPECT_TRUE(mc->DeleteColumn(3));
    // Only indexes 0 to 2 remain, so a second delete of 3 fails.
    EXPECT_FALSE(mc->DeleteColumn(3));
    EXPECT_FALSE(mc->HasScrollBar(FALSE));
    // Back to 240 wide, the horizontal bar goes and the header returns to x 0.
    EXPECT_EQ(0, mc->GetHeaderCtrl()->GetWindowRect().left);
}

// Scrolled to the right the header starts left of the view: what lies
// there is not painted over.
TEST_F(MCListViewTest, AScrolledHeaderStaysInsideTheView)
{
    GridHost host;
    // The red window covers x 0 to 100, left of the view; the two 200-wide columns exceed the
    // width of 300.
    SMCListView* mc = host.Load<SMCListView>(
        L"<root><window name='left' pos='0,0,100,200' colorBkgnd='#ff0000'/>"
        L"<mclistview name='mc' pos='100,0,@300,@200'>"
        L"<header name='hdr'><items><item width='200'>Name</item><item width='200'>Size</item></items></header>"
        L"<template itemHeight='30'><text name='c0'/><text name='c1'/></template></mclistview></root>",
        L"mc");
    ASSERT_TRUE(mc);
    auto adapter = AdoptRef(new ColumnsAdapter(3));
    ASSERT_TRUE(mc->SetAdapter(adapter.get()));
    ASSERT_TRUE(mc->HasScrollBar(FALSE));
    host.PaintAll();
    const DWORD neighbour = host.Px(60, 10), header = host.Px(150, 10);
    // The neighbour shows its red background and the header a different colour.
    ASSERT_EQ(0xFFFF0000u, neighbour);
    ASSERT_NE(neighbour, header);
    mc->SetScrollPos(FALSE, 80, TRUE);
    // Scrolled by 80, the header starts at x 20, over the neighbour.
    ASSERT_EQ(100 - 80, mc->GetHeaderCtrl()->GetWindowRect().left);
    host.PaintAll();
    for (int x : {20, 60, 99}) EXPECT_EQ(neighbour, host.Px(x, 10)) << x;
    EXPECT_EQ(header, host.Px(150, 10)) << "the header still paints in the view";
}

TEST_F(MCListViewTest, AHeaderHeightSetAtRunTimeMovesTheHeaderAndTheRows)
{
    GridHost host;
    SMCListView* mc = host.Load<SMCListView>(kView, L"mc");
    ASSERT_TRUE(mc);
    auto adapter = AdoptRef(new ColumnsAdapter(20));
    ASSERT_TRUE(mc->SetAdapter(adapter.get()));
    EXPECT_TRUE(SUCCEEDED(mc->SetAttribute(L"headerHeight", L"45", FALSE)));
    EXPECT_EQ(45, mc->GetHeaderCtrl()->GetWindowRect().bottom);
    // The taller header leaves a page of 155.
    EXPECT_EQ(UINT(200 - 45), mc->GetScrollInfo(TRUE).nPage);
    RECT row;
    ASSERT_TRUE(mc->GetItemRect(mc->GetItemPanel(0), &row));
    EXPECT_EQ(45, row.top);
    mc->SetScrollPos(TRUE, 10000, TRUE);
    // The position is clamped to the content height less the page: 600 minus 155 gives 445.
    EXPECT_EQ(20 * 30 - (200 - 45), mc->GetScrollPos(TRUE)) << "the last row ends at the bottom";
    EXPECT_TRUE(mc->GetItemPanel(19)) << "and is bound";
}

TEST_F(MCListViewTest, HeaderClickSortsByColumnNumber)
{
    GridHost host;
    SMCListView* mc = host.Load<SMCListView>(kView, L"mc");
    ASSERT_TRUE(mc);
    auto adapter = AdoptRef(new ColumnsAdapter(4));
    ASSERT_TRUE(mc->SetAdapter(adapter.get()));
    SHeaderCtrl* hdr = mc->GetHeaderCtrl();

    // The bind count before the click, to show that sorting binds the rows again.
    int binds = adapter->binds;
    host.Click(110, 10);  // Size
    EXPECT_EQ(1, adapter->sortedColumn);
    // The adapter gets the flags as they were before the click, all empty here, and the header
    // then marks Size as up.
    EXPECT_EQ((std::vector<UINT>{ST_NULL, ST_NULL, ST_NULL}), adapter->given);
    EXPECT_EQ((std::vector<UINT>{ST_NULL, ST_UP, ST_NULL}), Marks(hdr));
    EXPECT_GT(adapter->binds, binds);  // the rows were bound again
    host.Click(110, 10);
    // The second click hands over up and turns the mark to down.
    EXPECT_EQ((std::vector<UINT>{ST_NULL, ST_UP, ST_NULL}), adapter->given);
    EXPECT_EQ((std::vector<UINT>{ST_NULL, ST_DOWN, ST_NULL}), Marks(hdr));

    // Name moved to the end: the marks still travel by column number.
    host.Drag(POINT{40, 10}, {POINT{41, 10}, POINT{200, 10}});
    // Shown position 0 now holds column 1.
    ASSERT_EQ(1, hdr->GetItemOrder(0));
    // Size now spans 0 to 60.
    host.Click(30, 10);  // Size, now shown first
    EXPECT_EQ(1, adapter->sortedColumn);
    EXPECT_EQ((std::vector<UINT>{ST_NULL, ST_DOWN, ST_NULL}), adapter->given);
    // The click flips Size from down to up, and Size is now shown first.
    EXPECT_EQ((std::vector<UINT>{ST_UP, ST_NULL, ST_NULL}), Marks(hdr));

    // A sort that the adapter refuses leaves marks and rows alone.
    adapter->allowSort = false;
    binds = adapter->binds;
    // Name is now shown last, from 160 to 260.
    host.Click(200, 10);  // Name, column 0
    // The adapter is still asked for column 0, but it refuses the sort.
    EXPECT_EQ(0, adapter->sortedColumn);
    EXPECT_EQ((std::vector<UINT>{ST_UP, ST_NULL, ST_NULL}), Marks(hdr));
    EXPECT_EQ(binds, adapter->binds);
}

TEST_F(MCListViewTest, WithoutAHeaderTheChildrenFail)
{
    GridHost host;
    SMCListView* mc = host.Load<SMCListView>(
        L"<root><mclistview name='mc' pos='0,0,@300,@200' headerHeight='40'>"
        L"<template itemHeight='30'/></mclistview></root>",
        L"mc");
    ASSERT_TRUE(mc);
    EXPECT_EQ(nullptr, mc->GetHeaderCtrl());
    EXPECT_EQ(0, mc->GetColumnCount());
    // With no header, InsertColumn returns -1.
    EXPECT_EQ(-1, mc->InsertColumn(0, L"A", 50));
    EXPECT_EQ(40, mc->GetListRect().top);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(L"<mclistview><template itemHeight='30'/></mclistview>"));
    // CreateChildren fails on markup without a header.
    EXPECT_FALSE(mc->CreateChildren(doc.first_child()));
    EXPECT_TRUE(mc->IsClass(L"mclistview"));
    // The view matches its own class name but not listview.
    EXPECT_FALSE(mc->IsClass(L"listview"));
}
