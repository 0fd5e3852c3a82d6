#pragma once
// The merchant actions (category "Action/Merchant")
//
// CDisplayMerchantWindowAction opens a trade between a player and a merchant: the stock part
// (which must carry a CMerchantAI), the merchant's character (which must be an interaction
// object) and the player are layer parts named by target texts; when one is missing the action
// reports it and fails. The other actions name the stock part as "Merchant" and fail silently
// when it is missing or no merchant: restock now, restock when due (false when not due), set the
// price multiplier, add to it (no bounds).
//
// Contract: each action owns its after-closed action. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CMerchantAI;

class CDisplayMerchantWindowAction : public CAction {
    DECLARE_CLASS_INFO(CDisplayMerchantWindowAction)

public:
    ~CDisplayMerchantWindowAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr     m_StockPart;                // "LayerPart name of merchants inventory"
    CStr     m_MerchantCharacter;        // "LayerPart name of merchants character"
    CStr     m_Player;                   // "Player"
    CAction* m_pAfterClosed = nullptr;   // "After Closed Action", owned
};

// The base of the actions that act on one merchant, named by "Merchant".
class CMerchantAction : public CAction {
    DECLARE_CLASS_INFO(CMerchantAction)

public:
    ~CMerchantAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

protected:
    virtual bool ActOn(CMerchantAI& merchant, CLayerPart& stockPart) = 0;

private:
    CStr m_Merchant;  // "Merchant"
};

class CForceMerchantToRestockAction : public CMerchantAction {
    DECLARE_CLASS_INFO(CForceMerchantToRestockAction)

public:
    ~CForceMerchantToRestockAction() override { DestroyOwnFields(); }

protected:
    bool ActOn(CMerchantAI& merchant, CLayerPart& stockPart) override;
};

class CRestockMerchantIfNecessaryAction : public CMerchantAction {
    DECLARE_CLASS_INFO(CRestockMerchantIfNecessaryAction)

public:
    ~CRestockMerchantIfNecessaryAction() override { DestroyOwnFields(); }

protected:
    bool ActOn(CMerchantAI& merchant, CLayerPart& stockPart) override;
};

class CSetMerchantPriceMultiplierAction : public CMerchantAction {
    DECLARE_CLASS_INFO(CSetMerchantPriceMultiplierAction)

public:
    ~CSetMerchantPriceMultiplierAction() override { DestroyOwnFields(); }

protected:
    bool ActOn(CMerchantAI& merchant, CLayerPart& stockPart) override;

private:
    float m_fPriceMultiplier = 1.0f;  // "Price Multiplier"
};

class CAdjustMerchantPriceMultiplierAction : public CMerchantAction {
    DECLARE_CLASS_INFO(CAdjustMerchantPriceMultiplierAction)

public:
    ~CAdjustMerchantPriceMultiplierAction() override { DestroyOwnFields(); }

protected:
    bool ActOn(CMerchantAI& merchant, CLayerPart& stockPart) override;

private:
    float m_fAdjustment = 0.1f;  // "Price Multiplier Adjustment"
};
