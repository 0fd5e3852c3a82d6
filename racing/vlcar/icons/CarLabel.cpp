#include "racing/vlcar/icons/CarLabel.h"

#include <algorithm>

namespace {

// The label's size per unit of inverse distance on a 640-pixel-wide screen.
constexpr float kSizePerCloseness = 8.0f * 2.5f;
constexpr int   kReferenceWidth = 640;
constexpr float kFadeBelowSize = 0.35f, kFadePerSize = 5.0f;
constexpr float kMinScale = 0.5f, kMaxScale = 4.0f;
// Closer than 10 m (q at least 0.1) the label fades out, gone at q = 0.24.
constexpr float kNearFadeStart = 0.1f, kNearGone = 0.24f, kNearFadePerCloseness = 7.1428576f;
constexpr float kFaintest = 0.4f;

} // namespace

vlCarLabelLook vlCarLabelLookFor(const float projected[4], int screenWidth, int screenHeight)
{
    const float x = projected[0], y = projected[1], z = projected[2], q = projected[3];
    vlCarLabelLook look;
    // Comparisons written so that NaN fails them.
    if (!(q > 0.0f && q < 1.0f && x > 0.0f && x < static_cast<float>(screenWidth) && y > 0.0f &&
          y < static_cast<float>(screenHeight) && z > 0.0f && z < 1.0f))
        return look;
    const float size = q * kSizePerCloseness * static_cast<float>(screenWidth / kReferenceWidth);
    float       alpha = size < kFadeBelowSize ? 1.0f - (kFadeBelowSize - size) * kFadePerSize : 1.0f;
    if (q >= kNearFadeStart)
        alpha *= std::clamp((kNearGone - q) * kNearFadePerCloseness, 0.0f, 1.0f);
    if (alpha < kFaintest)
        return look;
    look.shown = true;
    look.x = x;
    look.y = y;
    look.scale = std::clamp(size, kMinScale, kMaxScale);
    look.alpha = alpha;
    return look;
}
