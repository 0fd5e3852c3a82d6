/*
 * Keeps modifiers of one kind from stacking by recording each in the profile and reporting only
 * how far the total moves. RegisterNonAccumulating measures the total before and after it changes
 * the entries, and GetNonAccumulatingTotal works it out afresh from the list each time. No running
 * total is stored, so removing the strongest entry brings the next strongest back into force.
 */
#include "rpg/rules/modifiers/NonAccumulatingModifier.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/script/ScriptReports.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CNonAccumulatingModifier, CObject, 0.0f)

void CNonAccumulatingModifier::RegisterProperties(CClassInfo& info)
{
    using C = CNonAccumulatingModifier;
    info.AddProperty(new CIntProperty("Type", MemberOffset(&C::m_nType), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Stat", MemberOffset(&C::m_nStat), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CFloatProperty("Amount", MemberOffset(&C::m_fAmount), 4, 0, 0.0f, nullptr, 0.0f, 0.0f));
}

namespace {

// Null for an empty slot or an object of another class; the cast is made only after the kind test,
// and callers skip nulls.
const CNonAccumulatingModifier* EntryAt(const CAICharacterProfile& profile, std::uint32_t i)
{
    CObject* object = profile.GetNonAccumulatingModifier(i);
    return object && object->IsKindOf(CNonAccumulatingModifier::GetStaticClassInfo())
               ? static_cast<const CNonAccumulatingModifier*>(object)
               : nullptr;
}

}  // namespace

float GetNonAccumulatingTotal(const CAICharacterProfile& profile, std::int32_t type, std::int32_t stat)
{
    float bonus = 0.0f;
    float penalty = 0.0f;
    for (std::uint32_t i = 0; i < profile.GetNonAccumulatingModifierCount(); ++i) {
        const CNonAccumulatingModifier* entry = EntryAt(profile, i);
        if (!entry || entry->m_nType != type || entry->m_nStat != stat) continue;
        // Both start at 0, so a positive amount cannot move the penalty nor a negative one the
        // bonus. Entries +2, +5, -1 and -3 give 5 - 3 = 2.
        bonus = std::max(bonus, entry->m_fAmount);
        penalty = std::min(penalty, entry->m_fAmount);
    }
    return bonus + penalty;
}

float RegisterNonAccumulating(CAICharacterProfile& profile, std::int32_t operation, std::int32_t type,
                                    std::int32_t stat, float amount)
{
    const float before = GetNonAccumulatingTotal(profile, type, stat);
    if (operation == 1) {
        auto* entry = new CNonAccumulatingModifier;
        entry->ResetToDefaults();
        entry->m_nType = type;
        entry->m_nStat = stat;
        entry->m_fAmount = amount;
        profile.AppendNonAccumulatingModifier(entry);
        // Beside a +5, adding +3 answers 0 and adding +7 answers 2.
        return GetNonAccumulatingTotal(profile, type, stat) - before;
    }
    if (operation != -1) return 0.0f;
    for (std::uint32_t i = 0; i < profile.GetNonAccumulatingModifierCount(); ++i) {
        const CNonAccumulatingModifier* entry = EntryAt(profile, i);
        // The amounts are compared exactly, so the caller must pass the very value it added, not
        // one worked out again.
        if (entry && entry->m_nType == type && entry->m_nStat == stat && entry->m_fAmount == amount) {
            profile.DeleteNonAccumulatingModifier(i);
            // Returning at once removes a single entry even when equal ones exist: taking away one
            // of two +5 entries answers 0, as the other still counts.
            return GetNonAccumulatingTotal(profile, type, stat) - before;
        }
    }
    ReportScriptMessage("Scripting error.  Tried to remove a modifier that was never added.");
    return 0.0f;
}
