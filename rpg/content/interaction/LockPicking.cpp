/*
 * Decides what happens when a character tries a locked object: a character that is trying to pick
 * locks rolls against its adjusted skill, and others need the matching key. Either way can unlock
 * the specifier, play a sound from the object's model and show text over the object. Failed picks
 * are remembered in dynamic values on the object itself, so they count for whoever tries next.
 * Those properties are registered with the specifier's class, which is why the public functions
 * that read them ask for its class info first.
 */
#include "rpg/content/interaction/LockPicking.h"

#include "rpg/ai/rendering/text/AIFloatingText.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/models/Model.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <climits>

namespace {

// The third failure makes the lock too complex for the skill value it was tried with.
constexpr std::int32_t kFailuresBeforeTooComplex = 3;

// These four stay null until RegisterLockProperties has run.
CIntProperty*              g_pLowestRefused = nullptr;    // on the locked part
CIntProperty*              g_pTriesAtHigherSkill = nullptr;  // on the locked part
CVirtualArrayItemProperty* g_pLockedSound = nullptr;      // on the part's model
CVirtualArrayItemProperty* g_pUnlockingSound = nullptr;   // on the part's model

// Only entities have a model; other parts, and entities without one, stay silent.
void PlayModelSound(CLayerPart& object, const CVirtualArrayItemProperty* property)
{
    const CModel* model =
        object.IsKindOf(CEntityBase::GetStaticClassInfo()) ? static_cast<CEntityBase&>(object).GetModel() : nullptr;
    if (model) object.PlaySound(property->GetValue(*model));
}

void SayOverObject(CLayerPart& object, const CLocalizedCaption& caption) { CAIFloatingText::AddLine(&object, caption); }

void StayLocked(CLayerPart& object, const CLocalizedCaption& caption)
{
    PlayModelSound(object, g_pLockedSound);
    SayOverObject(object, caption);
}

// Rolls once per call. With skill 60 and an adjustment of -20 the value is 40, which gives a
// chance of 0.40. A character without a profile gets no roll, sound or text.
ELockAttempt TryToPick(CLayerPart& object, CAIInteractionSpecifier& specifier, CLayerPart& character)
{
    static const CLocalizedCaption tooComplex("Too Complex",
                                              "Shown when the player is not skilled enough to open a locked door or chest.");
    static const CLocalizedCaption failed("Failed", "Shown when the player fails to pick a locked door or chest.");
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(&character);
    if (!profile) return ELockAttempt::kStaysClosed;
    const std::uint32_t skill = GetSkillDescriptionList().FindOrReport("Lockpick Disarm Traps", 0);
    const std::int32_t  adjustment = specifier.m_nLockPickAdjustment;
    // Wide sum: a skill near the integer limit does not wrap.
    const std::int32_t value = static_cast<std::int32_t>(
        std::max<std::int64_t>(std::min<std::int64_t>(std::int64_t{profile->GetSkillValue(skill)} + adjustment, 100),
                               INT32_MIN));
    // The comparison includes equality: once 40 has been recorded, a picker at 40 is refused
    // without a roll and one at 41 may try. A refusal here does not add to the count of tries.
    if (value <= GetLowestSkillThatKnowsLockIsTooComplex(object)) {
        StayLocked(object, tooComplex);
        return ELockAttempt::kStaysClosed;
    }
    // Only the chance is raised to 0; the comparison above and the record below use the value as
    // it is, which may be negative.
    const std::int32_t chance = std::max(value, 0);
    if (g_FirstRandom.Chance(static_cast<float>(chance) * 0.01f)) {
        // Harder locks pay more: an adjustment of -20 gives 5 * 22 = 110 points, while -2 or
        // anything easier gives the minimum of 20.
        profile->GiveExperiencePoints(std::max(20, 5 * (2 - adjustment)), true);
        specifier.Unlock();
        PlayModelSound(object, g_pUnlockingSound);
        return ELockAttempt::kOpened;
    }
    StayLocked(object, failed);
    // The count belongs to the object and adds up over all pickers. It goes 1, 2, and at 3 the
    // current value is recorded and the count starts again from 0.
    std::int32_t tries = GetNumTriesAtHigherSkillToPickLock(object) + 1;
    if (tries >= kFailuresBeforeTooComplex) {
        g_pLowestRefused->SetValue(object, value);
        tries = 0;
    }
    g_pTriesAtHigherSkill->SetValue(object, tries);
    return ELockAttempt::kStaysClosed;
}

void UseKey(CLayerPart& object, CAIInteractionSpecifier& specifier, CLayerPart& character)
{
    static const CLocalizedCaption locked("Locked", "Shown when the player trys to open a door or chest that is locked.");
    static const CLocalizedCaption unlocked("Unlocked",
                                            "Shown when the player uses a key to unlock a door or chest that is locked.");
    CAIInventory*   inventory = CAIInventory::GetFromLayerPart(&character);
    CInventoryItem* key = FindKeyFor(specifier, character);
    // Also the case for a character without an inventory, so the inventory pointer can be used
    // below without a test of its own.
    if (!key) {
        StayLocked(object, locked);
        return;
    }
    // The key is used up by opening the lock.
    inventory->DeleteItem(key, &character);  // out of every equipment slot first
    specifier.Unlock();
    PlayModelSound(object, g_pUnlockingSound);
    SayOverObject(object, unlocked);
}

}  // namespace

CInventoryItem* FindKeyFor(const CAIInteractionSpecifier& specifier, CLayerPart& character)
{
    const CAIInventory* inventory = CAIInventory::GetFromLayerPart(&character);
    return inventory ? inventory->FindItemByOriginalIndex(specifier.m_nKeyItem) : nullptr;
}

// Only a successful pick answers kOpened. A key unlocks the specifier but still answers
// kStaysClosed, so the caller has to read the lock state to learn of it.
ELockAttempt TryLock(CLayerPart& object, CAIInteractionSpecifier& specifier, CLayerPart& character)
{
    CAIInteractionSpecifier::GetStaticClassInfo();  // registers the lock's properties
    const CEntityCharacter* picker = AsCharacter(&character);
    // A part that is not a character cannot pick and goes on to the key.
    if (picker && IsTryingToPickLock(*picker)) return TryToPick(object, specifier, character);
    UseKey(object, specifier, character);
    return ELockAttempt::kStaysClosed;
}

std::int32_t GetLowestSkillThatKnowsLockIsTooComplex(const CLayerPart& object)
{
    // Without this call the property pointer could still be null when the value is read before
    // anything else has used the specifier's class.
    CAIInteractionSpecifier::GetStaticClassInfo();
    return g_pLowestRefused->GetValue(object);
}

std::int32_t GetNumTriesAtHigherSkillToPickLock(const CLayerPart& object)
{
    CAIInteractionSpecifier::GetStaticClassInfo();
    return g_pTriesAtHigherSkill->GetValue(object);
}

void RegisterLockProperties()
{
    CClassInfo* part = CLayerPart::GetStaticClassInfo();
    // The default of -1000 lies below what a new lock can yield: skill 0 with the lowest
    // adjustment of -300 gives -300, so the first try gets its roll.
    g_pLowestRefused = new CIntProperty("LowestSkillThatKnowsLockIsTooComplex", 0, 4, 1, -1000, nullptr, 0, 0);
    g_pLowestRefused->AddAsDynamicProperty(part, 0);
    g_pTriesAtHigherSkill = new CIntProperty("NumTriesAtHigherSkillToPickLock", 0, 4, 1, 0, nullptr, 0, 0);
    g_pTriesAtHigherSkill->AddAsDynamicProperty(part, 0);
    // Registered on the model's class, so the sounds are chosen per model and shared by the
    // objects that use it.
    const auto sound = [](const char* name) {
        auto* property = new CVirtualArrayItemProperty(name, 0, 4, 1, &GetSoundList(), "Error.wav", nullptr);
        property->SetTolerant(true);  // a sound list without the default plays nothing
        property->AddAsDynamicProperty(CModel::GetStaticClassInfo(), 0);
        return property;
    };
    g_pLockedSound = sound("Sound/Is Locked Sound");
    g_pUnlockingSound = sound("Sound/Unlocking Sound");
}
