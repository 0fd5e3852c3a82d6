/*
 * Registers the price multiplier with the default 1.0, the member's own starting value, and
 * answers null for any character's trading partner.
 */
#include "rpg/content/MerchantAI.h"

#include "rpg/core/properties/FloatProperty.h"

IMPLEMENT_CLASS_INFO(CMerchantAI, CLayerPartAI, 1.0f)

void CMerchantAI::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CFloatProperty("Price Multiplier", MemberOffset(&CMerchantAI::m_fPriceMultiplier), 4, 1, 1.0f,
                                        nullptr, 0.0f, 0.0f));
}

CLayerPart* GetMerchantSession(CLayerPart*) { return nullptr; }
