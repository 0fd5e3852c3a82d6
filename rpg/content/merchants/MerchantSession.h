#pragma once
// CMerchantSessionInProgress and the trade marks on map parts
//
// A player character that trades holds a CMerchantSessionInProgress as its dynamic property
// "Merchant Session": the part with the merchant's stock, the merchant's character (both checked
// references, so a part that is gone reads as none) and the action to run when the trade ends.
// The merchant's character carries the flag "NPC Dialog In Progress" while the trade runs, as in
// a conversation. While any player character trades the party may not change maps.
//
// Contract: the part owns its trade session, the session its after-closed action. Main thread
// only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/world/parts/PartReferenceProperty.h"

class CAction;
class CLayerPart;

class CMerchantSessionInProgress : public CObject {
    DECLARE_CLASS_INFO(CMerchantSessionInProgress)

public:
    ~CMerchantSessionInProgress() override { DestroyOwnFields(); }

    CLayerPart* GetStockPart() const { return m_StockPart.Get(); }
    CLayerPart* GetMerchantCharacter() const { return m_MerchantCharacter.Get(); }
    CAction*    GetAfterClosedAction() const { return m_pAfterClosed; }

    // The action is owned from here on (null: none).
    void Set(CLayerPart* stockPart, CLayerPart* merchantCharacter, CAction* afterClosed);

private:
    CPartRef m_StockPart;            // "Merchant Inventory Player Is Talking To"
    CPartRef m_MerchantCharacter;    // "Merchant Character Player Is Talking To"
    CAction* m_pAfterClosed = nullptr;  // "After Closed Action", owned
};

// The stock part of the trade the part is in; null for no part or one that does not trade.
CLayerPart* GetMerchantInventoryPlayerIsTalkingTo(const CLayerPart* part);
// The part's trade session, or null.
CMerchantSessionInProgress* GetMerchantSessionOf(const CLayerPart* part);
// Gives the part the trade session (owned), deleting any it held.
void SetMerchantSession(CLayerPart& part, CMerchantSessionInProgress* session);
// Ends the player's trade: frees the merchant's character and tells both parts they are done
// talking, then runs the after-closed action and deletes the session. Nothing when the player
// does not trade.
void EndMerchantSession(CLayerPart* player);
// Whether a player character of the game session trades.
bool IsAnyPlayerTrading();
