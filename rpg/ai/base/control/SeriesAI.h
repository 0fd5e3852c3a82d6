#pragma once
// CSeriesAI: runs its sub-AIs one after another, each until an "AI Done" reaches the part.
//
// "Debug/Current AI" is the running sub-AI; any index outside the list (a saved value past the
// end or below 0) counts as a finished series, never as an entry. When the last sub-AI is done,
// "Repeat Series" begins the first again at once, "Do Nothing" sends "AI Done" itself (so an
// enclosing series moves on) and waits past the end until a Begin restarts it. A series begun
// again resumes its current sub-AI unless "Restart Series Next Begin" is set.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CSeriesAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CSeriesAI)

public:
    enum EWhenDone : std::uint32_t { kRepeatSeries = 0, kDoNothing = 1 };

    ~CSeriesAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    // The running sub-AI; null when the series is through or its slot is empty.
    CLayerPartAI* GetCurrentAI() const { return HasCurrent() ? m_ppAIs[m_nCurrent] : nullptr; }

    CLayerPartAI** m_ppAIs = nullptr;        // "AIs", owned
    std::uint32_t  m_nAIs = 0;
    std::uint32_t  m_nCapacity = 0;
    std::int32_t   m_nCurrent = 0;            // "Debug/Current AI"
    std::uint32_t  m_nWhenDone = kDoNothing;  // "When Done"
    std::uint8_t   m_bRestartNextBegin = 0;   // "Restart Series Next Begin"

private:
    bool HasCurrent() const { return m_nCurrent >= 0 && static_cast<std::uint32_t>(m_nCurrent) < m_nAIs; }
    void Advance(CLayerPart* part);
};
