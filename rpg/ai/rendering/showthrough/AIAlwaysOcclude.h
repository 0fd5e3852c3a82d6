#pragma once
// CAIAlwaysOcclude, IsInsideAlwaysOccludeRect
//
// A part (a tree in front of the player) that no show-through may be drawn over: its occlusion
// rectangle is its drawn screen rectangle with the four offsets added to the sides, at least 5
// pixels wide and high. Shared by many parts: it keeps no per-part state. Main thread only.

#include "rpg/ai/base/FlyweightLayerPartAI.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CAIAlwaysOcclude : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CAIAlwaysOcclude)

public:
    ~CAIAlwaysOcclude() override { DestroyOwnFields(); }

    // False when the part has no screen rectangle.
    bool GetOcclusionRect(const CLayerPart& part, RECT& out) const;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    std::int32_t m_nLeft = 0;    // "Left Offset"
    std::int32_t m_nTop = 0;     // "Top Offset"
    std::int32_t m_nRight = 0;   // "Right Offset"
    std::int32_t m_nBottom = 0;  // "Bottom Offset"
};

// Whether an occlusion rectangle of an active, visible part of the local player's map touches
// the part's drawn rectangle.
bool IsInsideAlwaysOccludeRect(const CLayerPart& part);
