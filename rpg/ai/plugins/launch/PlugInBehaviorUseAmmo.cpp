/*
 * Ties a weapon or skill to the ammunition in one equipment slot of its user. CanUseNow checks the
 * stack before an attack and leaves the reason for most refusals in the context's flags; Launch
 * and Strike later take their own amounts from the same slot through UseAmmo. The amounts are
 * expressions evaluated against the user's profile at each event, so they can differ from one shot
 * to the next.
 */
#include "rpg/ai/plugins/launch/PlugInBehaviorUseAmmo.h"

#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/script/expressions/Expression.h"

#include <cmath>
#include <cstring>

namespace {

// The expression's value to the nearest whole number; false when it gives none or no finite one.
bool EvaluateWhole(CExpression* expression, CAICharacterProfile* profile, std::int32_t& out)
{
    float value = 0.0f;
    if (!EvaluateOperand(expression, profile, value) || !std::isfinite(value)) return false;
    // Halves round away from zero, so 2.5 gives 3. The clamp to two thousand million either way
    // keeps the result inside 32 bits, where the cast would otherwise be out of range.
    out = static_cast<std::int32_t>(std::lround(std::fmax(-2.0e9f, std::fmin(2.0e9f, value))));
    return true;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CPlugInBehaviorUseAmmo, CPlugInBehavior, 1.0f)

void CPlugInBehaviorUseAmmo::RegisterProperties(CClassInfo& info)
{
    using C = CPlugInBehaviorUseAmmo;
    auto* slot = new CVirtualArrayItemProperty("Ammo To Use Slot", MemberOffset(&C::m_nAmmoSlot), 4, 1,
                                               &GetCharacterSlotTypeList(), nullptr, nullptr);
    slot->SetZeroMeansNone(true);
    slot->SetTolerant(true);
    info.AddProperty(slot);
    auto* constant = CConstant::GetStaticClassInfo();
    info.AddProperty(NewOperandProperty("How Much To Use On Launch", MemberOffset(&C::m_pUseOnLaunch), constant));
    info.AddProperty(NewOperandProperty("Minimum Needed To Launch", MemberOffset(&C::m_pMinimumToLaunch), constant));
    info.AddProperty(NewOperandProperty("How Much To Use On Strike", MemberOffset(&C::m_pUseOnStrike), constant));
    info.AddProperty(NewOperandProperty("Minimum Needed To Strike", MemberOffset(&C::m_pMinimumToStrike), constant));
}

void CPlugInBehaviorUseAmmo::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    // This name is accepted and its value dropped; other names go on to the base class.
    if (std::strcmp(name, "Ammo To Use Type") == 0) return;
    CPlugInBehavior::ReadCustomProperties(name, value, stream);
}

CInventoryItem* CPlugInBehaviorUseAmmo::EquippedAmmo(CAICharacterProfile* profile) const
{
    return profile ? profile->GetEquippedItem(m_nAmmoSlot, 0) : nullptr;
}

// A plain assignment: with several such plug-ins on one weapon, the last one asked decides the
// slot.
void CPlugInBehaviorUseAmmo::GetAttackParameters(PlugInAttackParameters& info) { info.ammoSlot = m_nAmmoSlot; }

bool CPlugInBehaviorUseAmmo::CanUseNow(CPlugInUseContext& context)
{
    if (!CAIInventory::GetFromLayerPart(context.user)) return false;
    // A missing profile gives no ammunition either, and so counts as none selected.
    CInventoryItem* ammo = EquippedAmmo(context.profile);
    if (!ammo) {
        context.flags |= PlugInUseFlags::kNoAmmoSelected;
        return false;
    }
    // With no launch amount set, equipped ammunition of any count is enough, and the minimum is
    // not looked at.
    if (!m_pUseOnLaunch) return true;
    std::int32_t minimum = 0;
    // A launch amount without a minimum needs none.
    if (m_pMinimumToLaunch && !EvaluateWhole(m_pMinimumToLaunch, context.profile, minimum)) return false;
    const std::int32_t count = ammo->GetItemCount();
    // A count of -1 is an endless supply and passes any minimum. Otherwise, with a minimum of 3, a
    // stack of 3 passes and a stack of 2 is refused as not enough.
    if (count == -1 || count >= minimum) return true;
    context.flags |= PlugInUseFlags::kNotEnoughAmmo;
    return false;
}

void CPlugInBehaviorUseAmmo::UseAmmo(CLayerPart* user, CAICharacterProfile* profile, CExpression* amount) const
{
    CAIInventory*   inventory = CAIInventory::GetFromLayerPart(user);
    CInventoryItem* ammo = EquippedAmmo(profile);
    std::int32_t    used = 0;
    // When any of these is missing nothing is taken. Ammunition found also means that the profile
    // is not null, which the slot clearing below relies on.
    if (!inventory || !ammo || !EvaluateWhole(amount, profile, used)) return;
    const std::int32_t count = ammo->GetItemCount();
    // The slots let go before the emptied stack is deleted.
    if (count != -1 && count <= used) profile->ClearItemFromSlots(ammo);
    inventory->RemoveInstances(ammo, used, user);
}

void CPlugInBehaviorUseAmmo::Strike(CPlugInUseContext& context) { UseAmmo(context.user, context.profile, m_pUseOnStrike); }

void CPlugInBehaviorUseAmmo::Launch(CLaunchRequest& launch) { UseAmmo(launch.user, launch.profile, m_pUseOnLaunch); }
