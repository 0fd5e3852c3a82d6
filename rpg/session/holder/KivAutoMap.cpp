// The automap values the game object gives the map code and the automap screen, all read from
// the general object "AutoMap Options".
#include "rpg/graphics2d/Color.h"
#include "rpg/screens/maps/AutoMapOptions.h"
#include "rpg/session/holder/KivLayerHolder.h"

#include <algorithm>

void CKivLayerHolder::GetAutoMapSize(std::int32_t& width, std::int32_t& height) const
{
    // The map code makes a picture of this size and centres the map in it.
    const SIntPair& size = GetAutoMapOptions().m_Size;
    width = std::max(size.first, 1);
    height = std::max(size.second, 1);
}

float CKivLayerHolder::GetAutoMapScale() const
{
    // The map code divides by it; a saved copy of the options is not range-checked on reading.
    return std::clamp(GetAutoMapOptions().m_fMaxZoom, CAutoMapOptions::kMinZoom, CAutoMapOptions::kMaxZoom);
}

void CKivLayerHolder::GetAutoMapOrigin(POINT& origin) const
{
    const SIntPair& place = GetAutoMapOptions().m_Origin;
    origin.x = place.first;
    origin.y = place.second;
}

void CKivLayerHolder::GetAutoMapColour(CColor& colour) const { colour = GetAutoMapOptions().m_BackgroundColor; }
