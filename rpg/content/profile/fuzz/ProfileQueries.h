#pragma once
// What the content fuzz targets do with a profile that loaded: every value is queried, also for
// indexes past its lists, points are spent, experience given and the temporary state cleared.

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/skills/SkillDescription.h"

#include <cstdint>

inline void QueryEveryProfileValue(CAICharacterProfile& profile)
{
    const std::uint32_t skills = GetSkillDescriptionList().GetCount() + 2;
    const std::uint32_t attributes = GetCharacterAttributeList().GetCount() + 2;
    const std::uint32_t derived = GetDerivedCharacterAttributeList().GetCount() + 2;
    for (std::uint32_t i = 0; i < skills; ++i) {
        profile.GetSkillValue(i);
        profile.GetSkillUnmodifiedValue(i);
        profile.UpgradeSkill(i);
        profile.GiveFreeSkillUpgrade(i, 7);
    }
    for (std::uint32_t i = 0; i < attributes; ++i) {
        profile.GetAttributeValue(i);
        profile.GetAttributeValueUnlimited(i);
        profile.SetAttributeValue(i, 5);
    }
    float value = 0.0f;
    for (std::uint32_t i = 0; i < derived; ++i) {
        profile.GetDerivedAttributeValue(i, value);
        profile.GetDerivedAttributeBaseValue(i, value);
    }
    profile.GiveExperiencePoints(1000, true);
    profile.UpdateAvailablePerks();
    profile.ClearTemporaryState();
}
