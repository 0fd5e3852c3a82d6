// Movies: the player's frame steps, pacing, sound volumes and failures, and movie stills as
// textures through the image-loader hook.

#include "racing/zel/src/gfx/bink/BinkImage.h"
#include "racing/zel/src/gfx/bink/BinkPlayer.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/tests/TextureTestSupport.h"

#include "platform/bink/Bink.h"
#include "platform/bink/MovieWriter.h"
#include "platform/win32/system/Clock.h"

namespace {

class BinkPlayerTest : public TextureTest {
protected:
    // The image hook and the texture table outlive a test, so the plain file loader is put back
    // and the table emptied here; otherwise the movie hook one test installs would serve the next.
    void TearDown() override
    {
        gfxLoadImage = gfxLoadTexture;
        gfxReleaseAllTextures();
        gfxInitTextureTable();
        TextureTest::TearDown();
    }
    // The file "<folder>/<name>" under the asset base, answering its full path.
    std::string WriteMovie(const std::string& name, const binkMovieDesc& movie) const
    {
        return Put(name, binkMovieBytes(movie));
    }
    std::string Put(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories((scratch.Path() / name).parent_path());
        scratch.WriteFile(name, bytes.data(), bytes.size());
        return (scratch.Path() / name).string();
    }
    // Sets no frame rate, so the pacing check rests on the descriptor's default.
    static binkMovieDesc TenFrames()
    {
        binkMovieDesc movie;
        movie.width = 64;
        movie.height = 32;
        movie.frameCount = 10;
        movie.tracks.resize(2);
        for (binkMovieTrackDesc& track : movie.tracks)
            track.samples.assign(100, 1000);
        return movie;
    }
    // Reads one 32-bit texel of the top level: (5, 7) is the four bytes at 7 * Pitch + 20. The row
    // step has to be the locked pitch, which may exceed the width times 4. A failed lock answers
    // 0xDEADBEEF.
    static std::uint32_t Texel(const binkPlayer& player, int x, int y)
    {
        IDirect3DTexture9* texture = player.GetTexture()->image->texture;
        D3DLOCKED_RECT     locked{};
        if (texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
            return 0xDEADBEEF;
        std::uint32_t texel = 0;
        std::memcpy(&texel, static_cast<std::uint8_t*>(locked.pBits) + std::size_t(y) * locked.Pitch + 4 * x, 4);
        texture->UnlockRect(0);
        return texel;
    }
};

} // namespace

TEST_F(BinkPlayerTest, StepsEveryFrameOnTheMovieClockThenFinishes)
{
    const std::string path = WriteMovie("video/intro.bik", TenFrames());
    binkPlayer player;
    // Has to come before Play, which hands the volume to the tracks once, while opening the movie;
    // half of full volume is the 16384 expected below.
    player.SetVolume(0.5f);
    // Swaps ".bik" for ".pss", a file that was not written, so Play succeeds only if it turns the
    // name back.
    ASSERT_TRUE(player.Play((path.substr(0, path.size() - 4) + ".pss").c_str(), false));
    EXPECT_TRUE(Printed("binkPlayer::Play - 2 audio tracks in file"));
    EXPECT_EQ(player.GetWidth(), 64);
    EXPECT_EQ(player.GetHeight(), 32);
    EXPECT_EQ(player.GetHandle()->TrackVolume[0], 16384);
    EXPECT_EQ(player.GetHandle()->TrackVolume[1], 16384);
    EXPECT_EQ(player.GetTexture()->flags & (gfxTexture::kClampU | gfxTexture::kClampV),
              gfxTexture::kClampU | gfxTexture::kClampV);
    EXPECT_EQ(Texel(player, 63, 31), binkTestPixel(0, 63, 31));

    // Play has already been through one frame's wait and the first step returns at once, which
    // leaves nine waits of 100 ms: hence at least 900 and not 1000.
    const DWORD start = GetTickCount();
    for (int frame = 1; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieFrame);
        // The first step shows the frame Play decoded; each later one decodes the next.
        EXPECT_EQ(Texel(player, 5, 7), binkTestPixel(std::uint32_t(frame - 1), 5, 7));
    }
    // The ninth step showed frame 8, so this one decodes frame 9, the last. Advancing then brings
    // the frame number back to 1, which without the loop flag means finished.
    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieFinished);
    EXPECT_EQ(Texel(player, 0, 0), binkTestPixel(9, 0, 0));
    // Ten frames at ten a second: the steps waited out the movie's second.
    EXPECT_GE(GetTickCount() - start, 900u);

    player.Close();
    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieNone);
    EXPECT_EQ(player.GetWidth(), 0);
    // The player held the texture's one reference, so closing it must empty the table.
    EXPECT_EQ(gfxTextureCount(), 0);
}

TEST_F(BinkPlayerTest, ALoopingMovieReportsItsWrap)
{
    binkMovieDesc movie;
    movie.frameCount = 2;
    const std::string path = WriteMovie("video/loop.bik", movie);
    binkPlayer player;
    ASSERT_TRUE(player.Play(path.c_str(), true));
    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieFrame);
    // Play decoded frame 0 and the first step showed it again; this second step decodes frame 1
    // and wraps, and the third is back on frame 0 as an ordinary frame.
    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieLooped);
    EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieFrame);
}

TEST_F(BinkPlayerTest, AMovieThatCannotOpenFailsPlay)
{
    const std::string good = WriteMovie("video/good.bik", {});
    const std::string bytes = binkMovieBytes({});
    Put("video/short.bik", bytes.substr(0, bytes.size() - 1));
    // The link leads to a movie that plays, so its failure must come from the refusal to follow
    // links and not from the contents.
    std::filesystem::create_symlink(good, scratch.Path() / "video" / "link.bik");
    for (const char* name : {"video/missing.bik", "video/short.bik", "video/link.bik"}) {
        SCOPED_TRACE(name);
        // Without clearing, the error printed for an earlier name would satisfy the check for a
        // later one.
        console.clear();
        binkPlayer player;
        EXPECT_FALSE(player.Play((scratch.Path() / name).string().c_str(), false));
        EXPECT_TRUE(Printed("Couldn't load '"));
        EXPECT_EQ(player.GetTexture(), nullptr);
        EXPECT_EQ(player.NextFrame(), gfxMPEG::kMovieNone);
    }
}

TEST_F(BinkPlayerTest, TextureNamesReachMovieStillsFirst)
{
    binkMovieDesc movie;
    movie.width = 4;
    movie.height = 2;
    WriteMovie("texture/intro.bik", movie);
    Write("sign.tga", TgaHeader(2, 2, 32).fill(16, 200));
    // A movie by name only, with a Targa of the same name beside it, to show that a failed decode
    // falls through to the saved loader.
    Put("texture/fake.bik", "nonsense");
    Write("fake.tga", TgaHeader(2, 2, 32).fill(16, 200));

    gfxInstallBinkLoader();
    gfxInstallBinkLoader();
    EXPECT_EQ(gfxLoadImage, &gfxLoadImageWithBink);
    const std::string installed = "Installed bink gfxLoadImage support.";
    ASSERT_NE(console.find(installed), std::string::npos);
    // The first and the last occurrence coincide, so the message was printed once and the second
    // install did nothing.
    EXPECT_EQ(console.find(installed), console.rfind(installed));

    gfxImage* still = gfxLoadImage("intro", false, false);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->width, 4);
    EXPECT_EQ(still->format, gfxImage::kRGB24);
    // Bottom-up: the movie's top row is the last row in memory; bytes blue, green, red.
    const std::uint8_t* top = still->pixels + std::size_t(still->stride);
    // Byte 9 starts the fourth pixel: its blue is expected to be its x, 3, and the green after it
    // its y, 0.
    EXPECT_EQ(top[3 * 3 + 0], 3);
    EXPECT_EQ(top[3 * 3 + 1], 0);
    EXPECT_EQ(still->pixels[1], 1);  // the bottom row's green: y 1
    still->Release();

    gfxImage* sign = gfxLoadImage("sign", false, false);  // no movie: the files' loader
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->width, 2);
    sign->Release();

    gfxImage* fake = gfxLoadImage("fake", false, false);
    EXPECT_TRUE(Printed("fake - Not really a .bik file?"));
    ASSERT_NE(fake, nullptr);  // the Targa beside it
    fake->Release();

    gfxTexture* texture = gfxGetTexture("intro", false, false);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 4);
    gfxReleaseTexture(texture);
}
