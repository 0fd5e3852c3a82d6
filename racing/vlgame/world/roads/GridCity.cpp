/*
 * Builds a city as text: a grid of intersections joined by streets, with an optional freeway ring
 * around it. Text collects roads, nodes and rails in a Builder, then sorts the rails by start node
 * and prints everything. Roads are created in a fixed order, intersections first, then x streets,
 * z streets and freeway pieces, and the index methods repeat that order as formulas, so both must
 * change together. Streets record their lane ends per intersection and the turning rails are made
 * from these, so all streets come before any turns.
 */
#include "racing/vlgame/world/roads/GridCity.h"

#include "racing/vlgame/world/roads/GroundPlane.h"

#include "racing/zel/src/math/Vector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The lanes of a freeway piece are divided into as many. A street lane of 4 rails has 5 nodes.
constexpr int kStreetSteps = 4;   // rails per street lane
// Printed in place of a rail number where there is no lane on that side.
constexpr int kNone = 0xFFFF;

// The neighbours are indices of roads. The rails are numbers in the sorted order, so they can be
// filled in only after the sort. The edges stay empty for intersections and freeway pieces.
struct Road {
    std::string          name;
    int                  kind = 0;
    float                x = 0.0f, z = 0.0f, radius = 0.0f;
    std::vector<int>     neighbours;
    std::vector<int>     rails;
    std::vector<Vector3> edges[2];
};

struct Node {
    Vector3 position, direction;
    // 1 on the node where a street lane arrives at its intersection, if the city has stop nodes;
    // otherwise 0.
    int     flags = 0;
};

struct Rail {
    int road = 0, start = 0, end = 0, speed = 0;
    int side[2] = {-1, -1};   // indices into the unsorted rail list
};

struct Builder {
    std::vector<Road> roads;
    std::vector<Node> nodes;
    std::vector<Rail> rails;
    // Per intersection, the nodes where lanes meet it, grouped by the arm they come from.
    std::vector<std::vector<std::vector<int>>> arms;

    int AddNode(const Vector3& p, const Vector3& direction, int flags)
    {
        nodes.push_back({p, direction, flags});
        return static_cast<int>(nodes.size()) - 1;
    }
    int AddRail(int road, int start, int end, float speed)
    {
        // Speeds are kept in whole tenths, with halves rounded away from zero: 8.25 becomes 83.
        rails.push_back({road, start, end, static_cast<int>(std::lround(speed * 10.0f)), {-1, -1}});
        return static_cast<int>(rails.size()) - 1;
    }
    void Link(int a, int b)
    {
        roads[static_cast<std::size_t>(a)].neighbours.push_back(b);
        roads[static_cast<std::size_t>(b)].neighbours.push_back(a);
    }

    // Lanes from a to b (points), count lanes, every lane a chain of nodes; the lane ends go to
    // the arms of the two intersections.
    void AddStreet(int road, const Vector3& a, const Vector3& b, int lanes, float width, float inset, float speed, bool stops,
                   std::vector<int>* armA, std::vector<int>* armB)
    {
        const Vector3 along = aiGround::Unit(b - a);
        const Vector3 left = aiGround::LeftNormal(along);
        // The lanes run from rim to rim, so the inset comes off at both ends.
        const float   length = aiGround::Distance(a, b) - 2.0f * inset;
        // Kerbs a metre beyond the outer lanes, each walked with the street on its left.
        const Vector3 kerb = left * (static_cast<float>(lanes) * width * 0.5f + 1.0f);
        const Vector3 from = a + along * inset, to = b - along * inset;
        roads[static_cast<std::size_t>(road)].edges[0] = {from - kerb, to - kerb};
        roads[static_cast<std::size_t>(road)].edges[1] = {to + kerb, from + kerb};
        std::vector<std::vector<int>> laneRails(static_cast<std::size_t>(lanes));
        for (int lane = 0; lane < lanes; ++lane) {
            // Even lanes run from a to b and odd ones back. The offsets are centred on the street:
            // three lanes of width 4 lie at -4, 0 and 4 along the left normal, which puts lane 0
            // furthest right as seen from a.
            const bool    forward = lane % 2 == 0;
            const Vector3 offset = left * ((static_cast<float>(lane) - (static_cast<float>(lanes) - 1.0f) * 0.5f) * width);
            const Vector3 direction = forward ? along : -along;
            int           chain[kStreetSteps + 1];
            for (int k = 0; k <= kStreetSteps; ++k) {
                // A returning lane counts its steps down from b, so that every chain is in driving
                // order: chain[0] is where the lane starts and the last node, the one that may
                // carry the stop flag, is where it arrives.
                const int     step = forward ? k : kStreetSteps - k;
                const Vector3 p = a + along * (inset + length * static_cast<float>(step) / kStreetSteps) + offset;
                chain[k] = AddNode(p, direction, stops && k == kStreetSteps ? 1 : 0);
            }
            for (int k = 0; k < kStreetSteps; ++k)
                laneRails[static_cast<std::size_t>(lane)].push_back(AddRail(road, chain[k], chain[k + 1], speed));
            (forward ? armA : armB)->push_back(chain[0]);
            (forward ? armB : armA)->push_back(chain[kStreetSteps]);
        }
        // A second pass, because a lane's side links need the rail numbers of the lane after it.
        // The outermost lanes keep -1 on their open side.
        for (int lane = 0; lane < lanes; ++lane)
            for (int k = 0; k < kStreetSteps; ++k) {
                Rail& rail = rails[static_cast<std::size_t>(laneRails[static_cast<std::size_t>(lane)][static_cast<std::size_t>(k)])];
                if (lane > 0)
                    rail.side[0] = laneRails[static_cast<std::size_t>(lane - 1)][static_cast<std::size_t>(k)];
                if (lane + 1 < lanes)
                    rail.side[1] = laneRails[static_cast<std::size_t>(lane + 1)][static_cast<std::size_t>(k)];
            }
    }

    // Turning rails between every two lane ends of different arms of an intersection.
    void AddTurns(int road, float speed)
    {
        const auto& arm = arms[static_cast<std::size_t>(road)];
        // Each pair of arms is joined in both directions. Four arms with two lane ends each give 4
        // * 3 * 2 * 2 = 48 rails; an intersection with fewer than two arms gets none.
        for (std::size_t a = 0; a < arm.size(); ++a)
            for (std::size_t b = 0; b < arm.size(); ++b)
                if (a != b)
                    for (const int from : arm[a])
                        for (const int to : arm[b])
                            AddRail(road, from, to, speed);
    }
};

// One call adds at most 255 characters, as snprintf cuts off the rest. Lists are therefore written
// one number or point at a time.
void Append(std::string& out, const char* format, auto... values)
{
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    out += line;
}

} // namespace

// With 3 columns and 2 rows the intersections take 0 to 5 and the x streets 6 to 9, two to a row,
// so column 1 in row 1 is 6 + 2 + 1 = 9. The members are used as they stand, so the numbers fit
// the text for columns and rows within the range that Text clamps to.
int vlGridCity::StreetXIndex(int column, int row) const { return columns * rows + row * (columns - 1) + column; }

// In the same 3 by 2 grid the z streets follow at 10 to 12, one for each column.
int vlGridCity::StreetZIndex(int column, int row) const { return columns * rows + rows * (columns - 1) + row * columns + column; }

// The ring pieces come last, from 13 on in that grid.
int vlGridCity::FreewayIndex(int piece) const { return columns * rows + rows * (columns - 1) + (rows - 1) * columns + piece; }

std::string vlGridCity::Text() const
{
    // The limits are applied to a copy, since the method is const. Everything below must read c
    // and not the members, or the road numbers and the geometry would disagree.
    vlGridCity c = *this;
    c.columns = std::clamp(columns, 1, 40);
    c.rows = std::clamp(rows, 1, 40);
    c.lanes = std::clamp(lanes, 1, 3);
    Builder b;
    b.AddNode({0.0f, -1000.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0);   // node 0 is never a lane end
    const auto at = [&](int column, int row) {
        return Vector3{static_cast<float>(column) * c.spacing, 0.0f, static_cast<float>(row) * c.spacing};
    };
    for (int row = 0; row < c.rows; ++row)
        for (int column = 0; column < c.columns; ++column) {
            Road road;
            road.name = "isect_" + std::to_string(column) + "_" + std::to_string(row);
            road.kind = 1;
            road.x = at(column, row).x;
            road.z = at(column, row).z;
            road.radius = c.intersectionRadius;
            b.roads.push_back(road);
        }
    // Sized while the list holds nothing but intersections, so that an intersection's road index
    // is also its index into arms.
    b.arms.resize(b.roads.size());
    const auto street = [&](const char* axis, int column, int row, int toColumn, int toRow) {
        Road road;
        road.name = std::string("street_") + axis + "_" + std::to_string(column) + "_" + std::to_string(row);
        const Vector3 middle = (at(column, row) + at(toColumn, toRow)) * 0.5f;
        road.x = middle.x;
        road.z = middle.z;
        road.radius = c.spacing * 0.5f;
        // Added before the links and lanes are made, because both reach the road through its
        // index.
        b.roads.push_back(road);
        const int index = static_cast<int>(b.roads.size()) - 1;
        const int from = c.IntersectionIndex(column, row), to = c.IntersectionIndex(toColumn, toRow);
        b.Link(index, from);
        b.Link(index, to);
        // Both references stay valid: the second arm goes into the list of another intersection,
        // so it cannot move the first.
        auto& armFrom = b.arms[static_cast<std::size_t>(from)].emplace_back();
        auto& armTo = b.arms[static_cast<std::size_t>(to)].emplace_back();
        b.AddStreet(index, at(column, row), at(toColumn, toRow), c.lanes, c.laneWidth, c.intersectionRadius, c.streetSpeed,
                    c.stopNodes, &armFrom, &armTo);
    };
    for (int row = 0; row < c.rows; ++row)
        for (int column = 0; column + 1 < c.columns; ++column)
            street("x", column, row, column + 1, row);
    for (int row = 0; row + 1 < c.rows; ++row)
        for (int column = 0; column < c.columns; ++column)
            street("z", column, row, column, row + 1);
    // The index for the row after the last serves as the number of intersections. Turns run at
    // half the street speed.
    for (int i = 0; i < c.IntersectionIndex(0, c.rows); ++i)
        b.AddTurns(i, c.streetSpeed * 0.5f);

    if (c.freewayRing) {
        // Ring points half a block outside the grid, a block apart, counter-clockwise from the
        // corner before intersection (0, 0).
        const float        h = c.spacing * 0.5f;
        // The four loops give 2 * (columns + rows) points, with each corner entered once. A 3 by 2
        // grid has 4 + 2 + 3 + 1 = 10.
        std::vector<Vector3> ring;
        for (int i = 0; i <= c.columns; ++i)
            ring.push_back(at(i, 0) - Vector3{h, 0.0f, h});
        for (int i = 1; i <= c.rows; ++i)
            ring.push_back(at(c.columns, i) - Vector3{h, 0.0f, h});
        for (int i = c.columns - 1; i >= 0; --i)
            ring.push_back(at(i, c.rows) - Vector3{h, 0.0f, h});
        for (int i = c.rows - 1; i >= 1; --i)
            ring.push_back(at(0, i) - Vector3{h, 0.0f, h});
        const int pieces = static_cast<int>(ring.size());
        const int first = static_cast<int>(b.roads.size());
        // These nodes are made before any piece, so that the last node of one piece is also the
        // first of the next and the lanes run on all the way round.
        std::vector<std::vector<int>> shared(ring.size());   // lane nodes at each ring point
        for (std::size_t p = 0; p < ring.size(); ++p) {
            // Lane 0 passes through the ring points themselves; further lanes are shifted away
            // from the middle of the grid.
            const Vector3 outward = aiGround::Unit(ring[p] - (at(0, 0) + at(c.columns - 1, c.rows - 1)) * 0.5f);
            const Vector3 along = aiGround::Unit(ring[(p + 1) % ring.size()] - ring[p]);
            for (int lane = 0; lane < c.lanes; ++lane)
                shared[p].push_back(b.AddNode(ring[p] + outward * (static_cast<float>(lane) * c.laneWidth), along, 0));
        }
        for (int p = 0; p < pieces; ++p) {
            Road road;
            road.name = "freeway_" + std::to_string(p);
            road.kind = 3;
            const int     next = (p + 1) % pieces;
            const Vector3 middle = (ring[static_cast<std::size_t>(p)] + ring[static_cast<std::size_t>(next)]) * 0.5f;
            road.x = middle.x;
            road.z = middle.z;
            road.radius = c.spacing * 0.5f;
            b.roads.push_back(road);
            for (int lane = 0; lane < c.lanes; ++lane) {
                const int     from = shared[static_cast<std::size_t>(p)][static_cast<std::size_t>(lane)];
                const int     to = shared[static_cast<std::size_t>(next)][static_cast<std::size_t>(lane)];
                const Vector3 a = b.nodes[static_cast<std::size_t>(from)].position;
                const Vector3 d = b.nodes[static_cast<std::size_t>(to)].position - a;
                int           previous = from;
                for (int k = 1; k <= kStreetSteps; ++k) {
                    // Only the nodes between the ring points are new; the last step ends on the
                    // shared node.
                    const int node = k == kStreetSteps ? to : b.AddNode(a + d * (static_cast<float>(k) / kStreetSteps), aiGround::Unit(d), 0);
                    // The pieces are added one after another from first on, so first + p is the
                    // road just made. These rails get no side links.
                    b.AddRail(first + p, previous, node, c.freewaySpeed);
                    previous = node;
                }
            }
        }
        // Runs after all pieces exist, since Link reaches into both roads; the modulo joins the
        // last piece to the first.
        for (int p = 0; p < pieces; ++p)
            b.Link(first + p, first + (p + 1) % pieces);
        // Ramps from the corner intersections to the piece leaving the ring point beside them.
        const int corners[4][3] = {{0, 0, 0},
                                   {c.columns - 1, 0, c.columns},
                                   {c.columns - 1, c.rows - 1, c.columns + c.rows},
                                   {0, c.rows - 1, 2 * c.columns + c.rows}};
        for (const auto& corner : corners)
            if (corner[2] < pieces)
                b.Link(c.IntersectionIndex(corner[0], corner[1]), first + corner[2]);
    }

    // Rails leaving a node are consecutive: order them by start node, keeping the side links.
    std::vector<int> order(b.rails.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // The sort is stable, so rails that leave the same node keep the order in which they were
    // made.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return b.rails[static_cast<std::size_t>(x)].start < b.rails[static_cast<std::size_t>(y)].start;
    });
    // The inverse of order, from the number a rail was made with to its printed number. Start
    // nodes 7, 2, 5 give order {1, 2, 0} and sortedIndex {2, 0, 1}.
    std::vector<int> sortedIndex(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        sortedIndex[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    // Going through the sorted order gives each road its rail numbers in ascending order.
    for (std::size_t i = 0; i < order.size(); ++i)
        b.roads[static_cast<std::size_t>(b.rails[static_cast<std::size_t>(order[i])].road)].rails.push_back(static_cast<int>(i));

    std::string out;
    Append(out, "roads %d\n", static_cast<int>(b.roads.size()));
    for (const Road& road : b.roads) {
        Append(out, "road %s %d 0 %g %g %g\n  neighbours %d", road.name.c_str(), road.kind, static_cast<double>(road.x),
               static_cast<double>(road.z), static_cast<double>(road.radius), static_cast<int>(road.neighbours.size()));
        for (const int n : road.neighbours)
            Append(out, " %d", n);
        Append(out, "\n  rails %d", static_cast<int>(road.rails.size()));
        for (const int r : road.rails)
            Append(out, " %d", r);
        out += "\n  edges";
        // Both counts are written even when there are no kerbs, so such a road ends in "0 0".
        for (const std::vector<Vector3>& edge : road.edges) {
            Append(out, " %d", static_cast<int>(edge.size()));
            for (const Vector3& p : edge)
                Append(out, " %g %g %g", static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
        }
        out += "\n";
    }
    Append(out, "nodes %d\n", static_cast<int>(b.nodes.size()));
    for (const Node& node : b.nodes)
        Append(out, "node %g %g %g %g %g %g %d\n", static_cast<double>(node.position.x), static_cast<double>(node.position.y),
               static_cast<double>(node.position.z), static_cast<double>(node.direction.x),
               static_cast<double>(node.direction.y), static_cast<double>(node.direction.z), node.flags);
    Append(out, "rails %d\n", static_cast<int>(b.rails.size()));
    // Printed in sorted order, so that a rail's place in this list is the number the roads refer
    // to. Side links still hold the old numbers and are translated here.
    for (const int i : order) {
        const Rail& rail = b.rails[static_cast<std::size_t>(i)];
        const auto  side = [&](int s) { return s < 0 ? kNone : sortedIndex[static_cast<std::size_t>(s)]; };
        Append(out, "rail %d 0 %d %d %d %d %d\n", rail.road, rail.start, rail.end, rail.speed, side(rail.side[0]), side(rail.side[1]));
    }
    return out;
}
