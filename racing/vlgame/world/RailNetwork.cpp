#include "racing/vlgame/world/RailNetwork.h"

#include <functional>

std::uint16_t aiRailNetwork::RoadIndex(const aiRoad* road) const
{
    const std::less<const aiRoad*> before;
    if (road == nullptr || m_roads.empty() || before(road, m_roads.data()) || !before(road, m_roads.data() + m_roads.size()))
        return kNone;
    return static_cast<std::uint16_t>(road - m_roads.data());
}

bool aiRailNetwork::IsRoadOpen(const aiRoad& road) const
{
    for (const std::uint16_t rail : road.rails)
        if (rail < m_rails.size() && (m_rails[rail].flags & aiRail::kClosed) == 0)
            return true;
    return false;
}
