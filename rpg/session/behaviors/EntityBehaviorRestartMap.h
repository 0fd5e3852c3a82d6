#pragma once
// CEntityBehaviorRestartMap
//
// Made by class name from data when the party is lost: it asks the game object to restart, so
// that its next update opens the "You Have Died" window. Nothing without a game object.
//
// Contract: main thread only.

#include "rpg/world/behaviors/EntityBehavior.h"

class CEntityBehaviorRestartMap : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorRestartMap)

public:
    ~CEntityBehaviorRestartMap() override { DestroyOwnFields(); }

    bool Begin(CEntityAnimated* entity) override;
};
