/*
 * Turns a pick-up message into gold in the character's inventory. HandleMessage uses the item up
 * first, then looks for someone to pay: without a character, inventory or profile it stops there.
 * Otherwise the value expression and the profile's multiplier give an amount, which is rounded,
 * added to the inventory and written to the event log. Both public log functions go through one
 * helper that differs only in the captions it is given.
 */
#include "rpg/rules/items/MoneyPlugInBehavior.h"

#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/inventory/InventoryMessages.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/script/expressions/Expression.h"

namespace {

const CLocalizedCaption g_Received("Received %d gold pieces");
const CLocalizedCaption g_ReceivedOne("Received 1 gold piece");
const CLocalizedCaption g_Taken("%d gold pieces taken");
const CLocalizedCaption g_TakenOne("1 gold piece taken");

void LogMoney(CLayerPart* character, std::int32_t amount, const CStr& many, const CStr& one)
{
    // Works on a copy, because the placeholder is replaced in place and the captions serve later
    // messages too. An amount of 0 takes the plural caption.
    CStr text = amount == 1 ? one : many;
    if (amount != 1) text.ReplaceNumberPlaceholder(amount);
    CGameEventLog::GetInstance().AddEvent(kEventTypeEmphasized, text.GetCString(), character, -1);
}

}  // namespace

void LogMoneyReceived(CLayerPart* character, std::int32_t amount)
{
    LogMoney(character, amount, g_Received, g_ReceivedOne);
}

void LogMoneyTaken(CLayerPart* character, std::int32_t amount) { LogMoney(character, amount, g_Taken, g_TakenOne); }

IMPLEMENT_CLASS_INFO(CMoneyPlugInBehavior, CInventoryItemPlugInBehavior, 1.0f)

void CMoneyPlugInBehavior::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewOperandProperty("Value", MemberOffset(&CMoneyPlugInBehavior::m_pValue),
                                        CConstant::GetStaticClassInfo()));
}

bool CMoneyPlugInBehavior::HandleMessage(CMessage* message)
{
    if (!message || message->m_nTypeId != CPickUpMessage::TypeId()) return false;
    auto& pickUp = *static_cast<CPickUpMessage*>(message);
    // Comes before the checks below, so the item is used up even when nobody can be paid.
    if (pickUp.m_pItem) pickUp.m_pItem->SetMergedAway();
    CLayerPart* character = pickUp.m_pCharacter;
    if (!character) return false;
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(character);
    CAIInventory* inventory = CAIInventory::GetFromLayerPart(character);
    // The message still counts as handled here, unlike the case without a character above.
    if (!inventory || !profile) return true;
    float amount = CExpression::EvaluateOrZero(m_pValue, profile);
    static SKeptIndex s_Multiplier;
    const std::uint32_t multiplierIndex =
        GetDerivedCharacterAttributeList().FindKept("Found Money Multiplier", s_Multiplier);
    float multiplier = 1.0f;
    // Both lookups have to succeed; otherwise the amount stays as the expression gave it.
    if (multiplierIndex != kNoIndex && profile->GetDerivedAttributeValue(multiplierIndex, multiplier))
        amount *= multiplier;
    std::int32_t found = RoundToInt32(amount);
    // A value of 0.6 with a multiplier of 0.5 gives 0.3, which rounds to 0 and is raised to 1. An
    // amount of exactly 0 stays 0.
    if (found == 0 && amount > 0.0f) found = 1;
    inventory->AddMoney(static_cast<float>(found));
    LogMoneyReceived(character, found);
    return true;
}
