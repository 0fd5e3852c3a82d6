// The paths opponents drive between the race editor's checkpoints: best-first shortest paths
// over the road graph (one vertex per road), and the waypoint route made from them.

#include "racing/vlgame/editor/RaceEditor.h"

#include "racing/vlgame/world/RailNetwork.h"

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
    std::vector<float> distance(static_cast<std::size_t>(vertices), kUnreached);
    std::vector<int>   previous(static_cast<std::size_t>(vertices), -1);
    std::vector<char>  open(static_cast<std::size_t>(vertices), 0);
    distance[static_cast<std::size_t>(from)] = -1.0f;
    open[static_cast<std::size_t>(from)] = 1;
    int reached = -1;
    // Every step closes a vertex and a vertex opens again only at a strictly smaller distance,
    // so the search ends; the bound only guards against a cost that is not a number.
    const long long stepLimit = static_cast<long long>(vertices) * vertices + 1;
    for (long long step = 0; step < stepLimit && reached < 0; ++step) {
        int best = -1;
        for (int v = 0; v < vertices; ++v)
            if (open[static_cast<std::size_t>(v)] &&
                (best < 0 || distance[static_cast<std::size_t>(v)] < distance[static_cast<std::size_t>(best)]))
                best = v;
        if (best < 0)
            break;
        open[static_cast<std::size_t>(best)] = 0;
        const Vertex& vertex = m_graph[static_cast<std::size_t>(best)];
        const float   through = vertex.cost + distance[static_cast<std::size_t>(best)];
        for (const Link& link : vertex.links) {
            const std::size_t t = static_cast<std::size_t>(link.target);
            if (link.target == previous[static_cast<std::size_t>(best)] || !(through < distance[t]) ||
                (link.kind == 1 && !EntersShortcut(best, link.target)))
                continue;
            distance[t] = through;
            previous[t] = best;
            open[t] = 1;
            if (std::find(targets.begin(), targets.end(), link.target) != targets.end())
                reached = link.target;
        }
    }
    std::vector<int> leg;
    for (int v = reached; v >= 0 && leg.size() <= m_graph.size(); v = v == from ? -1 : previous[static_cast<std::size_t>(v)])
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
