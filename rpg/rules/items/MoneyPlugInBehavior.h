#pragma once
// CMoneyPlugInBehavior and the money messages
//
// Money is the "Money" of a character's inventory. A pick-up item with this plug-in turns into
// gold when a character picks it up: the item goes away, and its "Value" (evaluated in the
// character's profile, times the character's "Found Money Multiplier" when the profile yields
// one) is added to the money, rounded to the nearest whole number but never below 1 for a
// positive find. Each change of money is logged for the character: "Received %d gold pieces" /
// "Received 1 gold piece", "%d gold pieces taken" / "1 gold piece taken".
//
// Contract: the plug-in owns its value. A pick-up by a character without inventory or profile
// deletes the item and gives nothing. Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/content/inventory/InventoryItemPlugInBehavior.h"

#include <cstdint>

class CExpression;
class CLayerPart;

class CMoneyPlugInBehavior : public CInventoryItemPlugInBehavior {
    DECLARE_CLASS_INFO(CMoneyPlugInBehavior)

public:
    ~CMoneyPlugInBehavior() override { DestroyOwnFields(); }

    // True when it handled a pick-up.
    bool HandleMessage(CMessage* message) override;

private:
    CExpression* m_pValue = nullptr;  // "Value", owned
};

// Logs the amount received, resp. taken, for the character.
void LogMoneyReceived(CLayerPart* character, std::int32_t amount);
void LogMoneyTaken(CLayerPart* character, std::int32_t amount);
