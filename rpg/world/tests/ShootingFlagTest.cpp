// Characters carry the attack behaviour's "WantsToContinueShooting" flag as a dynamic value.

#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/entities/characters/EntityCharacter.h"

#include <gtest/gtest.h>

TEST(ShootingFlag, CharactersCarryItOnlyWhenGivenAValue)
{
    CEntityCharacter archer;
    archer.ResetToDefaults();
    EXPECT_EQ(WriteText(archer).find("WantsToContinueShooting"), std::string::npos);
    CEntityCharacter shooter;
    // The value arrives through the character's text form. Writing it again shows that a value
    // once given is saved, while the defaults above leave the name out altogether.
    ASSERT_TRUE(LoadText(shooter, "CEntityCharacter\r\n{\r\nWantsToContinueShooting=1\r\n}\r\n"));
    EXPECT_NE(WriteText(shooter).find("WantsToContinueShooting=1"), std::string::npos);
}
