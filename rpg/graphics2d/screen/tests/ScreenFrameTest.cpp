/*
 * Runs the screen through mode choice, flip chain setup, locking, drawing and palettes on a
 * DirectDraw layer whose modes, video memory and surface loss the tests can set. SetMode picks a
 * mode and builds the surfaces; drawing then goes to the back buffer, and Flip brings it to the
 * display, where Shown reads it as 24-bit colour. Settings for modes, memory and colour layout
 * have to be in place before SetMode. Tests that try several setups release the surfaces in
 * between, since repeating a request leaves the present ones alone.
 */
#include "ScreenTestSupport.h"

#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/palettes/Palette.h"

#include <vector>

namespace {

using Modes = std::vector<DirectDrawMode>;

TEST_F(ScreenTest, ModeTableKeepsNearSquareModesOfTheDepthOnceEach)
{
    // The wide 16:9 modes, the 32-bit mode, the second 800 x 600 and 512 x 384 are left out; 1280
    // x 1024 (5:4) stays. The result is ordered by size although 800 x 600 is listed before 640 x
    // 480.
    DirectDrawSetModes({{1600, 900, 16, 60}, {800, 600, 16, 60}, {640, 480, 16, 60}, {800, 600, 16, 75},
                        {1280, 1024, 16, 60}, {1280, 720, 16, 60}, {1024, 768, 32, 60}, {512, 384, 16, 60}});
    ASSERT_TRUE(SetMode(800, 600, 16));
    const CScreenFrame& screen = Screen();
    // Has to be an ASSERT: the loop below reads three modes by index.
    ASSERT_EQ(screen.GetModeCount(), 3u);
    const std::uint32_t expected[][2] = {{640, 480}, {800, 600}, {1280, 1024}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(screen.GetMode(i).width, expected[i][0]);
        EXPECT_EQ(screen.GetMode(i).height, expected[i][1]);
    }
}

TEST_F(ScreenTest, RequestsTakeTheFirstModeLargeEnoughOrFail)
{
    struct Case {
        Modes        modes;
        std::int32_t width, height;
        bool         set;
        std::int32_t gotWidth, gotHeight;
    };
    // A larger mode is accepted and its real size reported, as when 800 x 600 yields 1024 x 768. A
    // smaller one is not, so 1280 x 1024 fails.
    const Case cases[] = {
        {{{1024, 768, 16, 60}, {1280, 960, 16, 60}}, 800, 600, true, 1024, 768},
        {{{640, 480, 16, 60}, {800, 600, 16, 60}}, 800, 600, true, 800, 600},
        {{{1024, 768, 16, 60}}, 1280, 1024, false, 0, 0},
        {{{1024, 768, 32, 60}}, 1024, 768, false, 0, 0},   // no mode of the depth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Screen().ReleaseSurfaces();
        DirectDrawSetModes(c.modes);
        std::int32_t w = 0, h = 0;
        EXPECT_EQ(SetMode(c.width, c.height, 16, &w, &h), c.set);
        // On failure the outputs keep the 0 they were given, and no surfaces remain.
        EXPECT_EQ(w, c.gotWidth);
        EXPECT_EQ(h, c.gotHeight);
        EXPECT_EQ(Screen().HasSurfaces(), c.set);
    }
}

TEST_F(ScreenTest, ModeSizesTheGameWindowAndTheSameRequestAgainTouchesNothing)
{
    ASSERT_TRUE(SetMode(800, 600, 16));
    RECT client{};
    GetClientRect(GetMainWindow(), &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    EXPECT_TRUE(CScreenFrame::IsActive());
    EXPECT_EQ(Screen().GetWidth(), 800u);
    EXPECT_EQ(Screen().GetBitsPerPixel(), 16u);

    // Setting up a mode presents its clear passes, so an unchanged count proves that the repeated
    // request rebuilt nothing.
    const std::uint64_t presents = DirectDrawPresentCount();
    ASSERT_TRUE(SetMode(800, 600, 16));
    EXPECT_EQ(DirectDrawPresentCount(), presents);
}

TEST_F(ScreenTest, FlipChainFallsBackFromTwoBackBuffersInVideoMemory)
{
    struct Case {
        bool          videoMemory;
        std::uint32_t maxBackBuffers;
        std::uint32_t lastBuffer, clearPasses;
        bool          inVideoMemory;
    };
    // Each setup is cleared last index + 2 times, once more than there are buffers: 4 for three
    // buffers, 3 for two. Without video memory there is one back buffer, even though two are
    // allowed.
    const Case cases[] = {{true, 2, 2, 4, true}, {true, 1, 1, 3, true}, {false, 2, 1, 3, false}};
    for (const Case& c : cases) {
        Screen().ReleaseSurfaces();
        DirectDrawSetVideoMemory(c.videoMemory, c.maxBackBuffers);
        const std::uint64_t presents = DirectDrawPresentCount();
        ASSERT_TRUE(SetMode(640, 480, 16));
        EXPECT_EQ(Screen().GetLastBufferIndex(), c.lastBuffer);
        EXPECT_EQ(Screen().GetClearPasses(), c.clearPasses);
        EXPECT_EQ(Screen().IsInVideoMemory(), c.inVideoMemory);
        // The counter runs on across cases, so only the difference from the value taken before
        // SetMode counts.
        EXPECT_EQ(DirectDrawPresentCount() - presents, c.clearPasses);
    }
    // With neither video memory nor a back buffer there is nothing left to fall back to, and
    // SetMode has to report failure.
    DirectDrawSetVideoMemory(false, 0);
    Screen().ReleaseSurfaces();
    EXPECT_FALSE(SetMode(640, 480, 16));
}

TEST_F(ScreenTest, FlipRefusesWhileLockedAndCountsBuffers)
{
    ASSERT_TRUE(SetMode(640, 480, 16));
    const std::uint32_t before = Screen().GetCurrentBufferIndex();
    Screen().LockSurface();
    // The pixel pointer exists only between LockSurface and UnlockSurface; it is null again
    // afterwards and must not be kept.
    EXPECT_NE(Screen().GetPixels(), nullptr);
    EXPECT_FALSE(Screen().Flip());
    Screen().UnlockSurface();
    EXPECT_EQ(Screen().GetPixels(), nullptr);
    EXPECT_TRUE(Screen().Flip());
    // The default setup has three buffers, so the index wraps from 2 to 0.
    EXPECT_EQ(Screen().GetCurrentBufferIndex(), (before + 1) % 3);
}

TEST_F(ScreenTest, OpaqueFillsUseTheScreenFormatAndKeepACallersLock)
{
    struct Case {
        std::int32_t  depth;
        int           legacy;
        std::uint32_t shown;
    };
    // 5-5-5 green is 31 << 5 = 0x03E0. Read as 5-6-5 that is 31 of 63, which widens to (31 << 2) |
    // (31 >> 4) = 125, or 0x7D.
    const Case cases[] = {
        {16, 0, 0x00FF00},        // 5-6-5 green
        {16, 1, 0x007D00},        // 5-5-5 green, shown as if it were 5-6-5
        {24, 0, 0x00FF00},
        {32, 0, 0x00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth * 10 + c.legacy);
        Screen().ReleaseSurfaces();
        // Written before SetMode, which settles the pixel layout; a change afterwards would not
        // reach surfaces already made.
        IniWriteInt(ConfigFileName, ConfigSection, "Use Legacy Color Mode", c.legacy);
        ASSERT_TRUE(SetMode(640, 480, c.depth));
        if (c.depth == 16) {
            EXPECT_EQ(Screen().Is565(), c.legacy == 0);
        }
        const CColor green(0, 255, 0, 255);
        Screen().LockSurface();
        RECT rect{10, 10, 20, 20};
        Screen().FillRect(&rect, &green);
        // The fill runs inside the caller's lock and must leave it held, or the caller's pixel
        // pointer would go stale.
        EXPECT_TRUE(Screen().IsLocked());
        Screen().UnlockSurface();
        ASSERT_TRUE(Screen().Flip());
        EXPECT_EQ(Shown(15, 15), c.shown);
        EXPECT_EQ(Shown(9, 9), 0u);
    }
}

TEST_F(ScreenTest, LegacyColourKeyIsWrittenBackWhenMissing)
{
    ASSERT_TRUE(SetMode(640, 480, 16));
    // Starts as something other than "0", so the match below shows that the value came from the
    // settings.
    char value[16] = "missing";
    IniGetString(ConfigFileName, ConfigSection, "Use Legacy Color Mode", value, sizeof value);
    EXPECT_STREQ(value, "0");
}

TEST_F(ScreenTest, PixelOperationsLockByThemselves)
{
    ASSERT_TRUE(SetMode(640, 480, 16));
    const CColor red(255, 0, 0, 255);
    Screen().SetPixel(3, 4, &red);
    // The operation took a lock of its own and gave it back; a lock left behind would make the
    // Flip below fail.
    EXPECT_FALSE(Screen().IsLocked());
    CColor read;
    EXPECT_TRUE(Screen().GetPixelColor(3, 4, &read));
    EXPECT_EQ(read.GetRed(), 255);
    Screen().DrawLine(0, 0, 5, 0, &red);
    ASSERT_TRUE(Screen().Flip());
    EXPECT_EQ(Shown(3, 4), 0xFF0000u);
    // The line includes its end point, (5, 0).
    EXPECT_EQ(Shown(5, 0), 0xFF0000u);
}

TEST_F(ScreenTest, LostSurfacesAreRestoredByTheNextLock)
{
    ASSERT_TRUE(SetMode(640, 480, 16));
    DirectDrawLoseSurfaces();
    // Nothing restores the surfaces explicitly: the lock has to do it. Only lock and flip are
    // checked, not the picture.
    Screen().LockSurface();
    EXPECT_TRUE(Screen().IsLocked());
    Screen().UnlockSurface();
    EXPECT_TRUE(Screen().Flip());
}

TEST_F(ScreenTest, ScreenPaletteForcesBlackAndWhiteEndsAndTakesBrightness)
{
    CPalette palette;
    palette.SetFormat(1);
    // With all entries alike, any black or white that shows must come from the forced ends, 0 and
    // 255.
    for (std::uint32_t i = 0; i < 256; ++i)
        palette.SetEntry(i, 100, 50, 200);
    struct Case {
        float         brightness;
        std::uint32_t shown;
    };
    // Brightness 2.0 adds 128 to each channel and stops at 255: 100, 50, 200 become 228, 178, 255.
    // At 1.005 the gain is too small to change a channel, and the last case shows that the
    // brighter palette leaves nothing behind.
    const Case cases[] = {{1.005f, 0x6432C8}, {2.0f, 0xE4B2FF}, {1.0f, 0x6432C8}};
    ASSERT_TRUE(SetMode(640, 480, 8));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightness);
        Screen().SetBrightness(c.brightness);
        Screen().SetScreenPalette(&palette);
        CColor index;
        index.SetPaletteIndex(7);
        Screen().Fill(&index);
        RECT corner{0, 0, 1, 1};
        Screen().ClearRect(&corner);
        RECT last{1, 0, 2, 1};
        CColor white;
        white.SetPaletteIndex(255);
        Screen().FillRect(&last, &white);
        ASSERT_TRUE(Screen().Flip());
        EXPECT_EQ(Shown(5, 5), c.shown);
        // The cleared corner holds entry 0. Black is forced before brightness is applied, so at
        // 2.0 it shows as 128 per channel, while white cannot rise further.
        EXPECT_EQ(Shown(0, 0), c.brightness > 1.5f ? 0x808080u : 0u);
        EXPECT_EQ(Shown(1, 0), 0xFFFFFFu);
    }
}

TEST_F(ScreenTest, FadePaletteEndsOnTheTargetInEveryBuffer)
{
    CPalette palette;
    palette.SetFormat(1);
    for (std::uint32_t i = 0; i < 256; ++i)
        palette.SetEntry(i, 200, 200, 200);
    ASSERT_TRUE(SetMode(640, 480, 8));
    Screen().SetScreenPalette(&palette);
    CColor index;
    index.SetPaletteIndex(9);
    Screen().Fill(&index);
    // The colour 200, 200, 200 behind index 9 has to end at 0; the pixels keep their index and
    // only the palette changes.
    Screen().FadePaletteToDark(nullptr, nullptr, nullptr, nullptr, 50);
    ASSERT_TRUE(Screen().Flip());
    EXPECT_EQ(Shown(5, 5), 0u);
}

TEST_F(ScreenTest, AutoAnimationIgnoresThePhaseAboveFifteenBits)
{
    for (std::uint32_t frames : {1u, 7u, 1000u}) {
        const std::uint32_t a = GetAutoAnimationFrame(0.0f, frames, 3);
        // 32768 is bit 15, so both phases share the low bits 3. Without the cut, 32771 % 7 would
        // be 4 and 32771 % 1000 would be 771 instead of 3.
        const std::uint32_t b = GetAutoAnimationFrame(0.0f, frames, 3 + 32768);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a, 3 % frames);
    }
}

} // namespace
