#pragma once
// CSelectiveCollideAI: its part passes through every part that asks, except those of the
// categories in "Collides with". Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CSelectiveCollideAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CSelectiveCollideAI)

public:
    ~CSelectiveCollideAI() override { DestroyOwnFields(); }
    bool HandleMessage(CLayerPart* part, CMessage* message) override;

    std::uint32_t m_nCollidesWith = 0;  // "Collides with": entity-category bits
};
