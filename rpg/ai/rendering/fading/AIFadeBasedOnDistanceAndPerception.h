#pragma once
// CAIFadeBasedOnDistanceAndPerception
//
// An animated entity (a mana pickup) shows itself only as players come near: its fade factor 1 is
// 1 within an opaque distance of the nearest player's character, falls linearly to 0 across
// "Fade Out Dist" beyond it, and is 0 further out or with no player. The opaque distance grows
// with the players' "(PE) Perception" from "Min Opacity One Dist" to "Max Opacity One Dist"; the
// largest over all players counts. Vertical distances count 1.4029851 times. Reaching full opacity
// from below runs "Become Opaque Action". Shared by many entities: it keeps no per-entity state.
//
// Bad input: "Fade Out Dist" (10 to 50 when read) is never divided by when 0. Main thread only.

#include "rpg/ai/base/FlyweightLayerPartAI.h"

#include <cstdint>

class CAction;

class CAIFadeBasedOnDistanceAndPerception : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CAIFadeBasedOnDistanceAndPerception)

public:
    ~CAIFadeBasedOnDistanceAndPerception() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    std::uint32_t m_nValidTargets = 0;      // "Targets/Valid Targets" (kept for the data)
    std::int32_t  m_nMinPerception = 3;     // "Min Perception"
    std::int32_t  m_nMinOpaqueDistance = 40;   // "Min Opacity One Dist"
    std::int32_t  m_nMaxPerception = 3;     // "Max Perception"
    std::int32_t  m_nMaxOpaqueDistance = 140;  // "Max Opacity One Dist"
    std::int32_t  m_nFadeOutDistance = 50;  // "Fade Out Dist"
    CAction*      m_pBecomeOpaqueAction = nullptr;  // "Become Opaque Action", owned
};
