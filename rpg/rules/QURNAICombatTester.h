#pragma once
// CQURNAICombatTester (least form)
//
// The combat-statistics AI a character may carry: a weapon's strike hands it to the blow so that
// it can count the attacks by style (unarmed, melee, ranged). Counting and showing the
// statistics are not built yet; this least form is the AI class that a strike finds on its
// attacker. The rules subsystem completes it in place.
//
// Contract: main thread only.

#include "rpg/ai/base/LayerPartAI.h"

class CQURNAICombatTester : public CLayerPartAI {
    DECLARE_CLASS_INFO(CQURNAICombatTester)

public:
    ~CQURNAICombatTester() override { DestroyOwnFields(); }
};
