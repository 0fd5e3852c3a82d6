#pragma once
// CFlyweightLayerPartAI
//
// Marks AIs that keep no per-part state between calls: whatever they need per part they read
// from the part passed in. A model's AI list ("Activity/Activity" of a model) holds only such
// AIs, one instance serving every entity of the model.

#include "rpg/ai/base/LayerPartAI.h"

class CFlyweightLayerPartAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CFlyweightLayerPartAI)

public:
    ~CFlyweightLayerPartAI() override { DestroyOwnFields(); }
};
