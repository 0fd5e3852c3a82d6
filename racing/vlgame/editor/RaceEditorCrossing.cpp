// What it costs an opponent to cross a road of the race editor's graph: the length of the
// shortest chain of the road's own rails from where a neighbouring road hands over to it to
// where it hands over to another neighbour. The city's path-finding shortcuts join the graph as
// vertices of their own that only their source intersection may enter.

#include "racing/vlgame/editor/RaceEditor.h"

#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlrace/race/RaceBase.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

constexpr std::size_t kMaxJunctions = 12;
constexpr int         kMaxSteps = 32;
constexpr float       kDeadEnd = 12345.0f;

bool Holds(const std::vector<int>& nodes, int node) { return std::find(nodes.begin(), nodes.end(), node) != nodes.end(); }

// The nodes where a rail of `from` ends and a rail of `to` starts, at most kMaxJunctions.
std::vector<int> Junctions(const aiRailNetwork& roads, const aiRoad& from, const aiRoad& to)
{
    std::vector<int> nodes;
    for (const std::uint16_t r : to.rails) {
        const aiRail* rail = roads.GetRail(r);
        if (!rail || Holds(nodes, rail->startNode))
            continue;
        for (const std::uint16_t f : from.rails) {
            const aiRail* in = roads.GetRail(f);
            if (in && in->endNode == rail->startNode && nodes.size() < kMaxJunctions) {
                nodes.push_back(rail->startNode);
                break;
            }
        }
    }
    return nodes;
}

// A depth-first walk over the road's own nodes (the ends of its rails). Each node adds the length
// of the first rail leaving it; a node reached again no shorter than before is not walked again,
// which leaves the shortest length unchanged and keeps the walk linear in practice.
struct RailWalk {
    const aiRailNetwork&             roads;
    const std::vector<int>&          inside;
    const std::vector<int>&          goals;
    std::unordered_map<int, float>   reached;
    float                            best = vlRaceEditor::kUnreached;

    void From(int node, int steps, float length)
    {
        if (steps > 0 && Holds(goals, node)) {
            best = std::min(best, length);
            return;
        }
        const auto seen = reached.find(node);
        if (steps >= kMaxSteps || (seen != reached.end() && seen->second <= length))
            return;
        reached[node] = length;
        const aiRailNode* here = roads.GetNode(node);
        const aiRail*     first = roads.GetRail(roads.NextRailFromNode(node, 0));
        if (!here || !first)
            return;
        const float through = length + static_cast<float>(first->length) * 0.1f;
        for (int i = 0; i < here->railCount; ++i) {
            const aiRail* rail = roads.GetRail(roads.NextRailFromNode(node, i));
            if (rail && Holds(inside, rail->endNode))
                From(rail->endNode, steps + 1, through);
        }
    }
};

// Metres from road `a` through `road` to road `b`; kUnreached when its rails do not join them.
float CrossingLength(const aiRailNetwork& roads, const aiRoad& a, const aiRoad& road, const aiRoad& b)
{
    std::vector<int> inside;
    for (const std::uint16_t r : road.rails)
        if (const aiRail* rail = roads.GetRail(r); rail && !Holds(inside, rail->endNode))
            inside.push_back(rail->endNode);
    const std::vector<int> goals = Junctions(roads, road, b);
    RailWalk               walk{roads, inside, goals, {}, vlRaceEditor::kUnreached};
    for (const int start : Junctions(roads, a, road))
        walk.From(start, 0, 0.0f);
    return walk.best;
}

} // namespace

// Across the road from its first plain neighbour A to each later other plain neighbour B in
// turn (B to A where A to B has no rails): the first length found is the cost; none costs 0.
float vlRaceEditor::CrossingCost(int road) const
{
    const std::vector<Link>& links = m_graph[static_cast<std::size_t>(road)].links;
    if (links.size() < 2)
        return kDeadEnd;
    std::vector<int> plain;
    for (const Link& link : links)
        if (link.kind == 0)
            plain.push_back(link.target);
    const aiRoad* here = m_roads->GetRoad(road);
    const aiRoad* a = plain.empty() ? nullptr : m_roads->GetRoad(plain.front());
    for (std::size_t i = 1; here && a && i < plain.size(); ++i) {
        const aiRoad* b = m_roads->GetRoad(plain[i]);
        if (!b || plain[i] == plain.front())
            continue;
        float length = CrossingLength(*m_roads, *a, *here, *b);
        if (length >= kUnreached)
            length = CrossingLength(*m_roads, *b, *here, *a);
        if (length > 0.0f && length < kUnreached)
            return length;
    }
    return 0.0f;
}

void vlRaceEditor::AddCityShortcuts(const std::vector<vlRaceShortcut>& shortcuts)
{
    m_shortcuts.clear();
    m_graph.resize(static_cast<std::size_t>(m_roadCount));
    for (const vlRaceShortcut& shortcut : shortcuts) {
        const int vertex = static_cast<int>(m_graph.size());
        m_graph.emplace_back();
        // A length that is no number or negative would break the search's order.
        const float length = std::isfinite(shortcut.length) && shortcut.length > 0.0f ? shortcut.length : 0.0f;
        m_graph.back().cost = length;
        CityShortcut kept{shortcut.source, shortcut.destination, length, {}};
        for (const vlRaceShortcutNode& node : shortcut.nodes)
            kept.values.insert(kept.values.end(), {node.x, node.z, node.value});
        m_shortcuts.push_back(std::move(kept));
        for (const int end : {shortcut.source, shortcut.destination}) {
            if (end < 0 || end >= m_roadCount)
                continue;
            AddLink(end, vertex, 1);
            AddLink(vertex, end, 0);
        }
    }
}

bool vlRaceEditor::EntersShortcut(int from, int vertex) const
{
    const int index = vertex - m_roadCount;
    return index >= 0 && index < static_cast<int>(m_shortcuts.size()) &&
           m_shortcuts[static_cast<std::size_t>(index)].source == from;
}
