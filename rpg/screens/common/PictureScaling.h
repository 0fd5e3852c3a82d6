#pragma once
// ScaleFrameToFit and DrawStatusIcon: the picture helpers of the HUD and the screens.
//
// ScaleFrameToFit makes a picture of fixed size from any frame: the source, scaled by the same
// factor on both axes (enlarged or reduced) to fit, centred in a cleared frame of the screen's
// depth. DrawStatusIcon draws an icon as a gauge that fills from the bottom: the filled rows at
// the blit's own opacity, the rest at 0.35, and a partly filled row between the two at a blend
// of both. Main thread only.

#include <cstdint>
#include <memory>

class CFrame;
class CFrameInterface;

// Fills `cached` (made on first use, width x height at the screen depth) with the source scaled
// to fit; a run-length source is first copied to a plain frame.
void ScaleFrameToFit(const CFrame& source, std::int32_t width, std::int32_t height, std::unique_ptr<CFrame>& cached);
// Draws the icon at its own rectangle moved by (x, y); fraction is the filled part, 0 to 1.
void DrawStatusIcon(const CFrameInterface& icon, float fraction, CFrameInterface& destination, std::int32_t x,
                    std::int32_t y);
