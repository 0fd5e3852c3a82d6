// The race editor's map: the nodes a checkpoint can stand on (the city's intersections and the
// player-only shortcut points), their places on the 358-unit map, selection and the checkpoint
// list with its order and times.

#include "racing/vlgame/editor/RaceEditor.h"

#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float kFillFactor = 0.69921875f;   // the map image shows 512 units in 358 pixels
constexpr float kNewCheckpointTime = 15.0f;

// Steps over the ends of 0 to 60 rather than taking a remainder: 61 and 65 both become 0, and -1
// becomes 60.
int WrapTime(int time)
{
    if (time > 60)
        return 0;
    if (time < 0)
        return 60;
    return time;
}

// One count shared by all editor instances. The places 0 to count - 1 of m_order hold node indices
// and the rest hold -1; the setters below change only the number, so a caller has to keep m_order
// in step.
int g_checkpoints = 0;

} // namespace

int  vlRaceEditor::GetNumCheckpoints() { return g_checkpoints; }
void vlRaceEditor::SetNumCheckpoints(int count) { g_checkpoints = count; }
void vlRaceEditor::AddNumCheckpoints(int delta) { g_checkpoints += delta; }

// PlaceNodesOnMap divides by these spans, so both must be positive and their scales finite as
// well: a width of 1e-38 is positive, yet 512 divided by it overflows a float.
bool vlRaceEditorCityBounds::IsUsable() const
{
    const float width = maxX - minX, depth = maxZ - minZ;
    return std::isfinite(width) && std::isfinite(depth) && width > 0.0f && depth > 0.0f &&
           std::isfinite(512.0f / width) && std::isfinite(512.0f / depth);
}

// Starts the graph and node list afresh for a city. Vertex r of the graph is road r, while m_nodes
// is packed and holds intersections only, so a node finds its road through its identifier.
// ReadShortcutFile and AddCityShortcuts append to what is built here and so have to run later.
void vlRaceEditor::BuildNodes(const aiRailNetwork& roads, int city)
{
    m_roads = &roads;
    m_city = city;
    m_roadCount = roads.RoadCount();
    m_nodes.clear();
    m_shortcuts.clear();
    m_graph.assign(static_cast<std::size_t>(m_roadCount), Vertex());
    for (int i = 0; i < kMaxCheckpoints; ++i)
        m_order[i] = -1;
    g_checkpoints = 0;
    for (int r = 0; r < m_roadCount; ++r) {
        const aiRoad& road = *roads.GetRoad(r);
        if (road.kind > aiRoad::kIntersection)
            continue;
        // Two roads that list each other ask for the same pair of links twice; AddLink drops the
        // repeats.
        for (const std::uint16_t n : road.neighbours) {
            const aiRoad* other = roads.GetRoad(n);
            if (other && other->kind <= aiRoad::kIntersection && roads.IsRoadOpen(*other)) {
                AddLink(r, n, 0);
                AddLink(n, r, 0);
            }
        }
    }
    for (int r = 0; r < m_roadCount; ++r) {
        const aiRoad& road = *roads.GetRoad(r);
        if (road.kind != aiRoad::kIntersection)
            continue;
        vlRaceEditorNode node;
        node.world = Vector3{road.centreX, 0.0f, road.centreZ};
        node.identifier = static_cast<std::uint32_t>(r);
        m_nodes.push_back(node);
    }
    // Marks where the intersections end in m_nodes; the player-only points are appended from this
    // index on.
    m_roadNodes = static_cast<int>(m_nodes.size());
    // A separate last pass, because CrossingCost reads a road's finished link list: its size
    // decides whether the road is a dead end, and its order decides which neighbours are measured.
    for (int r = 0; r < m_roadCount; ++r)
        m_graph[static_cast<std::size_t>(r)].cost = CrossingCost(r);
}

// Leaves the graph as it is for a link to itself, a full list or a target already present, so an
// existing link keeps its kind. Kind 0 is a plain link and kind 1 leads into a shortcut's vertex.
// The `from` index is not checked and must already be a vertex.
void vlRaceEditor::AddLink(int from, int to, std::uint8_t kind)
{
    std::vector<Link>& links = m_graph[static_cast<std::size_t>(from)].links;
    if (from == to || links.size() >= kMaxLinks)
        return;
    for (const Link& link : links)
        if (link.target == to)
            return;
    links.push_back(Link{kind, to});
}

// Skips everything up to "numCheckpoints" and appends one node per point listed after it. Without
// that token, or with a count out of range, no node is added.
void vlRaceEditor::ReadShortcutFile(datAsciiTokenizer& t)
{
    char token[64];
    while (!t.AtEnd() && t.GetToken(token, sizeof token) > 0)
        if (std::strcmp(token, "numCheckpoints") == 0)
            break;
    if (t.AtEnd())
        return;
    const int count = t.GetInt();
    if (count < 0 || count > kMaxShortcutNodes) {
        coreErrorf("vlRaceEditor - %d player-only shortcut points refused (at most %d)", count, kMaxShortcutNodes);
        return;
    }
    for (int i = 0; i < count; ++i) {
        t.MatchIToken("checkpoint");
        vlRaceEditorNode node;
        t.GetVector3(node.world);
        // The file's order is B, C, A, followed by one number that is read only to reach the next
        // field.
        node.valueB = t.GetFloat();
        node.valueC = t.GetFloat();
        node.valueA = t.GetFloat();
        t.GetFloat();
        // Arrow and Type are optional; a point without them keeps the node's defaults.
        if (t.CheckToken("Arrow", true)) {
            node.arrow = t.GetFloat();
            t.GetInt();
        }
        if (t.CheckToken("Type", true)) {
            if (t.CheckToken("Different", true))
                node.type = 1;
            else
                t.MatchIToken("Normal");
        }
        node.shortcut = 1;
        // The node's own index in m_nodes, taken before it is appended, plus the road count. This
        // keeps it clear of the road numbers used by intersections: with 200 roads and 80
        // intersections the first point gets 280.
        node.identifier = static_cast<std::uint32_t>(m_roadCount) + static_cast<std::uint32_t>(m_nodes.size());
        m_nodes.push_back(node);
    }
}

// The bounds are overwritten even when the result is false, so PlaceNodesOnMap may follow only
// after true.
bool vlRaceEditor::ReadCityBounds(datAsciiTokenizer& t)
{
    m_bounds.minX = t.MatchFloat("cityMinX:");
    m_bounds.minZ = t.MatchFloat("cityMinZ:");
    m_bounds.maxX = t.MatchFloat("cityMaxX:");
    m_bounds.maxZ = t.MatchFloat("cityMaxZ:");
    return m_bounds.IsUsable();
}

// Scales world x and z separately from the city's bounds to the map. With x running from 0 to
// 1024, sx is 0.5, and a node at 512 lands at 256 * 0.69921875 = 179 plus the offset, the middle
// of the 358 units.
void vlRaceEditor::PlaceNodesOnMap(const Vector2& mapOffset)
{
    m_mapOffset = mapOffset;
    const float sx = 512.0f / (m_bounds.maxX - m_bounds.minX);
    const float sz = 512.0f / (m_bounds.maxZ - m_bounds.minZ);
    coreDisplayf("Map offset is now: %d, %d", static_cast<int>(m_mapOffset.x), static_cast<int>(m_mapOffset.y));
    // The extent starts inside out so that the nodes themselves set it. With no nodes it stays
    // that way, and InsideMap is false everywhere.
    m_mapMinX = static_cast<float>(kVirtualWidth);
    m_mapMaxX = 0.0f;
    m_mapMinY = static_cast<float>(kVirtualHeight);
    m_mapMaxY = 0.0f;
    for (vlRaceEditorNode& node : m_nodes) {
        node.mapX = (node.world.x - m_bounds.minX) * sx * kFillFactor + m_mapOffset.x;
        node.mapY = (node.world.z - m_bounds.minZ) * sz * kFillFactor + m_mapOffset.y;
        m_mapMinX = std::fmin(m_mapMinX, node.mapX);
        m_mapMaxX = std::fmax(m_mapMaxX, node.mapX);
        m_mapMinY = std::fmin(m_mapMinY, node.mapY);
        m_mapMaxY = std::fmax(m_mapMaxY, node.mapY);
    }
    if (!m_nodes.empty())
        Select(0);
}

// Player-only points cannot be picked while the race has opponents; the mouse, arrow key and
// random selections all ask here.
bool vlRaceEditor::Skipped(const vlRaceEditorNode& node) const
{
    return node.shortcut && m_settings.opponents > 0;
}

// Keeps a single node highlighted by clearing the former one first, and brings the cursor to the
// new node. An index out of range changes nothing.
void vlRaceEditor::Select(int node)
{
    if (node < 0 || node >= static_cast<int>(m_nodes.size()))
        return;
    if (m_selected >= 0 && m_selected < static_cast<int>(m_nodes.size()))
        m_nodes[static_cast<std::size_t>(m_selected)].highlighted = false;
    m_selected = node;
    vlRaceEditorNode& chosen = m_nodes[static_cast<std::size_t>(node)];
    chosen.highlighted = true;
    m_cursorX = chosen.mapX;
    m_cursorY = chosen.mapY;
}

void vlRaceEditor::SelectNearest(float x, float y)
{
    float best = kUnreached;
    int   found = -1;
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        if (Skipped(m_nodes[i]))
            continue;
        const float d = std::hypot(m_nodes[i].mapX - x, m_nodes[i].mapY - y);
        if (d < best) {
            best = d;
            found = static_cast<int>(i);
        }
    }
    if (found >= 0)
        Select(found);
    // Select has just put the cursor on the node; this returns it to the pointer, so it follows
    // the mouse smoothly while the selection jumps from node to node.
    m_cursorX = x;
    m_cursorY = y;
}

// Picks the node with the lowest score among those lying in the arrow's direction, where the score
// is the distance raised by a tenth for each degree off the axis. A node 100 units straight ahead
// scores 100, while one 60 units away at 45 degrees scores 60 * 5.5 = 330 and loses.
void vlRaceEditor::SelectInDirection(int direction)
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_nodes.size()))
        return;
    const vlRaceEditorNode& from = m_nodes[static_cast<std::size_t>(m_selected)];
    const int fx = static_cast<int>(from.mapX), fy = static_cast<int>(from.mapY);
    float     best = kUnreached;
    int       found = -1;
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        const vlRaceEditorNode& node = m_nodes[i];
        if (Skipped(node))
            continue;
        // Compared in whole pixels, so a node in the same pixel column or row does not count as
        // lying to the side.
        const int  x = static_cast<int>(node.mapX), y = static_cast<int>(node.mapY);
        const bool beyond = (direction == kLeft && x < fx) || (direction == kRight && x > fx) ||
                            (direction == kUp && y < fy) || (direction == kDown && y > fy);
        if (!beyond)
            continue;
        const float dx = node.mapX - from.mapX, dy = node.mapY - from.mapY;
        const float distance = std::hypot(dx, dy);
        if (!(distance > 0.0f))
            continue;
        const float across = (direction == kLeft || direction == kRight) ? dy / distance : dx / distance;
        // Rounding may push the ratio slightly past 1, where asin gives no number; the clamp
        // prevents that.
        const float degrees = std::asin(std::fmax(-1.0f, std::fmin(1.0f, across))) * 57.29578f;
        const float score = distance * (1.0f + 0.1f * std::fabs(degrees));
        if (score < best) {
            best = score;
            found = static_cast<int>(i);
        }
    }
    if (found < 0)
        return;
    m_sounds.Play("ui:locked");
    Select(found);
}

// Adds the selected node as the last checkpoint, or takes it out and closes the gap. A node's
// order and its entry in m_order mirror each other and must change together.
void vlRaceEditor::ToggleCheckpoint()
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_nodes.size()))
        return;
    vlRaceEditorNode& node = m_nodes[static_cast<std::size_t>(m_selected)];
    if (node.order < 0) {
        if (g_checkpoints >= kMaxCheckpoints) {
            // The message changes the mode, which is why UpdateMap looks at the mode again after
            // this call.
            OpenMessage(kMessageError, "RE_MAX_CHECKPOINTS_ERROR");
            return;
        }
        node.order = static_cast<std::int16_t>(g_checkpoints);
        m_order[g_checkpoints] = m_selected;
        ++g_checkpoints;
        // Added to the time the node already has, which removal leaves in place: a node at 0 gets
        // 15, and 30 when it is taken out and put back.
        node.time = WrapTime(node.time + static_cast<int>(kNewCheckpointTime));
    } else {
        // Later checkpoints move up one place: with nodes 7, 3, 9 in the list, removing 3 puts 9
        // at place 1 and lowers its order from 2 to 1.
        for (int i = node.order; i + 1 < g_checkpoints; ++i) {
            m_order[i] = m_order[i + 1];
            --m_nodes[static_cast<std::size_t>(m_order[i])].order;
        }
        m_order[g_checkpoints - 1] = -1;
        node.order = -1;
        --g_checkpoints;
    }
    m_sounds.Play("ui:down");
    RebuildPaths();
}

// Swaps the selected checkpoint with its neighbour in the list; at either end nothing happens.
void vlRaceEditor::MoveCheckpoint(int delta)
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_nodes.size()))
        return;
    vlRaceEditorNode& node = m_nodes[static_cast<std::size_t>(m_selected)];
    const int         place = node.order + delta;
    // A node outside the race has order -1, which a delta of 1 would turn into the valid place 0,
    // so its order is tested as well.
    if (node.order < 0 || place < 0 || place >= g_checkpoints)
        return;
    vlRaceEditorNode& other = m_nodes[static_cast<std::size_t>(m_order[place])];
    m_order[node.order] = m_order[place];
    m_order[place] = m_selected;
    other.order = node.order;
    node.order = static_cast<std::int16_t>(place);
    node.highlightTimer = other.highlightTimer = 4.0f;
    RebuildPaths();
}

void vlRaceEditor::ChangeTime(int delta)
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_nodes.size()))
        return;
    vlRaceEditorNode& node = m_nodes[static_cast<std::size_t>(m_selected)];
    if (node.order >= 0)
        node.time = WrapTime(node.time + delta);
}

// Goes through every slot instead of trusting the count, which can be set separately. The nodes
// keep their times, so a checkpoint chosen again builds on its old one.
void vlRaceEditor::ClearRace()
{
    m_paths.clear();
    for (int i = 0; i < kMaxCheckpoints; ++i) {
        if (m_order[i] >= 0) {
            vlRaceEditorNode& node = m_nodes[static_cast<std::size_t>(m_order[i])];
            node.order = -1;
            node.time = WrapTime(node.time);
        }
        m_order[i] = -1;
    }
    g_checkpoints = 0;
    m_sounds.Play("ui:left");
}

// A race of 5 to 15 checkpoints on distinct nodes. Each place draws at most a bounded number of
// times, and no more places are asked for than there are free nodes, so a small map ends.
void vlRaceEditor::GenerateRandomRace(std::uint32_t seed)
{
    std::srand(seed);
    if (m_selected >= 0 && m_selected < static_cast<int>(m_nodes.size()))
        m_nodes[static_cast<std::size_t>(m_selected)].highlighted = false;
    ClearRace();
    int usable = 0;
    for (const vlRaceEditorNode& node : m_nodes)
        usable += Skipped(node) ? 0 : 1;
    // The draw gives 5 to 15, cut to the number of usable nodes, and m_order needs room for 15. An
    // empty map gives 0, so the remainder by the node count below is never reached.
    const int wanted = std::min(std::rand() % 11 + 5, usable);
    const int drawLimit = 64 * static_cast<int>(m_nodes.size() + 1);
    for (int place = 0; place < wanted; ++place) {
        int chosen = -1;
        for (int draw = 0; draw < drawLimit && chosen < 0; ++draw) {
            const int candidate = std::rand() % static_cast<int>(m_nodes.size());
            const vlRaceEditorNode& node = m_nodes[static_cast<std::size_t>(candidate)];
            if (node.order < 0 && !Skipped(node))
                chosen = candidate;
        }
        // If every draw hit a taken or skipped node, the first free one in the list is used.
        for (int i = 0; i < static_cast<int>(m_nodes.size()) && chosen < 0; ++i)
            if (m_nodes[static_cast<std::size_t>(i)].order < 0 && !Skipped(m_nodes[static_cast<std::size_t>(i)]))
                chosen = i;
        if (chosen < 0)
            break;
        m_nodes[static_cast<std::size_t>(chosen)].order = static_cast<std::int16_t>(g_checkpoints);
        m_order[g_checkpoints++] = chosen;
        if (place == 0)
            Select(chosen);
    }
    RebuildPaths();
}

// The order must be 0 or more: -1 would match the first node that is not a checkpoint.
int vlRaceEditor::FindNodeOfCheckpoint(int order) const
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].order == order)
            return static_cast<int>(i);
    return -1;
}

// Compares exactly and ignores height, so it finds a node only from coordinates identical to the
// stored ones.
int vlRaceEditor::FindNodeAt(float x, float z) const
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].world.x == x && m_nodes[i].world.z == z)
            return static_cast<int>(i);
    return -1;
}

// Looks only at the places in use. UpdateOptions passes the answer to the options menu on each
// update in which the menu takes input.
bool vlRaceEditor::HasPlayerOnlyCheckpoint() const
{
    for (int i = 0; i < g_checkpoints; ++i)
        if (m_order[i] >= 0 && m_nodes[static_cast<std::size_t>(m_order[i])].shortcut)
            return true;
    return false;
}
