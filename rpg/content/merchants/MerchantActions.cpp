/*
 * Lets scripts open a trade with a merchant, restock him or change his prices. The actions keep
 * their targets as texts and look the layer parts up anew on each run, using that run's trigger
 * part, trigger AI and instigator. The window action needs three parts and hands them to the
 * merchant found on the stock part. The others share one Execute, which finds the merchant and
 * passes him to their ActOn, whose result becomes the result of the action.
 */
#include "rpg/content/merchants/MerchantActions.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/merchants/MerchantAI.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// Describes one field holding a target text. The size is fixed to that of a CStr, so the offset
// must belong to a CStr member.
CTargetNameProperty* Target(const char* name, std::uint32_t offset, const char* defaultText)
{
    return new CTargetNameProperty(name, offset, sizeof(CStr), 1, defaultText, nullptr);
}

// Describes one four-byte float field. The actions below do not divide the stored value by 100:
// the default 1.0 reaches the merchant as a multiplier of 1.0.
CFloatProperty* Percentage(const char* name, std::uint32_t offset, float defaultValue)
{
    return new CFloatProperty(name, "%", offset, 4, 1, defaultValue, nullptr, 0.0f, 0.0f, 100.0f);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CDisplayMerchantWindowAction, CAction, 1.0f)

void CDisplayMerchantWindowAction::RegisterProperties(CClassInfo& info)
{
    using C = CDisplayMerchantWindowAction;
    info.AppendCategory("Action/Merchant");
    info.AddProperty(Target("LayerPart name of merchants inventory", MemberOffset(&C::m_StockPart), ""));
    // Acts on the property added last, so it must directly follow the AddProperty it belongs to.
    info.GetLastProperty()->SetDisplayName("Merchant");
    info.AddProperty(Target("LayerPart name of merchants character", MemberOffset(&C::m_MerchantCharacter), "$Trigger"));
    info.AddProperty(Target("Player", MemberOffset(&C::m_Player), "$instigator"));
    info.AddProperty(NewActionProperty("After Closed Action", MemberOffset(&C::m_pAfterClosed)));
    info.GetLastProperty()->SetHelpText(
        "This action is executed after the merchant window is closed by the player.  It could be used to make the "
        "merchant talk to the player after the player is done shopping");
}

bool CDisplayMerchantWindowAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* stockPart = FindSingleTargetByText(map, m_StockPart.GetCString(), triggerPart, instigator, triggerAI,
                                                   this, false, nullptr, CMerchantAI::GetStaticClassInfo());
    CLayerPart* merchantCharacter =
        FindSingleTargetByText(map, m_MerchantCharacter.GetCString(), triggerPart, instigator, triggerAI, this, false,
                               nullptr, CAIInteractionSpecifier::GetStaticClassInfo());
    // Unlike the two searches above, this one names no class the part must carry.
    CLayerPart* player = FindSingleTargetByText(map, m_Player.GetCString(), triggerPart, instigator, triggerAI, this,
                                                false, nullptr, nullptr);
    CMerchantAI* merchant = CMerchantAI::GetFromLayerPart(stockPart);
    // One message serves all three lookups, so it also appears when just the player was not found.
    if (!merchant || !merchantCharacter || !player) {
        ReportScriptMessage("Merchant window could not be opened because the merchant's character and/or inventory "
                            "could not be found");
        return false;
    }
    // The session gets its own copy of the after-closed action, so this action keeps its own and
    // can run again.
    merchant->OpenMerchantSession(stockPart, merchantCharacter, player, m_pAfterClosed);
    return true;
}

IMPLEMENT_ABSTRACT_CLASS_INFO(CMerchantAction, CAction, 1.0f)

void CMerchantAction::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("Action/Merchant");
    info.AddProperty(Target("Merchant", MemberOffset(&CMerchantAction::m_Merchant), "$Trigger"));
}

bool CMerchantAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* stockPart = FindSingleTargetByText(map, m_Merchant.GetCString(), triggerPart, instigator, triggerAI,
                                                   this, false, nullptr, CMerchantAI::GetStaticClassInfo());
    CMerchantAI* merchant = CMerchantAI::GetFromLayerPart(stockPart);
    // The merchant is tested first, so ActOn runs only with a merchant to act on; otherwise the
    // result is false.
    return merchant && ActOn(*merchant, *stockPart);
}

IMPLEMENT_CLASS_INFO(CForceMerchantToRestockAction, CMerchantAction, 1.0f)

void CForceMerchantToRestockAction::RegisterProperties(CClassInfo&) {}

// Does not ask IsRestockDue, so goods from a recent restock are replaced too.
bool CForceMerchantToRestockAction::ActOn(CMerchantAI& merchant, CLayerPart& stockPart)
{
    merchant.Restock(&stockPart);
    return true;
}

IMPLEMENT_CLASS_INFO(CRestockMerchantIfNecessaryAction, CMerchantAction, 1.0f)

void CRestockMerchantIfNecessaryAction::RegisterProperties(CClassInfo&) {}

bool CRestockMerchantIfNecessaryAction::ActOn(CMerchantAI& merchant, CLayerPart& stockPart)
{
    // False here looks the same to the caller as a merchant that was not found.
    if (!merchant.IsRestockDue()) return false;
    merchant.Restock(&stockPart);
    return true;
}

IMPLEMENT_CLASS_INFO(CSetMerchantPriceMultiplierAction, CMerchantAction, 1.0f)

void CSetMerchantPriceMultiplierAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(Percentage("Price Multiplier", MemberOffset(&CSetMerchantPriceMultiplierAction::m_fPriceMultiplier),
                                1.0f));
}

// Replaces the old multiplier, so running it twice has the same effect as running it once.
bool CSetMerchantPriceMultiplierAction::ActOn(CMerchantAI& merchant, CLayerPart&)
{
    merchant.SetPriceMultiplier(m_fPriceMultiplier);
    return true;
}

IMPLEMENT_CLASS_INFO(CAdjustMerchantPriceMultiplierAction, CMerchantAction, 1.0f)

void CAdjustMerchantPriceMultiplierAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(Percentage("Price Multiplier Adjustment",
                                MemberOffset(&CAdjustMerchantPriceMultiplierAction::m_fAdjustment), 0.1f));
}

// Adds instead of scaling, and repeated runs pile up: with an adjustment of 0.1, a multiplier of
// 1.5 becomes 1.6, then 1.7.
bool CAdjustMerchantPriceMultiplierAction::ActOn(CMerchantAI& merchant, CLayerPart&)
{
    merchant.SetPriceMultiplier(merchant.GetPriceMultiplier() + m_fAdjustment);
    return true;
}
