#pragma once
// CShootOverAI, CSimpleCollideTriggerAI, CLightBeamAI
//
// Flyweight AIs that answer collision messages for the part they ride on: a part that shots fly
// over (never hit by a part carrying a CShotAI), a trigger that runs its action whenever a part
// of the chosen kinds collides with it (no memory: every blocking collision fires it), and a beam
// that damages whatever destructable entity it touches, players lightly and others heavily.
// Main thread only.

#include "rpg/ai/base/FlyweightLayerPartAI.h"

#include <cstdint>

class CAction;

class CShootOverAI : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CShootOverAI)

public:
    ~CShootOverAI() override { DestroyOwnFields(); }
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
};

class CSimpleCollideTriggerAI : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CSimpleCollideTriggerAI)

public:
    ~CSimpleCollideTriggerAI() override { DestroyOwnFields(); }
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    // Whether a collision with the part fires the action.
    bool IsTriggeredBy(const CLayerPart* instigator) const;

    CAction*     m_pAction = nullptr;       // "Action", owned
    std::uint8_t m_bByAnything = 0;         // "Triggered By/Triggered By Anything"
    std::uint8_t m_bByPlayers = 1;          // "Triggered By/Triggered By Players"
    std::uint8_t m_bByEnemies = 0;          // "Triggered By/Triggered By Enemies"
    std::uint8_t m_bByProjectiles = 0;      // "Triggered By/Triggered By Projectiles"
};

class CLightBeamAI : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CLightBeamAI)

public:
    ~CLightBeamAI() override { DestroyOwnFields(); }
    bool HandleMessage(CLayerPart* part, CMessage* message) override;

    float m_fPlayerDamage = 1.0f;   // "Player Damage On Collide"
    float m_fEnemyDamage = 100.0f;  // "Enemy Damage On Collide"
};
