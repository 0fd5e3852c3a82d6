/*
 * Keeps only a node index and rebuilds the spheres from the path on each call. GetSpheres both
 * advances the index and fills the buffer, so a second call in one frame could take a second node.
 */
#include "racing/vlai/states/StateShortcut.h"

#include "racing/vlai/brain/Brain.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlrace/race/RaceBase.h"

namespace {

aiSteeringSphere NodeSphere(const vlRaceShortcutNode& node)
{
    return aiSteeringSphere(node.x, node.z, node.value, node.speed, false, aiSteeringSphere::kShortcut);
}

} // namespace

const vlRaceShortcut* aiStateShortcut::Path() const { return m_brain.World().preRacePath; }

void aiStateShortcut::Start()
{
    m_node = 0;
    done = 0;
}

void aiStateShortcut::Enter()
{
    done = 0;
    m_node = 0;
}

void aiStateShortcut::SkipToEnd()
{
    m_node = Path() != nullptr ? static_cast<int>(Path()->nodes.size()) : 0;
    done = 1;
}

bool aiStateShortcut::GetSpheres(aiSphereBuffer& buffer, float& speed)
{
    const vlRaceShortcut* path = Path();
    const int             count = path != nullptr ? static_cast<int>(path->nodes.size()) : 0;
    if (m_node < count) {
        const vlRaceShortcutNode& node = path->nodes[static_cast<std::size_t>(m_node)];
        if (aiGround::Distance(m_brain.Car().position, {node.x, 0.0f, node.z}) < node.value)
            ++m_node;
    }
    // Tested after the advance, so reaching the last node ends the state in the same call. A null
    // path has count 0 and also leaves here, before path is dereferenced below.
    if (m_node >= count) {
        done = 1;
        return false;
    }
    const auto& nodes = path->nodes;
    const auto  at = static_cast<std::size_t>(m_node);
    buffer.spheres[0] = NodeSphere(nodes[at]);
    buffer.count = 1;
    if (m_node > 0) {
        buffer.previous = NodeSphere(nodes[at - 1]);
        buffer.hasPrevious = 1;
    }
    // With four nodes, index 0 gives two spheres and no previous one, while index 3 gives one
    // sphere with node 2 as previous.
    if (m_node < count - 1) {
        buffer.spheres[1] = NodeSphere(nodes[at + 1]);
        buffer.count = 2;
    }
    speed = nodes[at].speed;
    return true;
}
