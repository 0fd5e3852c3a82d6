/*
 * Broadcasts through the part's map; without one, nothing is played.
 */
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

void CLayerPart::PlaySound(std::uint32_t sound)
{
    if (m_pMap) m_pMap->BroadcastSoundAtPart(sound, *this);
}
