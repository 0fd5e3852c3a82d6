#pragma once
// CLevelOfDifficulty and the difficulty list
//
// A level of difficulty: a name the player sees and six fractions (1.0 = normal, 0 to 3) by
// which the game would scale what happens: the damage enemies and the player take, the drain of
// the player's weapon and shield batteries, and the recharge of weapon and shield power-ups. The
// levels are "DIFICULTY" files of the difficulty list ("Dificulty Types"); files whose class line
// says "CLevelOfDificulty" load as this class too. The world reads only "Player Damage Percent",
// which scales the damage that player characters take.
//
// Contract: main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"

class CLevelOfDifficulty : public CObject {
    DECLARE_CLASS_INFO(CLevelOfDifficulty)

public:
    ~CLevelOfDifficulty() override { DestroyOwnFields(); }

    const CStr& GetHumanReadableName() const { return m_Name.GetText(); }
    float       GetEnemyDamagePercent() const { return m_fEnemyDamagePercent; }
    float       GetPlayerDamagePercent() const { return m_fPlayerDamagePercent; }
    float       GetWeaponDrainPercent() const { return m_fWeaponDrainPercent; }
    float       GetWeaponGetPickupPercent() const { return m_fWeaponGetPickupPercent; }
    float       GetShieldDrainPercent() const { return m_fShieldDrainPercent; }
    float       GetShieldGetPickupPercent() const { return m_fShieldGetPickupPercent; }

private:
    CLocalizedText m_Name;                            // "Human Readable Name"
    float          m_fEnemyDamagePercent = 1.0f;      // "Enemy Damage Percent"
    float          m_fPlayerDamagePercent = 1.0f;     // "Player Damage Percent"
    float          m_fWeaponDrainPercent = 1.0f;      // "Weapon Drain Percent"
    float          m_fWeaponGetPickupPercent = 1.0f;  // "Weapon Get Pickup Percent"
    float          m_fShieldDrainPercent = 1.0f;      // "Shield Drain Percent"
    float          m_fShieldGetPickupPercent = 1.0f;  // "Shield Get Pickup Percent"
};

CNamedResourceList<CLevelOfDifficulty>& GetLevelOfDifficultyList();
