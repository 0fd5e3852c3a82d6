#pragma once
// aiGraphSteerSource: the steer source of the route-following states. It walks the brain's route
// (an aiPathGraph) and feeds the intersections it passes, with their shortcuts, speeds and
// flags, into the source until the source holds as many as it can; each AdvanceSS tops it up
// first. The route is borrowed (may be none: the source then stays empty). Main thread only;
// nothing allocates after construction.

#include "racing/vlai/routes/SteerSource.h"

class aiPathGraph;

class aiGraphSteerSource : public aiSteerSource {
public:
    aiGraphSteerSource(aiRailNetwork& network, const std::vector<vlRaceShortcut>* shortcuts, aiPathGraph* walker);

    // Clears the segments and refills from the walker's current node.
    void Reset() override;
    bool AdvanceSS() override;

    void SetWalker(aiPathGraph* walker) { m_walker = walker; }
    // The walker continues from its passed point nearest the position.
    void ReseekFrom(const Vector3& position);
    // Appends the walker's nodes while the source has room (withCurrent: its current node
    // first); true when the walker advanced and a node was appended.
    bool Fill(bool withCurrent);

private:
    bool HasRoom() const { return IntersectionCount() < kIntersections && AcceptsSegments(); }

    aiPathGraph* m_walker;
};
