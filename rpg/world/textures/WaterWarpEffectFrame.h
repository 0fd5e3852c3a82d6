#pragma once
// CWaterWarpEffectFrame and the water-warp list
//
// A water warp as a resource of the list "Water Warp Effects": the waves of CWaterWarpEffect,
// the texture they ripple (a ground texture, or a frame of an animated texture following the
// game clock) and the order of the passes ("Render Type"). A water polygon draws the frame that
// GetFrame brings up to the current game time; it is remade only when the game time moves.
//
// The output frame (128 x 128 at the screen's depth) is owned and lives with the warp. A source
// that is missing, has no frames or is not 128 x 128 of that depth leaves the frame as it was.
// Main thread only.

#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/world/textures/WaterWarpEffect.h"

#include <cstdint>
#include <memory>

class CFrame;

namespace WaterRenderType {
constexpr std::uint32_t kHorizontal = 0;
constexpr std::uint32_t kVertical = 1;
constexpr std::uint32_t kHorizontalThenVertical = 2;
constexpr std::uint32_t kVerticalThenHorizontal = 3;
constexpr std::uint32_t kHorizontalThenVerticalAnimated = 4;
}  // namespace WaterRenderType

class CWaterWarpEffectFrame : public CWaterWarpEffect {
    DECLARE_CLASS_INFO(CWaterWarpEffectFrame)

public:
    CWaterWarpEffectFrame();
    ~CWaterWarpEffectFrame() override;

    // The warped frame at the current game time (made on first use).
    CFrame* GetFrame();
    // The same at the given time.
    CFrame* GetFrameAt(double seconds);
    // The source texture at the time; null when there is none.
    const CFrame* GetSource(double seconds) const;

    void SetRenderType(std::uint32_t type) { m_nRenderType = type; }

private:
    std::unique_ptr<CFrame> m_pFrame;
    std::uint32_t           m_nStaticTexture = 0;    // "Static Texture"
    std::uint32_t           m_nAnimatedTexture = 0;  // "Animated Texture"
    std::uint32_t           m_nRenderType = WaterRenderType::kHorizontalThenVertical;  // "Render Type"
    float                   m_fLastUpdate = 0.0f;
};

CNamedResourceList<CWaterWarpEffectFrame>& GetWaterWarpList();
