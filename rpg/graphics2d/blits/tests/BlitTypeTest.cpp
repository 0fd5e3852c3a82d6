// Every drawing routine that any blit type registers, given source rectangles that reach outside
// the source: nothing is read outside the source, and a type that draws its rectangle draws
// exactly the part of it that the source holds.

#include "rpg/graphics2d/blits/BlitTypeList.h"
#include "rpg/graphics2d/blits/ColorMaskBlitType.h"
#include "rpg/graphics2d/blits/OverlapBlitType.h"
#include "rpg/graphics2d/blits/TileBlitType.h"
#include "rpg/graphics2d/blits/WrapBlitTypes.h"
#include "rpg/graphics2d/brightness/ScreenLightBlitTypes.h"
#include "rpg/graphics2d/hue/HueRemapBlitType.h"
#include "rpg/graphics2d/scaling/FilteredScaleBlitType.h"
#include "rpg/windows/themes/MenuHoverBlitType.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr LONG kSourceWidth = 6, kSourceHeight = 5;

// One stream of a run-length frame: every row one literal run of the whole width.
RunLengthStream WholeRowStream(std::uint32_t valueBytes, std::uint32_t seed)
{
    std::vector<std::uint8_t>  block(4);
    std::vector<std::uint32_t> rows;
    for (LONG y = 0; y < kSourceHeight; ++y) {
        rows.push_back(static_cast<std::uint32_t>(block.size()));
        block.push_back(static_cast<std::uint8_t>(RunLengthLiteralBit | kSourceWidth));
        for (std::uint32_t i = 0; i < kSourceWidth * valueBytes; ++i)
            block.push_back(static_cast<std::uint8_t>(seed + 37 * y + 11 * i) | 1);
    }
    return TakeStream(block, rows);
}

// The alpha bytes that go with a whole-row stream.
RunLengthStream WholeRowAlpha()
{
    std::vector<std::uint8_t>  block(4);
    std::vector<std::uint32_t> rows;
    for (LONG y = 0; y < kSourceHeight; ++y) {
        rows.push_back(static_cast<std::uint32_t>(block.size()));
        for (LONG x = 0; x < kSourceWidth; ++x)
            block.push_back(static_cast<std::uint8_t>(40 + 30 * x));
    }
    return TakeStream(block, rows);
}

// A source of every pixel kind that a routine is registered for, each pixel drawn.
void MakeSource(CFrame* frame, std::uint32_t bits, std::uint32_t encoding)
{
    frame->Create(kSourceWidth, kSourceHeight, bits);
    if (encoding == 0) {
        FillPattern(frame, bits);
        return;
    }
    const std::uint32_t bytes = bits / 8;
    frame->TakeRunLengthStream(WholeRowStream(bytes, 3), encoding);
    if (encoding == FrameBandedRunLength) {
        for (std::uint32_t plane = 1; plane <= 4; ++plane)
            frame->TakeExtraPlane(plane, WholeRowStream(1, 50 * plane));
    } else {
        frame->TakeExtraPlane(4, WholeRowStream(bytes, 90));
        frame->TakeExtraPlane(3, WholeRowAlpha());
    }
}

struct SourceKind {
    std::uint32_t bits, encoding;
};
constexpr SourceKind kSources[] = {{8, 0}, {16, 0}, {24, 0}, {32, 0},
                                   {8, FrameBandedRunLength}, {16, FrameAlphaRunLength}, {24, FrameAlphaRunLength}};

// The routines of "Overlap Blit" in a plain type: the type itself builds its step tables from the
// screen palette of its first use, which the overlap tests rely on being theirs.
class COverlapRoutines : public CBlitType {
public:
    COverlapRoutines()
    {
        RegisterSpanFunction(16, FrameAlphaRunLength, 16, 0, OverlapBlitRle16To16);
        RegisterSpanFunction(8, 0, 8, 0, OverlapBlit8To8);
        RegisterSpanFunction(16, 0, 16, 0, OverlapBlit16To16);
    }
};

// Every blit type of the program: the listed ones and the unnamed ones.
std::vector<std::pair<std::string, CBlitType*>> AllBlitTypes(CHueRemapBlitType& hue, COverlapRoutines& overlap)
{
    std::vector<std::pair<std::string, CBlitType*>> types;
    CBlitTypeList* list = GetBlitTypeList();
    for (std::uint32_t i = 0; i < list->GetCount(); ++i)
        types.emplace_back(list->GetItemName(i), list->GetBlitType(i) == GetOverlapBlitType() ? &overlap : list->GetBlitType(i));
    types.insert(types.end(), {{"tile", GetTileBlitType()},
                               {"wrap", GetWrapBlitType()},
                               {"wrap horizontal", GetWrapHorizontalBlitType()},
                               {"wrap vertical", GetWrapVerticalBlitType()},
                               {"filtered scale", GetFilteredScaleBlitType()},
                               {"colour mask", GetColorMaskBlitType()},
                               {"convert to 555", GetConvertTo555BlitType()},
                               {"add light 555", GetAddLight555BlitType()},
                               {"subtract light 555", GetSubtractLight555BlitType()},
                               {"add light 565", GetAddLight565BlitType()},
                               {"subtract light 565", GetSubtractLight565BlitType()},
                               {"menu hover", GetMenuHoverBlitType()},
                               {"hue remap", &hue}});
    return types;
}

// Types whose source rectangle only sets the phase of a pattern of whole sources.
bool DrawsAPattern(const CBlitType* type)
{
    return type == GetTileBlitType() || type == GetWrapBlitType() || type == GetWrapHorizontalBlitType() ||
           type == GetWrapVerticalBlitType();
}

// A 32 x 32 frame of pixels, or a sprite of the source's size (that a type may texture).
void MakeDestination(CFrame* frame, std::uint32_t bits, bool runLength)
{
    if (runLength) {
        frame->Create(kSourceWidth, kSourceHeight, bits);
        frame->TakeRunLengthStream(WholeRowStream(bits / 8, 7), FrameAlphaRunLength);
        return;
    }
    frame->Create(32, 32, bits);
    FillPattern(frame, 77);
}

}  // namespace

TEST(BlitType, NoRoutineReadsOutsideItsSourceWhateverTheSourceRectangle)
{
    ScopedScreenPalette screen;
    CHueRemapBlitType   hue;
    COverlapRoutines    overlap;
    // Source rectangles in the source's pixel coordinates, against a 6 x 5 source; each is drawn
    // at (10, 10) of a 32 x 32 destination.
    const RECT rectangles[] = {
        {-4, -3, 2, 2},                     // over the top-left corner (a trimmed picture drawn whole)
        {3, 2, 11, 9},                      // over the bottom-right corner
        {-2, -2, 8, 7},                     // over every edge
        {20, 20, 26, 25},                   // beside the source
        {-1000000, 0, -999990, 5},          // far to the left
        {1000000000, 1000000000, 1000000006, 1000000005},  // far below: a pattern's phase
    };
    for (const auto& [name, type] : AllBlitTypes(hue, overlap)) {
        for (const SourceKind& kind : kSources) {
            CFrame source;
            MakeSource(&source, kind.bits, kind.encoding);
            for (const std::uint32_t destBits : {8u, 16u, 24u, 32u}) {
                for (const bool destRunLength : {false, true}) {
                    CFrame dest;
                    MakeDestination(&dest, destBits, destRunLength);
                    if (type->FindSpanFunction(&source, &dest) == nullptr)
                        continue;
                    for (const RECT& from : rectangles) {
                        const std::string what = name + ": " + std::to_string(kind.bits) + "/" +
                                                 std::to_string(kind.encoding) + " to " + std::to_string(destBits) +
                                                 (destRunLength ? " run-length" : "") + ", rectangle at " +
                                                 std::to_string(from.left) + "," + std::to_string(from.top);
                        const LONG w = std::min<LONG>(from.right - from.left, 20);
                        const LONG h = std::min<LONG>(from.bottom - from.top, 20);
                        // Scaling types draw into a rectangle of another size.
                        const RECT to = type->IsSameSize() ? RECT{10, 10, 10 + w, 10 + h} : RECT{2, 3, 2 + 3 * w / 2, 3 + 2 * h};
                        CFrame drawn;
                        MakeDestination(&drawn, destBits, destRunLength);
                        drawn.BlitPixels(&source, &from, &to, type);
                        if (destRunLength || DrawsAPattern(type))
                            continue;  // the pattern types wrap or cut their own reads
                        // Pixels outside the destination rectangle never change.
                        CFrame untouched;
                        MakeDestination(&untouched, destBits, false);
                        for (LONG y = 0; y < 32; ++y)
                            for (LONG x = 0; x < 32; ++x) {
                                if (x < to.left || x >= to.right || y < to.top || y >= to.bottom) {
                                    ASSERT_EQ(PixelBytes(drawn, x, y), PixelBytes(untouched, x, y)) << what;
                                }
                            }
                        if (!type->IsSameSize())
                            continue;
                        // A type that draws its rectangle draws exactly the part the source holds.
                        RECT inside = from, place = to;
                        const RECT bounds{0, 0, kSourceWidth, kSourceHeight};
                        CFrame expected;
                        MakeDestination(&expected, destBits, false);
                        if (ClipBlitRects(&bounds, &place, &inside))
                            expected.BlitPixels(&source, &inside, &place, type);
                        EXPECT_EQ(FrameBytes(drawn), FrameBytes(expected)) << what;
                    }
                }
            }
        }
    }
}
