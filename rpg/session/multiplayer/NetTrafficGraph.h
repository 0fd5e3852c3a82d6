#pragma once
// CNetTrafficGraph
//
// A rolling graph of the bytes sent to and received from one player per frame (80 samples, 50
// pixels high), drawn over the screen while the traffic display is on: one graph per player,
// and, with more than two players, one more of all remote traffic ("All Non-Local Traffic").
// Graphs stand in rows of six from right to left; all graphs share the largest sample, so a
// sample larger than any before rescales every graph.
//
// The display is off unless the setting "Show Network Traffic" (section "Options") is not 0 when
// it is first asked, or `SetTrafficDisplay` turns it on.
//
// Main thread only; drawing allocates nothing.

#include <cstdint>

class CFrameInterface;
class CGameSessionCallbacks;

class CNetTrafficGraph {
public:
    static constexpr std::uint32_t kSamples = 80;
    static constexpr std::int32_t  kHeight = 50;

    CNetTrafficGraph();
    ~CNetTrafficGraph();
    CNetTrafficGraph(const CNetTrafficGraph&) = delete;
    CNetTrafficGraph& operator=(const CNetTrafficGraph&) = delete;

    // Takes the frame's samples (a: bytes sent, b: bytes received) and draws the graph as the
    // index-th graph.
    void AddSampleAndDraw(CFrameInterface& frame, std::uint32_t a, std::uint32_t b, std::uint32_t index);

    std::uint32_t GetPeakTotal() const { return m_nPeakTotal; }
    static std::uint32_t GetGraphCount();
    static std::uint32_t GetLargestSample();

private:
    std::uint32_t m_nPeakTotal = 1;
    std::uint32_t m_SentSamples[kSamples] = {};
    std::uint32_t m_ReceivedSamples[kSamples] = {};
};

bool IsTrafficDisplayOn();
void SetTrafficDisplay(bool on);

// Once per frame: with the display on, each player's graph takes the bytes this side sent and
// received on the player's connection and draws, and the combined graph (made with more than
// two players, deleted otherwise) takes the sums; then every block's traffic count starts
// again. With the display off only the counts start again.
void UpdateTrafficGraphs(CFrameInterface& frame, CGameSessionCallbacks* callbacks, CNetTrafficGraph*& combined);
