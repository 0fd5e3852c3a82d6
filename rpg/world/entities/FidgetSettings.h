#pragma once
// CFidgetSettings (least form)
//
// How an entity plays its model's "Fidget" sequences belongs to the world's entity stage. Models
// need only the class, to keep one while they have fidget sequences; this least form offers its
// class descriptor. The entity stage completes the class (its settings, the fidget chooser).

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CFidgetSettings : public CObject {
    DECLARE_CLASS_INFO(CFidgetSettings)

public:
    ~CFidgetSettings() override { DestroyOwnFields(); }
};
