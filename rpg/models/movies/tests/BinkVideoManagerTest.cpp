/*
 * Plays small generated movies on a fake 320 x 240 screen and checks pixels, flips and slot
 * numbers. MakeMovie builds the file bytes, the fixture installs the fake screen, and the tests
 * read its frame back. The player and the installed screen are program-wide, so state left by one
 * test would reach the next.
 */
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/movies/BinkVideoManager.h"
#include "rpg/models/movies/MovieScreen.h"

#include "rpg/core/tests/DataFolderTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Our movie container: the header, then `frames` frames whose pixels all hold frame index + 1.
std::string MakeMovie(std::uint16_t width, std::uint16_t height, std::uint32_t frames)
{
    std::string bytes = "VMOV";
    // Writes the low byte first: 300 in two bytes becomes 0x2C, 0x01.
    auto        put   = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    // Sixteen bytes in all: the four-letter tag, four 16-bit fields and the 32-bit frame count.
    put(width, 2), put(height, 2), put(30, 2), put(0, 2), put(frames, 4);
    for (std::uint32_t f = 0; f < frames; ++f)
        for (std::uint32_t p = 0; p < std::uint32_t(width) * height; ++p)
            put(f + 1, 4);
    return bytes;
}

class FakeScreen : public CMovieScreen {
public:
    FakeScreen() { m_frame.Create(320, 240, 32); std::memset(m_frame.GetPixels(), 0, 320 * 240 * 4); }

    std::uint32_t GetBitsPerPixel() const override { return 32; }
    std::uint32_t GetGreenMask() const override { return 0xFF00; }
    LockResult    LockBackBuffer(CFrame** frame) override
    {
        // While m_bLost is set, RestoreBackBuffer fails too, so the manager uses up its attempts
        // and skips the copy.
        if (m_bLost)
            return LockResult::kLost;
        *frame = &m_frame;
        return LockResult::kLocked;
    }
    void         UnlockBackBuffer() override {}
    bool         RestoreBackBuffer() override { return !m_bLost; }
    void         Flip() override { ++m_nFlips; }
    std::int32_t GetWidth() const override { return 320; }
    std::int32_t GetHeight() const override { return 240; }

    std::uint32_t PixelAt(int x, int y) const
    {
        std::uint32_t value;
        // The offset takes rows of exactly 320 four-byte pixels, with no padding between them.
        std::memcpy(&value, m_frame.GetPixels() + (y * 320 + x) * 4, 4);
        return value;
    }

    CFrame m_frame;
    int    m_nFlips = 0;
    bool   m_bLost  = false;
};

class Movies : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        SetMovieScreen(&m_screen);
    }
    void TearDown() override
    {
        // The player holds a bare pointer to m_screen, so it is cleared before the fixture is
        // destroyed.
        SetMovieScreen(nullptr);
        DataFolderTest::TearDown();
    }
    FakeScreen m_screen;
};

}  // namespace

TEST_F(Movies, IntroPlaysThreeFramesCentred)
{
    Put("Data/Movies/Intro.bik", MakeMovie(64, 48, 3));
    ASSERT_TRUE(PlayMovie("Intro", nullptr));
    EXPECT_EQ(m_screen.m_nFlips, 3);
    EXPECT_TRUE(CBinkVideoManager::IsFinished());
    // (320 - 64) / 2 = 128 and (240 - 48) / 2 = 96, so the movie covers x 128 to 191 and y 96 to
    // 143. The zeros checked below lie one pixel outside.
    EXPECT_EQ(m_screen.PixelAt(128, 96), 3u);   // the last frame's top-left corner
    EXPECT_EQ(m_screen.PixelAt(191, 143), 3u);  // and bottom-right
    EXPECT_EQ(m_screen.PixelAt(127, 96), 0u);
    EXPECT_EQ(m_screen.PixelAt(192, 143), 0u);
    EXPECT_FALSE(PlayMovie("Outro", nullptr));
}

TEST_F(Movies, SlotsAreReusedAndOddMoviesEnd)
{
    Put("Data/Movies/Wide.bik", MakeMovie(400, 300, 1));
    Put("Data/Movies/Empty.bik", MakeMovie(8, 8, 0));
    using manager = CBinkVideoManager;
    const std::int32_t first   = manager::Open("Movies/Wide.bik", 0);
    const std::int32_t second  = manager::Open("Movies/Empty.bik", 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    manager::Close(first);
    // The freed slot 0 is used again instead of a new slot 2, while Empty.bik stays in slot 1.
    EXPECT_EQ(manager::Open("Movies/Wide.bik", 0), 0);

    // Larger than the screen: cut at the screen's edges, from its corner.
    ASSERT_TRUE(manager::ShowNextFrame(0));
    EXPECT_EQ(m_screen.PixelAt(0, 0), 1u);
    // Both opposite corners hold the frame's value 1, so the movie starts at (0, 0) and reaches
    // the far edge.
    EXPECT_EQ(m_screen.PixelAt(319, 239), 1u);
    EXPECT_TRUE(manager::IsFinished());

    // Without frames the movie is over at once; a buffer that stays lost shows nothing.
    m_screen.m_bLost = true;
    const int flips  = m_screen.m_nFlips;
    ASSERT_TRUE(manager::ShowNextFrame(1));
    // The finished flag does not depend on the copy: the call still processes a frame, though the
    // lock never succeeds.
    EXPECT_TRUE(manager::IsFinished());
    EXPECT_EQ(m_screen.m_nFlips, flips);
    manager::CloseAll();
}
