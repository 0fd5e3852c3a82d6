#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/models/movies/BinkVideoManager.h"
#include "rpg/models/movies/MovieScreen.h"

#include "platform/win32/system/Clock.h"

#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Our movie container: the header, then `frames` frames whose pixels all hold red 0x40 x (frame
// index + 1), green 0x80, blue 0xF8.
std::string MakeMovie(std::uint16_t width, std::uint16_t height, std::uint32_t frames)
{
    std::string bytes = "VMOV";
    auto        put   = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    put(width, 2), put(height, 2), put(30, 2), put(0, 2), put(frames, 4);
    for (std::uint32_t f = 0; f < frames; ++f)
        for (std::uint32_t p = 0; p < std::uint32_t(width) * height; ++p)
            put(0xFF000000u | 0x40 * (f + 1) << 16 | 0x80F8, 4);
    return bytes;
}

// The screen frame of the tests with "Data" as the root of the game's files.
class ScreenMovies : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        UnmountAll();
        MountArchives("Data", true, true);
        SetMovieScreen(nullptr);
    }
    void TearDown() override
    {
        CBinkVideoManager::CloseAll();
        UnmountAll();
        MountArchives(".", true, true);
        ScreenTest::TearDown();
    }
};

}  // namespace

TEST_F(ScreenMovies, IntroIsCentredInTheScreenFramesBackBufferAndFlipped)
{
    // The last frame's colour 0xC080F8 as the display shows it from each depth.
    struct Case {
        std::int32_t  depth;
        std::uint32_t shown;
    } const cases[] = {{32, 0xC080F8u}, {16, 0xC682FFu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        // The screen frame's smallest mode is 640 x 480: a 64 x 48 movie is centred at (288, 216).
        ASSERT_TRUE(SetMode(640, 480, c.depth));
        Put("Data/Movies/Intro.bik", MakeMovie(64, 48, 3));
        const std::uint64_t presents = DirectDrawPresentCount();
        ASSERT_TRUE(PlayMovie("Intro", nullptr));
        EXPECT_EQ(DirectDrawPresentCount() - presents, 3u);
        EXPECT_TRUE(CBinkVideoManager::IsFinished());
        EXPECT_FALSE(Screen().IsLocked());

        // The last frame from its top-left to its bottom-right corner, nothing around it.
        EXPECT_EQ(Shown(288, 216), c.shown);
        EXPECT_EQ(Shown(351, 263), c.shown);
        EXPECT_EQ(Shown(287, 216), 0u);
        EXPECT_EQ(Shown(288, 215), 0u);
        EXPECT_EQ(Shown(352, 263), 0u);
        EXPECT_EQ(Shown(351, 264), 0u);
    }
}

TEST_F(ScreenMovies, ScreenWithoutSurfacesOrLostShowsNothing)
{
    Put("Data/Movies/Intro.bik", MakeMovie(64, 48, 2));
    const std::uint64_t presents = DirectDrawPresentCount();
    ASSERT_TRUE(PlayMovie("Intro", nullptr));  // no mode set: the movie runs, nothing is shown
    EXPECT_EQ(DirectDrawPresentCount(), presents);

    ASSERT_TRUE(SetMode(640, 480, 32));
    const std::uint64_t before = DirectDrawPresentCount();
    const std::int32_t  slot   = CBinkVideoManager::Open("Movies/Intro.bik", 0);
    ASSERT_NE(slot, CBinkVideoManager::kNoMovie);
    DirectDrawLoseSurfaces();  // restored by the screen's lock: the frame still shows
    while (!CBinkVideoManager::ShowNextFrame(slot))
        Sleep(1);
    EXPECT_EQ(DirectDrawPresentCount() - before, 1u);
    EXPECT_FALSE(Screen().IsLocked());

    // A lock the program holds is used and kept.
    Screen().LockSurface();
    while (!CBinkVideoManager::ShowNextFrame(slot))
        Sleep(1);
    EXPECT_TRUE(Screen().IsLocked());
    Screen().UnlockSurface();
    CBinkVideoManager::Close(slot);
}
