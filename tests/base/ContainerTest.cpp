/*
 * Tests the container templates for their exact growth rules, their element handling and their
 * behaviour on failure. SArray's capacity steps, SMap's bin counts at its load thresholds and
 * SList's node blocks are checked against fixed numbers, so a change to any growth formula shows
 * up here. MemFailAfter forces allocations to fail, to check that a failed add changes nothing.
 * SelfRef shows whether a container moves elements by copying bytes instead of through the copy
 * constructor.
 */
#include "support/LeakCheck.h"

#include "base/SArray.h"
#include "base/SCmnMap.h"
#include "base/SList.h"
#include "base/SMap.h"
#include "base/SSingleton.h"
#include "base/TStringT.h"

#include <unordered_set>
#include <vector>

using namespace WUI;

using ContainerTest = LeakChecked;

namespace {

// Points into itself: a bytewise move would leave `self` dangling.
struct SelfRef {
    int value;
    int* self;
    explicit SelfRef(int v = 0) : value(v), self(&value) {}
    // The copy points self at its own value, never at the source's.
    SelfRef(const SelfRef& o) : value(o.value), self(&value) {}
    SelfRef& operator=(const SelfRef& o)
    {
        // Assignment copies only the value; self keeps pointing into this object.
        value = o.value;
        return *this;
    }
};

// Distinct string keys "key0", "key1" and so on, for the list and map tests.
SStringW Key(int i)
{
    SStringW s;
    s.Format(L"key%d", i);
    return s;
}

}  // namespace

TEST_F(ContainerTest, ArrayCapacities)
{
    SArray<int> a;
    std::vector<int> seen;
    for (int i = 0; i < 48; ++i) {
        int before = a.GetCapacity();
        ASSERT_EQ(a.Add(i), i);
        if (a.GetCapacity() != before) seen.push_back(a.GetCapacity());
    }
    // Steps of 4 below 32 elements, then count / 8.
    std::vector<int> want = {1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 46, 51};
    // Worked example: a full array of 41 grows by 41 / 8 = 5 to 46, and 46 grows by 5 to 51.
    EXPECT_EQ(seen, want);

    SArray<int> big;
    // Step 0 leaves the automatic rule in force. Grow reserves exactly 8200, and the 8201st add
    // then grows by 1024, less than 8200 / 8 = 1025.
    big.SetGrowStep(0);
    ASSERT_TRUE(big.Grow(8200));
    for (int i = 0; i < 8201; ++i) big.Add(i);
    EXPECT_EQ(big.GetCapacity(), 8200 + 1024);

    SArray<int> stepped;
    // A fixed step of 100 makes the first add reserve 100 slots.
    stepped.SetGrowStep(100);
    stepped.Add(1);
    EXPECT_EQ(stepped.GetCapacity(), 100);
}

TEST_F(ContainerTest, ArrayGrowthMovesElementsProperly)
{
    SArray<SelfRef> a;
    // 40 elements force several reallocations; each moved element must still point at its own
    // value.
    for (int i = 0; i < 40; ++i) a.Add(SelfRef(i));
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(a[i].value, i);
        EXPECT_EQ(a[i].self, &a[i].value);
    }
    SArray<SStringW> s;
    s.Add(L"first");
    // The argument is a reference into the array's own storage. A growing Add must copy it before
    // the old storage goes.
    for (int i = 0; i < 20; ++i) s.Add(s[0]);  // element of the array itself, across growth
    EXPECT_EQ(s.GetCount(), 21);
    for (int i = 0; i < 21; ++i) EXPECT_STREQ(s[i], L"first");
}

TEST_F(ContainerTest, ArrayFailedGrowthChangesNothing)
{
    SArray<SStringW> a;
    a.Add(L"x");
    // MemFailAfter(0) fails the very next allocation. The second Add needs one, since the capacity
    // is 1.
    MemFailAfter(0);
    EXPECT_EQ(a.Add(L"y"), -1);
    MemFailAfter(-1);
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a.GetCapacity(), 1);
    EXPECT_STREQ(a[0], L"x");
}

TEST_F(ContainerTest, ArrayInsertRemoveFind)
{
    SArray<SStringW> a;
    a.Add(L"b");
    a.InsertAt(0, L"a");
    // An index past the end (5 of 2) appends. Later "c" goes in at 2, giving a, b, c, d.
    a.InsertAt(5, L"d");
    a.InsertAt(2, L"c");
    ASSERT_EQ(a.GetCount(), 4);
    EXPECT_STREQ(a[0], L"a");
    EXPECT_STREQ(a[2], L"c");
    EXPECT_EQ(a.Find(L"d"), 3);
    EXPECT_TRUE(a.RemoveAt(1));
    // After a removal only three elements are left, so index 3 is out of range and refused.
    EXPECT_FALSE(a.RemoveAt(3));
    EXPECT_STREQ(a[1], L"c");
    SArray<SStringW> copy(a);
    EXPECT_EQ(copy.GetCount(), 3);
}

TEST_F(ContainerTest, ListOrderAndBlocks)
{
    SList<SStringW> list;
    std::vector<SList<SStringW>::Node*> nodes;
    for (int i = 0; i < 25; ++i) nodes.push_back(list.AddTail(Key(i)));
    EXPECT_EQ(list.GetCount(), 25);
    // Nodes of one block are handed out in address order.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(nodes[i], nodes[i - 1] + 1);
    int i = 0;
    for (auto* n = list.GetHead(); n; n = n->pNext) EXPECT_EQ(n->data, Key(i++));
    i = 24;
    for (auto* n = list.GetTail(); n; n = n->pPrev) EXPECT_EQ(n->data, Key(i--));
    EXPECT_EQ(list.Find(Key(7)), nodes[7]);

    // Removal from both ends and the middle, then the last node returns the blocks.
    list.RemoveAt(nodes[0]);
    list.RemoveAt(nodes[24]);
    for (int k = 12; k >= 1; --k) list.RemoveAt(nodes[k]);
    for (int k = 13; k < 24; ++k) {
        // The blocks stay while any node is still live.
        EXPECT_TRUE(list.HasBlocks());
        list.RemoveAt(nodes[k]);
    }
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.HasBlocks());
    EXPECT_EQ(list.GetHead(), nullptr);
    // The list can be used again after its blocks were freed; AddHead puts "first" before "again".
    list.AddHead(L"again");
    list.AddHead(L"first");
    EXPECT_STREQ(list.GetHead()->data, L"first");
    list.RemoveAll();
    EXPECT_FALSE(list.HasBlocks());
}

TEST_F(ContainerTest, MapRehashThresholds)
{
    SMap<SStringW, int> map;
    // The bin count is 17 before any insert, yet the bin array is allocated only on the first
    // insert.
    EXPECT_EQ(map.GetBinCount(), 17u);
    EXPECT_FALSE(map.HasBinArray());
    for (int i = 0; i < 38; ++i) map.SetValue(Key(i), i);
    EXPECT_EQ(map.GetBinCount(), 17u);
    // The 39th key passes 17 x 2.25 = 38.25, so the map grows from 17 bins to 53.
    map.SetValue(Key(38), 38);
    EXPECT_EQ(map.GetBinCount(), 53u);
    for (int i = 0; i < 39; ++i) {
        auto* node = map.Lookup(Key(i));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->value, i);
    }
    for (int i = 39; i < 300; ++i) map.SetValue(Key(i), i);
    // 120 > 53 x 2.25 led to 163 bins; 368 > 163 x 2.25 not reached.
    EXPECT_EQ(map.GetBinCount(), 163u);
    // Shrinks once the count falls below 163 / 4 = 40: to the size for 39 (52 -> 53).
    for (int i = 299; i >= 40; --i) ASSERT_TRUE(map.RemoveKey(Key(i)));
    EXPECT_EQ(map.GetBinCount(), 163u);
    map.RemoveKey(Key(39));
    EXPECT_EQ(map.GetBinCount(), 53u);
    // A 53-bin map's low threshold is 0: it never shrinks again.
    for (int i = 0; i < 39; ++i) map.RemoveKey(Key(i));
    EXPECT_EQ(map.GetBinCount(), 53u);
    EXPECT_EQ(map.GetCount(), 0u);
    EXPECT_FALSE(map.HasBlocks());
    EXPECT_FALSE(map.RemoveKey(Key(1)));
}

TEST_F(ContainerTest, MapLockCountDefersRehash)
{
    SMap<UINT, int> map;
    // With rehashing disabled, 200 entries stay in 17 bins.
    map.DisableAutoRehash();
    for (UINT i = 0; i < 200; ++i) map.SetValue(i, 1);
    EXPECT_EQ(map.GetBinCount(), 17u);
    map.EnableAutoRehash();
    // Re-enabling does not rehash by itself; the next insert does, for all 201 entries at once.
    map.SetValue(1000, 1);
    EXPECT_EQ(map.GetBinCount(), 331u);  // 201 / 0.75 = 268
    map.DisableAutoRehash();
    for (UINT i = 0; i < 190; ++i) map.RemoveKey(i);
    EXPECT_EQ(map.GetBinCount(), 331u);
    map.EnableAutoRehash();
    // 201 entries less 191 removals leaves 10, and this removal performs the shrink that was held
    // back while rehashing was disabled.
    map.RemoveKey(199);
    EXPECT_EQ(map.GetBinCount(), 17u);
    EXPECT_EQ(map.GetCount(), 10u);
}

TEST_F(ContainerTest, MapIterationFollowsBins)
{
    SMap<UINT, int> map;
    for (UINT k : {40u, 3u, 20u, 37u, 5u}) map.SetValue(k, static_cast<int>(k));
    // Integer keys hash to themselves; bins 3 (20, 37, 3 newest first), 5, 6 (40).
    std::vector<UINT> order;
    // Next walks the rest of a bin's chain, then the following non-empty bins in index order.
    for (auto* n = map.First(); n; n = map.Next(n)) order.push_back(n->key);
    EXPECT_EQ(order, (std::vector<UINT>{37, 20, 3, 5, 40}));
    SMap<UINT, int> empty;
    EXPECT_EQ(empty.First(), nullptr);
}

TEST_F(ContainerTest, MapStringHashAndRemoveAll)
{
    // "ab" hashes to 97 x 33 + 98 = 3299, which fits h = h x 33 + c starting from 0.
    EXPECT_EQ(SHashTraits<SStringW>::Hash(L"ab"), 97u * 33 + 98);
    SMap<SStringW, SStringW> map;
    *map.GetOrInsert(L"k") = L"v";
    EXPECT_STREQ(*map.GetOrInsert(L"k"), L"v");
    EXPECT_EQ(map.GetCount(), 1u);
    // RemoveAll frees the bin array and goes back to the default 17 bins.
    map.RemoveAll();
    EXPECT_FALSE(map.HasBinArray());
    EXPECT_EQ(map.GetBinCount(), 17u);
    map.SetValue(L"k2", L"v2");
    EXPECT_TRUE(map.HasBinArray());
    EXPECT_TRUE(map.InitHashTable(101, true));  // a filled map is rehashed, not dropped
    EXPECT_STREQ(map.Lookup(L"k2")->value, L"v2");
}

TEST_F(ContainerTest, MapLoadFactorsAndPickSize)
{
    SMap<UINT, int> map;
    struct Case {
        UINT count, want;
    } cases[] = {{0, 17}, {13, 17}, {14, 23}, {39, 53}, {1000, 1627}, {15000000, 20000000}};
    // PickSize gives the bin count for that many entries. For example, 13 fits 17 bins while 14
    // needs 23.
    for (const Case& c : cases) EXPECT_EQ(map.PickSize(c.count), c.want) << c.count;
    for (UINT i = 0; i < 30; ++i) map.SetValue(i, 1);
    // The last argument rehashes at once: 30 entries / 0.75 = 40, which is given 41 bins.
    map.SetLoadFactors(0.75f, 0.25f, 1.0f, true);
    EXPECT_EQ(map.GetBinCount(), 41u);
}

namespace {
// Values passed to ReleaseInt, in the order they were released.
std::vector<int> g_released;
void ReleaseInt(int* v)
{
    g_released.push_back(*v);
}
}  // namespace

TEST_F(ContainerTest, CmnMapReleasesEachValueOnce)
{
    g_released.clear();
    {
        SCmnMap<int, SStringW> map(&ReleaseInt);
        EXPECT_TRUE(map.InsertIfAbsent(L"a", 1));
        // Inserting an existing key keeps the first value. The refused 2 is never released, as the
        // final count of 3 shows.
        EXPECT_FALSE(map.InsertIfAbsent(L"a", 2));
        EXPECT_EQ(*map.Find(L"a"), 1);
        EXPECT_TRUE(map.InsertIfAbsent(L"b", 3));
        EXPECT_TRUE(map.InsertIfAbsent(L"c", 4));
        EXPECT_TRUE(map.RemoveAndRelease(L"b"));
        EXPECT_FALSE(map.RemoveAndRelease(L"b"));
        EXPECT_EQ(g_released, (std::vector<int>{3}));
        EXPECT_TRUE(map.HasKey(L"c"));
        EXPECT_FALSE(map.HasKey(L"b"));
    }
    // Destruction releases the two remaining values in no fixed order, hence the multiset.
    ASSERT_EQ(g_released.size(), 3u);
    EXPECT_EQ(std::unordered_multiset<int>(g_released.begin() + 1, g_released.end()),
              (std::unordered_multiset<int>{1, 4}));
}

namespace {
struct Registry : SSingleton<Registry> {
    int id = 0;
};
struct Fonts : SSingletonMap<Fonts, int, UINT> {};
}  // namespace

TEST_F(ContainerTest, SingletonPointerFollowsTheLiveInstance)
{
    EXPECT_EQ(Registry::GetSingletonPtr(), nullptr);
    {
        Registry first;
        EXPECT_EQ(Registry::GetSingletonPtr(), &first);
        // A later instance takes over the registration.
        auto* second = new Registry;
        EXPECT_EQ(Registry::GetSingletonPtr(), second);
        // Deleting the registered instance clears the pointer even though first is still alive.
        delete second;
        EXPECT_EQ(Registry::GetSingletonPtr(), nullptr);
    }
    {
        auto* older = new Registry;
        Registry newer;
        delete older;  // must not clear the newer registration
        EXPECT_EQ(Registry::GetSingletonPtr(), &newer);
    }
    EXPECT_EQ(Registry::GetSingletonPtr(), nullptr);
    Fonts fonts;
    // The static pointer reaches the same map as the local instance.
    Fonts::GetSingletonPtr()->InsertIfAbsent(7, 70);
    EXPECT_TRUE(fonts.HasKey(7));
}

TEST_F(ContainerTest, NodeAllocationFailureIsReported)
{
    SMap<SStringW, int> map;
    SList<int> list;
    // Every allocation now fails, so no map or list node can be made. The calls return null and
    // the counts stay 0.
    MemFailAfter(0);
    EXPECT_EQ(map.SetValue(L"k", 1), nullptr);
    EXPECT_EQ(map.GetOrInsert(L"k"), nullptr);
    EXPECT_EQ(list.AddTail(1), nullptr);
    MemFailAfter(-1);
    EXPECT_EQ(map.GetCount(), 0u);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_NE(map.SetValue(L"k", 1), nullptr);
    EXPECT_NE(list.AddTail(1), nullptr);
    EXPECT_EQ(map.GetCount(), 1u);
}
