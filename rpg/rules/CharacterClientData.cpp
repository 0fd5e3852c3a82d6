/*
 * Turns a profile and a character's entity into the few values a player's screen shows.
 * FillFromCharacter copies the name, rounds the hit points through HitPointsShown and reads the
 * pause state from the game; it leaves the cut-scene flag as it was. Reset brings the sheet back
 * to its defaults.
 */
#include "rpg/rules/CharacterClientData.h"

#include "rpg/content/AICharacterProfile.h"
#include "rpg/core/properties/BoolProperty.h"
#include "rpg/core/properties/FloatProperty.h"
#include "rpg/core/properties/StringProperty.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/world/entities/EntityDestructable.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CCharacterClientData, CObject, 1.0f)

void CCharacterClientData::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterClientData;
    info.AddProperty(new CStringProperty("Name", MemberOffset(&C::m_Name), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CFloatProperty("Hit Points", MemberOffset(&C::m_fHitPoints), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CBoolProperty("NonInteractiveSequenceIsPlaying", MemberOffset(&C::m_bCutScenePlaying), 1, 1,
                                       false, nullptr));
    info.AddProperty(new CBoolProperty("Game Is Paused", MemberOffset(&C::m_bGamePaused), 1, 1, false, nullptr));
}

namespace {

// Hit points in eighths (halfway rounds to even); a living character never shows 0.
float HitPointsShown(float hitPoints)
{
    // Without this, 0.05 points would round to 0 and IsAlive would call a living character dead.
    if (hitPoints > 0.0f && hitPoints < 1.0f) return 1.0f;
    // For example, 12.3 * 8 = 98.4 rounds to 98 and shows as 12.25.
    return std::nearbyint(hitPoints * 8.0f) * 0.125f;
}

}  // namespace

void CCharacterClientData::FillFromCharacter(const CAICharacterProfile& profile, CLayerPart* character)
{
    m_Name = profile.GetUserAssignedName();
    // The class check makes the cast valid; anything else counts as 0 hit points, so as not alive.
    const auto* entity = character && character->IsKindOf(CEntityDestructable::GetStaticClassInfo())
                             ? static_cast<const CEntityDestructable*>(character)
                             : nullptr;
    m_fHitPoints = HitPointsShown(entity ? entity->GetHitPoints() : 0.0f);
    const CGameBase* game = GetGame();
    m_bGamePaused = game && game->IsPaused();
}

void CCharacterClientData::Reset()
{
    // The defaults go in last, since they need constructed fields to write to.
    DestroyOwnFields();
    ConstructOwnFields();
    ResetToDefaults();
}

CCharacterClientData& GetLocalCharacterClientData()
{
    // Made once and kept to the end: objects live in the pooled allocator.
    static CCharacterClientData* local = new CCharacterClientData;
    return *local;
}
