#pragma once
// CNetTrafficGraph (least form)
//
// Rolling graphs of the bytes sent to and received from each player, drawn over the screen while
// the traffic display is switched on, with one more graph of all remote traffic when more than
// two players play. The network game completes the graphs and their switch; until then the
// display is never on and nothing is drawn.

class CFrameInterface;

class CNetTrafficGraph {
public:
    virtual ~CNetTrafficGraph() = default;
};

// Draws the players' graphs into the frame; combined is the session's graph of all remote
// traffic, made and deleted as the player count asks.
void UpdateTrafficGraphs(CFrameInterface& frame, CNetTrafficGraph*& combined);
