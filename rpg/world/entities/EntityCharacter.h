#pragma once
// CEntityCharacter (least form)
//
// The character entity (walking, stationary and flying characters) belongs to the world's
// character stage. Damage is credited to characters: a projectile's damage goes to the
// character that made it. A character passes a change of map on to its own AIs, so that they
// let go of what they hold on the map it leaves. This least form gives the class its place; the
// character stage completes it.

#include "rpg/world/entities/EntityMovable.h"

class CEntityCharacter : public CEntityMovable {
    DECLARE_CLASS_INFO(CEntityCharacter)

public:
    ~CEntityCharacter() override { DestroyOwnFields(); }

    // Each attached AI in list order gets the character and the map (null when it leaves).
    void OnMapChanged(CLayer* map) override;
};

// The part as a character; null for any other part or none.
inline CEntityCharacter* AsCharacter(CLayerPart* part)
{
    return part && part->IsKindOf(CEntityCharacter::GetStaticClassInfo()) ? static_cast<CEntityCharacter*>(part)
                                                                           : nullptr;
}
