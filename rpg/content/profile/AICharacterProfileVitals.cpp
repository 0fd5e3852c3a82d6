// The character profile's per-frame update: the derived cache ages, a player's selected skill
// that has lost its value is dropped, the actor is kept, mana regenerates toward its capacity or
// decays to it, and hit points heal toward their maximum or decay to it, the queued damage over
// time is applied, a player character tells its companions again each second whether to follow,
// and a sneaking character pulses half transparent. A dead character (hit points at or below 0)
// keeps only its aging cache and the check of its selected skill.
#include "rpg/content/profile/AICharacterProfile.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>

namespace {

bool IsPlayerCharacter(const CLayerPart& part) { return (part.GetFlags() & CLayerHolder::GetPlayerCategoryBit()) != 0; }

CEntityDestructable* AsDestructable(CLayerPart* part)
{
    return part && part->IsKindOf(CEntityDestructable::GetStaticClassInfo()) ? static_cast<CEntityDestructable*>(part)
                                                                            : nullptr;
}

// A canned expression of the game data evaluated in the profile; 0 when it is missing or cannot
// be evaluated.
float CannedValue(const char* name, SKeptIndex& kept, CAICharacterProfile& profile)
{
    CNamedResourceList<CCannedObject>& canned = GetCannedObjectList();
    const std::uint32_t index = canned.FindKept(name, kept);
    const CCannedObject* object = index != kNoIndex ? canned.GetAt(index) : nullptr;
    CObject* held = object ? object->GetObjectOfClass(CExpression::GetStaticClassInfo()) : nullptr;
    return CExpression::EvaluateOrZero(static_cast<CExpression*>(held), &profile);
}

}  // namespace

void CAICharacterProfile::Update(CLayerPart* part, float timeStep)
{
    if (part && IsPlayerCharacter(*part) && CNonInteractiveSequence::ArePlayerControlsDisabled()) return;
    AgeDerivedCache(timeStep);
    if (!part) return;
    if (IsPlayerCharacter(*part)) DropSkillsWithoutValue();
    SetActor(part);
    CEntityDestructable* destructable = AsDestructable(part);
    if (destructable && destructable->GetHitPoints() <= 0.0f) return;
    UpdateHeadModel(part, true);
    if (IsPlayerCharacter(*part)) UpdateMana(timeStep);
    if (destructable) {
        if (IsPlayerCharacter(*part)) UpdateFollowRebroadcast(*part, timeStep);
        UpdateHitPoints(*destructable, timeStep);
        UpdateDamageQueue(*part, timeStep);
    }
    if (CEntityAnimated* animated = AsAnimatedEntity(part)) UpdateSneakPulse(*animated, timeStep);
}

void CAICharacterProfile::DropSkillsWithoutValue()
{
    if (m_nSelectedSkill == 0 || GetSkillValue(m_nSelectedSkill) >= 1) return;
    // A shot under way keeps the skill it casts until it ends.
    if (!(m_bIsShooting && m_nWeaponMode == kSecondaryWeapon)) m_nSelectedSkill = 0;
    m_nSkillAfterShot = 0;
}

bool CAICharacterProfile::GetMaxHitPoints(CLayerPart*, float& value)
{
    float hitPoints = 0.0f;
    if (!EvaluateDerivedNamed("(HP) Hit Points", hitPoints)) return false;
    value += hitPoints;
    return true;
}

float CAICharacterProfile::GetManaCapacity()
{
    float capacity = 0.0f;
    return EvaluateDerivedNamed("Mana Capacity", capacity) ? capacity : 0.0f;
}

void CAICharacterProfile::AddMana(float amount)
{
    InvalidateDerivedCache();
    m_fManaAvailable = std::min(m_fManaAvailable + amount, 2.0f * GetManaCapacity());
}

void CAICharacterProfile::UpdateMana(float timeStep)
{
    const float capacity = GetManaCapacity();
    if (m_fManaAvailable > capacity) {
        static SKeptIndex s_Decay;
        m_fManaAvailable -= CannedValue("Mana Over Max Decay", s_Decay, *this) * timeStep;
        m_fManaAvailable = std::max(m_fManaAvailable, capacity);
    } else if (m_fManaAvailable < capacity) {
        float rate = 0.0f;
        if (!EvaluateDerivedNamed("Mana Replenishment Rate", rate)) return;
        m_fManaAvailable = std::min(m_fManaAvailable + rate * timeStep, capacity);
    }
}

void CAICharacterProfile::UpdateHitPoints(CEntityDestructable& entity, float timeStep)
{
    const float maximum = entity.GetMaxHitPoints();
    const float current = entity.GetHitPoints();
    if (current < maximum) {
        float rate = 0.0f;
        if (EvaluateDerivedNamed("HealingRate", rate)) entity.Heal(rate * 0.1f * timeStep);
    } else if (current > maximum) {
        static SKeptIndex s_Decay;
        const float decay = CannedValue("HP Over Max Decay", s_Decay, *this) * timeStep;
        entity.TakeDamage(std::min(decay, current - maximum), CEntityDestructable::UnavoidableDamageType(), nullptr,
                          false);
    }
}
