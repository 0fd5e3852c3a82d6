#include "rpg/graphics2d/blits/TileBlitType.h"

#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"

CTileBlitType::CTileBlitType()
{
    for (const std::uint32_t flags : {0u, FrameAlphaRunLength})
        for (const std::uint32_t bits : {8u, 16u, 24u})
            RegisterSpanFunction(bits, flags, bits, 0, BlitTile);
}

CTileBlitType* GetTileBlitType() { return BlitTypeObject<CTileBlitType>(); }

namespace {
// The tile type is built during start-up, before anything is drawn.
const SBlitTypesAtStartUp madeAtStartUp(GetTileBlitType);
}  // namespace

void BlitTile(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT* destRect,
              CBlitType*)
{
    const auto w = static_cast<std::int32_t>(source->GetWidth());
    const auto h = static_cast<std::int32_t>(source->GetHeight());
    if (w <= 0 || h <= 0)
        return;
    CNormalBlitType*   normal = GetNormalBlitType();
    const SpanFunction draw   = normal->FindSpanFunction(source, dest);
    if (draw == nullptr)
        return;
    const std::int32_t width  = destRect->right - destRect->left;
    const std::int32_t height = destRect->bottom - destRect->top;
    // Copies that would lie wholly before the rectangle are skipped, so a phase far beyond the
    // source costs no more than one inside it.
    auto start = [](LONG phase, std::int32_t size) { return -std::int64_t{phase >= 0 ? phase % size : phase}; };
    for (std::int64_t ty = start(sourceRect->top, h); ty < height; ty += h) {
        for (std::int64_t tx = start(sourceRect->left, w); tx < width; tx += w) {
            const auto left = static_cast<std::int32_t>(destRect->left + tx);
            const auto top  = static_cast<std::int32_t>(destRect->top + ty);
            RECT               target{left, top, left + w, top + h};
            RECT               part{0, 0, w, h};
            if (ClipBlitRects(destRect, &part, &target))
                draw(source, &part, dest, &target, normal);
        }
    }
}
