#pragma once
// CAIInteractionSpecifier (least form)
//
// The AI that says how a player character may interact with the part that carries it (open,
// talk, use, its interaction filter text). Interactions find it among a part's AIs and hold it
// by a weak reference; this least form is the class they look for, with the filter text that
// items' interaction filters compare against. The content subsystem completes it.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/text/Str.h"

class CAIInteractionSpecifier : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIInteractionSpecifier)

public:
    ~CAIInteractionSpecifier() override { DestroyOwnFields(); }

    // "Interaction Filter": empty lets every item interact.
    const CStr& GetInteractionFilter() const { return m_InteractionFilter; }

private:
    CStr m_InteractionFilter;
};
