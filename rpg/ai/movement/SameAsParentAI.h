#pragma once
// CSameAsParentAI: an upper-body overlay shows the sequence and frame of the animated entity it
// is placed under (or always its first sequence), running the frame triggers it passes; it is
// hidden while the parent plays a sequence the overlay lacks. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CSameAsParentAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CSameAsParentAI)

public:
    ~CSameAsParentAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;

    std::uint8_t m_bForceInvisible = 0;      // "Force Invisable"
    std::uint8_t m_bOnlyFirstSequence = 0;   // "Only Show First Sequence"
};
