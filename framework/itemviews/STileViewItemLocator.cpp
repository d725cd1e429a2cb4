/*
 * Computes tile geometry from fixed sizes. SetContainerWidth sets the column count, and each
 * rectangle, row top, total height and neighbour comes from splitting an index into row index /
 * columns and column index - columns * row. Rows advance by margin + height, and the adapter is
 * consulted only for the item count.
 */
#include "itemviews/STileViewItemLocator.h"

#include <algorithm>

namespace WUI {

STileViewItemLocator::STileViewItemLocator(int height, int width, int margin)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_margin(std::max(margin, 0))
{}

int STileViewItemLocator::Count() const
{
    // A negative adapter count counts as no items.
    return m_adapter ? std::max(m_adapter->GetCount(), 0) : 0;
}

// Tiles and margin both 0 wide fit any number of times: one column then.
void STileViewItemLocator::SetContainerWidth(int width)
{
    const int step = m_margin + m_width;
    // With margin 4 and width 100, a width of 330 gives 3 columns, and a width of 80, narrower
    // than one step, still gives 1.
    m_columns = step > 0 ? std::max(width / step, 1) : 1;
}

RECT STileViewItemLocator::GetItemRect(int index) const
{
    if (index < 0) return RECT{0, 0, 0, 0};
    const int row = Row(index);
    const int column = index - m_columns * row;
    // With margin 4, 100 x 50 tiles and 3 columns, index 4 is row 1, column 1: left 108, top 58,
    // right 208, bottom 108.
    const int left = m_margin + (m_margin + m_width) * column;
    const int top = m_margin + (m_margin + m_height) * row;
    return RECT{left, top, left + m_width, (m_margin + m_height) * (row + 1)};
}

int STileViewItemLocator::GetItemLineTop(int index) const
{
    return index > 0 ? Row(index) * (m_margin + m_height) : 0;
}

int STileViewItemLocator::GetTotalHeight()
{
    const int n = Count();
    // Seven tiles in 3 columns make 3 rows, so the height is 3 * 54 + 4 = 166 with the numbers
    // above.
    return n ? ((n - 1) / m_columns + 1) * GetLineStep() + m_margin : 0;
}

int STileViewItemLocator::GetItemAt(int position)
{
    if (!m_adapter) return -1;
    const int step = GetLineStep();
    if (step == 0 || position < 0) return 0;
    // Position 120 with a step of 54 lies in row 2, whose first index is 6; the result is capped
    // at the count.
    return std::min(position / step * m_columns, Count());
}

int STileViewItemLocator::GetUpIndex(int index) const
{
    return index - m_columns < 0 ? index : index - m_columns;
}

int STileViewItemLocator::GetDownIndex(int index) const
{
    const int n = Count();
    if (index + m_columns < n) return index + m_columns;
    // Seven tiles in 3 columns: index 4 or 5 has nothing straight below and goes to 6, and index 6
    // stays.
    if (n == 0 || Row(n - 1) == Row(index)) return index;
    return n - 1;
}

}  // namespace WUI
