/*
 * Decides whether a part may set off a trigger, and runs the trigger's action under the once-only
 * and switch rules. These are separate steps: FireAction does not itself ask IsValidTriggerer, so
 * a caller has to filter its candidate first. Both read fields that are filled through the
 * registered properties, and an old "Required Name" line is turned into the same filter fields
 * while a file is read.
 */
#include "rpg/script/triggers/TriggerAI.h"

#include "rpg/ai/attack/ShotAI.h"
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/script/Action.h"
#include "rpg/script/parts/Switches.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CTriggerAI, CLayerPartAI, 7.0f)

void CTriggerAI::RegisterProperties(CClassInfo& info)
{
    using C = CTriggerAI;
    info.SetCategory("AI/Trigger");
    // Each switch is a one-byte field. The default given here repeats the member's initialiser in
    // the header, so the two must be changed together.
    auto flag = [&info](const char* name, std::uint32_t offset, bool value) {
        info.AddProperty(new CBoolProperty(name, offset, 1, 1, value, nullptr));
    };
    flag("Trigger Only Once", MemberOffset(&C::m_bTriggerOnlyOnce), false);
    flag("Debug/Was Triggered", MemberOffset(&C::m_bWasTriggered), false);
    flag("Auto-Flip Switch", MemberOffset(&C::m_bAutoFlipSwitch), true);
    flag("Triggered By/Trigge Must Have HP", MemberOffset(&C::m_bTriggerMustHaveHP), false);
    flag("Triggered By/Triggered By Anything", MemberOffset(&C::m_bTriggeredByAnything), false);
    flag("Triggered By/Triggered By Players", MemberOffset(&C::m_bTriggeredByPlayers), true);
    flag("Triggered By/Triggered By Player Friends", MemberOffset(&C::m_bTriggeredByPlayerFriends), false);
    flag("Triggered By/Triggered By Enemies", MemberOffset(&C::m_bTriggeredByEnemies), false);
    flag("Triggered By/Triggered By Projectiles", MemberOffset(&C::m_bTriggeredByProjectiles), false);
    flag("Triggered By/Triggered By Companions", MemberOffset(&C::m_bTriggeredByCompanions), false);
    info.AddProperty(new CTargetNameProperty("Triggered By/Triggered By Name", MemberOffset(&C::m_TriggeredByName),
                                             sizeof(CStr), 1, "", nullptr));
}

// Clearing the once-only switch arms a spent trigger again, even though "Was Triggered" stays set.
bool CTriggerAI::CanTrigger() const { return !(m_bTriggerOnlyOnce && m_bWasTriggered); }

namespace {

// The category bits are looked up once: the category list is fixed after start-up.
struct STriggerCategories {
    std::uint32_t player = GetCategoryBit("Player");
    std::uint32_t playerFriend = GetCategoryBit("Player Friend");
    std::uint32_t enemy = GetCategoryBit("Enemy");
    std::uint32_t companion = GetCategoryBit("Companion");
};

const STriggerCategories& TriggerCategories()
{
    // Filled on the first call and kept for the rest of the run, so the categories must be
    // registered before any trigger filters a candidate.
    static const STriggerCategories categories;
    return categories;
}

bool InCategory(const CLayerPart* part, std::uint32_t bit) { return bit != 0 && (part->GetFlags() & bit) != 0; }

}  // namespace

bool CTriggerAI::IsValidTriggerer(CLayerPart*, CLayerPart* candidate) const
{
    if (!candidate) return false;
    // A matching name, in any letter case, is accepted despite zero hit points or switches that
    // are off. A name that does not match refuses nothing: the tests below still apply.
    if (m_TriggeredByName.IsNotEmpty() && m_TriggeredByName.CompareNoCase(candidate->GetName()) == 0) return true;
    // Comes before "Anything", so a destroyed entity is refused even there. Parts that are not
    // destructible have no hit points to test and go on.
    if (m_bTriggerMustHaveHP && candidate->IsKindOf(CEntityDestructable::GetStaticClassInfo()) &&
        static_cast<CEntityDestructable*>(candidate)->GetHitPoints() <= 0.0f)
        return false;
    if (m_bTriggeredByAnything) return true;
    const STriggerCategories& categories = TriggerCategories();
    if (m_bTriggeredByPlayers && InCategory(candidate, categories.player)) return true;
    if (m_bTriggeredByPlayerFriends && InCategory(candidate, categories.playerFriend)) return true;
    if (m_bTriggeredByEnemies && InCategory(candidate, categories.enemy)) return true;
    // A projectile is known by the shot AI it carries, not by a category bit.
    if (m_bTriggeredByProjectiles && candidate->FindAI(CShotAI::GetStaticClassInfo(), false)) return true;
    return m_bTriggeredByCompanions && InCategory(candidate, categories.companion);
}

bool CTriggerAI::FireAction(CLayer* map, CAction*& field, CLayerPart* triggerPart, CLayerPart* instigator)
{
    if (!CanTrigger()) return false;
    // A switch away from its rest position refuses before the action runs, so the trigger is not
    // spent either.
    if (m_bAutoFlipSwitch && IsSwitch(triggerPart) && !IsSwitchAtRest(triggerPart)) return false;
    if (!ExecuteActionAsTrigger(map, field, triggerPart, instigator)) return false;
    m_bWasTriggered = 1;
    if (m_bAutoFlipSwitch) FlipSwitch(triggerPart);
    return true;
}

void CTriggerAI::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    if (CStr(name).CompareNoCase("Required Name") != 0) {
        CLayerPartAI::ReadCustomProperties(name, value, stream);
        return;
    }
    // An empty value keeps the name already held; if there is none, the category switches stay as
    // they were.
    if (value && *value) m_TriggeredByName = value;
    if (m_TriggeredByName.IsEmpty()) return;
    // With a name set, these switches would let other parts in as well. The companion switch is
    // not cleared, so companions can still be admitted beside the named part.
    m_bTriggeredByAnything = 0;
    m_bTriggeredByPlayers = 0;
    m_bTriggeredByPlayerFriends = 0;
    m_bTriggeredByEnemies = 0;
    m_bTriggeredByProjectiles = 0;
}
