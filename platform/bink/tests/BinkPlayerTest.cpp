/*
 * Plays movie files from a temporary folder through binkPlayer and checks what Play accepts, which
 * frame NextFrame shows at a given time and what the texture then holds. A test writes its file
 * first, starts a player on it, then moves time on with Sleep and polls NextFrame, which answers
 * with a new frame, the same frame or the end. Expected texels come from MoviePixel, the function
 * that also filled the file.
 */
#include "platform/bink/BinkPlayer.h"

#include "platform/bink/tests/MovieTestFile.h"
#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

class BinkPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id separates test programs that run at once. Within one program the tests
        // reuse the name in turn, since TearDown deletes the folder with all it holds.
        folder = std::filesystem::temp_directory_path() / ("bink_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Path(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

std::uint32_t Texel(const binkPlayer& player, int x, int y)
{
    // Rows are as wide as the texture, not the movie: frame pixel (3, 2) is texel 2 * kWidth + 3.
    return player.GetTexture()->texels[std::size_t(y) * binkTexture::kWidth + x];
}

TEST_F(BinkPlayerTest, PlaysEachFrameWhenDueAndEndsAfterTheLast)
{
    WriteMovie(Path("intro.bik"), MovieBytes({}));
    binkPlayer player;
    // Only intro.bik exists, so a path ending in .pss must lead to the .bik file of the same name.
    ASSERT_TRUE(player.Play(Path("intro.pss").c_str(), 0));
    EXPECT_EQ(player.GetWidth(), 4);
    EXPECT_EQ(player.GetHeight(), 3);
    ASSERT_NE(player.GetTexture(), nullptr);

    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieNewFrame);
    EXPECT_EQ(Texel(player, 3, 2), MoviePixel(0, 3, 2));
    EXPECT_EQ(Texel(player, 4, 0), 0xFF000000u);   // outside the frame
    // No time has passed since the last call, so the picture stays.
    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieSameFrame);

    Sleep(100);
    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieNewFrame);
    EXPECT_EQ(Texel(player, 1, 1), MoviePixel(1, 1, 1));

    // The clock now stands at 250 ms and frame 2 was due at 200. The next Sleep brings it to 350,
    // past the end of the three frames at 300.
    Sleep(150);   // frame 2 is due; nothing missed beyond it
    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieNewFrame);
    EXPECT_EQ(Texel(player, 0, 2), MoviePixel(2, 0, 2));

    Sleep(100);
    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieEnded);
}

TEST_F(BinkPlayerTest, SkipsFramesThatWereMissed)
{
    MovieTestHeader header;
    header.frames = 5;
    WriteMovie(Path("m.bik"), MovieBytes(header));
    binkPlayer player;
    ASSERT_TRUE(player.Play(Path("m.bik").c_str(), 0));
    // Frame 3 is due at 300 ms and frame 4 at 400, so at 320 the first call must show frame 3
    // without stopping at 0, 1 or 2. Time counts from Play, not from the first NextFrame.
    Sleep(320);
    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieNewFrame);
    EXPECT_EQ(Texel(player, 2, 1), MoviePixel(3, 2, 1));
}

TEST_F(BinkPlayerTest, RefusesFilesThatAreNotWellFormedMovies)
{
    const MovieTestHeader good;
    const std::string     whole = MovieBytes(good);
    // Builds a movie with one header field changed. The pixel data follows the changed header, so
    // the size still agrees with it and only the field itself can cause the refusal.
    auto with = [](auto change) {
        MovieTestHeader header;
        change(header);
        return MovieBytes(header);
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The oversized cases are one past 1024 and 512 and have no frames, so the header alone is a
    // complete file. The frame count case drops 4 x 3 x 4 = 48 bytes, exactly one frame, where the
    // case before it drops a single byte.
    const Case cases[] = {
        {"empty file", ""},
        {"short header", whole.substr(0, 15)},
        {"wrong magic", MovieBytes(good, "RIFF")},
        {"zero width", with([](MovieTestHeader& h) { h.width = 0; })},
        {"too wide", with([](MovieTestHeader& h) { h.width = 1025; h.frames = 0; })},
        {"too high", with([](MovieTestHeader& h) { h.height = 513; h.frames = 0; })},
        {"zero rate", with([](MovieTestHeader& h) { h.rate = 0; })},
        {"reserved set", with([](MovieTestHeader& h) { h.reserved = 1; })},
        {"last frame cut", whole.substr(0, whole.size() - 1)},
        {"frame count beyond the data", whole.substr(0, whole.size() - 4 * 3 * 4)},
        {"bytes after the last frame", whole + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteMovie(Path("bad.bik"), c.bytes);
        binkPlayer player;
        EXPECT_FALSE(player.Play(Path("bad.bik").c_str(), 0));
        // A refused movie leaves the player as if nothing had been played: no texture, and an
        // immediate end for a caller that polls anyway.
        EXPECT_EQ(player.GetTexture(), nullptr);
        EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieEnded);
    }
}

TEST_F(BinkPlayerTest, MissingFileOrNoPathFailsAndCloseIsAlwaysSafe)
{
    binkPlayer player;
    // Close must also work on a player that has never played.
    player.Close();
    EXPECT_FALSE(player.Play(Path("none.bik").c_str(), 0));
    EXPECT_FALSE(player.Play(nullptr, 0));
    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieEnded);

    WriteMovie(Path("m.bik"), MovieBytes({}));
    ASSERT_TRUE(player.Play(Path("m.bik").c_str(), 0));
    player.Close();
    EXPECT_EQ(player.GetTexture(), nullptr);
    EXPECT_EQ(player.GetWidth(), 0);
    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieEnded);
}

TEST_F(BinkPlayerTest, EmptyMovieEndsAtOnce)
{
    MovieTestHeader header;
    header.frames = 0;
    WriteMovie(Path("empty.bik"), MovieBytes(header));
    binkPlayer player;
    // A header without frames is still a well-formed movie: Play succeeds, and the end comes from
    // the first NextFrame.
    ASSERT_TRUE(player.Play(Path("empty.bik").c_str(), 0));
    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieEnded);
}

TEST_F(BinkPlayerTest, DoesNotOpenALinkToAFileElsewhere)
{
    // Lies beside the test folder, not in it, so TearDown does not delete it and the test must. It
    // is a well-formed movie, so a refusal can only come from the link.
    const std::filesystem::path outside = folder.string() + "_outside.bik";
    WriteMovie(outside.string(), MovieBytes({}));
    std::filesystem::create_directories(folder / "video");
    std::filesystem::create_symlink(outside, folder / "video" / "link.bik");
    binkPlayer player;
    EXPECT_FALSE(player.Play(Path("video/link.bik").c_str(), 0));
    std::filesystem::remove(outside);
}

} // namespace
