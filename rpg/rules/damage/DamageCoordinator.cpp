/*
 * Resolves one blow, or one tick of infection, in separate steps that share the coordinator's
 * fields. An initializer binds the combatants and fills the damage bundle; later steps change the
 * bundle in place, total it into hit points and collect texts for the combat log. The reporting
 * step then heals and hurts the defender, and the last ones deal with what returns to the
 * attacker. Order matters, since each step reads what earlier ones left: resistances must act
 * before the total is taken, and the total must stand before the descriptions are finished.
 */
#include "rpg/rules/damage/DamageCoordinator.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/ai/rendering/text/AIFloatingText.h"
#include "rpg/content/dialog/DialogTreeInProgress.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/profile/QueuedDamage.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/rules/critical/CriticalHitExpressions.h"
#include "rpg/rules/critical/CriticalHitRoll.h"
#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/rules/damage/CombatLogMessages.h"
#include "rpg/rules/damage/QURNDamage.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/script/Action.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Small but above 0, so a blow with this total still passes tests for "more than 0";
// ReportAndApplyToDefender therefore asks for the evaded and dead flags separately.
constexpr float kDeadOrEvadedTotal = 0.0001f;

// Set when the class is registered; AppendDamageOverTime grows the array through it and so cannot
// run before that.
CArrayProperty* g_pDamagesProperty = nullptr;  // borrowed: the class's registered property

// A derived attribute of the game data, looked up by name until the list changes, read through the profile; false
// when there is no profile, the data lacks the name or the profile cannot supply the value (the
// step that needs it is then left undone, as for data made before the step existed).
struct SDerived {
    const char* name;
    SKeptIndex  kept = {};

    bool Read(CAICharacterProfile* profile, float& value)
    {
        if (!profile) return false;
        const std::uint32_t index = GetDerivedCharacterAttributeList().FindKept(name, kept);
        return index != kNoIndex && profile->GetDerivedAttributeValue(index, value);
    }
    bool IsSet(CAICharacterProfile* profile)
    {
        // Attributes are floats even where they act as switches, so a mode counts as on from 0.01
        // away from zero, in either direction.
        float value = 0.0f;
        return Read(profile, value) && std::fabs(value) >= 0.01f;
    }
};

SDerived g_BackstabMode{"Is Backstab Mode Enabled"};
SDerived g_PoisonMinimum{"Additional Poison Damage Minimum"};
SDerived g_PoisonMaximum{"Additional Poison Damage Maximum"};
SDerived g_BackstabExtra{"Successful Backstab Attack Extra Damage Percentage Zero To One"};
SDerived g_SniperMode{"Is Sniper Mode Enabled"};
SDerived g_SlayerMode{"Is Slayer Mode Enabled"};
SDerived g_ManaShield{"Mana Shield Percentage Zero To One"};
SDerived g_LifeDrain{"Melee Damage Percentage Gives Health To Attacker Zero To One"};
SDerived g_Deflector{"Elemental Deflector Percentage Zero To One"};
SDerived g_PhysicalReturn{"Physical Damage Percentage Given To Attacker Zero To One"};
SDerived g_BacklashChance{"Should Give Backlash Fire Damage To Attacker Percentage"};
SDerived g_BacklashDamage{"Backlash Fire Damage To Give Attacker"};

// A damage type of the game data by name, looked up until the list changes (a missing name is
// reported).
struct SNamedType {
    const char* name;
    SKeptIndex  kept = {};

    // The result is used as an index into the bundle, where an index outside the array reads as 0
    // and stores nothing.
    std::uint32_t Get() { return GetQURNDamageTypeList().FindKept(name, kept, true); }
};

SNamedType g_Poison{"Poison"};
SNamedType g_Fire{"Fire"};
SNamedType g_Cold{"Cold"};
SNamedType g_Electrical{"Electrical"};

bool IsPhysicalType(std::uint32_t type)
{
    CNamedResourceList<CQURNDamageType>& types = GetQURNDamageTypeList();
    // Bundle amounts may be indexed past the current end of the type list, so the bound is checked
    // first; a type without a definition counts as not physical.
    const CQURNDamageType* definition = type < types.GetCount() ? types.GetAt(type) : nullptr;
    return definition && definition->IsPhysical();
}

// The physical flag of each damage type, asked of the list once per type (the first 64 types): a
// step that totals the physical amounts and then scales them reads each flag twice.
class CPhysicalTypes {
public:
    bool operator()(std::uint32_t type)
    {
        // The masks hold 64 bits and a shift by 64 or more is undefined, so higher types are asked
        // of the list every time.
        if (type >= 64) return IsPhysicalType(type);
        const std::uint64_t bit = std::uint64_t{1} << type;
        // Two masks are needed to tell "not physical" from "not asked yet". For type 3 the bit is
        // 8: after a negative answer it is set in m_known and stays clear in m_physical.
        if (!(m_known & bit)) {
            m_known |= bit;
            if (IsPhysicalType(type)) m_physical |= bit;
        }
        return (m_physical & bit) != 0;
    }

private:
    std::uint64_t m_known = 0;
    std::uint64_t m_physical = 0;
};

// Sum of the whole-point amounts above 0.
float PositiveTotal(const CCanOfWhoopAss& bundle)
{
    float total = 0.0f;
    for (std::uint32_t type = 0; type < bundle.GetDamageTypeCount(); ++type)
        if (bundle.GetDamage(type) > 0.0f) total += RoundToDamagePoints(bundle.GetDamage(type));
    return total;
}

// Every physical amount := whole points of (whole points of amount x factor).
void ScalePhysical(CCanOfWhoopAss& bundle, float factor, CPhysicalTypes& physicalTypes)
{
    for (std::uint32_t type = 0; type < bundle.GetDamageTypeCount(); ++type)
        if (physicalTypes(type))
            bundle.SetDamage(type, RoundToDamagePoints(RoundToDamagePoints(bundle.GetDamage(type) * factor)));
}

float WholePointsOf(const CCanOfWhoopAss& bundle, SNamedType& type)
{
    return RoundToDamagePoints(bundle.GetDamage(type.Get()));
}

template <typename T>
T* As(CLayerPart* part)
{
    return part && part->IsKindOf(T::GetStaticClassInfo()) ? static_cast<T*>(part) : nullptr;
}

bool IsPaused()
{
    const CGameBase* game = GetGame();
    return game && game->IsPaused();
}

bool IsPlayerSide(const CLayerPart* part)
{
    // Either category bit is enough: the player and the player's friends count as the same side.
    const std::uint32_t sides = CLayerHolder::GetPlayerCategoryBit() | CLayerHolder::GetPlayerFriendCategoryBit();
    return part && (part->GetFlags() & sides) != 0;
}

void ShowFloatingText(CLayerPart* part, const CStr& text) { CAIFloatingText::AddLine(part, text); }

void ShowHealing(CLayerPart* part, float amount)
{
    CStr text;
    text.Format("+%d", RoundUpToInt32(amount));
    ShowFloatingText(part, text);
}

// The attack settings of a weapon's attack plug-ins, gathered into a cleared record.
PlugInAttackParameters AttackParametersOf(CContainerForPlugInBehaviors* weapon)
{
    PlugInAttackParameters parameters;
    if (weapon) weapon->GetAttackParameters(parameters);
    return parameters;
}

// Clones the action so that the coordinator holds one of its own, apart from the weapon's
// plug-ins. A null or an object that is not an action gives null, which later means that nothing
// is executed.
CAction* CopyAction(CObject* action)
{
    return action && action->IsKindOf(CAction::GetStaticClassInfo()) ? static_cast<CAction*>(action->Clone(0, 0))
                                                                      : nullptr;
}

CStr Number(std::int32_t value)
{
    CStr text;
    text.SetInt(value);
    return text;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CDamageCoordinator, CObject, 1.0f)

void CDamageCoordinator::RegisterProperties(CClassInfo& info)
{
    using C = CDamageCoordinator;
    // These helpers fix size, count and default for each kind of field, so the list below states
    // only what differs: name, member and, for integers, the initial value.
    const auto Float = [&](const char* name, float C::*member) {
        info.AddProperty(new CFloatProperty(name, MemberOffset(member), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    };
    const auto Text = [&](const char* name, CStr C::*member) {
        info.AddProperty(new CStringProperty(name, MemberOffset(member), sizeof(CStr), 1, "", nullptr));
    };
    const auto Int = [&](const char* name, std::int32_t C::*member, std::int32_t initial) {
        info.AddProperty(new CIntProperty(name, MemberOffset(member), 4, 1, initial, nullptr, 0, 0));
    };
    const auto Bool = [&](const char* name, std::uint8_t C::*member) {
        info.AddProperty(new CBoolProperty(name, MemberOffset(member), 1, 1, false, nullptr));
    };
    Float("Hit Points To Subtract From Defender", &C::m_fToDefender);
    Float("Hit Points To Subtract From Defender Physical", &C::m_fToDefenderPhysical);
    Float("Hit Points To Give To Defender", &C::m_fHealDefender);
    Float("Hit Points To Subtract From Attacker", &C::m_fToAttacker);
    Float("Hit Points To Give To Attacker Physical", &C::m_fHealAttacker);
    Text("Damage Description", &C::m_DamageDescription);
    Text("Damage By Type Description", &C::m_DamageByType);
    Text("Damage Resisted Description", &C::m_Resisted);
    Text("Healed Description", &C::m_Healed);
    Text("Mana Shield Description", &C::m_ManaShield);
    Text("Unresisted Damage Description", &C::m_Unresisted);
    Text("Backstab Percentage Description", &C::m_Backstab);
    Text("Critical Hit Description", &C::m_CriticalHit);
    Int("Critical Hit Effect Dice Roll", &C::m_nCriticalDice, 0);
    Int("Body Part Index", &C::m_nBodyPart, 0);
    Float("Is Critical Hit", &C::m_fIsCriticalHit);
    using A = TProfileArray<CObject*>;
    // As the array property takes offsets from the start of the object, the positions of count,
    // capacity and data inside the array are added to the member's own offset.
    const std::uint32_t damages = MemberOffset(&C::m_DamageOverTimeArray);
    g_pDamagesProperty = new CArrayProperty(
        "Damages", damages + offsetof(A, m_nCount), sizeof(A), damages + offsetof(A, m_nCapacity),
        damages + offsetof(A, m_pData), damages, true,
        new CObjectPointerProperty("Damage", 0, sizeof(CObject*), 1, CQURNDamageOverTime::GetStaticClassInfo(), nullptr,
                                   nullptr),
        1, nullptr);
    g_pDamagesProperty->SetSecondaryName("m_DamageOverTimeArray");
    info.AddProperty(g_pDamagesProperty);
    Text("Defending Name", &C::m_DefendingName);
    // Player numbers start at -1, since 0 would be a number like any other.
    Int("Defending Player Number", &C::m_nDefendingPlayer, -1);
    Int("Attacking Player Number", &C::m_nAttackingPlayer, -1);
    Text("Attacking Name", &C::m_AttackingName);
    info.AddProperty(NewActionProperty("Hit Action", MemberOffset(&C::m_pHitAction)));
    info.AddProperty(NewActionProperty("Miss Action", MemberOffset(&C::m_pMissAction)));
    Bool("Created By A Trap", &C::m_bCreatedByTrap);
    Bool("Successful Sneak", &C::m_bSuccessfulSneak);
    Bool("Infected", &C::m_bInfected);
    Bool("Hit Was Evaded", &C::m_bHitWasEvaded);
    Bool("Is Defender Already Dead", &C::m_bDefenderAlreadyDead);
    Bool("Initialized Without A CanOfWhoopAss", &C::m_bNoBundle);
}

// Fields are released while the members are still alive, which would no longer hold in the base
// destructor.
CDamageCoordinator::~CDamageCoordinator() { DestroyOwnFields(); }

void CDamageCoordinator::ResetToDefaults()
{
    CObject::ResetToDefaults();
    // The participant pointers and the two critical-hit flags are not registered as properties, so
    // they are cleared by hand.
    ClearParticipants();
}

void CDamageCoordinator::ClearParticipants()
{
    m_pAttacker = nullptr;
    m_pDefender = nullptr;
    m_pAttackerPart = nullptr;
    m_pDefenderPart = nullptr;
    m_pAttackerProfile = nullptr;
    m_pDefenderProfile = nullptr;
    m_pBundle = nullptr;
    m_pWeapon = nullptr;
    m_bCannotDefend = false;
    m_bSuppressReaction = false;
}

// Keeps the plain parts beside the typed pointers, because a part of another kind leaves the typed
// pointer null while the part itself is still needed as instigator, for the side test and for
// floating text.
void CDamageCoordinator::BindParticipants(CLayerPart* attacker, CLayerPart* defender)
{
    m_pAttackerPart = attacker;
    m_pDefenderPart = defender;
    m_pAttacker = As<CEntityAnimated>(attacker);
    m_pDefender = As<CEntityDestructable>(defender);
    m_pAttackerProfile = CAICharacterProfile::GetFromLayerPart(attacker);
    m_pDefenderProfile = CAICharacterProfile::GetFromLayerPart(defender);
    // Taken at binding, before this blow does anything, so it tells a defender who was dead
    // beforehand from one whom this blow kills.
    m_bDefenderAlreadyDead = m_pDefender && m_pDefender->GetHealthFraction() <= 0.0f ? 1 : 0;
}

// The test used by the steps that must still run for an evaded blow or a dead defender: it asks
// only about the pause, a missing bundle and a defender in dialog.
bool CDamageCoordinator::Blocked() const
{
    return IsPaused() || m_bNoBundle || IsNpcInDialog(m_pDefenderPart);
}

void CDamageCoordinator::AppendDamageOverTime(const CObject& damage)
{
    auto* copy = new CQURNDamageOverTime;
    // The copy gets its defaults first, so whatever the source does not supply still has a defined
    // value.
    copy->ResetToDefaults();
    copy->CopyPropertiesFrom(damage);
    *static_cast<CObject**>(g_pDamagesProperty->AppendElement(this)) = copy;
}

// Starts a direct blow. The participants are bound even when the game is paused or the defender is
// in dialog, but then nothing else is filled in. An evaded blow keeps its names, actions and
// bundle, yet gathers no damage.
void CDamageCoordinator::InitializeForHit(std::int32_t kind, CLayerPart* attacker, CLayerPart* defender,
                                          CCanOfWhoopAss* bundle, CObject* const* damages,
                                          std::uint32_t damageCount, CContainerForPlugInBehaviors* weapon, bool)
{
    ResetToDefaults();
    BindParticipants(attacker, defender);
    if (IsNpcInDialog(defender) || IsPaused()) return;
    m_pWeapon = weapon;
    if (m_pAttackerProfile) {
        m_AttackingName = m_pAttackerProfile->GetUserAssignedName();
        // The state is read before sneaking is ended; the other way round, no blow would count as
        // a sneak attack. Striking ends the sneaking whether or not the blow lands.
        m_bSuccessfulSneak = m_pAttackerProfile->IsSneaking() ? 1 : 0;
        m_pAttackerProfile->StopSneaking();
    }
    // A blow without a named character behind it is a trap's, and the log names it so.
    if (m_AttackingName.IsEmpty()) {
        m_bCreatedByTrap = 1;
        m_AttackingName = GetTrapWord();
    }
    if (m_pDefenderProfile) m_DefendingName = m_pDefenderProfile->GetUserAssignedName();

    // Sneaking alone is not enough: with both combatants present, the flag survives only for an
    // attacker in backstab mode, with kind 1 or 3, who stands behind the defender.
    if (attacker && defender && m_bSuccessfulSneak) {
        bool behind = false;
        if (g_BackstabMode.IsSet(m_pAttackerProfile) && (kind == 1 || kind == 3)) {
            float angle = std::fmod(defender->GetAngleToPart(*attacker, nullptr, 1.0f), kTwoPi);
            // fmod keeps the sign of its argument, so a negative angle is moved up into the range
            // from 0 to 2 pi.
            if (angle < 0.0f) angle += kTwoPi;
            // The difference is wrapped into [0, pi]: an attacker just across the 0/2 pi seam
            // stands in front, not behind.
            float difference = std::fabs(angle - defender->GetFacingAngle());
            difference = std::fmod(difference, kTwoPi);
            // With an angle of 0.1 and a facing of 6.2 the raw difference is 6.1, which folds to
            // about 0.18: in front. From a quarter turn upwards the attacker counts as behind.
            if (difference > std::numbers::pi_v<float>) difference = kTwoPi - difference;
            behind = difference >= kHalfPi;
        }
        m_bSuccessfulSneak = behind ? 1 : 0;
    }

    // The actions are copied before the checks on the bundle, because an evaded blow still runs
    // its miss action.
    if (weapon) {
        const PlugInAttackParameters parameters = AttackParametersOf(weapon);
        m_pHitAction = CopyAction(parameters.actionOnHit);
        m_pMissAction = CopyAction(parameters.actionOnMiss);
    }
    if (!bundle) {
        m_bNoBundle = 1;
        return;
    }
    m_pBundle = bundle;
    if (bundle->GetHitMargin() == CCanOfWhoopAss::kEvaded) {
        m_bHitWasEvaded = 1;
        return;
    }
    // The amounts are evaluated with the attacker's profile as context, which is null for a blow
    // without a character behind it.
    if (damages && damageCount > 0) bundle->AddDamages(damages, damageCount, m_pAttackerProfile);
    // The bundle's over-time damages are copied into the coordinator's own array, which the log
    // text and the final queueing read.
    for (const auto& damage : bundle->GetDamagesOverTime())
        if (damage) AppendDamageOverTime(*damage);
}

// Starts a tick of damage already queued on the defender. No attacker is bound, so steps that need
// the attacker's profile do nothing, and the infected flag selects the infection lines of the log.
void CDamageCoordinator::InitializeForInfection(CLayerPart* defender, CObject* const* queued, std::uint32_t queuedCount,
                                                float seconds, CCanOfWhoopAss* bundle)
{
    ResetToDefaults();
    m_pDefenderPart = defender;
    m_pDefender = As<CEntityDestructable>(defender);
    m_bInfected = 1;
    if (IsNpcInDialog(defender)) return;
    m_pDefenderProfile = CAICharacterProfile::GetFromLayerPart(defender);
    if (m_pDefenderProfile) m_DefendingName = m_pDefenderProfile->GetUserAssignedName();
    if (!bundle) {
        m_bNoBundle = 1;
        return;
    }
    m_pBundle = bundle;
    for (std::uint32_t i = 0; queued && i < queuedCount; ++i) {
        if (!queued[i] || !queued[i]->IsKindOf(CQueuedDamage::GetStaticClassInfo())) continue;
        const auto* damage = static_cast<const CQueuedDamage*>(queued[i]);
        // Amounts are added to what is there, so several queued damages of one type build up: 6 a
        // second over 0.5 seconds adds 3. Rounding is left to later steps, which keeps fractions
        // of short ticks until they are summed.
        bundle->SetDamage(damage->m_nDamageType,
                          bundle->GetDamage(damage->m_nDamageType) + seconds * damage->m_fAmountEachSecond);
    }
}

// Binds the pair anew while amounts, texts and the critical dice stay as they are. Bundle and
// weapon are dropped, so steps that need the bundle do nothing afterwards, whereas applying
// effects and hit points still works.
void CDamageCoordinator::SetCombatants(CLayerPart* attacker, CLayerPart* defender)
{
    ClearParticipants();
    BindParticipants(attacker, defender);
}

void CDamageCoordinator::AddBonusDamage(std::int32_t kind)
{
    if (Stopped() || !m_pBundle || !m_pAttackerProfile) return;
    CCanOfWhoopAss& bundle = *m_pBundle;
    // A negative margin is a miss, which earns no bonuses; a margin of exactly 0 is a hit. The
    // attacker's offensive percentages further down are applied either way.
    if (!(bundle.GetHitMargin() < 0.0f)) {
        if (const std::uint32_t plusType = bundle.GetAdditionalDamageType(); plusType != 0)
            bundle.SetDamage(plusType, bundle.GetDamage(plusType) + bundle.GetAdditionalDamage());
        float minimum = 0.0f;
        float maximum = 0.0f;
        // Extra poison is for kind 1 only and needs both limits; if either attribute cannot be
        // read, no random number is drawn.
        if (kind == 1 && g_PoisonMinimum.Read(m_pAttackerProfile, minimum) &&
            g_PoisonMaximum.Read(m_pAttackerProfile, maximum)) {
            const std::int32_t  extra = g_FirstRandom.RandomRange(RoundToInt32(minimum), RoundToInt32(maximum));
            const std::uint32_t poison = g_Poison.Get();
            bundle.SetDamage(poison, RoundToDamagePoints(static_cast<float>(extra) + bundle.GetDamage(poison)));
        }
        float extra = 0.0f;
        if (kind == 1 && m_bSuccessfulSneak && g_BackstabExtra.Read(m_pAttackerProfile, extra)) {
            // The attribute is a fraction: 0.5 is written as "50" for the log and scales the
            // physical amounts by 1.5. This comes after the plus damage, so a physical plus damage
            // is scaled too.
            m_Backstab.Append(Number(RoundToInt32(extra * 100.0f)));
            CPhysicalTypes physicalTypes;
            ScalePhysical(bundle, 1.0f + extra, physicalTypes);
        }
    }
    m_pAttackerProfile->ApplyOffensiveDamagePercents(bundle);
}

// Uses Blocked so that an evaded blow or a dead defender still gets its token total. Otherwise the
// total is what the bundle holds now, so later changes to the bundle do not show in it.
void CDamageCoordinator::TotalDamageToDefender()
{
    if (Blocked()) return;
    if (m_bHitWasEvaded || m_bDefenderAlreadyDead)
        m_fToDefender = kDeadOrEvadedTotal;
    else if (m_pBundle)
        m_fToDefender = PositiveTotal(*m_pBundle);
}

// Decides whether the blow is critical, raises its physical amounts and describes the matching
// effects. Nothing is applied to the defender yet: dice and body part are stored so that
// ApplyCriticalHitEffects can walk the same table later.
void CDamageCoordinator::DetermineCriticalHit(std::int32_t kind)
{
    if (Stopped() || !m_pBundle || !m_pDefender || !m_pDefenderProfile || !m_pAttackerProfile) return;
    CCanOfWhoopAss&              bundle = *m_pBundle;
    const PlugInAttackParameters parameters =
        AttackParametersOf(CAICharacterProfile::GetWeaponInUse(m_pAttackerPart));
    std::int32_t criticalKind = kind;
    if (parameters.sniperModeAllowed && g_SniperMode.IsSet(m_pAttackerProfile)) criticalKind = 4;
    // Slayer mode is tested last and so wins over sniper mode when both are on; both kinds lead to
    // the luck rule below.
    if (parameters.slayerModeAllowed && g_SlayerMode.IsSet(m_pAttackerProfile)) criticalKind = 3;
    CCriticalHitExpressionContainer* rule = nullptr;
    if (criticalKind == 1) rule = GetCriticalHitExpressionMelee();
    else if (criticalKind == 2) rule = GetCriticalHitExpressionRanged();
    else if (criticalKind == 3 || criticalKind == 4) rule = GetCriticalHitExpressionLuck();
    CCriticalHitDamageIncreaseExpressionContainer* increase = GetCriticalHitDamageIncreaseExpression();

    const std::uint32_t bodyPart = GetTargetedBodyPartIndex(m_pAttackerProfile);
    // Drawn before it is known whether the blow is critical, so the number taken from the shared
    // generator does not depend on the result. Moving it would shift later random results.
    const std::uint32_t dice = g_FirstRandom.Random(100);

    CPhysicalTypes physicalTypes;
    float          physical = 0.0f;
    for (std::uint32_t type = 0; type < bundle.GetDamageTypeCount(); ++type)
        if (physicalTypes(type)) physical += RoundToDamagePoints(bundle.GetDamage(type));
    // This field holds a yes or no as 1 or 0, not an amount. A blow without physical damage cannot
    // be critical and ends here.
    m_fToDefenderPhysical = physical > 0.0f ? 1.0f : 0.0f;
    if (!(physical > 0.0f)) return;

    CExpression* shouldOccur = rule ? rule->GetShouldCriticalHitOccur() : nullptr;
    float        critical = 0.0f;
    // Both branches evaluate the same expression; the detailed one also logs how the value came
    // about.
    if (g_DetailExpressions.GetValue()) {
        CStr text("Is A Critical Hit=");
        EvaluateAndExplainOperand(shouldOccur, m_pAttackerProfile, critical, text, nullptr, 0);
        CGameEventLog::GetInstance().AddEvent(kEventTypeCriticalHitVerbose, text.GetCString(), nullptr, -1);
    } else if (!EvaluateOperand(shouldOccur, m_pAttackerProfile, critical)) {
        critical = 0.0f;
    }
    if (g_ForceEveryHitCritical.GetValue()) critical = -1.0f;
    m_fIsCriticalHit = critical;
    // Truth is judged by distance from zero, because a forced critical hit is stored as -1.
    if (!(std::fabs(critical) >= 0.01f)) return;

    float percent = 0.0f;
    if (increase && EvaluateOperand(increase->GetDamageIncreasePercent(), m_pAttackerProfile, percent) &&
        RoundToInt32(percent) > 0) {
        ScalePhysical(bundle, 1.0f + 0.01f * percent, physicalTypes);
        // The text rounds up while the scaling uses the exact value: 12.3 percent scales by 1.123
        // and reads " +13%". Sixteen places hold the two leading characters, any positive 32-bit
        // number and the percent sign.
        char       increaseText[16] = {' ', '+'};  // " +<percent>%"
        const auto number = std::to_chars(increaseText + 2, increaseText + sizeof increaseText - 1,
                                          RoundUpToInt32(percent)).ptr;
        *number = '%';
        m_CriticalHit.AppendChars(increaseText, static_cast<int>(number + 1 - increaseText));
    }
    m_nBodyPart = static_cast<std::int32_t>(bodyPart);
    m_nCriticalDice = static_cast<std::int32_t>(dice);
    RunCriticalTable(CriticalRollDescribe);
}

// Carries the coordinator's state into a roll and takes the two flags back out. They go in as they
// stand, so a flag raised by the describing walk is still known in the applying walk.
void CDamageCoordinator::RunCriticalTable(std::uint32_t passFlags)
{
    CCriticalHitRoll roll;
    roll.bodyPart = static_cast<std::uint32_t>(m_nBodyPart);
    roll.dice = static_cast<std::uint32_t>(m_nCriticalDice);
    roll.cannotDefend = m_bCannotDefend ? 1 : 0;
    roll.suppressReaction = m_bSuppressReaction ? 1 : 0;
    roll.passFlags = passFlags;
    roll.attacker = m_pAttackerPart;
    roll.defender = m_pDefenderPart;
    roll.description = &m_CriticalHit;
    ApplyBodyPartCriticalHits(roll);
    m_bCannotDefend = roll.cannotDefend != 0;
    m_bSuppressReaction = roll.suppressReaction != 0;
}

// The applying half of the critical hit. It relies on the dice and body part stored by
// DetermineCriticalHit and does nothing unless that step found the blow critical.
void CDamageCoordinator::ApplyCriticalHitEffects()
{
    if (Stopped() || !m_pDefender || !m_pDefenderProfile || !(std::fabs(m_fIsCriticalHit) >= 0.01f)) return;
    RunCriticalTable(CriticalRollSelect | CriticalRollStrike | CriticalRollRecord);
}

void CDamageCoordinator::DescribeDamageByType()
{
    if (Stopped() || !m_pBundle) return;
    if (m_DamageOverTimeArray.GetCount() > 0) {
        CNamedResourceList<CQURNDamageType>& types = GetQURNDamageTypeList();
        m_DamageByType.AppendChar('(');
        bool first = true;
        for (const CObject* object : m_DamageOverTimeArray) {
            const auto*            damage = static_cast<const CQURNDamage*>(object);
            // A null entry gets an index outside the list and is skipped by the same test as an
            // unknown type.
            const std::uint32_t    type = damage ? damage->GetDamageType() : kNoIndex;
            const CQURNDamageType* definition = type < types.GetCount() ? types.GetAt(type) : nullptr;
            if (!definition) continue;
            if (!first) m_DamageByType.Append(", ");
            first = false;
            m_DamageByType.Append(definition->GetShortDescription().GetText());
            // Over-time entries read as infections: a description containing the localized word
            // for damage gets the word for infection in its place. Only the first occurrence in
            // the text is replaced, and earlier entries have had theirs replaced already.
            m_DamageByType.ReplaceFirst(GetDamageWord(), GetInfectionWord());
        }
        m_DamageByType.AppendChar(')');
    }
    m_pBundle->AppendDamageTypesText(m_DamageByType);
    // Joins the over-time list and the direct list into one pair of brackets: "(Poison
    // Infection)(3 Fire)" becomes "(Poison Infection, 3 Fire)".
    m_DamageByType.ReplaceFirst(")(", ", ");
}

// Lets the defender's profile change the bundle and works out the resisted amount from the totals
// before and after. It is skipped when a critical effect has ruled out defence, so the critical
// hit must be determined first.
void CDamageCoordinator::ApplyDefenderResistances()
{
    if (Stopped() || !m_pBundle || !m_pDefender || !m_pDefenderProfile || m_bCannotDefend) return;
    const float before = PositiveTotal(*m_pBundle);
    m_pDefenderProfile->ApplyResistances(*m_pBundle);
    // Only amounts above 0 enter either total. If 10 Fire turns into -3, the resisted part is 10,
    // and the 3 is left for the healing step.
    const float resisted = before - PositiveTotal(*m_pBundle);
    if (resisted > 0.01f && m_Resisted.IsEmpty()) {
        m_Resisted = DescribeResisted(resisted);
        m_Unresisted = Number(RoundUpToInt32(before));
    } else if (resisted < 0.0f && m_DamageByType.IsNotEmpty()) {
        m_DamageByType.Empty();
        DescribeDamageByType();
    }
}

// Amounts below 0 heal the defender: -3 and -0.5 give 3 + 1 = 4. The bundle itself keeps them,
// which does no harm to the total because PositiveTotal skips them.
void CDamageCoordinator::ConvertNegativeDamageToHealing()
{
    if (Stopped() || !m_pBundle) return;
    float healing = 0.0f;
    for (std::uint32_t type = 0; type < m_pBundle->GetDamageTypeCount(); ++type)
        if (m_pBundle->GetDamage(type) < 0.0f) healing -= RoundToDamagePoints(m_pBundle->GetDamage(type));
    m_fHealDefender = healing;
    if (healing > 0.01f) m_Healed = DescribeHealed(healing);
}

void CDamageCoordinator::FinishDamageDescriptions()
{
    if (Stopped()) return;
    // At most one of the two remarks reaches the log: the resisted one when the damage outweighs
    // the healing, otherwise the healing one.
    if (m_Healed.IsNotEmpty() && m_Resisted.IsNotEmpty()) {
        if (m_fHealDefender < m_fToDefender)
            m_Healed.Empty();
        else
            m_Resisted.Empty();
    }
    // Damage is rounded up here, so any amount above 0 is shown as at least 1.
    m_DamageDescription.Append(Number(RoundUpToInt32(m_fToDefender)));
}

// Carries out the blow on the defender: action, healing, mana shield, texts, then damage. A
// defender who was dead at binding gets none of it.
void CDamageCoordinator::ReportAndApplyToDefender()
{
    if (Blocked() || m_bDefenderAlreadyDead) return;
    if (m_pDefender) {
        // The evaded flag is asked first because the total of an evaded blow is slightly above 0
        // and would otherwise choose the hit action.
        CAction*& action = m_bHitWasEvaded || !(m_fToDefender > 0.0f) ? m_pMissAction : m_pHitAction;
        if (action) action->Execute(m_pDefender->GetMap(), m_pAttackerPart, nullptr, m_pDefenderPart);
    }
    // An evaded blow is logged here and goes no further, so LogLine never has to deal with one.
    if (m_bHitWasEvaded) {
        CStr line = GetCombatLineTemplate(ECombatLine::kEvaded);
        line.ReplaceFirst("%s[Defender]", m_DefendingName);
        CGameEventLog::GetInstance().AddEvent(kEventTypeCombat3, line.GetCString(), nullptr, -1);
        return;
    }
    if (!m_pDefender || !m_pDefenderProfile) return;
    if (m_fHealDefender > 0.0f) {
        m_pDefender->Heal(m_fHealDefender);
        if (RoundToInt32(m_fHealDefender) >= 1) ShowHealing(m_pDefenderPart, m_fHealDefender);
    }
    float damage = m_fToDefender;
    float shieldShare = 0.0f;
    const float mana = m_pDefenderProfile->GetMana();
    if (g_ManaShield.Read(m_pDefenderProfile, shieldShare) && mana > 0.0f) {
        const float shielded = shieldShare * damage;
        // Mana pays for the shielded share and what it cannot cover falls back on the health: with
        // damage 20, share 0.5 and mana 4, 10 is shielded, 6 of it is uncovered, and 10 + 6 = 16
        // gets through.
        damage = (1.0f - shieldShare) * damage + (shielded > mana ? shielded - mana : 0.0f);
        m_pDefenderProfile->SpendMana(shielded);
        // Measured from the mana before and after instead of taken from the shielded amount, so
        // the log tells what was really spent.
        const float taken = mana - m_pDefenderProfile->GetMana();
        if (taken > 0.01f) m_ManaShield = DescribeManaShielded(taken);
    }
    // The floating number shows the blow before the mana shield; the health loses the reduced
    // amount.
    if (m_fToDefender > 0.0f) ShowFloatingText(m_pDefenderPart, m_DamageDescription);
    // Must come before TakeDamage: the kill test in LogLine adds this damage to what the defender
    // has already taken and would count it twice afterwards.
    LogLine(damage);
    if (damage > 0.0f) m_pDefender->TakeDamage(damage, 0, m_pAttackerPart, false);
    m_pDefenderProfile->QueueDamageOverTime(m_DamageOverTimeArray.begin(), m_DamageOverTimeArray.GetCount());
}

// Hands the collected texts and results to the combat-log functions, which decide whether a line
// is written and which. The damage passed in is the part left by the mana shield, and m_pDefender
// must not be null.
void CDamageCoordinator::LogLine(float damage)
{
    SCombatSides sides;
    sides.attackerIsPlayerSide = IsPlayerSide(m_pAttackerPart);
    sides.defenderIsPlayerSide = IsPlayerSide(m_pDefenderPart);
    sides.sameCombatant = m_pAttackerPart == m_pDefenderPart;
    SCombatDescriptions descriptions;
    descriptions.attackingName = m_AttackingName;
    descriptions.defendingName = m_DefendingName;
    descriptions.damage = m_DamageDescription;
    descriptions.damageByType = m_DamageByType;
    descriptions.unresistedDamage = m_Unresisted;
    descriptions.damageResisted = m_Resisted;
    descriptions.healed = m_Healed;
    descriptions.manaShield = m_ManaShield;
    descriptions.criticalHit = m_CriticalHit;
    descriptions.backstabPercentage = m_Backstab;
    SCombatOutcome outcome;
    // The line is chosen by the total before the shield, the kill by the damage after it. A fully
    // shielded blow is therefore still told as a hit.
    outcome.hitPointsToSubtract = m_fToDefender;
    outcome.hitPointsToGive = m_fHealDefender;
    outcome.kills = m_pDefender->GetCurDamage() + damage >= m_pDefender->GetMaxHitPoints();
    outcome.infected = m_bInfected != 0;
    outcome.createdByTrap = m_bCreatedByTrap != 0;
    outcome.successfulSneak = m_bSuccessfulSneak != 0;
    outcome.hasDamagesOverTime = m_DamageOverTimeArray.GetCount() > 0;
    if (!ShouldWriteCombatLine(outcome, descriptions, sides)) return;
    const CStr line = FillCombatLine(ChooseCombatLine(outcome, descriptions), descriptions);
    CGameEventLog::GetInstance().AddEvent(GetCombatLineKind(outcome, descriptions, sides), line.GetCString(), nullptr,
                                          -1);
}

void CDamageCoordinator::ComputeLifeDrain(std::int32_t kind)
{
    if (Stopped() || !m_pAttackerProfile) return;
    float share = 0.0f;
    if (!g_LifeDrain.Read(m_pAttackerProfile, share)) return;
    // Kinds 0 and 2 drain nothing, but the field is still written, so an earlier value does not
    // remain.
    if (kind == 0 || kind == 2) share = 0.0f;
    // Any share above 0 gives at least one point: 0.05 of 8 is 0.4 and becomes 1.
    m_fHealAttacker = RoundToDamagePoints(share * m_fToDefender);
}

// Adds up three independent returns, each governed by an attribute of the defender: a share of the
// elemental damage, a share of the physical damage, and a chance of a fixed backlash. An attribute
// that cannot be read leaves its part out.
void CDamageCoordinator::ComputeDamageReturnedToAttacker()
{
    if (IsPaused()) return;
    // Cleared before the remaining checks, so a stopped blow returns nothing instead of repeating
    // an older value.
    m_fToAttacker = 0.0f;
    if (Stopped() || !m_pBundle || !m_pDefenderProfile) return;
    const CCanOfWhoopAss& bundle = *m_pBundle;
    float share = 0.0f;
    // With 10 Fire, 4 Cold, no Electrical and a share of 0.5, 7 points go back. The sum is not
    // rounded here.
    if (g_Deflector.Read(m_pDefenderProfile, share))
        m_fToAttacker += share * (WholePointsOf(bundle, g_Fire) + WholePointsOf(bundle, g_Cold) +
                                  WholePointsOf(bundle, g_Electrical));
    if (g_PhysicalReturn.Read(m_pDefenderProfile, share)) {
        float physical = 0.0f;
        for (std::uint32_t type = 0; type < bundle.GetDamageTypeCount(); ++type)
            if (IsPhysicalType(type)) physical += RoundToDamagePoints(bundle.GetDamage(type));
        m_fToAttacker += share * physical;
    }
    float chance = 0.0f;
    if (g_BacklashChance.Read(m_pDefenderProfile, chance)) {
        const std::int32_t percent = RoundToInt32(chance);
        float              backlash = 0.0f;
        // The roll must be below the percentage: at 25, a roll of 24 succeeds and 25 fails. No
        // number is drawn at 0 percent or less.
        if (percent > 0 && static_cast<std::int64_t>(g_FirstRandom.Random(100)) < percent &&
            g_BacklashDamage.Read(m_pDefenderProfile, backlash))
            m_fToAttacker += backlash;
    }
}

// The healing comes before the returned damage, so drained health is already there when that
// damage lands. Without an animated attacker, as with many traps, neither is applied.
void CDamageCoordinator::ApplyToAttacker()
{
    if (Stopped()) return;
    if (m_fHealAttacker > 0.0f && m_pAttacker) {
        m_pAttacker->Heal(m_fHealAttacker);
        ShowHealing(m_pAttackerPart, m_fHealAttacker);
    }
    if (m_fToAttacker > 0.0f && m_pAttacker && m_pDefenderPart) {
        // The defender is now the instigator and the attacker's own mana shield applies. The
        // number shown below is the returned amount before that shield.
        ApplyDamageThroughManaShield(m_pAttackerPart, m_pDefenderPart, m_fToAttacker);
        ShowFloatingText(m_pAttackerPart, Number(RoundUpToInt32(m_fToAttacker)));
    }
}

// The same shield rule as for the defender, for a victim given by the caller; it uses no field of
// the coordinator. With amount 30, share 0.5 and mana 10, 15 is shielded, 5 of it is uncovered,
// and 20 is taken.
void CDamageCoordinator::ApplyDamageThroughManaShield(CLayerPart* victim, CLayerPart* instigator, float amount)
{
    CEntityDestructable* target = As<CEntityDestructable>(victim);
    // Without a profile the victim simply takes the full amount, but a part that cannot be
    // destroyed takes nothing.
    if (!target) return;
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(victim);
    float                share = 0.0f;
    // As the defender's shield: only mana above 0 shields, so a shield in debt never adds damage.
    if (profile && profile->GetMana() > 0.0f && g_ManaShield.Read(profile, share)) {
        const float mana = profile->GetMana();
        const float shielded = share * amount;
        amount = (1.0f - share) * amount + (shielded > mana ? shielded - mana : 0.0f);
        profile->SpendMana(shielded);
    }
    target->TakeDamage(amount, 0, instigator, false);
}
