/*
 * Checks material sharing, and texture movies against real frame files in a scratch folder. A
 * movie test writes its frames, requests the name, steps the movie and reads back which frame the
 * slot holds, then releases the slot's texture and its client record. The pooling switch, the
 * movie list and the table of names are program-wide, so the fixture resets them after each test.
 */
#include "racing/zel/src/gfx/material/MaterialLibrary.h"
#include "racing/zel/src/gfx/material/TextureMovie.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/tests/TextureTestSupport.h"

#include <string>

namespace {

class MaterialTest : public TextureTest {
protected:
    // Movies hold references to textures, so they are freed before the base class tears down.
    void TearDown() override
    {
        gfxMaterialLibrary::SetPooling(true);
        gfxFreeTextureMovies();
        gfxPruneTextureMovieTable();
        TextureTest::TearDown();
    }
    // 1 × 1 Targa frames "<name>-0001" and on.
    void WriteFrames(const std::string& name, int count) const
    {
        for (int i = 1; i <= count; ++i) {
            char file[64];
            std::snprintf(file, sizeof file, "%s-%04d.tga", name.c_str(), i);
            Write(file, TgaHeader(1, 1, 24).u8({i, i, i}));
        }
    }
    // The frame number the slot shows.
    static int FrameOf(gfxTexture* slot, const std::string& name, int count)
    {
        // Asks for each frame by name and compares addresses, dropping the lookup's reference at
        // once; the movie's own reference keeps the frame loaded. The answer counts from 0, and -1
        // means that no frame matched.
        for (int i = 1; i <= count; ++i) {
            char frame[64];
            std::snprintf(frame, sizeof frame, "%s-%04d", name.c_str(), i);
            gfxTexture* texture = gfxGetTexture(frame, false, true);
            gfxReleaseTexture(texture);
            if (texture == slot)
                return i - 1;
        }
        return -1;
    }
};

gfxMaterial WithPower(float power)
{
    gfxMaterial material;
    material.Power = power;
    return material;
}

} // namespace

TEST_F(MaterialTest, PoolingSharesEqualMaterialsInBlocksOf64)
{
    const gfxMaterial* a = gfxMaterialLibrary::Get(WithPower(1));
    EXPECT_EQ(gfxMaterialLibrary::Get(WithPower(1)), a);
    EXPECT_NE(gfxMaterialLibrary::Get(WithPower(2)), a);
    // Powers 1 to 64 fill the first block exactly, so 65 has to open a second.
    for (int i = 3; i <= 64; ++i)
        gfxMaterialLibrary::Get(WithPower(float(i)));
    EXPECT_EQ(gfxMaterialLibrary::BlockCount(), 1);
    gfxMaterialLibrary::Get(WithPower(65));
    EXPECT_EQ(gfxMaterialLibrary::BlockCount(), 2);
    gfxMaterialLibrary::Release(a);   // stays in its block
    EXPECT_EQ(gfxMaterialLibrary::Get(WithPower(1)), a);

    gfxMaterialLibrary::SetPooling(false);
    const gfxMaterial* own = gfxMaterialLibrary::Get(WithPower(1));
    EXPECT_NE(own, a);
    gfxMaterialLibrary::Release(own);   // freed (the leak check sees it)
    gfxMaterialLibrary::FreeAll();
    EXPECT_EQ(gfxMaterialLibrary::BlockCount(), 0);
}

TEST_F(MaterialTest, MoviesStepThroughTheirFramesByMode)
{
    struct Case {
        const char*      name;
        int              frames;
        const char*      options;
        float            step;
        std::vector<int> shown;
    };
    // At 30 frames a second a frame lasts 0.0333 seconds, so a step of 0.034 moves one frame, and
    // the small remainders do not add up to another within these rows. At rate 10 a frame lasts
    // 0.1 seconds, so 0.05 moves on at every second call.
    const Case cases[] = {
        {"rock", 4, "rock", 0.034f, {0, 1, 2, 3, 2, 1, 0, 1}},
        {"loop", 3, "", 0.034f, {0, 1, 2, 0, 1}},
        {"slow", 3, "rate 10", 0.05f, {0, 0, 1, 1, 2}},
        {"jump", 8, "", 0.11f, {0, 3, 6, 1}},   // three frames a call, the remainder kept
    };
    std::filesystem::create_directories(scratch.Path() / "tune" / "texmovie");
    for (const Case& c : cases) {
        // The frames must exist before the first request, because a miss would be remembered.
        WriteFrames(c.name, c.frames);
        if (*c.options)
            scratch.WriteFile(std::string("tune/texmovie/") + c.name + ".movie", c.options, std::strlen(c.options));
        gfxTexture* slot = nullptr;
        gfxTextureMovie* movie = gfxGetTextureOrMovie(&slot, c.name, false, false);
        ASSERT_NE(movie, nullptr) << c.name;
        EXPECT_EQ(movie->frameCount, c.frames);
        std::vector<int> shown;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            // The frame is noted before the step, so the first value is the one the request itself
            // put in the slot.
            shown.push_back(FrameOf(slot, c.name, c.frames));
            gfxUpdateTextureMovies(c.step);
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        gfxReleaseTexture(slot);
        // The slot is local to this round, so its address must leave the client list before the
        // round ends.
        gfxTextureMovie::FreeIfClient(&slot);
    }
    EXPECT_TRUE(Printed("gfxTextureMovie::FreeIfClient - last client gone, freeing textures for 'rock'"));
}

TEST_F(MaterialTest, ARateThatCannotStepAMovieIsRefusedAndAVeryHighOneStaysBounded)
{
    struct Case {
        const char* name;
        const char* options;
        int         shown;   // after one update of 1/30 s and a little
        const char* warning;
    };
    // A refused rate leaves the default, so 0.034 seconds shows frame 1. At 1e10 a frame is so
    // short that subtracting it from 0.034 does not change the float, and only the step limit ends
    // the update.
    const Case cases[] = {
        {"backward", "rate -5", 1, "Texture movie 'backward': rate -5 is not above 0"},
        {"still", "rate 0", 1, "Texture movie 'still': rate 0 is not above 0"},
        {"fast", "rate 1e10", -1, nullptr},   // any frame, but the update ends
        {"fastest", "rate 3e38", -1, nullptr},
    };
    std::filesystem::create_directories(scratch.Path() / "tune" / "texmovie");
    for (const Case& c : cases) {
        WriteFrames(c.name, 4);
        scratch.WriteFile(std::string("tune/texmovie/") + c.name + ".movie", c.options, std::strlen(c.options));
        gfxTexture* slot = nullptr;
        ASSERT_NE(gfxGetTextureOrMovie(&slot, c.name, false, false), nullptr) << c.name;
        if (c.warning) {
            EXPECT_TRUE(Printed(c.warning)) << c.name;
        }
        gfxUpdateTextureMovies(0.034f);
        const int shown = FrameOf(slot, c.name, 4);
        if (c.shown >= 0) {
            EXPECT_EQ(shown, c.shown) << c.name;
        } else {
            EXPECT_GE(shown, 0) << c.name;
        }
        gfxReleaseTexture(slot);
        gfxTextureMovie::FreeIfClient(&slot);
    }
}

TEST_F(MaterialTest, AMissingNameIsRememberedUntilPruned)
{
    gfxTexture* slot = nullptr;
    EXPECT_EQ(gfxGetTextureOrMovie(&slot, "water", false, false), nullptr);
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(Printed("Texture 'water' not found."));
    WriteFrames("water", 2);
    // The frames exist now, but the remembered miss still answers.
    EXPECT_EQ(gfxGetTextureOrMovie(&slot, "water", false, true), nullptr);
    gfxPruneTextureMovieTable();
    EXPECT_TRUE(Printed("Pruned 1 NULL entries in texture movie hashtable"));
    // The first request also asked for water-0001 as a texture, so that table is pruned as well
    // before the name is tried again.
    gfxPruneTextureTable();
    EXPECT_NE(gfxGetTextureOrMovie(&slot, "water", false, true), nullptr);
    gfxReleaseTexture(slot);
    gfxTextureMovie::FreeIfClient(&slot);
}
