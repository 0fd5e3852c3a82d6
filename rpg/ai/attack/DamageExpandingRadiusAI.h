#pragma once
// CDamageExpandingRadiusAI
//
// An explosion's damage: every step, each active, collideable destructable entity inside an
// ellipse around the part takes "Damage" per second of "Damage Type", the part's shooter
// excepted (and named as the attacker). The ellipse is the current animation frame (half its
// width, its height-to-width proportion) or grows from "Start Radius" to "End Radius" over
// "Start To End Time" and stays there. "Damage Creator" is kept for files; the shooter is
// never damaged. Only animated entities with a current frame deal damage; it never ends by
// itself.
//
// Bad input: a frame of width 0 keeps the ratio instead of dividing by 0. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

// The radius of a ring that grows (or shrinks) from `start` to `end` over `seconds`, `elapsed`
// seconds after it began: the straight line between them while it lies between them (ends
// included), the end radius afterwards and for a time of 1e-9 s or less. Every expanding
// damage uses this one rule.
float ExpandingRadiusAt(float start, float end, float seconds, float elapsed);

class CDamageExpandingRadiusAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CDamageExpandingRadiusAI)

public:
    ~CDamageExpandingRadiusAI() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    // The radius after `elapsed` seconds without the animation.
    float RadiusAt(float elapsed) const;
    float GetCurrentRadius() const { return m_fCurrentRadius; }

    float         m_fDamage = 100.0f;          // "Damage", per second
    std::uint32_t m_nDamageType = 0;           // "Damage Type"
    std::uint8_t  m_bDamageCreator = 0;        // "Damage Creator"
    std::uint8_t  m_bUseAnimation = 1;         // "Use Animation For Radius"
    float         m_fStartRadius = 10.0f;      // "Start Radius"
    float         m_fEndRadius = 100.0f;       // "End Radius"
    float         m_fYXRatio = 0.71276593f;    // "YX Ratio"
    float         m_fStartToEndTime = 2.0f;    // "Start To End Time"

private:
    float m_fCurrentRadius = 0.0f;
    float m_fElapsed = 0.0f;
};
