#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/saves/SavedCharacter.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A profile named `name` whose event log holds one line.
CAICharacterProfile* NewProfile(const char* name)
{
    auto* profile = new CAICharacterProfile;
    profile->ResetToDefaults();
    profile->SetUserAssignedName(name);
    CGameCharacterEventLog::GetForProfile(*profile, true)->AddEventLocal(0, "met a troll", 0, false);
    return profile;
}

}  // namespace

TEST(SavedCharacter, CaptureTakesTheDamageAndACopyOfTheProfileWithoutItsEventLog)
{
    CEntityCharacter hero;
    hero.ResetToDefaults();
    hero.SetPropertyFromText("Cur Damage", "7.5", nullptr);
    CAICharacterProfile* own = NewProfile("Mira");
    hero.AddAI(own);

    CSavedCharacter record;
    record.ResetToDefaults();
    record.Capture(&hero);
    EXPECT_FLOAT_EQ(record.GetDamage(), 7.5f);
    EXPECT_STREQ(record.GetName().GetCString(), "Mira");
    std::unique_ptr<CAICharacterProfile> copy(record.TakeProfile());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), own);
    EXPECT_EQ(CGameCharacterEventLog::GetForProfile(*copy, false), nullptr);
    EXPECT_NE(CGameCharacterEventLog::GetForProfile(*own, false), nullptr);  // the entity keeps its log

    // A part that takes no damage keeps the recorded damage and still gives its profile; one
    // without a profile leaves none.
    record.SetCharacterProfile(nullptr);
    CTestBoxPart crate;
    crate.ResetToDefaults();
    crate.AddAI(NewProfile("Crate"));
    record.Capture(&crate);
    EXPECT_FLOAT_EQ(record.GetDamage(), 7.5f);
    EXPECT_STREQ(record.GetName().GetCString(), "Crate");
    CTestBoxPart empty;
    empty.ResetToDefaults();
    record.Capture(&empty);
    EXPECT_TRUE(record.GetName().IsEmpty());
}
