#pragma once
// CAIShowWhenOccluded, CClientRenderAIShowWhenOccluded
//
// A character walking behind a wall stays visible. The AI puts a fresh client render object among
// its part's synced-to-client data each time the part writes its state, so every machine has one.
// Each time the part is drawn, the client object runs the entity's sprites through the pixel-
// counting blit type (PixelCountBlitType.h): with less than 45 percent of their pixels still on
// screen (or nothing counted) the entity counts as covered, and its show-through opacity grows by
// 0.05 per drawn frame to 0.45, else falls by 0.05 to 0. While above 0 the sprites are drawn once
// more on top at that opacity (half of it when nothing was counted). An entity touching a
// CAIAlwaysOcclude rectangle (AIAlwaysOcclude.h) skips the count and fades out.
//
// Render takes the frame as the context's argument; other parts than entities are skipped. Main
// thread only: the counters and the render-object list are program-wide.

#include "rpg/ai/base/ClientRenderAI.h"
#include "rpg/ai/base/LayerPartAI.h"

class CAIShowWhenOccluded : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIShowWhenOccluded)

public:
    ~CAIShowWhenOccluded() override { DestroyOwnFields(); }

    void UpdateSyncedData(CLayerPart* part) override;
};

class CClientRenderAIShowWhenOccluded : public CClientRenderAI {
    DECLARE_CLASS_INFO(CClientRenderAIShowWhenOccluded)

public:
    static constexpr float        kStep = 0.05f;
    static constexpr float        kMaxOpacity = 0.45f;
    static constexpr std::uint32_t kVisiblePercent = 45;  // below this much visible: covered

    ~CClientRenderAIShowWhenOccluded() override { DestroyOwnFields(); }

    void  Render(const SClientRenderContext& context) override;
    float GetOpacity() const { return m_fOpacity; }

    // Whether so few of the counted pixels are visible (or none were counted) that the entity
    // counts as covered.
    static bool IsCovered(std::uint32_t total, std::uint32_t matches);
    // One drawn frame of the show-through ramp.
    void        StepOpacity(bool covered);

private:
    float m_fOpacity = 0.0f;
};
