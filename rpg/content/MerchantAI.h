#pragma once
// CMerchantAI (least form)
//
// Makes the part it is attached to a merchant: "Price Multiplier" scales what characters pay it.
// The trading screens complete it; the character sheet reads the multiplier. A character's
// trading partner is its "Merchant Session" (GetMerchantSession), none until trading begins.
//
// Contract: main thread only.

#include "rpg/ai/base/LayerPartAI.h"

class CMerchantAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CMerchantAI)

public:
    ~CMerchantAI() override { DestroyOwnFields(); }

    float GetPriceMultiplier() const { return m_fPriceMultiplier; }

private:
    float m_fPriceMultiplier = 1.0f;  // "Price Multiplier"
};

// The layer part whose inventory the character trades with, or null.
CLayerPart* GetMerchantSession(CLayerPart* character);
