/*
 * Pins the order, names and objects of the blit type list, then its lookups by name and by object.
 * The expected objects come from the types' own getters, so a list entry must be that same
 * instance and not merely one of the same class.
 */
#include "rpg/graphics2d/blits/BlitTypeList.h"

#include "rpg/graphics2d/blends/BlendAmplifyLightBlitType.h"
#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/blits/OverlapBlitType.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/scaling/NormalScaleBlitType.h"

#include <gtest/gtest.h>

#include <utility>

TEST(BlitTypeList, ListsTheNamedTypesInTheirFixedOrder)
{
    CBlitTypeList* list = GetBlitTypeList();
    EXPECT_EQ(list, GetBlitTypeList());
    // Asserted, so the loop below does not run against a list of another length.
    ASSERT_EQ(list->GetCount(), 7u);
    const std::pair<const char*, CBlitType*> expected[] = {
        {"Blend Amplify Light", GetBlendAmplifyLightBlitType()}, {"Blend Black Bias", GetBlendBlackBiasBlitType()},
        {"Blend Test Light", GetBlendTestLightBlitType()},       {"Normal", GetNormalBlitType()},
        {"Normal Scale", GetNormalScaleBlitType()},             {"Overlap Blit", GetOverlapBlitType()},
        {"Transparent Mask", GetTransparentMaskBlitType()},
    };
    for (std::uint32_t i = 0; i < 7; ++i) {
        EXPECT_STREQ(list->GetItemName(i), expected[i].first);
        EXPECT_EQ(list->GetBlitType(i), expected[i].second);
    }
    // The first index past the end gives null.
    EXPECT_EQ(list->GetBlitType(7), nullptr);
}

TEST(BlitTypeList, LooksUpByNameWithoutRegardToCaseAndByObject)
{
    const CBlitTypeList* list = GetBlitTypeList();
    struct Case {
        const char*   name;
        std::uint32_t index;
    };
    // kNoIndex is passed as the hint and is also the result for an unknown name. A leading part
    // such as "Overlap" does not match "Overlap Blit".
    for (const Case& c : {Case{"Transparent Mask", 6}, Case{"TRANSPARENT MASK", 6}, Case{"normal", 3},
                          Case{"blend black bias", 1}, Case{"normal scale", 4}, Case{"overlap blit", 5}, Case{"Overlap", kNoIndex},
                          Case{"Transparent", kNoIndex}, Case{"", kNoIndex}})
        EXPECT_EQ(list->FindIndexByName(c.name, kNoIndex), c.index) << c.name;
    // A wrong hint is only a first guess.
    EXPECT_EQ(list->FindIndexByName("Normal", 2), 3u);

    // A second object of a listed class: the search goes by address, so it is not found.
    CTransparentMaskBlitType unnamed;
    EXPECT_EQ(list->FindIndexOfBlitType(GetTransparentMaskBlitType()), 6u);
    EXPECT_EQ(list->FindIndexOfBlitType(GetBlendBlackBiasBlitType()), 1u);
    EXPECT_EQ(list->FindIndexOfBlitType(&unnamed), kNoIndex);
}
