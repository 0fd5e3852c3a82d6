#pragma once
// CCameraTrakerAI (least form)
//
// The camera-tracking AI of a player character: it keeps the map view on the character. Scripts
// that take the camera over remove it by marking it for deletion. The network-game code completes
// it; until then it only marks the characters that the camera follows. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

class CCameraTrakerAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CCameraTrakerAI)

public:
    ~CCameraTrakerAI() override { DestroyOwnFields(); }
};
