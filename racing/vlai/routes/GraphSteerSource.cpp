/*
 * Tops up the base source by stepping a borrowed route walker, whose position therefore tells how
 * far the route has been fed, not how far it has been driven.
 */
#include "racing/vlai/routes/GraphSteerSource.h"

#include "racing/vlai/routes/PathGraph.h"

aiGraphSteerSource::aiGraphSteerSource(aiRailNetwork& network, const std::vector<vlRaceShortcut>* shortcuts,
                                       aiPathGraph* walker)
    : aiSteerSource(network, shortcuts), m_walker(walker)
{
    // Runs this class's Reset, so the first fill happens here; m_walker is already set.
    Reset();
}

void aiGraphSteerSource::Reset()
{
    aiSteerSource::Reset();
    Fill(true);
}

bool aiGraphSteerSource::AdvanceSS()
{
    Fill(false);
    return aiSteerSource::AdvanceSS();
}

void aiGraphSteerSource::ReseekFrom(const Vector3& position)
{
    if (m_walker != nullptr)
        m_walker->RewindToPoint(position, Network());
    // Must follow the rewind, because the refill starts at the walker's current node.
    Reset();
}

bool aiGraphSteerSource::Fill(bool withCurrent)
{
    if (m_walker == nullptr)
        return false;
    // The start record of a fresh route is no intersection: the route begins at its first target.
    if (withCurrent && m_walker->CurrentIntersection() != aiPathGraph::kNone)
        AddIntersection(m_walker->CurrentIntersection(), -1, m_walker->CurrentSpeed(), m_walker->CurrentFlag());
    bool appended = false;
    while (HasRoom() && !m_walker->IsAtEnd()) {
        std::uint16_t       shortcut = aiPathGraph::kNone;
        const std::uint16_t next = m_walker->AdvanceCurrentIsect(&shortcut);
        if (next == aiPathGraph::kNone)
            break;
        // The walker's unsigned kNone becomes -1 for no shortcut; index 3 stays 3.
        const int cut = shortcut == aiPathGraph::kNone ? -1 : shortcut;
        if (!AddIntersection(next, cut, m_walker->CurrentSpeed(), m_walker->CurrentFlag()))
            break;
        appended = true;
    }
    // Still false when only the current node was added.
    return appended;
}
