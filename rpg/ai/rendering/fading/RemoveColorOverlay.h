#pragma once
// CAIRemoveColorOverlay
//
// Clears the terrain's light overlay (not the fog of war) around its part once, when it begins:
// it sends its part's position and ellipse to every player index, its own machine included, and
// each machine clears the overlay of its local player's map in the call's handler.
//
// Bad input: the handler drops short bodies and radii or ratios that are not finite or lie
// outside the properties' ranges. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

class CMessageBlock;

class CAIRemoveColorOverlay : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIRemoveColorOverlay)

public:
    static constexpr float kMinRadius = 64.0f, kMaxRadius = 384.0f;
    static constexpr float kMinRatio = 0.3f, kMaxRatio = 2.0f;

    ~CAIRemoveColorOverlay() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    // The handler of "CAIRemoveColorOverlay::Client_HandleBeginMessage".
    static void HandleBeginMessage(CMessageBlock& block);

    float m_fRadius = 320.0f;  // "Radius To Push", pixels
    float m_fRatio = 0.71276593f;  // "YX Ratio"
};
