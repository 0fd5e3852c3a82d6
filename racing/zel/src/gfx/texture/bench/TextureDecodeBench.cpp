// Decoding texture files of 512 × 512 pixels from the disk cache: our bitmap loader against
// SDL2's SDL_LoadBMP (the best bitmap reader on this platform), and our Targa loader against a
// plain reference (one read of the whole file and a blue-red swap into a new image). The
// bitmap pair runs in both orders; compare the times of the same file kind. The Targa pair
// times both sides in every iteration and reports their ratio.

#include "bench/PairTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"

#include <SDL.h>
#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 512;

struct Files {
    PrivateScratchFolder folder{"zel-texture-bench"};
    datAssetManagerTree  assets;
    std::string          bmp, tga;

    Files()
    {
        std::filesystem::create_directories(folder.Path() / "texture");
        std::vector<std::uint8_t> pixels(std::size_t(kSide) * kSide * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = std::uint8_t(i * 7 + i / 4096);
        std::vector<std::uint8_t> bmpFile(54);
        const std::uint32_t fields[] = {0, 0, 54, 40, kSide, kSide};
        bmpFile[0] = 'B';
        bmpFile[1] = 'M';
        std::memcpy(&bmpFile[2], &fields[0], 4);
        std::memcpy(&bmpFile[10], &fields[2], 16);
        bmpFile[26] = 1;
        bmpFile[28] = 24;
        bmpFile.insert(bmpFile.end(), pixels.begin(), pixels.begin() + std::ptrdiff_t(kSide) * kSide * 3);
        std::vector<std::uint8_t> tgaFile(18);
        tgaFile[2] = 2;
        tgaFile[12] = kSide & 255;
        tgaFile[13] = kSide >> 8;
        tgaFile[14] = kSide & 255;
        tgaFile[15] = kSide >> 8;
        tgaFile[16] = 32;
        tgaFile.insert(tgaFile.end(), pixels.begin(), pixels.end());
        folder.WriteFile("texture/pic.bmp", bmpFile.data(), bmpFile.size());
        folder.WriteFile("texture/pic.tga", tgaFile.data(), tgaFile.size());
        bmp = (folder.Path() / "texture/pic.bmp").string();
        tga = (folder.Path() / "texture/pic.tga").string();
        datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
        gfxSetTextureFolder("texture");
    }
};

Files& Shared()
{
    static Files files;
    return files;
}

void BM_BmpOurs(benchmark::State& state)
{
    Shared();
    const char* name = "pic";
    for (auto _ : state) {
        bench::Hide(name);
        gfxImage* image = gfxLoadBmp(name, false);
        bench::Hide(image->pixels);
        image->Release();
    }
}

void BM_BmpSdl(benchmark::State& state)
{
    const char* path = Shared().bmp.c_str();
    for (auto _ : state) {
        bench::Hide(path);
        SDL_Surface* surface = SDL_LoadBMP(path);
        bench::Hide(surface->pixels);
        SDL_FreeSurface(surface);
    }
}

// Our Targa loader against the plain reference, both in every iteration in alternating order
// (PairTimer.h): ours_ns, raw_ns and ours_over_raw per file.
void BM_TgaLoad(benchmark::State& state)
{
    const char* name = "pic";
    const char* path = Shared().tga.c_str();
    std::vector<std::uint8_t> file;
    ComparePair(
        state, 1,
        [&] {
            bench::Hide(name);
            gfxImage* image = gfxLoadTga(name, false);
            bench::Hide(image->pixels);
            image->Release();
        },
        [&] {
            bench::Hide(path);
            std::FILE* f = std::fopen(path, "rb");
            std::fseek(f, 0, SEEK_END);
            file.resize(std::size_t(std::ftell(f)));
            std::fseek(f, 0, SEEK_SET);
            std::fread(file.data(), 1, file.size(), f);
            std::fclose(f);
            const int width = file[12] | file[13] << 8, height = file[14] | file[15] << 8;
            std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
            const std::uint8_t* in = file.data() + 18;
            for (std::size_t i = 0; i < pixels.size(); i += 4) {
                pixels[i] = in[i + 2];
                pixels[i + 1] = in[i + 1];
                pixels[i + 2] = in[i];
                pixels[i + 3] = in[i + 3];
            }
            benchmark::DoNotOptimize(pixels.data());
            benchmark::ClobberMemory();
        },
        "raw");
}

BENCHMARK(BM_BmpSdl);
BENCHMARK(BM_BmpOurs);
BENCHMARK(BM_TgaLoad);
BENCHMARK(BM_BmpOurs)->Name("BM_BmpOurs/again");
BENCHMARK(BM_BmpSdl)->Name("BM_BmpSdl/again");

} // namespace
