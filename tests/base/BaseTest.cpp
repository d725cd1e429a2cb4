/*
 * Tests the counting memory wrappers and the overflow-checked size arithmetic. MemLiveBlocks is
 * compared with its value at the start rather than with zero. MemFailAfter(n) lets n more
 * allocations succeed and fails the ones after them until it is reset with -1.
 */
#include "support/LeakCheck.h"

#include "base/WuiBase.h"

using namespace WUI;

using BaseTest = LeakChecked;

TEST_F(BaseTest, WrappersCountLiveBlocks)
{
    long start = MemLiveBlocks();
    void* a = MemAlloc(16);
    void* b = MemCalloc(4, 4);
    ASSERT_TRUE(a && b);
    // MemCalloc zeroes all 4 x 4 = 16 bytes, so the last byte is 0.
    EXPECT_EQ(static_cast<unsigned char*>(b)[15], 0);
    EXPECT_EQ(MemLiveBlocks(), start + 2);
    a = MemRealloc(a, 4096);  // same block count
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(MemLiveBlocks(), start + 2);
    EXPECT_EQ(MemRealloc(b, 0), nullptr);  // frees
    EXPECT_EQ(MemLiveBlocks(), start + 1);
    void* c = MemRealloc(nullptr, 8);  // allocates
    EXPECT_EQ(MemLiveBlocks(), start + 2);
    MemFailAfter(1);
    void* d = MemAlloc(8);
    EXPECT_NE(d, nullptr);
    // After MemFailAfter(1) the second allocation fails, and so does the realloc after it.
    EXPECT_EQ(MemAlloc(8), nullptr);
    EXPECT_EQ(MemRealloc(a, 1 << 20), nullptr);  // failed: the old block stays ours
    MemFailAfter(-1);
    MemFree(a);
    MemFree(c);
    MemFree(d);
    MemFree(nullptr);
    EXPECT_EQ(MemLiveBlocks(), start);
    // The same pair is reported as an overflowing product by SizeMul below. Here the call returns
    // null and no block is counted.
    EXPECT_EQ(MemCalloc(0x10000, 0x10000), nullptr);  // size overflows
    EXPECT_EQ(MemLiveBlocks(), start);
}

TEST_F(BaseTest, OverflowTestedArithmetic)
{
    struct Case {
        size_t a, b;
        bool mulOk, addOk;
    } cases[] = {
        {0, static_cast<size_t>(-1), true, true},
        {0x10000, 0x10000, false, true},
        {0xFFFF, 0x10001, true, true},
        {static_cast<size_t>(-1), 1, true, false},
        {static_cast<size_t>(-1) / 2, 2, true, true},
    };
    for (const Case& c : cases) {
        // r starts at 7 so that a failed add can be seen to leave the output unwritten.
        size_t r = 7;
        EXPECT_EQ(SizeMul(c.a, c.b, &r), c.mulOk) << c.a << "*" << c.b;
        if (c.mulOk) {
            EXPECT_EQ(r, c.a * c.b);
        }
        r = 7;
        EXPECT_EQ(SizeAdd(c.a, c.b, &r), c.addOk) << c.a << "+" << c.b;
        if (!c.addOk) {
            EXPECT_EQ(r, 7u);
        }
    }
}
