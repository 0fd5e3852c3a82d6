/*
 * Loads two damage type files into the shared list and checks that three alias names give the same
 * index as Normal, that an unknown name gives kNoIndex, and that the unavoidable flag is true only
 * for the type whose text sets it.
 */
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"

#include "rpg/core/tests/DataFolderTest.h"

#include <gtest/gtest.h>

class DamageTypes : public DataFolderTest {};

TEST_F(DamageTypes, AliasesResolveToNormalAndTheFlagLoads)
{
    Put("Data/Damage Types/Normal.txt", "CDamageTypeDefinition\n{\n}\n");
    Put("Data/Damage Types/Unavoidable.txt", "CDamageTypeDefinition\n{\n\tUnavoidable damage=1\n}\n");
    CDamageTypeDefinitionList& list = GetDamageTypeList();
    list.SetFolder("Damage Types", "Damage Types", 0);
    list.AddStandardAliases();
    const std::uint32_t normal = list.FindIndexByName("Normal", 0);
    ASSERT_NE(normal, kNoIndex);
    for (const char* alias : {"Electrical", "Laser", "physical"})
        EXPECT_EQ(list.FindIndexByName(alias, 0), normal) << alias;
    EXPECT_EQ(list.FindIndexByName("Fire", 0), kNoIndex);

    const CDamageTypeDefinition* unavoidable = list.GetAt(list.FindIndexByName("Unavoidable", 0));
    ASSERT_NE(unavoidable, nullptr);
    EXPECT_TRUE(unavoidable->IsUnavoidable());
    EXPECT_FALSE(list.GetAt(normal)->IsUnavoidable());
    // The list outlives this test, so its folder is set back to an empty one.
    list.SetFolder("Damage Types", "", 0);
}
