#pragma once
// CLevelOfDifficulty (least form)
//
// A level of difficulty: designer-set fractions by which the game scales what happens to the
// player. The world reads only "Player Damage Percent" (1.0 = normal, 0 to 3), which scales
// the damage that player characters take; this least form keeps that one. The content
// subsystem completes this class (the other fractions, the name, the difficulty list).

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CLevelOfDifficulty : public CObject {
    DECLARE_CLASS_INFO(CLevelOfDifficulty)

public:
    ~CLevelOfDifficulty() override { DestroyOwnFields(); }

    float GetPlayerDamagePercent() const { return m_fPlayerDamagePercent; }

private:
    float m_fPlayerDamagePercent = 1.0f;  // "Player Damage Percent"
};
