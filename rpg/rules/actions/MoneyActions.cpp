/*
 * Gives money to the players, takes it from one character, or tests whether a character has
 * enough. Giving walks the player profiles directly, while taking and testing share
 * FindCharacterInventory to turn a target name into an inventory. Amounts are whole numbers in the
 * properties but are converted to float to work with the inventory's balance. Giving and taking
 * log the amount after the balance has changed; testing changes nothing.
 */
#include "rpg/rules/actions/MoneyActions.h"

#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/rules/items/MoneyPlugInBehavior.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/holder/LayerHolder.h"

namespace {

// For a 32-bit integer field, with 1 as the default amount in all three actions.
CIntProperty* Amount(const char* name, std::uint32_t offset)
{
    return new CIntProperty(name, offset, 4, 1, 1, nullptr, 0, 0);
}

CTargetNameProperty* Character(const char* name, std::uint32_t offset)
{
    return new CTargetNameProperty(name, offset, sizeof(CStr), 1, "$instigator", nullptr);
}

// The inventory of the one character the target names; null when there is none.
CAIInventory* FindCharacterInventory(CAction* action, const CStr& target, CMap* map, CLayerPart* triggerPart,
                                     CAI* triggerAI, CLayerPart* instigator, CLayerPart*& character)
{
    // The lookup asks for parts with an inventory. The part is also handed back through the
    // reference parameter, because the caller needs it for the log and not just its inventory.
    character = CAction::FindSingleTargetByText(map, target.GetCString(), triggerPart, instigator, triggerAI, action,
                                                false, nullptr, CAIInventory::GetStaticClassInfo());
    return CAIInventory::GetFromLayerPart(character);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CGiveMoneyToAllPlayersAction, CAction, 2.0f)

void CGiveMoneyToAllPlayersAction::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("Action/Money");
    info.AddAlias("CGiveMoneyAction");
    // Data may still carry a "Give to" value. The name is accepted and dropped, since this action
    // has no single receiver.
    info.AddIgnoredPropertyName("Give to");
    info.AddProperty(Amount("Value to give", MemberOffset(&CGiveMoneyToAllPlayersAction::m_nValue)));
}

bool CGiveMoneyToAllPlayersAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    // Each player gets the full value, not a share: 100 with three players adds 300 in total. A
    // player without a profile, an actor or an inventory is passed over, and the action still
    // succeeds.
    for (std::uint32_t player = 0; player < CLayerHolder::GetNumPlayers(); ++player) {
        const CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(player);
        CLayerPart* character = profile ? profile->GetActor() : nullptr;
        CAIInventory* inventory = CAIInventory::GetFromLayerPart(character);
        if (!inventory) continue;
        inventory->AddMoney(static_cast<float>(m_nValue));
        // Logged only for characters whose balance was changed, since the skip above comes first.
        LogMoneyReceived(character, m_nValue);
    }
    return true;
}

IMPLEMENT_CLASS_INFO(CTakeMoneyAction, CAction, 1.0f)

void CTakeMoneyAction::RegisterProperties(CClassInfo& info)
{
    using C = CTakeMoneyAction;
    info.AppendCategory("Action/Money");
    info.AddProperty(Character("Take From", MemberOffset(&C::m_TakeFrom)));
    info.AddProperty(Amount("Value to take", MemberOffset(&C::m_nValue)));
}

bool CTakeMoneyAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* character = nullptr;
    CAIInventory* inventory = FindCharacterInventory(this, m_TakeFrom, map, triggerPart, triggerAI, instigator, character);
    // Takes the full value or nothing: 50 from a balance of 50 leaves 0, while 51 fails and leaves
    // the 50. The null test must come first, as the comparison reads the inventory.
    if (!inventory || static_cast<float>(m_nValue) > inventory->GetMoney()) return false;
    inventory->SetMoney(inventory->GetMoney() - static_cast<float>(m_nValue));
    LogMoneyTaken(character, m_nValue);
    return true;
}

IMPLEMENT_CLASS_INFO(CHasMoneyAction, CAction, 1.0f)

void CHasMoneyAction::RegisterProperties(CClassInfo& info)
{
    using C = CHasMoneyAction;
    info.AppendCategory("Action/Money");
    info.AddProperty(Character("Character to Check", MemberOffset(&C::m_Character)));
    info.AddProperty(Amount("Value to check for", MemberOffset(&C::m_nValue)));
}

bool CHasMoneyAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* character = nullptr;
    const CAIInventory* inventory =
        FindCharacterInventory(this, m_Character, map, triggerPart, triggerAI, instigator, character);
    // Uses the same limit as CTakeMoneyAction, so a balance equal to the value is enough. If this
    // succeeds, taking the same value from the same character straight afterwards succeeds too.
    return inventory && static_cast<float>(m_nValue) <= inventory->GetMoney();
}
