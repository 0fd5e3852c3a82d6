/*
 * Reads the roads and rails of the network and answers questions about them by index. Roads and
 * rails refer to each other by 16-bit positions in the two vectors, with kNone for no road. Read
 * fills the vectors as the file gives them, then DropBadIndices removes references that point
 * outside. Read replaces both vectors, so aiRoad pointers taken earlier are no longer valid.
 */
#include "racing/vlgame/world/RailNetwork.h"

#include "racing/vlrace/RaceFileCount.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <algorithm>

#include <functional>

std::uint16_t aiRailNetwork::RoadIndex(const aiRoad* road) const
{
    // std::less orders pointers even when they are not from the same array, which the plain
    // operator does not promise. Only a pointer inside the vector reaches the subtraction; the
    // address of the third road gives 2.
    const std::less<const aiRoad*> before;
    if (road == nullptr || m_roads.empty() || before(road, m_roads.data()) || !before(road, m_roads.data() + m_roads.size()))
        return kNone;
    return static_cast<std::uint16_t>(road - m_roads.data());
}

bool aiRailNetwork::IsRoadOpen(const aiRoad& road) const
{
    // One rail that is not closed is enough. A road without rails counts as closed, and an index
    // past the rail list is passed over.
    for (const std::uint16_t rail : road.rails)
        if (rail < m_rails.size() && (m_rails[rail].flags & aiRail::kClosed) == 0)
            return true;
    return false;
}

void aiRailNetwork::Read(datAsciiTokenizer& t)
{
    m_roads.clear();
    m_rails.clear();
    t.MatchToken("roads");
    m_roads.resize(static_cast<std::size_t>(vlReadRaceCount(t, kMaxRecords)));
    for (aiRoad& road : m_roads) {
        char name[64];
        t.MatchToken("road");
        t.GetToken(name, sizeof name);
        road.name = name;
        road.kind = static_cast<std::uint8_t>(t.GetInt());
        road.hood = static_cast<std::uint8_t>(t.GetInt());
        road.centreX = t.GetFloat();
        road.centreZ = t.GetFloat();
        road.radius = t.GetFloat();
        t.MatchToken("neighbours");
        road.neighbours.resize(static_cast<std::size_t>(vlReadRaceCount(t, kMaxNeighbours)));
        // Clamped before the cast, so a large number cannot wrap round to a valid index: 65538
        // would otherwise become 2.
        for (std::uint16_t& neighbour : road.neighbours)
            neighbour = static_cast<std::uint16_t>(std::clamp(t.GetInt(), 0, int{kNone}));
        t.MatchToken("rails");
        road.rails.resize(static_cast<std::size_t>(vlReadRaceCount(t, kMaxNeighbours)));
        for (std::uint16_t& rail : road.rails)
            rail = static_cast<std::uint16_t>(std::clamp(t.GetInt(), 0, int{kNone}));
    }
    t.MatchToken("rails");
    m_rails.resize(static_cast<std::size_t>(vlReadRaceCount(t, kMaxRecords)));
    for (aiRail& rail : m_rails) {
        t.MatchToken("rail");
        rail.road = static_cast<std::uint16_t>(std::clamp(t.GetInt(), 0, int{kNone}));
        rail.flags = static_cast<std::uint8_t>(t.GetInt());
    }
    // Has to wait until both lists are complete: a road may name neighbours that come later, and
    // the rails follow all the roads.
    DropBadIndices();
}

void aiRailNetwork::DropBadIndices()
{
    const auto dropOutside = [&](const aiRoad& road, std::vector<std::uint16_t>& list, std::size_t count, const char* what) {
        const std::size_t before = list.size();
        // The remaining entries keep their order. With 3 roads, neighbours 1, 5, 2 become 1, 2 and
        // one is reported as dropped.
        list.erase(std::remove_if(list.begin(), list.end(), [count](std::uint16_t i) { return i >= count; }), list.end());
        if (list.size() != before)
            coreErrorf("aiRailNetwork:Read - road '%s': %d %s outside the network dropped", road.name.c_str(),
                       static_cast<int>(before - list.size()), what);
    };
    for (aiRoad& road : m_roads) {
        dropOutside(road, road.neighbours, m_roads.size(), "neighbours");
        dropOutside(road, road.rails, m_rails.size(), "rails");
    }
    for (aiRail& rail : m_rails) {
        // A rail without a road is allowed, so kNone passes without a report. Other bad indices
        // become kNone and the rail itself stays, since removing it would shift the positions that
        // roads refer to.
        if (rail.road != kNone && rail.road >= m_roads.size()) {
            coreErrorf("aiRailNetwork:Read - rail of road %d outside the network", rail.road);
            rail.road = kNone;
        }
    }
}
