#pragma once
// CShootEntityBehavior: fires a character's weapon in use. It waits until the entity has turned
// close enough to its target, asks the weapon whether it may be used now (telling the entity why
// not: "Weapon Has No Line Of Sight", "No Ammo Type Selected" or "Weapon Can't Be Used Now"), then
// plays the shoot animation that the weapon makes and, while the shot's time lasts, an "Idle"
// filler after it. The profile counts as shooting from the request of the animation until the
// shot ends. A walking character with an upper body is told to fire through that body instead
// ("CUpperBodyFirePrimaryMessage"). The attack AIs embed one and drive it directly. A weapon
// that makes no shoot animation fires a shot whose animation counts as ended at once: the filler
// (or the end of the shot) follows at the next update, so such a shot ends like any other.
//
// Contract: the behaviour owns the two animations it holds: the shoot animation is released
// from the entity when the shot ends, the filler destroyed. Begin forgets both without ending
// the shot. Main thread only.

#include "rpg/world/behaviors/EntityBehavior.h"

#include <cstdint>

class CEntityBehaviorPlaySequenceOnce;

class CShootEntityBehavior : public CEntityBehavior {
    DECLARE_CLASS_INFO(CShootEntityBehavior)

public:
    ~CShootEntityBehavior() override { DestroyOwnFields(); }

    bool Begin(CEntityAnimated* entity) override;
    // True while a shot is fired or its animations play; false with nothing to fire, while
    // still turning toward the target, on a refusal and when the shot has ended.
    bool Update(float timeStep, CEntityAnimated* entity) override;
    void DrawDebug(CEntityAnimated*, CFrameInterface*) override {}

    // Has the weapon make the shoot animation; `unused` is not read.
    virtual void DoShootSequence(CEntityAnimated* entity, std::int32_t unused);
    // Whether a shoot animation is held and the entity's sequence has run past its release point.
    bool         HasShootSequence(CEntityAnimated* entity) const;
    // Handed to the weapon with every shoot animation request (start part way through).
    void         SetShootFlag(bool on) { m_bStartPartWay = on ? 1 : 0; }

private:
    bool Aim(CEntityAnimated& entity);
    void EndShot(CEntityAnimated& entity);

    CEntityBehaviorPlaySequenceOnce* m_pPlaySequence = nullptr;        // "Play Sequence", owned
    CEntityBehaviorPlaySequenceOnce* m_pPlayReloadSequence = nullptr;  // "Play Reload Sequence", owned
    float        m_fRemainingShotTime = 0.0f;  // seconds of filler the weapon gave the shot
    float        m_fLastAimError = 6.2831855f; // radians, at the previous wait for aiming
    bool         m_bShotWithoutAnimation = false;  // fired, the weapon made no shoot animation
    std::uint8_t m_bStartPartWay = 0;
};
