/*
 * Keeps the multiplier of the latest fill; the other three arguments are ignored.
 */
#include "rpg/content/InventoryClientData.h"

IMPLEMENT_CLASS_INFO(CInventoryClientData, CObject, 1.0f)

void CInventoryClientData::RegisterProperties(CClassInfo&) {}

void CInventoryClientData::Fill(CLayerPart*, float priceMultiplier, CLayerPart*, bool)
{
    m_fPriceMultiplier = priceMultiplier;
}
