#include "rpg/windows/themes/MenuHoverBlitType.h"

#include "rpg/core/shell/CpuInfo.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"

namespace {

std::uint32_t g_nHoverEffect = 0;

} // namespace

CMenuHoverBlitType::CMenuHoverBlitType()
{
    // The renderer's glyph spans; the hover effect's warp of the glyph is not part of them yet.
    RegisterSpanFunction(8, FrameBandedRunLength, 8, 0, BlitRleBanded8To8);
    RegisterSpanFunction(16, FrameAlphaRunLength, 16, 0, CCpuFeatures::HasMMX() ? BlitRle16To16Mmx : BlitRle16To16);
}

CMenuHoverBlitType* GetMenuHoverBlitType() { return BlitTypeObject<CMenuHoverBlitType>(); }

void SetMenuHoverEffect(std::uint32_t effectIndex) { g_nHoverEffect = effectIndex; }

std::uint32_t GetMenuHoverEffect() { return g_nHoverEffect; }
