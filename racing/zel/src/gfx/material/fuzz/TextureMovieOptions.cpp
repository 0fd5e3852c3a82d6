// A texture movie's "<name>.movie" options through the movie loader, then stepped: the first
// byte chooses the number of frames (1 to 8), the next four the lengths of four updates (up to
// four seconds each), the rest is the options text. Two slots show the movie, so both the new-
// movie and the known-movie paths run, and releasing both destroys it.
// Inputs up to 4 KiB: a few option words and their numbers.

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/fuzz/FuzzPipeline.h"
#include "racing/zel/src/gfx/material/TextureMovie.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kMostFrames = 8;

// The pipeline, a private asset base, and 1 × 1 Targa frames "f<n>-0001" to "f<n>-000<n>" for
// every frame count.
const PrivateScratchFolder& MovieFolder()
{
    static const PrivateScratchFolder folder = StartFuzzPipeline("zel-texmovie-fuzz");
    static const bool framesWritten = [] {
        std::filesystem::create_directories(folder.Path() / "texture");
        std::filesystem::create_directories(folder.Path() / "tune" / "texmovie");
        const std::uint8_t tga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 9, 9, 9};
        for (int count = 1; count <= kMostFrames; ++count)
            for (int frame = 1; frame <= count; ++frame) {
                char name[32];
                std::snprintf(name, sizeof name, "texture/f%d-%04d.tga", count, frame);
                folder.WriteFile(name, tga, sizeof tga);
            }
        return true;
    }();
    (void)framesWritten;
    static datAssetManagerTree assets;
    datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
    gfxSetTextureFolder("texture");
    return folder;
}

// A fixed sequence, so a failing input replays.
int NextRandom()
{
    static std::uint32_t state = 1;
    state = state * 1103515245u + 12345u;
    return int(state >> 16 & 0x7FFF);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const PrivateScratchFolder& folder = MovieFolder();
    gfxSetTextureMovieRandom(NextRandom);
    const std::string movie = "f" + std::to_string(1 + (data[0] & (kMostFrames - 1)));
    folder.WriteFile("tune/texmovie/" + movie + ".movie", data + 5, size - 5);

    gfxTexture* first = nullptr;
    gfxTexture* second = nullptr;
    CatchProcessExit([&] {
        gfxGetTextureOrMovie(&first, movie.c_str(), false, true);
        gfxGetTextureOrMovie(&second, movie.c_str(), false, true);
        for (int i = 1; i <= 4; ++i)
            gfxUpdateTextureMovies(float(data[i]) / 64.0f);
    });
    for (gfxTexture** slot : {&first, &second}) {
        gfxReleaseTexture(*slot);
        gfxTextureMovie::FreeIfClient(slot);
    }
    gfxFreeTextureMovies();
    gfxPruneTextureMovieTable();
    return 0;
}
