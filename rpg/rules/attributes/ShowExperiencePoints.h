#pragma once
// CShowExperiencePoints
//
// A debugging aid for designers: attached to a layer part, it writes above the part what the
// part is worth ("Experience = 300"), or, with "Audit Entire Level", the total "Experience
// Points" of every part of the current map and the seconds until that total is counted again
// (every 5 seconds, the first time at the first update). The text uses the font "Small Green"
// when the game has it, else the game's default font.
//
// Contract: main thread only; the total is run-time state, not saved.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CShowExperiencePoints : public CLayerPartAI {
    DECLARE_CLASS_INFO(CShowExperiencePoints)

public:
    static constexpr float kAuditInterval = 5.0f;

    ~CShowExperiencePoints() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;
    void DrawOnMap(CLayerPart* part, CFrameInterface* frame) override;

    std::int32_t GetTotalExperienceOnMap() const { return m_nTotalExperience; }

private:
    std::int32_t m_nTotalExperience = 0;   // at the last audit
    float        m_fTimeToAudit = 0.0f;    // seconds until the next audit
    std::uint8_t m_bAuditEntireLevel = 0;  // "Audit Entire Level"
};
