/*
 * Passes a part's sound to its map; a part on no map stays silent.
 */
#include "rpg/world/Layer.h"
#include "rpg/world/LayerPart.h"

void CLayerPart::PlaySound(std::uint32_t sound)
{
    if (m_pMap) m_pMap->PlaySoundAtPart(*this, sound);
}
