/*
 * Carries out the damage side of a plug-in: it gathers damage into a bundle, strikes with it, and
 * describes it as a range of numbers. AccumulateDamage is the shared core, deciding hit or miss
 * and adding this plug-in's damages to the bundle in the context. Strike has the weapon container
 * fill one bundle and then takes a coordinator through the fixed steps that hurt the defender and
 * affect the attacker. DescribeDamageRange fills two bundles over two passes, with random values
 * forced to one end and then the other, and writes the text in a third.
 */
#include "rpg/rules/damage/PlugInBehaviorDamage.h"

#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/arrays/ResourceUseBatch.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/rules/combat/QURNAICombatTester.h"
#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/rules/damage/DamageCoordinator.h"
#include "rpg/rules/damage/QURNDamage.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/expressions/GameLinkedExpressions.h"
#include "rpg/script/expressions/MathFunctions.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

// The caller moves the record through the first three passes in this order; the code here sets
// only the last one, once the text is written.
constexpr std::int32_t kPassMinimum = 0;
constexpr std::int32_t kPassMaximum = 1;
constexpr std::int32_t kPassText = 2;
constexpr std::int32_t kPassDone = 3;

std::uint32_t StrikeFlagOf(HitOrMissType type)
{
    switch (type) {
    case HitOrMissType::kUnarmed: return StrikeFlagUnarmed;
    case HitOrMissType::kMelee: return StrikeFlagMelee;
    case HitOrMissType::kRanged: return StrikeFlagRanged;
    // Special blows add no style flag, so by themselves they never make a strike count as ranged.
    default: return 0;
    }
}

// Whole points of an estimate, rounded up.
std::int32_t Ceiling(float value) { return RoundUpToInt32(value); }

// The coordinator and the bundle of one nesting level of Strike (a critical effect's plug-ins
// strike again inside a strike). Kept from one strike to the next, so that a strike makes and
// destroys no objects; each strike resets them first exactly as a new one would be.
struct SStrikeLevel {
    CDamageCoordinator coordinator;
    CCanOfWhoopAss     bundle;
};

// Hands out the level of the strike now starting and takes it back when that strike ends.
class CStrikeLevelScope {
public:
    CStrikeLevelScope()
    {
        std::vector<std::unique_ptr<SStrikeLevel>>& levels = Levels();
        // Depth is the index of the level about to start, so a new level is made only when strikes
        // nest deeper than ever before. Levels are held by pointer because the vector may move its
        // elements as it grows, while outer strikes still use theirs.
        if (Depth() == levels.size()) levels.push_back(std::make_unique<SStrikeLevel>());
        m_level = levels[Depth()++].get();
    }
    ~CStrikeLevelScope()
    {
        // The coordinator lives on after the strike, so it must let go of the participants now.
        m_level->coordinator.ClearParticipants();
        --Depth();
    }
    // A copy would lower the depth twice for one strike.
    CStrikeLevelScope(const CStrikeLevelScope&) = delete;
    CStrikeLevelScope& operator=(const CStrikeLevelScope&) = delete;

    SStrikeLevel& Get() const { return *m_level; }

private:
    // Never destroyed: objects destroyed at exit could outlive the class descriptors they use.
    static std::vector<std::unique_ptr<SStrikeLevel>>& Levels()
    {
        static auto* const levels = new std::vector<std::unique_ptr<SStrikeLevel>>;
        return *levels;
    }
    static std::size_t& Depth()
    {
        static std::size_t depth = 0;
        return depth;
    }

    // Borrowed from Levels, which keeps it for later strikes.
    SStrikeLevel* m_level;
};

}  // namespace

IMPLEMENT_CLASS_INFO(CPlugInBehaviorDamage, CPlugInBehavior, 1.0f)

void CPlugInBehaviorDamage::RegisterProperties(CClassInfo& info)
{
    using C = CPlugInBehaviorDamage;
    info.AddProperty(new CVirtualArrayItemProperty("Hit Or Miss", MemberOffset(&C::m_nHitOrMiss), 4, 1,
                                                   &GetDamageHitOrMissList(), nullptr, nullptr));
    info.AddProperty(new CBoolProperty("Cache Hit Or Miss Result", MemberOffset(&C::m_bCache), 1, 1, true, nullptr));
    // AccumulateDamage overwrites this with the margin of the latest blow.
    info.AddProperty(new CFloatProperty("Hit Margin", MemberOffset(&C::m_fHitMargin), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    using A = TProfileArray<CObject*>;
    // The array property needs the places of the count, capacity and data pointer within this
    // object, so each is the offset of m_DamageList plus the field's offset inside the array type.
    const std::uint32_t damages = MemberOffset(&C::m_DamageList);
    auto* list = new CArrayProperty("Damages/Damages", damages + offsetof(A, m_nCount), sizeof(A),
                                    damages + offsetof(A, m_nCapacity), damages + offsetof(A, m_pData), damages, true,
                                    new CObjectPointerProperty("Damage/Damage", 0, sizeof(CObject*), 1,
                                                               CQURNDamage::GetStaticClassInfo(), nullptr, nullptr),
                                    1, nullptr);
    list->SetSecondaryName("m_DamageList");
    info.AddProperty(list);
}

CPlugInBehaviorDamage::~CPlugInBehaviorDamage() { DestroyOwnFields(); }

HitOrMissType CPlugInBehaviorDamage::GetHitOrMissType() const
{
    const CDamageHitOrMiss* definition = GetDamageHitOrMissList().GetAtOrFirst(m_nHitOrMiss);
    // An empty list counts as melee, the same style a new definition starts with.
    return definition ? definition->GetType() : HitOrMissType::kMelee;
}

void CPlugInBehaviorDamage::AccumulateDamage(CPlugInUseContext& context)
{
    CCanOfWhoopAss* bundle = context.bundle;
    if (!bundle) return;
    CDamageHitOrMiss* definition = GetDamageHitOrMissList().GetAtOrFirst(m_nHitOrMiss);
    // Lets the damage plug-ins of one strike share a single decision: the first caching one stores
    // its margin in the bundle and later caching ones take it over without evaluating anything. A
    // plug-in with caching off always works out its own margin.
    if (m_bCache && bundle->IsHitOrMissDetermined()) {
        m_fHitMargin = bundle->GetHitMargin();
    } else {
        if (definition) context.flags |= StrikeFlagOf(definition->GetType());
        m_fHitMargin = ComputeHitMargin(m_nHitOrMiss, context.user, context.target, true);
        // Once a shared result exists, a plug-in that doesn't cache must not replace the extra
        // damage that belongs to it.
        if (!bundle->IsHitOrMissDetermined()) {
            // Stored before the extra damage is evaluated, so that expression can depend on how
            // well the blow hit.
            CExpressionHitMargin::s_HitMargin = m_fHitMargin;
            CAICharacterProfile* attacker = CAICharacterProfile::GetFromLayerPart(context.user);
            float                extra = 0.0f;
            if (!definition || !attacker || !EvaluateOperand(definition->GetExtraDamage(), attacker, extra))
                extra = 0.0f;
            bundle->SetAdditionalDamage(extra);
            if (m_bCache) {
                bundle->SetHitOrMissDetermined(true);
                bundle->SetHitMargin(m_fHitMargin);
            }
        }
    }
    // A margin of 0 hits. The negated test also turns away NaN, which a plain "less than 0" would
    // let through.
    if (!(m_fHitMargin >= 0.0f)) return;
    // Special blows are left out of the damages shown in an estimate but count in a real strike.
    if ((context.flags & StrikeFlagEstimate) && definition && definition->GetType() == HitOrMissType::kSpecial) return;
    bundle->AddDamages(m_DamageList.begin(), m_DamageList.GetCount(), context.profile);
}

void CPlugInBehaviorDamage::Strike(CPlugInUseContext& context)
{
    if (context.handled) return;
    // Set before any work, so another plug-in given the same context returns at once and the blow
    // is struck a single time.
    context.handled = 1;
    // A strike looks up damage types, attributes and critical-hit rules dozens of times.
    const CResourceUseBatch lookUps;
    // The names are made only for a log that keeps or sends this kind of event.
    if (IsEventTypeLogged(kEventTypeDamage)) {
        CStr attacker("AttackerName=");
        attacker.Append(context.user ? context.user->GetName() : "");
        CGameEventLog::GetInstance().AddEvent(kEventTypeDamage, attacker.GetCString(), nullptr, -1);
        if (context.target) {
            CStr defender("DefenderName=");
            defender.Append(context.target->GetName());
            CGameEventLog::GetInstance().AddEvent(kEventTypeDamage, defender.GetCString(), nullptr, -1);
        }
    }
    context.combatTester =
        context.user ? context.user->FindAI(CQURNAICombatTester::GetStaticClassInfo(), false) : nullptr;
    const CStrikeLevelScope level;
    // A bundle supplied by the caller is used as it is, with whatever it already holds, and stays
    // in the context afterwards.
    const bool              ownBundle = !context.bundle;
    if (ownBundle) {
        // The level's bundle still holds the figures of the last strike at this depth.
        level.Get().bundle.ResetToDefaults();
        context.bundle = &level.Get().bundle;
    }
    // Has to come before the flags are read below, because accumulating is what adds the style
    // flags.
    if (context.weaponContainer) context.weaponContainer->AccumulateDamage(context);
    // Any melee or unarmed part makes the whole strike count as melee: ranged and melee flags
    // together give kind 1, ranged alone gives 2, and no style flag gives 1.
    const bool         rangedOnly = (context.flags & StrikeFlagRanged) &&
                            !(context.flags & (StrikeFlagUnarmed | StrikeFlagMelee));
    const std::int32_t kind = rangedOnly ? 2 : 1;

    CDamageCoordinator& coordinator = level.Get().coordinator;
    // The kept coordinator is set up afresh here, and the steps after it rely on their order. The
    // total is taken once ahead of the critical hit and again after resistances and healing, so
    // that what is reported and applied includes them. Life drain and returned damage follow the
    // blow to the defender, and the attacker is dealt with last.
    coordinator.InitializeForHit(kind, context.user, context.target, context.bundle, nullptr, 0,
                                 context.weaponContainer, false);
    coordinator.AddBonusDamage(kind);
    coordinator.TotalDamageToDefender();
    coordinator.DetermineCriticalHit(kind);
    coordinator.ApplyCriticalHitEffects();
    coordinator.DescribeDamageByType();
    coordinator.ApplyDefenderResistances();
    coordinator.ConvertNegativeDamageToHealing();
    coordinator.TotalDamageToDefender();
    coordinator.FinishDamageDescriptions();
    coordinator.ReportAndApplyToDefender();
    coordinator.ComputeLifeDrain(kind);
    coordinator.ComputeDamageReturnedToAttacker();
    coordinator.ApplyToAttacker();
    // The bundle belongs to the level and will be reused, so the context must not keep pointing at
    // it.
    if (ownBundle) context.bundle = nullptr;
}

void CPlugInBehaviorDamage::Estimate(PlugInDamageRangeRecord& description, std::uint32_t which, std::int32_t mode)
{
    // A reference into the record, so the bundle made here stays for the next plug-in called with
    // the same record and their damages add up.
    CCanOfWhoopAss*& bundle = description.bundles[which];
    if (!bundle) {
        bundle = new CCanOfWhoopAss;
        bundle->ResetToDefaults();
    }
    description.context.bundle = bundle;
    // The mode is a static that all random expressions share; without the restore, later rolls in
    // play would stay fixed at one end.
    const std::int32_t previous = CRandom::s_EvaluationMode;
    CRandom::s_EvaluationMode = mode;
    AccumulateDamage(description.context);
    CRandom::s_EvaluationMode = previous;
}

// Each plug-in is called in each pass. The first one to reach the text pass writes the text for
// all of them and marks the record done, so the others add nothing.
void CPlugInBehaviorDamage::DescribeDamageRange(PlugInDamageRangeRecord& description)
{
    if (description.pass == kPassMinimum) {
        Estimate(description, 0, 0);
        return;
    }
    if (description.pass == kPassMaximum) {
        Estimate(description, 1, 1);
        return;
    }
    if (description.pass != kPassText) return;
    const CCanOfWhoopAss* minimum = description.bundles[0];
    const CCanOfWhoopAss* maximum = description.bundles[1];
    CNamedResourceList<CQURNDamageType>& types = GetQURNDamageTypeList();
    bool                                 first = true;
    // If either bundle was never made, no text is written, but the clean-up below still runs.
    for (std::uint32_t type = 0; minimum && maximum && type < types.GetCount(); ++type) {
        const std::int32_t low = Ceiling(minimum->GetDamage(type));
        const std::int32_t high = Ceiling(maximum->GetDamage(type));
        // The extra damage is shown as a separate plus on the one type it belongs to, and is read
        // from the minimum bundle alone.
        const std::int32_t plus =
            minimum->GetAdditionalDamageType() == type ? Ceiling(minimum->GetAdditionalDamage()) : 0;
        if (low <= 0 && high <= 0 && plus <= 0) continue;
        if (!first) description.text.Append(description.separator);
        first = false;
        if (const CQURNDamageType* definition = types.GetAt(type))
            description.text.Append(definition->GetShortDescription().GetText());
        CStr range;
        if (low == high)
            range.Format(" %i", low);
        else
            range.Format(" %i-%i", low < high ? low : high, low < high ? high : low);
        description.text.Append(range);
        if (plus > 0) {
            CStr extra;
            extra.Format(" +%i", plus);
            description.text.Append(extra);
        }
    }
    // The record holds plain pointers to bundles made by Estimate, so they are freed here. All
    // three pointers are then cleared, since the context still refers to the last bundle
    // estimated.
    delete description.bundles[0];
    delete description.bundles[1];
    description.bundles[0] = description.bundles[1] = nullptr;
    description.context.bundle = nullptr;
    description.pass = kPassDone;
}
