// Text drawn below full opacity (the captions of disabled controls) shows in the program: the
// game object's data loading builds the blend tables through the start-up service, which the
// graphics register before the game object exists.

#include "rpg/core/shell/GameServices.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using FadedText = FontTest;

TEST_F(FadedText, TheGameDataLoadingBuildsTheTablesThatFadedTextIsDrawnWith)
{
    // The tables as the program finds them before its data loading.
    std::memset(BlendScaleTable, 0, sizeof BlendScaleTable);
    BlueScaleTable[128] = 0;
    ASSERT_NE(GetGameServices().initBlitColorTables, nullptr);
    GetGameServices().initBlitColorTables("Palettes", "GamePalette");
    EXPECT_EQ(BlendScaleTable[102][255], 102u);

    auto font = MakeFont(12.0f);
    auto faded = MakeTarget();
    GetTransparentMaskBlitType()->SetOpacity(0.4f);
    font->DrawText(faded.get(), 10, 10, CStr("Load"), 0, 0);
    GetTransparentMaskBlitType()->SetOpacity(1.0f);
    EXPECT_NE(InkOf(*faded), Ink{});
}

}  // namespace
