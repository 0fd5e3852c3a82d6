#pragma once
// CEntityBehaviorIdle (least form)
//
// The idle behaviour of animated entities belongs to the world's entity stage. The idle AI needs
// only to embed one and begin and update it; this least form is a behaviour with the base's
// operations, and plays no fidgets. The entity stage completes this class.

#include "rpg/world/behaviors/EntityBehavior.h"

class CEntityBehaviorIdle : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorIdle)

public:
    ~CEntityBehaviorIdle() override { DestroyOwnFields(); }
    // Whether a fidget animation plays; the least form plays none.
    bool IsFidgeting() const { return false; }
};
