// The paths opponents drive between the race editor's checkpoints: best-first shortest paths
// over the road graph (one vertex per road, the open vertices in a binary heap), and the
// waypoint route made from them.

#include "racing/vlgame/editor/RaceEditor.h"

#include "racing/vlgame/world/roads/RailNetwork.h"

#include <algorithm>

std::vector<int> vlRaceEditor::VertexLinks(int vertex) const
{
    std::vector<int> targets;
    for (const Link& link : m_graph[static_cast<std::size_t>(vertex)].links)
        targets.push_back(link.target);
    return targets;
}

std::vector<int> vlRaceEditor::SearchLeg(int from, const std::vector<int>& targets) const
{
    const int vertices = static_cast<int>(m_graph.size());
    if (from < 0 || from >= vertices)
        return {};
    // The buffers of the last search are reused: after the first search of a graph this size,
    // a search allocates nothing but its leg.
    LegSearch& search = m_legSearch;
    const std::size_t size = m_graph.size();
    search.distance.assign(size, kUnreached);
    search.previous.assign(size, -1);
    search.state.assign(size, 0);
    search.open.clear();
    for (const int target : targets)
        if (target >= 0 && target < vertices)
            search.state[static_cast<std::size_t>(target)] |= LegSearch::kTarget;
    // The open vertex of least distance comes first; of equal distances, the lower vertex.
    const auto later = [](const LegSearch::Open& a, const LegSearch::Open& b) {
        return a.distance > b.distance || (a.distance == b.distance && a.vertex > b.vertex);
    };
    const auto open = [&](int vertex, float distance) {
        search.distance[static_cast<std::size_t>(vertex)] = distance;
        search.state[static_cast<std::size_t>(vertex)] |= LegSearch::kOpen;
        search.open.push_back({distance, vertex});
        std::push_heap(search.open.begin(), search.open.end(), later);
    };
    open(from, -1.0f);
    int reached = -1;
    // Every step closes a vertex and a vertex opens again only at a strictly smaller distance,
    // so the search ends; the bound only guards against a cost that is not a number. A vertex
    // opened again leaves its older, longer entry in the heap, passed over when it comes up.
    const long long stepLimit = static_cast<long long>(vertices) * vertices + 1;
    for (long long step = 0; step < stepLimit && reached < 0 && !search.open.empty();) {
        std::pop_heap(search.open.begin(), search.open.end(), later);
        const LegSearch::Open next = search.open.back();
        search.open.pop_back();
        const std::size_t best = static_cast<std::size_t>(next.vertex);
        if (!(search.state[best] & LegSearch::kOpen) || next.distance != search.distance[best])
            continue;
        ++step;
        search.state[best] &= static_cast<unsigned char>(~LegSearch::kOpen);
        const Vertex& vertex = m_graph[best];
        const float   through = vertex.cost + search.distance[best];
        for (const Link& link : vertex.links) {
            const std::size_t t = static_cast<std::size_t>(link.target);
            if (link.target == search.previous[best] || !(through < search.distance[t]) ||
                (link.kind == 1 && !EntersShortcut(next.vertex, link.target)))
                continue;
            search.previous[t] = next.vertex;
            open(link.target, through);
            if (search.state[t] & LegSearch::kTarget)
                reached = link.target;
        }
    }
    std::vector<int> leg;
    for (int v = reached; v >= 0 && leg.size() <= size; v = v == from ? -1 : search.previous[static_cast<std::size_t>(v)])
        leg.push_back(v);
    std::reverse(leg.begin(), leg.end());
    return leg;
}

namespace {

// The graph vertex of a checkpoint's node; -1 for a player-only point (no road under it).
int VertexOf(const vlRaceEditorNode& node) { return node.shortcut ? -1 : static_cast<int>(node.identifier); }

} // namespace

void vlRaceEditor::RebuildPaths()
{
    m_paths.clear();
    const int count = GetNumCheckpoints();
    if (m_settings.opponents < 1 || count < 2)
        return;
    const int  legs = m_settings.laps > 1 ? count : count - 1;
    const auto vertexAt = [this](int order) { return VertexOf(m_nodes[static_cast<std::size_t>(m_order[order])]); };
    if (m_settings.raceType >= 7) {
        for (int i = 0; i < legs; ++i)
            m_paths.push_back(SearchLeg(vertexAt(i), {vertexAt((i + 1) % count)}));
        return;
    }
    std::vector<int> unvisited;
    for (int i = 1; i + 1 < count; ++i)
        unvisited.push_back(vertexAt(i));
    int from = vertexAt(0);
    while (!unvisited.empty()) {
        std::vector<int> leg = SearchLeg(from, unvisited);
        m_paths.push_back(leg);
        // An unreachable checkpoint leaves its leg empty; the next leg starts from it.
        const int next = leg.empty() ? unvisited.front() : leg.back();
        unvisited.erase(std::find(unvisited.begin(), unvisited.end(), next));
        from = next;
    }
    m_paths.push_back(SearchLeg(from, {vertexAt(count - 1)}));
}

std::vector<vlRaceEditorWaypoint> vlRaceEditor::BuildOpponentRoute()
{
    if (m_paths.empty())
        RebuildPaths();
    std::vector<vlRaceEditorWaypoint> route;
    for (std::size_t l = 0; l < m_paths.size(); ++l) {
        const std::vector<int>& leg = m_paths[l];
        for (std::size_t i = l == 0 ? 0 : 1; i < leg.size(); ++i) {
            const int     vertex = leg[i];
            const aiRoad* road = m_roads ? m_roads->GetRoad(vertex) : nullptr;
            if (vertex >= m_roadCount) {
                if (!route.empty())
                    route.back().shortcut = vertex - m_roadCount;
                continue;
            }
            if (!road || road->kind != aiRoad::kIntersection)
                continue;
            vlRaceEditorWaypoint waypoint;
            waypoint.road = vertex;
            const int node = FindNodeAt(road->centreX, road->centreZ);
            waypoint.checkpoint = node >= 0 && m_nodes[static_cast<std::size_t>(node)].order >= 0 ? 1 : 0;
            route.push_back(waypoint);
        }
    }
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
        route[i].next = static_cast<int>(i + 1);
    if (!route.empty())
        route.back().next = m_settings.laps > 1 ? 0 : -1;
    return route;
}
