#pragma once
// CDamageCoordinator: the resolution of one blow, one infection tick or one scripted hit
//
// The caller builds a coordinator, calls one initialisation and then the steps in its own fixed
// order: bonus damage (plus damage, poison, backstab, offensive percentages), the critical hit,
// thresholds and resistances, healing from over-resisted damage, the combat-log line with the
// mana shield, the hit and miss actions, damage to the defender and the over-time damages,
// life drain and damage returned to the attacker. Every step first checks the same guards, so a
// resolution stopped early (no bundle, an evaded blow, a defender already dead, a defender in an
// NPC dialog, a paused game) turns the later steps into nothing.
//
// Attack kinds: 0 scripted or area damage, 1 melee or unarmed, 2 ranged, 3 slayer and 4 sniper
// (arising inside DetermineCriticalHit), 5 the damage action's bonus step.
//
// Contract: the coordinator owns its hit and miss actions and its over-time copies; it borrows
// the participants, their profiles, the bundle and the weapon container for one resolution
// (ClearParticipants lets it outlive them: a projectile keeps it from launch to impact). Main
// thread only.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAction;
class CAICharacterProfile;
class CCanOfWhoopAss;
class CContainerForPlugInBehaviors;
class CEntityAnimated;
class CEntityDestructable;
class CLayerPart;
class CQURNDamage;

class CDamageCoordinator : public CObject {
    DECLARE_CLASS_INFO(CDamageCoordinator)

public:
    ~CDamageCoordinator() override;

    void ResetToDefaults() override;

    void InitializeForHit(std::int32_t kind, CLayerPart* attacker, CLayerPart* defender, CCanOfWhoopAss* bundle,
                          CObject* const* damages, std::uint32_t damageCount, CContainerForPlugInBehaviors* weapon,
                          bool noFriendlyFireCheck);
    // `queued`: CQueuedDamage entries (null entries skipped).
    void InitializeForInfection(CLayerPart* defender, CObject* const* queued, std::uint32_t queuedCount, float seconds,
                                CCanOfWhoopAss* bundle);
    // Binds the participants of a kept coordinator again; changes nothing else.
    void SetCombatants(CLayerPart* attacker, CLayerPart* defender);
    // Forgets the participants, profiles, bundle, weapon and the two critical-effect flags.
    void ClearParticipants();

    void AddBonusDamage(std::int32_t kind);
    void TotalDamageToDefender();
    void DetermineCriticalHit(std::int32_t kind);
    void ApplyCriticalHitEffects();
    void DescribeDamageByType();
    void ApplyDefenderResistances();
    void ConvertNegativeDamageToHealing();
    void FinishDamageDescriptions();
    void ReportAndApplyToDefender();
    void ComputeLifeDrain(std::int32_t kind);
    void ComputeDamageReturnedToAttacker();
    void ApplyToAttacker();

    // Damage returned to the victim through its mana shield, while its mana is above 0.
    static void ApplyDamageThroughManaShield(CLayerPart* victim, CLayerPart* instigator, float amount);

    float       GetHitPointsToSubtractFromDefender() const { return m_fToDefender; }
    float       GetHitPointsToGiveToDefender() const { return m_fHealDefender; }
    float       GetHitPointsToSubtractFromAttacker() const { return m_fToAttacker; }
    float       GetHitPointsToGiveToAttacker() const { return m_fHealAttacker; }
    float       GetIsCriticalHit() const { return m_fIsCriticalHit; }
    bool        WasHitEvaded() const { return m_bHitWasEvaded != 0; }
    bool        IsSuccessfulSneak() const { return m_bSuccessfulSneak != 0; }
    bool        IsCreatedByTrap() const { return m_bCreatedByTrap != 0; }
    bool        CannotDefend() const { return m_bCannotDefend; }
    const CStr& GetDamageDescription() const { return m_DamageDescription; }
    const CStr& GetDamageByTypeDescription() const { return m_DamageByType; }
    const CStr& GetCriticalHitDescription() const { return m_CriticalHit; }
    const CStr& GetManaShieldDescription() const { return m_ManaShield; }
    const CStr& GetHealedDescription() const { return m_Healed; }
    std::uint32_t GetDamagesOverTimeCount() const { return m_DamageOverTimeArray.GetCount(); }

private:
    // The guards of every step: paused, no bundle, a defender in an NPC dialog.
    bool Blocked() const;
    // The guards and the stops of the resolution (evaded, defender already dead).
    bool Stopped() const { return Blocked() || m_bHitWasEvaded || m_bDefenderAlreadyDead; }
    void BindParticipants(CLayerPart* attacker, CLayerPart* defender);
    void AppendDamageOverTime(const CObject& damage);
    void RunCriticalTable(std::uint32_t passFlags);
    void LogLine(float damage);

    float         m_fToDefender = 0.0f;          // "Hit Points To Subtract From Defender"
    float         m_fToDefenderPhysical = 0.0f;  // "Hit Points To Subtract From Defender Physical"
    float         m_fHealDefender = 0.0f;        // "Hit Points To Give To Defender"
    float         m_fToAttacker = 0.0f;          // "Hit Points To Subtract From Attacker"
    float         m_fHealAttacker = 0.0f;        // "Hit Points To Give To Attacker Physical"
    CStr          m_DamageDescription;           // "Damage Description"
    CStr          m_DamageByType;                // "Damage By Type Description"
    CStr          m_Resisted;                    // "Damage Resisted Description"
    CStr          m_Healed;                      // "Healed Description"
    CStr          m_ManaShield;                  // "Mana Shield Description"
    CStr          m_Unresisted;                  // "Unresisted Damage Description"
    CStr          m_Backstab;                    // "Backstab Percentage Description"
    CStr          m_CriticalHit;                 // "Critical Hit Description"
    std::int32_t  m_nCriticalDice = 0;           // "Critical Hit Effect Dice Roll"
    std::int32_t  m_nBodyPart = 0;               // "Body Part Index"
    float         m_fIsCriticalHit = 0.0f;       // "Is Critical Hit"
    TProfileArray<CObject*> m_DamageOverTimeArray;  // "Damages", owned CQURNDamageOverTime copies
    CStr          m_DefendingName;               // "Defending Name"
    std::int32_t  m_nDefendingPlayer = -1;       // "Defending Player Number"
    std::int32_t  m_nAttackingPlayer = -1;       // "Attacking Player Number"
    CStr          m_AttackingName;               // "Attacking Name"
    CAction*      m_pHitAction = nullptr;        // "Hit Action", owned
    CAction*      m_pMissAction = nullptr;       // "Miss Action", owned
    std::uint8_t  m_bCreatedByTrap = 0;          // "Created By A Trap"
    std::uint8_t  m_bSuccessfulSneak = 0;        // "Successful Sneak"
    std::uint8_t  m_bInfected = 0;               // "Infected"
    std::uint8_t  m_bHitWasEvaded = 0;           // "Hit Was Evaded"
    std::uint8_t  m_bDefenderAlreadyDead = 0;    // "Is Defender Already Dead"
    std::uint8_t  m_bNoBundle = 0;               // "Initialized Without A CanOfWhoopAss"

    // Borrowed for one resolution.
    CEntityAnimated*              m_pAttacker = nullptr;
    CEntityDestructable*          m_pDefender = nullptr;
    CLayerPart*                   m_pAttackerPart = nullptr;
    CLayerPart*                   m_pDefenderPart = nullptr;
    CAICharacterProfile*          m_pAttackerProfile = nullptr;
    CAICharacterProfile*          m_pDefenderProfile = nullptr;
    CCanOfWhoopAss*               m_pBundle = nullptr;
    CContainerForPlugInBehaviors* m_pWeapon = nullptr;
    bool                          m_bCannotDefend = false;
    bool                          m_bSuppressReaction = false;
};
