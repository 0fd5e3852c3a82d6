#pragma once
// CPlugInBehaviorSpell (least form)
//
// The plug-in that makes a skill a spell: it answers the spell query, and blocks recasting of
// the caster's selected skill for the spell's duration. The spell's costs, checks, recast timers
// and messages are not built yet; this least form answers the spell query and offers the recast
// block, which has no timer to set yet. The rules subsystem completes the class in place.
//
// Contract: main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CPlugInBehaviorSpell : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorSpell)

public:
    ~CPlugInBehaviorSpell() override { DestroyOwnFields(); }

    bool IsSpell(std::int32_t) override { return true; }
    // Blocks recasting of the caster's selected skill for the spell's duration.
    virtual void DisableRecastingForDuration(CLayerPart* caster);
};
