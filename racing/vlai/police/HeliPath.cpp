/*
 * Copies a race's helicopter path into nodes with cleaned values and steps an index along them.
 * Load fills the nodes and rewinds; Advance and MoveNearest then move only the index, the
 * direction and the ended flag.
 */
#include "racing/vlai/police/HeliPath.h"

#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/core/Output.h"

#include <cmath>
#include <cstddef>

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

bool aiHeliPath::Load(const vlRaceHelicopterDef& def)
{
    // A kind that is neither loop nor to-and-fro plays once.
    m_mode = def.pathKind == kPathLoop ? kLoop : def.pathKind == kPathToAndFro ? kBackAndForth : kOnce;
    m_nodes.clear();
    m_nodes.reserve(def.path.size());
    for (std::size_t i = 0; i < def.path.size(); ++i) {
        const vlRacePathNode& node = def.path[i];
        if (!Finite(node.position)) {
            coreErrorf("aiHeliPath:Load - node %d refused: its position is not finite", static_cast<int>(i));
            // Later nodes move down one place, so indices here can differ from the race's; the
            // report gives the race's.
            continue;
        }
        Node kept;
        kept.position = node.position;
        kept.speed = std::isfinite(node.value) && node.value > 0.0f ? node.value : 0.0f;
        kept.height = def.hasHeightOffset && std::isfinite(node.heightOffset) ? node.heightOffset : kNoHeight;
        m_nodes.push_back(kept);
    }
    Restart();
    // On false there is no node, and Current and First must not be called.
    return !m_nodes.empty();
}

void aiHeliPath::Restart()
{
    m_current = 0;
    m_step = 1;
    m_ended = 0;
}

void aiHeliPath::Advance()
{
    const int count = Count();
    if (count == 0 || m_ended != 0)
        return;
    const int next = m_current + m_step;
    if (next >= 0 && next < count) {
        m_current = next;
        return;
    }
    switch (m_mode) {
    case kLoop: m_current = 0; break;
    case kBackAndForth:
        m_step = -m_step;
        // Turning skips the end node: three nodes run 0, 1, 2, 1, 0, 1. A single node stays at 0
        // instead of stepping to -1.
        m_current = count > 1 ? m_current + m_step : 0;
        break;
    default: m_ended = 1; break;
    }
}

void aiHeliPath::MoveNearest(const Vector3& point)
{
    float best = 0.0f;
    for (int i = 0; i < Count(); ++i) {
        const float d = (m_nodes[static_cast<std::size_t>(i)].position - point).Mag2();
        if (i == 0 || d < best) {
            best = d;
            m_current = i;
        }
    }
    // An ended path can advance again; the direction is kept, so a back-and-forth flight goes on
    // the way it was heading.
    m_ended = 0;
}
