/*
 * Checks CObjectList with small stack elements whose position and sorting offset are fixed at
 * construction. The cases cover the stamp that keeps AddOnce from taking an element twice, the
 * growth of the storage, the depth order and the reuse of temporary lists.
 */
#include "rpg/core/objects/links/ObjectList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Part : CObjectListElement {
    Part(std::int32_t x, std::int32_t y, std::int32_t offset = 0) : m_nX(x), m_nY(y), m_nOffset(offset) {}
    std::int32_t GetListX() const override { return m_nX; }
    std::int32_t GetListY() const override { return m_nY; }
    std::int32_t GetSortingOffset() const override { return m_nOffset; }
    std::int32_t m_nX, m_nY, m_nOffset;
};

TEST(ObjectList, AQueryIdTakesEachPartOnce)
{
    Part a(0, 0), b(0, 0);
    CObjectList list;
    list.SetListId(5);
    EXPECT_EQ(list.AddOnce(&a), 1u);
    EXPECT_EQ(list.AddOnce(&a), 1u);
    EXPECT_EQ(a.m_nListStamp, 5u);
    // Were a's stamp left at 5, it would be below 6 and the next AddOnce would take a again.
    list.SetListId(6);  // the parts held count as taken under the new id
    EXPECT_EQ(list.AddOnce(&a), 1u);
    EXPECT_EQ(list.AddOnce(&b), 2u);

    Part fresh(0, 0);
    CObjectList zero;
    zero.SetListId(0);
    EXPECT_EQ(zero.AddOnce(&fresh), 0u);  // stamp 0 is not below id 0

    list.Clear();
    EXPECT_EQ(list.GetListId(), CObjectList::kNoListId);
    EXPECT_EQ(list.AddOnce(&a), 1u);      // any stamp but all bits set is below
    EXPECT_EQ(list.AddOnce(&a), 1u);
}

TEST(ObjectList, GrowsLikeTheProgramsArraysAndKeepsItsStorage)
{
    Part part(0, 0);
    CObjectList list;
    std::vector<std::uint32_t> capacities;
    for (int i = 0; i < 40; ++i) {
        list.Append(&part);
        if (capacities.empty() || capacities.back() != list.GetCapacity()) capacities.push_back(list.GetCapacity());
    }
    // Each step adds a fifth of the capacity, rounded down, but at least one: 9 gives 10, 10 gives
    // 12, 16 gives 19, 37 gives 44.
    EXPECT_EQ(capacities, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 19, 22, 26, 31, 37, 44}));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetCapacity(), 44u);
}

TEST(ObjectList, DepthOrderIsYWithTheSortingOffsetThenX)
{
    // The keys y + offset are 50, 50, 110, 105 and -3, so model sorts after plain despite its
    // smaller y; left precedes right by x, 10 against 20.
    Part right(20, 50), left(10, 50), model(0, 100, 10), plain(0, 105), top(99, -3);
    CObjectList list;
    for (Part* p : {&model, &right, &plain, &left, &top}) list.Append(p);
    list.SortByDepth();
    std::vector<CObjectListElement*> order;
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) order.push_back(list[i]);
    EXPECT_EQ(order, (std::vector<CObjectListElement*>{&top, &left, &right, &plain, &model}));
}

TEST(ObjectList, TemporaryListsComeBackAsTheyWereLeft)
{
    Part part(0, 0);
    CObjectList* a = AcquireTempObjectList();
    CObjectList* b = AcquireTempObjectList();
    CObjectList* c = AcquireTempObjectList();
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    c->Append(&part);
    ReleaseTempObjectList(c);
    EXPECT_EQ(AcquireTempObjectList(), c);
    EXPECT_EQ(c->GetCount(), 1u);  // the user clears it
    // Released in the order c, b, a, so getting a back shows that release order does not decide.
    for (CObjectList* list : {c, b, a}) ReleaseTempObjectList(list);
    EXPECT_EQ(AcquireTempObjectList(), a);  // the first free node of the chain
    ReleaseTempObjectList(a);
}

} // namespace
