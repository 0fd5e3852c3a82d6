#pragma once
// CQueuedDamage (least form)
//
// One application of damage over time that a character profile holds in "Damages Queue/Damages"
// and applies every "Damage Application Period" seconds. The per-frame update that applies it
// is not built yet; this least form is the class, so that profiles can own and save the entries.
// The content subsystem completes it.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CQueuedDamage : public CObject {
    DECLARE_CLASS_INFO(CQueuedDamage)

public:
    ~CQueuedDamage() override { DestroyOwnFields(); }
};
