/*
 * Checks how the pointer and byte arrays grow, keep or free their block, and how elements are
 * found and deleted. The growth rule seen throughout is the larger of the asked size and the
 * capacity times 1.2 rounded down, while GrowTo sets an exact size. Capacities are compared as
 * exact numbers, so a change to the rounding shows up here.
 */
#include "rpg/graphics2d/PointerArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts destructions through a pointer, so the counter has to outlive the objects.
struct Counted {
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    virtual ~Counted() { ++*m_deaths; }
    int* m_deaths;
};

}  // namespace

TEST(PointerArray, GrowsByTwentyPercentFromOne)
{
    CPointerArray<std::uint32_t> array;
    std::vector<std::uint32_t>   capacities;
    for (std::uint32_t i = 0; i < 312; ++i) {
        array.Add(i);
        if (capacities.empty() || capacities.back() != array.GetCapacity())
            capacities.push_back(array.GetCapacity());
    }
    // Up to 10 the asked size decides: from 4, 4.8 rounds down to 4 and the asked 5 wins. From 10
    // the factor leads: 12, then 14 (14.4). The 312 adds exactly fill the last block.
    const std::vector<std::uint32_t> expected = {1,  2,  3,  4,  5,  6,  7,   8,   9,   10,  12,  14,  16,  19, 22,
                                                 26, 31, 37, 44, 52, 62, 74, 88, 105, 126, 151, 181, 217, 260, 312};
    EXPECT_EQ(capacities, expected);
    EXPECT_EQ(array.GetCount(), 312u);
    EXPECT_EQ(array.GetAt(311), 311u);
}

TEST(PointerArray, ReserveGrowToAndFreeAll)
{
    CPointerArray<std::uint32_t> array;
    array.Reserve(3);
    EXPECT_EQ(array.GetCapacity(), 3u);
    array.Reserve(2);
    EXPECT_EQ(array.GetCapacity(), 3u);
    array.GrowTo(50);
    EXPECT_EQ(array.GetCapacity(), 50u);
    array.Reserve(51);
    EXPECT_EQ(array.GetCapacity(), 60u);  // capacity x 1.2 is the larger

    CPointerArray<std::uint32_t> five;
    five.GrowTo(5);
    five.Reserve(6);
    EXPECT_EQ(five.GetCapacity(), 6u);  // 5 x 1.2 and the asked 6 agree

    array.Add(7);
    array.RemoveAll();
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.GetCapacity(), 60u);  // the block is kept
    array.FreeAll();
    EXPECT_EQ(array.GetData(), nullptr);
    EXPECT_EQ(array.GetCapacity(), 0u);
    array.Add(1);
    EXPECT_EQ(array.GetCapacity(), 1u);
}

TEST(ByteArray, GrowToKeepsCountAndBytes)
{
    CByteArray bytes;
    for (std::uint8_t b : {1, 2, 3})
        bytes.Add(b);
    const std::uint32_t capacity = bytes.GetCapacity();
    bytes.GrowTo(2);
    EXPECT_EQ(bytes.GetCapacity(), capacity);
    bytes.GrowTo(100);
    EXPECT_EQ(bytes.GetCapacity(), 100u);
    EXPECT_EQ(bytes.GetCount(), 3u);
    EXPECT_EQ(bytes.GetAt(2), 3);
}

TEST(PointerArray, FindIndexAndDeleteAt)
{
    int                     deaths = 0;
    CPointerArray<Counted*> array;
    Counted*                objects[4];
    for (Counted*& object : objects) {
        object = new Counted(&deaths);
        array.Add(object);
    }
    // A second pointer to the same object, at index 4, tells the hint apart from the search.
    array.Add(objects[1]);
    EXPECT_EQ(array.FindIndex(objects[1], 4), 4);   // the hint holds it
    EXPECT_EQ(array.FindIndex(objects[1], 0), 1);   // else the first
    EXPECT_EQ(array.FindIndex(objects[1], 99), 1);  // a hint past the end
    EXPECT_EQ(array.FindIndex(nullptr, -1), -1);

    array.DeleteAt(2);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(array.GetCount(), 4u);
    EXPECT_EQ(array.GetAt(2), objects[3]);
    array.Add(nullptr);
    array.DeleteAt(4);  // a null element is only removed
    EXPECT_EQ(array.GetCount(), 4u);
    // The array holds objects 0, 1, 3, 1, and three deletions at the front leave the last pointer
    // dangling; it may be compared but not followed.
    for (int k = 0; k < 3; ++k)
        array.DeleteAt(0);
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(array.GetAt(0), objects[1]);  // the second pointer to an object already gone
}
