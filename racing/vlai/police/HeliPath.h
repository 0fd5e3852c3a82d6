#pragma once
// aiHeliPath: the node path a police helicopter flies from the race file, with its follower:
// the node it flies towards and how it goes on from there (once to the end, in a loop, or back
// and forth). Each node has a position, a speed in mph and a height above the ground (none
// when the race gives no heights).
//
// The nodes are copied from the race when the helicopter is built, so the path never points
// into a race that may go first. Nodes whose position is not finite are dropped with a report;
// a speed that is not finite or negative counts as 0 and a height that is not finite as none,
// so nothing the file says reaches the flight as NaN. Main thread only; nothing allocates
// after Load.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <vector>

struct vlRaceHelicopterDef;

class aiHeliPath {
public:
    enum PlayMode : std::int32_t { kOnce, kLoop, kBackAndForth };
    static constexpr float kNoHeight = -1.0f;

    struct Node {
        Vector3 position{0.0f, 0.0f, 0.0f};
        float   speed = 0.0f;            // mph
        float   height = kNoHeight;
    };

    // The race's path (its kind giving the play mode); true when it has nodes.
    bool Load(const vlRaceHelicopterDef& def);
    // Back at the first node, not ended.
    void Restart();
    // On to the next node by the play mode; once past the last node of a path played once, the
    // follower has ended and stays on that node.
    void Advance();
    // To the node nearest the point (the first on ties), not ended.
    void MoveNearest(const Vector3& point);

    bool        Empty() const { return m_nodes.empty(); }
    bool        Ended() const { return m_ended != 0; }
    int         Count() const { return static_cast<int>(m_nodes.size()); }
    int         CurrentIndex() const { return m_current; }
    const Node& Current() const { return m_nodes[static_cast<std::size_t>(m_current)]; }
    const Node& First() const { return m_nodes.front(); }
    int         Mode() const { return m_mode; }

private:
    std::vector<Node> m_nodes;
    std::int32_t      m_mode = kOnce;
    std::int32_t      m_current = 0;
    std::int32_t      m_step = 1;
    std::uint8_t      m_ended = 0;
};
