/*
 * Checks the shared list of blit types: its fixed contents, and its lookups by name and by object,
 * which answer an index or kNoIndex. Both tests spell out the same order, so adding or moving a
 * type affects both.
 */
#include "rpg/graphics2d/BlitTypeList.h"

#include "rpg/graphics2d/NormalBlitType.h"
#include "rpg/graphics2d/TransparentMaskBlitType.h"
#include "rpg/graphics2d/blends/BlendAmplifyLightBlitType.h"
#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"

#include <gtest/gtest.h>

TEST(BlitTypeList, ListsTheNamedTypesInTheirFixedOrder)
{
    CBlitTypeList* list = GetBlitTypeList();
    EXPECT_EQ(list, GetBlitTypeList());
    // Stops the test on a wrong count, since the checks below read the list by position.
    ASSERT_EQ(list->GetCount(), 5u);
    EXPECT_STREQ(list->GetItemName(0), "Blend Amplify Light");
    EXPECT_STREQ(list->GetItemName(1), "Blend Black Bias");
    EXPECT_STREQ(list->GetItemName(2), "Blend Test Light");
    EXPECT_STREQ(list->GetItemName(3), "Normal");
    EXPECT_STREQ(list->GetItemName(4), "Transparent Mask");
    EXPECT_EQ(list->GetBlitType(0), GetBlendAmplifyLightBlitType());
    EXPECT_EQ(list->GetBlitType(1), GetBlendBlackBiasBlitType());
    EXPECT_EQ(list->GetBlitType(2), GetBlendTestLightBlitType());
    EXPECT_EQ(list->GetBlitType(3), GetNormalBlitType());
    EXPECT_EQ(list->GetBlitType(4), GetTransparentMaskBlitType());
    EXPECT_EQ(list->GetBlitType(5), nullptr);
}

TEST(BlitTypeList, LooksUpByNameWithoutRegardToCaseAndByObject)
{
    const CBlitTypeList* list = GetBlitTypeList();
    struct Case {
        const char*   name;
        std::uint32_t index;
    };
    // As an argument kNoIndex stands in for a hint; as a result it means not found. A mere prefix
    // or an empty name must not match.
    for (const Case& c : {Case{"Transparent Mask", 4}, Case{"TRANSPARENT MASK", 4}, Case{"normal", 3},
                          Case{"blend black bias", 1},
                          Case{"Transparent", kNoIndex}, Case{"", kNoIndex}})
        EXPECT_EQ(list->FindIndexByName(c.name, kNoIndex), c.index) << c.name;
    // A wrong hint is only a first guess.
    EXPECT_EQ(list->FindIndexByName("Normal", 2), 3u);

    // It has the class of item 4 but is another object: the search goes by identity, not by class.
    CTransparentMaskBlitType unnamed;
    EXPECT_EQ(list->FindIndexOfBlitType(GetTransparentMaskBlitType()), 4u);
    EXPECT_EQ(list->FindIndexOfBlitType(GetBlendBlackBiasBlitType()), 1u);
    EXPECT_EQ(list->FindIndexOfBlitType(&unnamed), kNoIndex);
}
