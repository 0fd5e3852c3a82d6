#pragma once
// CEntityDestructable
//
// An entity that can be damaged, healed and destroyed. It keeps the damage taken so far; its
// maximum hit points come from the first attached AI that answers for them, else from its
// model. Damage runs the entity's hit and damaged actions, lets its AIs filter it and hear of
// it, credits it to the character responsible (a projectile's damage to its shooter), plays
// the model's pain sound and hands the entity a CDamagedMessage; damage that uses up the hit
// points runs the death processing once (until a heal lifts the hit points again): the
// session's kill notice, the destroyed actions, the class's death step (death behaviours or
// deletion) and the "Dying" notification. Colliding with a destructable entity that deals
// collide damage hurts, and so does ground whose texture deals damage.

#include "rpg/core/shell/messages/Messages.h"
#include "rpg/world/entities/EntityBase.h"

#include <cstdint>

class CAction;
class CFrame;

// Handed to a damaged entity (and through it to its AIs) after the damage is counted.
class CDamagedMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CDamagedMessage(float amount, std::uint32_t damageType, CLayerPart* instigator);

    float         m_fAmount;
    std::uint32_t m_nDamageType;
    CLayerPart*   m_pInstigator;  // borrowed: for the message's delivery
    CLayerPart*   m_pInstigatingCharacter;  // borrowed: the instigator when it is a character, else null
};

class CEntityDestructable : public CEntityBase {
    DECLARE_CLASS_INFO(CEntityDestructable)

public:
    ~CEntityDestructable() override;

    bool Activate() override;
    // Runs the AIs, then keeps "Debug/Has Hit Points" in step with the hit points and dies
    // once when they are used up.
    void UpdateAIs(float timeStep) override;
    // A collision with a destructable entity that deals collide damage hurts a living entity
    // (answered true); the instigator is the other entity's creator.
    bool HandleMessage(CMessage* message) override;

    // The class's death step; answers whatever it made to carry out the death (or null).
    virtual CObject* OnDeath();
    // Amounts that are no positive number are ignored; the damage never falls below -maximum.
    virtual void     Heal(float amount);
    // Counts damage up to the maximum; answers the damaged message's handling, or the death's.
    // Amounts that are no positive number (NaN included) do nothing.
    virtual bool     TakeDamage(float amount, std::uint32_t damageType, CLayerPart* instigator, bool silent);
    virtual float    AdjustIncomingDamage(float amount, std::uint32_t) { return amount; }
    virtual float    GetCollideDamage() const;
    // The damage-type list's "Unavoidable" entry (0 when the list lacks it).
    static std::uint32_t UnavoidableDamageType();

    float GetMaxHitPoints() const;
    // The maximum less the damage, never below 0.
    float GetHitPoints() const;
    // 0 when the maximum is 0.
    float GetHealthFraction() const;
    float GetCurDamage() const { return m_fCurDamage; }
    bool  HasDoneDeathProcessing() const { return m_bDeathProcessed != 0; }

    // The death processing; nothing after the first until the entity is healed.
    bool Die(CLayerPart* instigator);

    // Damage from the ground under the entity's map position over `seconds`; only on a map and
    // while it has hit points.
    void ApplyGroundDamage(float seconds);
    // The damage a ground texture deals over `seconds`; nothing for a frame that is no damaging
    // ground texture.
    void TakeGroundDamage(const CFrame* ground, float seconds);

    // Whether damage caused by a player or a player's friend has reached the entity.
    bool WasDamagedByPlayer() const;

    // The actions are owned: setting one deletes the one held before.
    void SetHitAction(CAction* action);
    void SetDamagedEffectAction(CAction* action);
    void SetDamagedScriptAction(CAction* action);
    void SetDestroyedEffectAction(CAction* action);
    void SetDestroyedScriptAction(CAction* action);
    // Takes the destroyed script action out of its slot; the caller owns it (null when none).
    CAction* DetachDestroyedScriptAction();
    // Runs the destroyed effect action once (the model's destruction effects), as the death
    // processing does; for entities that end without dying, such as a landed projectile.
    void     RunDestroyedEffectAction(CLayerPart* instigator);

    std::uint32_t GetDefaultDeathType() const { return m_nDefaultDeathType; }
    void          SetDefaultDeathType(std::uint32_t index) { m_nDefaultDeathType = index; }

private:
    // Runs the action held in the slot, emptied first, and deletes it; nothing for an empty slot.
    void RunOnce(CAction*& slot, CLayerPart* instigator);

    float         m_fCurDamage            = 0.0f;     // "Cur Damage"
    CAction*      m_pDestroyedEffectAction = nullptr;  // "Destroyed Effect Action", owned
    CAction*      m_pDestroyedScriptAction = nullptr;  // "Destroyed Script Action", owned
    CAction*      m_pDamagedEffectAction   = nullptr;  // "Damaged Effect Action", owned
    CAction*      m_pDamagedScriptAction   = nullptr;  // "Damaged Script Action", owned
    CAction*      m_pHitAction             = nullptr;  // "Hit Action", owned
    std::uint32_t m_nDefaultDeathType     = 0;        // "Default Death Type"
    std::uint8_t  m_bDeathProcessed       = 0;        // "Debug/Has Done Death Processing"
};
