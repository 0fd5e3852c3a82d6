#include "rpg/screens/frontend/PictureShow.h"

#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Clock.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/palettes/Palette.h"

#include "../../../graphics2d/screen/tests/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::int64_t Microseconds()
{
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

// A 4 x 4 picture of one colour: an uncompressed 24-bit TGA image.
std::string Picture(const char* bgr)
{
    std::string image("\0\0\2\0\0\0\0\0\0\0\0\0\4\0\4\0\x18\x20", 18);
    for (int i = 0; i < 16; ++i) image += std::string(bgr, 3);
    return image;
}

// The pictures are shown on a 640 x 480 screen; the session script keeps the clock virtual, so
// the three-second waits cost no real time.
class PictureShow : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Put("Interface/Red.tga", Picture("\0\0\xFF"));
        Put("Interface/Blue.tga", Picture("\xFF\0\0"));
        UnmountAll();
        MountArchives(".", true, true);
        ASSERT_TRUE(SetMode(640, 480, 16));
        m_savedDepth = GetScreenBitsPerPixel();
        SetScreenBitsPerPixel(16);  // pictures load at the screen's depth
    }
    void TearDown() override
    {
        SetScreenBitsPerPixel(m_savedDepth);
        ScreenTest::TearDown();
    }
    std::uint32_t m_savedDepth = 0;
};

TEST_F(PictureShow, PicturesFadeInCentredWaitTheirTimeAndFadeOut)
{
    ASSERT_TRUE(LoadHeadlessScript("", nullptr));
    CPictureShow show;
    const DWORD start = GetTickCount();
    show.ShowPictureFile("Interface/Red.tga");
    EXPECT_LT(GetTickCount() - start, 1000u) << "the first picture does not wait";
    EXPECT_EQ(Shown(320, 240), 0xFF0000u);
    EXPECT_EQ(Shown(0, 0), 0u);

    show.ShowPictureFile("Interface/Missing.tga");  // dropped: the red one stays, unended
    EXPECT_EQ(Shown(320, 240), 0xFF0000u);
    EXPECT_LT(GetTickCount() - start, 1000u);

    show.ShowPictureFile("Interface/Blue.tga");
    EXPECT_GE(GetTickCount() - start, 3000u) << "the red one stayed its three seconds";
    EXPECT_EQ(Shown(320, 240), 0x0000FFu);

    show.EndPicture();
    EXPECT_FALSE(show.IsShowing());
    EXPECT_EQ(Screen().GetFadeLevel(), 0.0f);
    EXPECT_EQ(Shown(320, 240), 0u);
}

// The tick counter wraps to 0 after 49.7 days; a wait that ended then still starts the next one.
TEST_F(PictureShow, AWaitEndedAsTheTickCounterWrapsStartsTheNextPicturesThreeSeconds)
{
    ASSERT_TRUE(LoadHeadlessScript("", nullptr));
    // The clock moves while the keys are cleared, before the wait reads it: measured (in the
    // counter's microseconds) once the clock has jumped as it will jump to the wrap.
    Sleep(0x80000000u);
    const std::int64_t before = Microseconds();
    CKeyboardState::GetInstance().ClearAll(false);
    const std::int64_t clearing = Microseconds() - before;
    const std::int64_t wrap = std::int64_t{0x100000000} * 1000;
    Sleep(static_cast<DWORD>((wrap - Microseconds() - clearing + 999) / 1000));
    CPictureShow show;
    show.EndPicture();  // no picture yet: the wait ends at tick 0
    show.ShowPictureFile("Interface/Red.tga");
    EXPECT_GE(GetTickCount(), 3000u) << "the red one waited three seconds from the wait at 0";
    EXPECT_LT(GetTickCount(), 0x80000000u) << "the clock wrapped";
    EXPECT_EQ(Shown(320, 240), 0xFF0000u);
}

TEST_F(PictureShow, ACallersFrameIsShownAndKeptAndAShowOnceStaysOnTheScreen)
{
    ASSERT_TRUE(LoadHeadlessScript("", nullptr));
    CFrame green;
    green.Create(8, 8, 16);
    CColor colour(0, 255, 0, 255);
    green.Fill(&colour);
    {
        CPictureShow show;
        show.ShowPictureFrame(&green, nullptr, nullptr);
        EXPECT_EQ(Shown(320, 240), 0x00FF00u);
        CFrame empty;
        show.ShowPictureFrame(&empty, nullptr, nullptr);  // no pixels: dropped, green stays unended
        EXPECT_TRUE(show.IsShowing());
        EXPECT_EQ(Shown(320, 240), 0x00FF00u);
    }
    EXPECT_NE(green.GetPixels(), nullptr) << "the caller's frame outlives the show";

    const DWORD start = GetTickCount();
    ShowPictureOnce(&green);
    EXPECT_LT(GetTickCount() - start, 1000u) << "no wait, no fade-out";
    EXPECT_EQ(Shown(320, 240), 0x00FF00u);
    EXPECT_EQ(Shown(0, 0), 0u);
}

TEST_F(PictureShow, InEightBitModesThePaletteFadesInToThePicturesAndOutToDark)
{
    ASSERT_TRUE(LoadHeadlessScript("", nullptr));
    ASSERT_TRUE(SetMode(640, 480, 8));
    CFrame picture;
    picture.Create(8, 8, 8);
    CColor index;
    index.SetPaletteIndex(7);
    picture.Fill(&index);
    CPalette palette;
    palette.SetFormat(1);
    palette.SetEntry(7, 255, 0, 0);
    picture.SetPalette(&palette);

    CPictureShow show;
    show.ShowPictureFrame(&picture, nullptr, nullptr);
    EXPECT_EQ(Shown(320, 240), 0xFF0000u);
    show.EndPicture();
    EXPECT_EQ(Shown(320, 240), 0u);
    EXPECT_FALSE(show.IsShowing());
}

} // namespace
