/*
 * Lets scripts act on characters: strike or launch with the weapon in use, deal or cancel damage,
 * clear critical hits, change modes, names and selections, and show a message or the credits. In
 * the character actions a target text becomes a part, from which the profile, inventory or AI that
 * does the work is fetched. Some resolve one part with FindSingleTarget and act in Execute, while
 * others let ExecuteOnTargets reach ExecuteOnTarget for the matching parts. The helpers at the top
 * hold the shared look-up with its fallback on the current plug-in user and the notice to a
 * critical-hit effect that it ends.
 */
#include "rpg/rules/actions/CharacterScriptActions.h"

#include "rpg/ai/player/PointClickAI.h"
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/rules/character/GenderNames.h"
#include "rpg/rules/critical/CriticalHitEffect.h"
#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/rules/damage/DamageCoordinator.h"
#include "rpg/rules/damage/QURNDamage.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/ingame/EndGameCreditsWindow.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/ThemedWindow.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/animated/EntityDestructable.h"

#include <cstddef>

namespace {

constexpr float        kBigOverlaySeconds = 3.0f;
constexpr std::int32_t kPlaceCentred = 6;  // the toolkit's placement centred on the parent

CTargetNameProperty* Target(const char* name, std::uint32_t offset, const char* initial)
{
    return new CTargetNameProperty(name, offset, sizeof(CStr), 1, initial, nullptr);
}

// Returns the property it was given, so help can be added inside the AddProperty call.
CProperty* WithHelp(CProperty* property, const char* help)
{
    property->SetHelpText(help);
    return property;
}

// The one part the text names and its profile, falling back on the current plug-in user.
CAICharacterProfile* ProfileWithFallback(CAction& action, CMap* map, const CStr& text, CLayerPart* triggerPart,
                                         CAI* triggerAI, CLayerPart* instigator)
{
    // The named part's own profile wins here and the plug-in user is asked only without one, so an
    // item's script can still name another character.
    CLayerPart* part = CAction::FindSingleTarget(map, text, triggerPart, instigator, triggerAI, &action, true, nullptr,
                                                 nullptr);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(part);
    return profile ? profile : GetCurrentPlugInUser();
}

// False for null too, so a caller may use the part once this holds.
bool IsAnimated(const CLayerPart* part)
{
    return part && part->IsKindOf(CEntityAnimated::GetStaticClassInfo());
}

// Tells the effect that it no longer acts on the character. The entry in the profile's list stays,
// and the caller removes it. An index outside the effect list or a definition with no effect is
// passed over silently.
void NotifyDeselected(std::uint32_t effect, CAICharacterProfile& profile, CLayerPart* part)
{
    CCriticalHitEffectList& effects = GetCriticalHitEffectList();
    const CCriticalHitEffect* definition = effect < effects.GetCount() ? effects.GetAt(effect) : nullptr;
    if (!definition || !definition->GetEffectToApply()) return;
    PlugInSelectionRecord selection;
    selection.profile = &profile;
    selection.character = part;
    definition->GetEffectToApply()->NotifyDeselected(selection);
}

}  // namespace

// ---- weapon ---------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CActionExecutePlugInBehaviorMethod, CAction, 1.0f)

void CActionExecutePlugInBehaviorMethod::RegisterProperties(CClassInfo& info)
{
    using C = CActionExecutePlugInBehaviorMethod;
    info.SetCategory("Action/Script");
    info.AddProperty(WithHelp(Target("Object containing plugin behaviors", MemberOffset(&C::m_Object), "$instigator"),
                              "This is the object that is executing the method, it MUST contain an "
                              "AICharacterProfile ."));
    auto* method = new CIntProperty("Method to execute", MemberOffset(&C::m_nMethod), 4, 1, kStrikeCurrentTarget,
                                    nullptr, 0, 0);
    method->AddValueName(kStrikeCurrentTarget, "Strike Current Target");
    method->AddValueName(kLaunchAtCurrentTarget, "Launch At Current Target");
    info.AddProperty(method);
    auto* target = new CIntProperty("Target Selection", MemberOffset(&C::m_nTarget), 4, 1, kInstigatorsTarget, nullptr,
                                    0, 0);
    target->AddValueName(kInstigatorsTarget, "Instigators Current Target");
    target->AddValueName(kTriggerPart, "Trigger Layer Part");
    target->AddValueName(kInstigator, "Instigator");
    target->AddValueName(kTriggersTarget, "Triggers Current Target");
    info.AddProperty(target);
}

// Answers for a launch with the weapon's own result, but for a strike with true whenever the
// weapon was asked to strike.
bool CActionExecutePlugInBehaviorMethod::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                                 CLayerPart* instigator)
{
    CLayerPart* object = FindSingleTarget(map, m_Object, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    if (!IsAnimated(object)) return false;
    CLayerPart* target = nullptr;
    switch (m_nTarget) {
    // Reads the target of the executing object, which is the instigator only while "Object
    // containing plugin behaviors" names it, as it does by default.
    case kInstigatorsTarget: target = object->GetTarget(); break;
    case kTriggerPart: target = triggerPart; break;
    case kInstigator: target = instigator; break;
    case kTriggersTarget: target = triggerPart ? triggerPart->GetTarget() : nullptr; break;
    // A value outside the four choices stops here, before a weapon is looked up.
    default: return false;
    }
    CAICharacterProfile*          profile = CAICharacterProfile::GetFromLayerPart(object);
    CContainerForPlugInBehaviors* weapon = CAICharacterProfile::GetWeaponInUse(object);
    // The target may still be null at this point; only a missing profile or weapon ends the
    // action.
    if (!profile || !weapon) return false;
    // Any method value other than the launch falls through to the strike.
    if (m_nMethod == kLaunchAtCurrentTarget) {
        CLaunchRequest launch;
        launch.user = object;
        launch.profile = profile;
        launch.target = target;
        launch.item = weapon;
        // The launch also carries the skill being cast, which the strike below does not.
        launch.skill = profile->GetSkillBeingCast();
        // A launch that would fire nothing is refused before any mana or charge is spent.
        return weapon->Launch(launch);
    }
    CPlugInUseContext blow;
    blow.user = object;
    blow.profile = profile;
    blow.target = target;
    blow.weaponContainer = weapon;
    weapon->Strike(blow);
    return true;
}

// ---- critical hits ------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CActionRemoveCriticalHits, CAction, 1.0f)

void CActionRemoveCriticalHits::RegisterProperties(CClassInfo& info)
{
    using C = CActionRemoveCriticalHits;
    info.AddProperty(Target("Remove critical hits from", MemberOffset(&C::m_From), "$Instigator"));
    info.AddProperty(WithHelp(new CBoolProperty("Remove All", MemberOffset(&C::m_bRemoveAll), 1, 1, true, nullptr),
                              "Check to remove all non instantaneous critical hits from a character, this would "
                              "normally be done by some kind of healing potion"));
    info.AddProperty(WithHelp(new CVirtualArrayItemProperty("Remove Specific", MemberOffset(&C::m_nRemoveSpecific), 4,
                                                            1, &GetCriticalHitEffectList(), nullptr, nullptr),
                              "Removes the specific critical hit type regardless of whether it is an instantenious "
                              "effect or not, this is usually done by the critical hit effect scripts which need to "
                              "remove themselves from the active list once their effect is completed"));
}

// Works in two independent passes. "Remove All" is on by default and empties the list, so the
// second pass then has nothing to find; to take away one chosen effect and keep the rest, it must
// be off.
bool CActionRemoveCriticalHits::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* part = FindSingleTarget(map, m_From, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    CAICharacterProfile* profile = IsAnimated(part) ? CAICharacterProfile::GetFromLayerPart(part) : nullptr;
    if (!profile) return false;
    if (m_bRemoveAll) {
        // The effects are all told before the first entry goes, so this loop walks a list that it
        // does not shrink itself.
        for (const std::uint32_t effect : profile->GetCriticalHitsApplied()) NotifyDeselected(effect, *profile, part);
        // Removed from the end: with three entries the indexes are 2, 1 and 0, each valid when
        // used and with no later entry left to move up.
        while (profile->GetCriticalHitsApplied().GetCount() > 0)
            profile->RemoveCriticalHitAt(profile->GetCriticalHitsApplied().GetCount() - 1);
    }
    // Index 0 cannot be named specifically: 0 is read as no choice.
    if (m_nRemoveSpecific != 0) {
        const auto& applied = profile->GetCriticalHitsApplied();
        // Only the first match goes. With 4, 7, 4 applied and 4 chosen, index 0 is removed, the
        // loop ends and one 4 stays. Going on after the removal would use i on a list that has
        // changed.
        for (std::uint32_t i = 0; i < applied.GetCount(); ++i) {
            if (applied[i] != m_nRemoveSpecific) continue;
            NotifyDeselected(m_nRemoveSpecific, *profile, part);
            profile->RemoveCriticalHitAt(i);
            break;
        }
    }
    // True as well when nothing matched; false means only that there was no animated part with a
    // profile.
    return true;
}

// ---- weapon mode, gender, name ------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CActionSetWeaponMode, CAction, 1.0f)

void CActionSetWeaponMode::RegisterProperties(CClassInfo& info)
{
    using C = CActionSetWeaponMode;
    auto* mode = new CIntProperty("Weapon Mode To Set", MemberOffset(&C::m_nMode), 4, 1,
                                  CAICharacterProfile::kPrimaryWeapon, nullptr, 0, 0);
    mode->AddValueName(CAICharacterProfile::kPrimaryWeapon, "Primary Weapon");
    mode->AddValueName(CAICharacterProfile::kSecondaryWeapon, "Secondary Weapon");
    info.AddProperty(mode);
    info.AddProperty(Target("Character To Set", MemberOffset(&C::m_Character), "$Instigator"));
}

bool CActionSetWeaponMode::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CAICharacterProfile* profile = ProfileWithFallback(*this, map, m_Character, triggerPart, triggerAI, instigator);
    if (!profile) return false;
    // The profile may be that of the plug-in user, so an item's script whose target has no profile
    // switches the mode of its user.
    profile->SetWeaponMode(m_nMode);
    return true;
}

IMPLEMENT_CLASS_INFO(CSetCharacterGenderAction, CAction, 1.0f)

void CSetCharacterGenderAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetCharacterGenderAction;
    info.SetCategory("Action/Cheats used for Testing");
    info.AddProperty(Target("Character to change", MemberOffset(&C::m_Character), "$instigator"));
    info.AddProperty(new CVirtualArrayItemProperty("Gender", MemberOffset(&C::m_nGender), 4, 1, &GetGenderNames(),
                                                   nullptr, nullptr));
}

// The class passed on limits the targets to destructable entities; the change itself is made in
// ExecuteOnTarget.
bool CSetCharacterGenderAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Character, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityDestructable::GetStaticClassInfo());
}

// Answers false even after setting the gender, so success cannot be read from it.
bool CSetCharacterGenderAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    if (CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(target)) profile->SetGender(m_nGender);
    return false;
}

IMPLEMENT_CLASS_INFO(CSetCharacterDisplayNameAction, CAction, 1.0f)

void CSetCharacterDisplayNameAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetCharacterDisplayNameAction;
    info.SetCategory("Action/RPG Stats");
    info.AddProperty(WithHelp(Target("Scriping name of LayerPart", MemberOffset(&C::m_Character), "$instigator"),
                              "This is what scripting name of the LayerPart and NOT necessarily the old display name"));
    info.AddProperty(WithHelp(
        CStringProperty::CStringPropertyLocalized("New Display Name", MemberOffset(&C::m_NewName),
                                                  sizeof(CLocalizedText), 1, "Dr. %s[OldName]", nullptr),
        "This is what the display name of the character will be changed to.  It may include the special token "
        "%s[OldName] to incorporate the old name as part of the new name.  Use this if you don't want to compleatly "
        "change the name, but just want to prepend or postpent something to the name"));
}

bool CSetCharacterDisplayNameAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                             CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Character, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityDestructable::GetStaticClassInfo());
}

bool CSetCharacterDisplayNameAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(target);
    if (!profile) return false;
    // Works on a copy, so the text with its token stays for the next target.
    CStr name(m_NewName.GetText());
    // The default "Dr. %s[OldName]" turns "Guard" into "Dr. Guard". The old name is read at each
    // run, so a second run gives "Dr. Dr. Guard". A text without the token replaces the name
    // entirely.
    name.ReplaceFirst("%s[OldName]", profile->GetUserAssignedName());
    profile->SetUserAssignedName(name.GetCString());
    return false;
}

// ---- selections and controls --------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CActionSelectSkill, CAction, 1.0f)

void CActionSelectSkill::RegisterProperties(CClassInfo& info)
{
    using C = CActionSelectSkill;
    info.AddProperty(Target("Character to select skill", MemberOffset(&C::m_Character), "$instigator"));
    info.AddProperty(new CVirtualArrayItemProperty("Skill to select", MemberOffset(&C::m_nSkill), 4, 1,
                                                   &GetSkillDescriptionList(), nullptr, nullptr));
}

bool CActionSelectSkill::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CAICharacterProfile* profile = ProfileWithFallback(*this, map, m_Character, triggerPart, triggerAI, instigator);
    if (!profile) return false;
    profile->SelectSkill(m_nSkill);
    // True says that a profile was found, not that the skill could be selected.
    return true;
}

IMPLEMENT_CLASS_INFO(CActionSelectInventoryItemSlot, CAction, 1.0f)

void CActionSelectInventoryItemSlot::RegisterProperties(CClassInfo& info)
{
    using C = CActionSelectInventoryItemSlot;
    info.AddProperty(Target("Character to select item", MemberOffset(&C::m_Character), "$instigator"));
    info.AddProperty(new CIntProperty("Inventory Slot To Select", MemberOffset(&C::m_nSlot), 4, 1, 0, nullptr, 0, 0));
}

// Has no fallback on the plug-in user: the inventory is read from the part itself and must belong
// to the same character as the profile.
bool CActionSelectInventoryItemSlot::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                             CLayerPart* instigator)
{
    CLayerPart* part =
        FindSingleTarget(map, m_Character, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(part);
    auto* inventory = part ? static_cast<CAIInventory*>(part->FindAI(CAIInventory::GetStaticClassInfo(), false))
                           : nullptr;
    // The slot is signed, and -1 would become 4294967295 in the cast below, so negative slots are
    // turned away first.
    if (!profile || !inventory || m_nSlot < 0) return false;
    profile->EquipItem(*inventory, static_cast<std::uint32_t>(m_nSlot), 0);
    return true;
}

IMPLEMENT_CLASS_INFO(CActionResetPointClickAI, CAction, 1.0f)

void CActionResetPointClickAI::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(
        Target("Character with PointClickAI", MemberOffset(&CActionResetPointClickAI::m_Character), "$instigator"));
}

// Needs no profile, only a CPointClickAI on the part; false when there is none to reset.
bool CActionResetPointClickAI::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* part =
        FindSingleTarget(map, m_Character, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    auto* ai = part ? static_cast<CPointClickAI*>(part->FindAI(CPointClickAI::GetStaticClassInfo(), false)) : nullptr;
    if (!ai) return false;
    ai->Reset();
    return true;
}

// ---- damage -------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CActionDoDamage, CAction, 1.0f)

void CActionDoDamage::RegisterProperties(CClassInfo& info)
{
    using C = CActionDoDamage;
    info.AddProperty(WithHelp(
        Target("Character Doing Damage", MemberOffset(&C::m_Attacker), "$trigger"),
        "This is the character actually doing the damage, you can leave this blank most of the time, but if the damage "
        "value expressions contain references to any character attributes or skills or anything specific to the "
        "attacking character this needs to be set correctly"));
    info.AddProperty(Target("Character To Damage", MemberOffset(&C::m_Victim), "$instigator"));
    info.AddProperty(WithHelp(
        new CBoolProperty("Defend Against", MemberOffset(&C::m_bDefendAgainst), 1, 1, true, nullptr),
        "Check this box if the thing we're hitting is supposed to use its damage resistance & damage threshold values "
        "to defend against the hit, if not checked then the full amount of the damage will always be done"));
    info.AddProperty(WithHelp(
        new CBoolProperty("No Friendly Fire Check", MemberOffset(&C::m_bNoFriendlyFireCheck), 1, 1, false, nullptr),
        "Check this box if the damage is supposed to be done to any object, regardless of whether it's friend or foe "
        "to whoever is doing the damage"));
    using A = TProfileArray<CObject*>;
    // The array property wants offsets from the start of the action, so each one is the list's own
    // offset plus that of the member within it: a list at 40 whose count sits at 8 would give 48.
    const std::uint32_t damages = MemberOffset(&C::m_DamageList);
    auto* list = new CArrayProperty("Damages", damages + offsetof(A, m_nCount), sizeof(A),
                                    damages + offsetof(A, m_nCapacity), damages + offsetof(A, m_pData), damages, true,
                                    new CObjectPointerProperty("Damage", 0, sizeof(CObject*), 1,
                                                               CQURNDamage::GetStaticClassInfo(), nullptr, nullptr),
                                    1, nullptr);
    list->SetSecondaryName("m_DamageList");
    info.AddProperty(list);
}

// Takes one hit through the coordinator's stages from start to finish. The order matters, as each
// stage works on what the earlier ones left: amounts are set, reduced, converted and summed before
// the defender is hit, and the attacker's share comes last.
bool CActionDoDamage::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* attacker =
        FindSingleTarget(map, m_Attacker, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    CLayerPart* victim = FindSingleTarget(map, m_Victim, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    // Both must exist, even if the damage expressions read nothing from the attacker. With the
    // default texts the attacker is the trigger and the victim the instigator, so a trap hurts
    // whoever set it off.
    if (!attacker || !victim) return false;
    // The bundle holds nothing but its defaults and has to outlive the hit that is given its
    // address. Declared first, it is destroyed last.
    CCanOfWhoopAss bundle;
    bundle.ResetToDefaults();
    CDamageCoordinator hit;
    // The damage rows are lent from m_DamageList and stay owned by this action, which can deal
    // them again on its next run.
    hit.InitializeForHit(0, attacker, victim, &bundle, m_DamageList.begin(), m_DamageList.GetCount(), nullptr,
                         m_bNoFriendlyFireCheck != 0);
    hit.AddBonusDamage(5);
    // Described before the resistances, so this step sees the amounts as dealt and not as reduced.
    hit.DescribeDamageByType();
    // Skipped without "Defend Against", so the total below is then formed from the full amounts.
    if (m_bDefendAgainst) hit.ApplyDefenderResistances();
    // Placed after the resistances, so an amount they bring below zero is converted too, and
    // before the total, which then includes the result.
    hit.ConvertNegativeDamageToHealing();
    hit.TotalDamageToDefender();
    hit.FinishDamageDescriptions();
    // The defender is settled first; drain and returned damage are worked out afterwards and reach
    // the attacker in one step through ApplyToAttacker.
    hit.ReportAndApplyToDefender();
    hit.ComputeLifeDrain(0);
    hit.ComputeDamageReturnedToAttacker();
    hit.ApplyToAttacker();
    // Drops the hit's references to the two characters before it goes out of scope.
    hit.ClearParticipants();
    return true;
}

IMPLEMENT_CLASS_INFO(CActionCancelPendingDamageOverTime, CAction, 1.0f)

void CActionCancelPendingDamageOverTime::RegisterProperties(CClassInfo& info)
{
    using C = CActionCancelPendingDamageOverTime;
    info.AddProperty(Target("Target Character", MemberOffset(&C::m_Character), "$instigator"));
    info.AddProperty(new CVirtualArrayItemProperty("Damage Type", MemberOffset(&C::m_nDamageType), 4, 1,
                                                   &GetQURNDamageTypeList(), nullptr, nullptr));
}

bool CActionCancelPendingDamageOverTime::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                                 CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Character, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityDestructable::GetStaticClassInfo());
}

bool CActionCancelPendingDamageOverTime::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(target);
    if (!profile) return false;
    // Damage of other types stays queued. True means that a profile was found, even if nothing of
    // this type was waiting.
    profile->RemoveQueuedDamageOfType(m_nDamageType);
    return true;
}

IMPLEMENT_CLASS_INFO(CActionTurnOffSneaking, CAction, 1.0f)

void CActionTurnOffSneaking::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(Target("Target Character", MemberOffset(&CActionTurnOffSneaking::m_Character), "$instigator"));
}

bool CActionTurnOffSneaking::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Character, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityDestructable::GetStaticClassInfo());
}

// StopSneaking is called without asking whether the character is sneaking; the answer is false
// only without a profile.
bool CActionTurnOffSneaking::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(target);
    if (!profile) return false;
    profile->StopSneaking();
    return true;
}

// ---- presentation -------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CPrintBigOverlayMessageAction, CAction, 1.0f)

void CPrintBigOverlayMessageAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Text");
    info.AddProperty(WithHelp(CStringProperty::CStringPropertyLocalized(
                                  "Text to print", MemberOffset(&CPrintBigOverlayMessageAction::m_Text),
                                  sizeof(CLocalizedText), 1, "", nullptr),
                              "This is the text that will be localized and then displayed on the screen"));
}

// Trigger and instigator are ignored, as the message belongs to the whole screen and not to a
// character.
bool CPrintBigOverlayMessageAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    // The overlay is a feature of CQURNLayerHolder; with another kind of game, or none, the cast
    // gives null, nothing is shown and the action still succeeds.
    if (auto* game = dynamic_cast<CQURNLayerHolder*>(GetGame())) game->ShowBigOverlayMessage(m_Text.GetText(),
                                                                                               kBigOverlaySeconds);
    return true;
}

// ---- the end of the game ------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CShowCreditsAction, CAction, 1.0f)

void CShowCreditsAction::RegisterProperties(CClassInfo& info) { info.SetCategory("Action/Miscellaneous"); }

// Asks the session to end and opens the credits over the current screen. The two are independent:
// without a CQURNLayerHolder no end is requested, yet the credits still open if there is a screen.
bool CShowCreditsAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    // The credits window takes its theme from the window it is made under.
    CJThemedWindow theme("QURN Primary Skin Theme");
    CGameBase* game = GetGame();
    if (auto* session = dynamic_cast<CQURNLayerHolder*>(game)) session->RequestEndGame();
    // The new window is either handed to the screen or destroyed below, so neither branch leaves
    // it behind. With no game there is no screen either, which leads to the Destroy branch.
    auto* credits = new CEndGameCreditsWindow(&theme);
    if (CScreenWindow* screen = game ? game->GetScreenWindow() : nullptr)
        screen->OpenModalWindowOnTop(credits, kPlaceCentred);
    else
        credits->Destroy();
    return true;
}
