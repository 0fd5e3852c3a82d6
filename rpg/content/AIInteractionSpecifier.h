#pragma once
// CAIInteractionSpecifier (least form)
//
// The AI that says how a player character may interact with the part that carries it (open,
// talk, use, its interaction filter text). Interactions find it among a part's AIs and hold it
// by a weak reference; this least form is the class they look for. The content subsystem
// completes it.

#include "rpg/ai/base/LayerPartAI.h"

class CAIInteractionSpecifier : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIInteractionSpecifier)

public:
    ~CAIInteractionSpecifier() override { DestroyOwnFields(); }
};
