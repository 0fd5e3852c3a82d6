/*
 * Gathers the damage of one blow into an array with one amount per damage type, keeps copies of
 * over-time damages apart from it, and turns the amounts into text for the log. The array is sized
 * by ResetToDefaults, so a bundle has to be reset before amounts are stored; until then lookups
 * miss and additions are dropped. SetAdditionalDamage belongs before AddDamages, which picks the
 * type for the plus damage only when that damage is already above 0.
 */
#include "rpg/rules/damage/CanOfWhoopAss.h"

#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/text/Str.h"
#include "rpg/rules/damage/QURNDamage.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/script/expressions/Expression.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace {

// Set by RegisterProperties and used by ResetToDefaults to resize the array, so the class must be
// registered before a bundle is reset.
CArrayProperty* g_pWhoopingProperty = nullptr;  // borrowed: the class's registered property

}  // namespace

IMPLEMENT_CLASS_INFO(CCanOfWhoopAss, CObject, 1.0f)

void CCanOfWhoopAss::RegisterProperties(CClassInfo& info)
{
    using C = CCanOfWhoopAss;
    using A = TProfileArray<float>;
    // The array property works with byte offsets from the start of the object, so the offsets of
    // count, capacity and data inside the array are added to the offset of the member.
    const std::uint32_t whoops = MemberOffset(&C::m_WhoopForEachDamageTypeArray);
    g_pWhoopingProperty = new CArrayProperty(
        "Whooping per damage type", whoops + offsetof(A, m_nCount), sizeof(A), whoops + offsetof(A, m_nCapacity),
        whoops + offsetof(A, m_pData), whoops, true,
        new CFloatProperty("Whooping", 0, 4, 0, 0.0f, nullptr, 0.0f, 0.0f), 1, &GetQURNDamageTypeList());
    info.AddProperty(g_pWhoopingProperty);
    auto* additional = new CFloatProperty("Debug/Additional Damage", MemberOffset(&C::m_fAdditionalDamage), 4, 1, 0.0f,
                                          nullptr, 0.0f, 0.0f);
    additional->SetHelpText("This damage gets applied along with all the other types, this is what the RPG rules refer "
                            "to as the 'plus damage', it's value is generated from the HitOrMiss calculations.");
    info.AddProperty(additional);
    info.AddProperty(new CVirtualArrayItemProperty("Debug/Additional Damage Type", MemberOffset(&C::m_nAdditionalDamageType),
                                                   4, 1, &GetQURNDamageTypeList(), nullptr, nullptr));
    info.AddProperty(new CBoolProperty("Debug/Hit Or Miss Has Been Determined", MemberOffset(&C::m_bHitOrMissDetermined),
                                       1, 1, false, nullptr));
}

CCanOfWhoopAss::CCanOfWhoopAss() = default;

// The fields are released here, while the members still exist; by the time the base destructor
// runs they are gone.
CCanOfWhoopAss::~CCanOfWhoopAss() { DestroyOwnFields(); }

void CCanOfWhoopAss::ResetToDefaults()
{
    CObject::ResetToDefaults();
    g_pWhoopingProperty->Resize(this, GetQURNDamageTypeList().GetCount(), kNoIndex, true);
    // Each slot is cleared by hand, so a bundle that is used again carries nothing over from the
    // last blow.
    for (std::uint32_t i = 0; i < m_WhoopForEachDamageTypeArray.GetCount(); ++i) m_WhoopForEachDamageTypeArray[i] = 0.0f;
    // Neither the over-time copies nor the hit margin is a registered property, so both are reset
    // here by name.
    m_DamageOverTimeArray.clear();
    m_fHitMargin = 0.0f;
}

float CCanOfWhoopAss::GetDamage(std::uint32_t type) const
{
    const float* amount = m_WhoopForEachDamageTypeArray.At(type);
    return amount ? *amount : 0.0f;
}

void CCanOfWhoopAss::SetDamage(std::uint32_t type, float amount)
{
    if (float* slot = m_WhoopForEachDamageTypeArray.At(type)) *slot = amount;
}

void CCanOfWhoopAss::AddDamages(CObject* const* damages, std::uint32_t count, CAICharacterProfile* context)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!damages[i] || !damages[i]->IsKindOf(CQURNDamage::GetStaticClassInfo())) continue;
        auto* damage = static_cast<CQURNDamage*>(damages[i]);
        float amount = 0.0f;
        // A damage whose amount cannot be evaluated is left out entirely; this test comes before
        // the over-time branch, so it holds for those damages too.
        if (!EvaluateOperand(damage->GetDamageAmount(), context, amount)) continue;
        // Over-time damages add nothing to the amounts of this blow. A copy is kept, so the list
        // does not depend on how long the caller's object lives.
        if (damage->IsKindOf(CQURNDamageOverTime::GetStaticClassInfo())) {
            auto copy = std::make_unique<CQURNDamageOverTime>();
            copy->CopyPropertiesFrom(*damage);
            m_DamageOverTimeArray.push_back(std::move(copy));
            continue;
        }
        if (float* slot = m_WhoopForEachDamageTypeArray.At(damage->GetDamageType()))
            *slot += static_cast<float>(RoundToInt32(amount));
    }
    // A type chosen earlier is kept, so adding damages in several calls does not move the plus
    // damage to another type.
    if (!(m_fAdditionalDamage > 0.0f) || m_nAdditionalDamageType != 0) return;
    float largest = 0.0f;
    for (std::uint32_t type = 0; type < m_WhoopForEachDamageTypeArray.GetCount(); ++type)
        if (m_WhoopForEachDamageTypeArray[type] > largest) {
            largest = m_WhoopForEachDamageTypeArray[type];
            m_nAdditionalDamageType = type;
        }
}

void CCanOfWhoopAss::SetAdditionalDamage(float value) { m_fAdditionalDamage = RoundToDamagePoints(value); }

void CCanOfWhoopAss::AppendDamageTypesText(CStr& text) const
{
    std::int64_t total = 0;
    for (const float amount : m_WhoopForEachDamageTypeArray)
        if (amount > 0.0f) total += amount < 1.0f ? 1 : RoundToInt32(amount);
    if (total <= 0) return;
    CNamedResourceList<CQURNDamageType>& types = GetQURNDamageTypeList();
    text.AppendChar('(');
    bool first = true;
    for (std::uint32_t type = 0; type < m_WhoopForEachDamageTypeArray.GetCount(); ++type) {
        const float amount = m_WhoopForEachDamageTypeArray[type];
        if (!(amount > 0.0f)) continue;
        if (!first) text.Append(", ");
        first = false;
        // The longest 32-bit number takes 11 characters, and the conversion stops one place short
        // of the end, so the blank written after it always fits.
        char       part[16];
        const auto number = std::to_chars(part, part + sizeof part - 1, RoundToInt32(amount)).ptr;
        *number = ' ';
        text.AppendChars(part, static_cast<int>(number + 1 - part));
        if (const CQURNDamageType* definition = type < types.GetCount() ? types.GetAt(type) : nullptr)
            text.Append(definition->GetShortDescription().GetText());
    }
    text.AppendChar(')');
}
