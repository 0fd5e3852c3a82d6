#pragma once
// CFlyweightLayerPartAI (least form)
//
// An AI shared by every entity of a model ("Activity/Activity" of a model). Models need only the
// class descriptor, as the element class of that array; this least form offers it. The AI
// subsystem completes the class.

#include "rpg/ai/base/LayerPartAI.h"

class CFlyweightLayerPartAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CFlyweightLayerPartAI)

public:
    ~CFlyweightLayerPartAI() override { DestroyOwnFields(); }
};
