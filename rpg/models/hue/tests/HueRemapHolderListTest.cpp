/*
 * Checks the shared holder list and the per-frame copy against three holder files put in a test
 * data folder. The list is one program-wide object that outlives each test. The fixture therefore
 * sets its folder again after changing the files, and the test that points it at another folder
 * puts the usual one back.
 */
#include "rpg/models/hue/HueRemapHolderList.h"

#include "rpg/core/tests/DataFolderTest.h"

#include <gtest/gtest.h>

class HueRemapHolders : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        for (const char* name : {"Blue", "Green", "Red"})
            Put(std::string("Data/Resources/Player Data/Hue Remappers/") + name + ".HueRemapHolder.txt",
                "CHueRemapHolder\n{\n}\n");
        Rescan();
    }
    void TearDown() override
    {
        // The base tears down first, so the rescan reads the state it leaves behind.
        DataFolderTest::TearDown();
        Rescan();
    }
    static void Rescan() { GetHueRemapHolderList().SetFolder("HueRemapHolder", "Resources|Player Data/Hue Remappers", 0); }
};

TEST_F(HueRemapHolders, ListedByPathAndRemappedOncePerIndex)
{
    CHueRemapHolderList& list = GetHueRemapHolderList();
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_STREQ(list.GetItemName(2), "Player Data/Hue Remappers/Red");
    EXPECT_EQ(list.GetAt(5), list.GetAt(0));  // past the end: entry 0

    CHueRemappableFrame frame;
    frame.GetPlainFrame().Create(4, 4, 32);
    EXPECT_EQ(frame.GetFrame(0), &frame.GetPlainFrame());
    CFrame* remapped = frame.GetFrame(2);
    ASSERT_NE(remapped, &frame.GetPlainFrame());
    EXPECT_EQ(frame.GetFrame(2), remapped);
    EXPECT_EQ(frame.GetRemapCount(), 1u);  // built once
    EXPECT_EQ(frame.GetFrame(0), &frame.GetPlainFrame());
    // Index 1 replaces the copy made for index 2, which makes the second remap; the index 0
    // request before it added none.
    frame.GetFrame(1);
    EXPECT_EQ(frame.GetRemapCount(), 2u);
}

TEST(HueRemappableFrame, AnEmptyListGivesThePlainFrame)
{
    GetHueRemapHolderList().SetFolder("HueRemapHolder", "Resources|Nothing Here", 0);
    CHueRemappableFrame frame;
    frame.GetPlainFrame().Create(2, 2, 16);
    // Index 3 gets past the early return for index 0, so the plain frame here comes from the null
    // holder.
    EXPECT_EQ(frame.GetFrame(3), &frame.GetPlainFrame());
    GetHueRemapHolderList().SetFolder("HueRemapHolder", "Resources|Player Data/Hue Remappers", 0);
}
