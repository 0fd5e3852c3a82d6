#pragma once
// Pictures for the shell's drawing tests: Targa files for a game folder, what the back buffer
// holds, and kept reference pictures (run-length Targa files written by the session script's
// picture writer) compared within a small tolerance per colour channel.

#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "platform/win32/headless/ScreenshotFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// An uncompressed 24-bit Targa picture, rows stored bottom-up; colour(x, y) gives 0xRRGGBB
// with y counted from the top.
inline std::string TgaPicture(int width, int height, const std::function<std::uint32_t(int, int)>& colour)
{
    std::string out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out += {char(width), char(width >> 8), char(height), char(height >> 8), 24, 0};
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, y);
            out += {char(c), char(c >> 8), char(c >> 16)};
        }
    return out;
}

struct Picture {
    int                        width = 0, height = 0;
    std::vector<std::uint32_t> pixels;   // 0xRRGGBB, top row first
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x] & 0xFFFFFF; }
};

// What the back buffer holds now.
inline Picture BackBufferPicture()
{
    Picture picture;
    IDirect3DDevice9*            device = PIPE.Device();
    const D3DPRESENT_PARAMETERS& present = PIPE.PresentParameters();
    picture.width = int(present.BackBufferWidth);
    picture.height = int(present.BackBufferHeight);
    IDirect3DSurface9* copy = nullptr;
    device->CreateOffscreenPlainSurface(present.BackBufferWidth, present.BackBufferHeight, D3DFMT_A8R8G8B8,
                                        D3DPOOL_SYSTEMMEM, &copy, nullptr);
    device->GetRenderTargetData(PIPE.BackBuffer(), copy);
    D3DLOCKED_RECT locked{};
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(&picture.pixels[std::size_t(y) * picture.width],
                    static_cast<const std::uint8_t*>(locked.pBits) + std::size_t(y) * locked.Pitch,
                    std::size_t(picture.width) * 4);
    copy->UnlockRect();
    copy->Release();
    return picture;
}

// A run-length 24-bit Targa file, top row first (as the picture writer makes them); an empty
// picture when the file is missing or not of that kind.
inline Picture ReadScreenshotFile(const std::string& path)
{
    std::ifstream                   file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Picture                         picture;
    if (bytes.size() < 18 || bytes[2] != 10 || bytes[16] != 24 || bytes[17] != 0x20)
        return picture;
    const int width = bytes[12] | bytes[13] << 8, height = bytes[14] | bytes[15] << 8;
    std::vector<std::uint32_t> pixels;
    for (std::size_t at = 18; at < bytes.size() && pixels.size() < std::size_t(width) * height;) {
        const int  count = (bytes[at] & 0x7F) + 1;
        const bool repeat = bytes[at++] & 0x80;
        for (int i = 0; i < count && at + 3 <= bytes.size(); ++i) {
            pixels.push_back(std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16);
            if (!repeat || i == count - 1)
                at += 3;
        }
    }
    if (pixels.size() != std::size_t(width) * height)
        return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels = std::move(pixels);
    return picture;
}

// The number of pixels whose colour differs from the reference's by more than `tolerance` in a
// channel (every pixel when the sizes differ).
inline int PixelsDiffering(const Picture& a, const Picture& b, int tolerance = 2)
{
    if (a.width != b.width || a.height != b.height)
        return std::max(a.width * a.height, b.width * b.height) + 1;
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int(a.pixels[i] >> shift & 255) - int(b.pixels[i] >> shift & 255)) > tolerance) {
                ++differing;
                break;
            }
    return differing;
}

inline bool WritePicture(const std::string& path, const Picture& picture)
{
    return WriteScreenshotFile(path.c_str(), picture.pixels.data(), std::uint32_t(picture.width),
                               std::uint32_t(picture.height));
}

// Where the kept picture `name` lies: tests/pictures/<name>.tga beside the test's sources.
inline std::string KeptPicturePath(const std::string& name)
{
    return std::string(SUBSYSTEM_SOURCE_DIR) + "/tests/pictures/" + name + ".tga";
}

// How many pixels of `picture` differ by more than `tolerance` a channel from the kept picture
// `name`. The picture is written to `taken` first when that is given, so that a failure can be
// looked at, and becomes the kept picture when VL2_KEEP_PICTURES is set.
inline int PixelsDifferingFromKept(const Picture& picture, const std::string& name, const std::string& taken = {},
                                   int tolerance = 2)
{
    const std::string kept = KeptPicturePath(name);
    if (!taken.empty())
        WritePicture(taken, picture);
    if (std::getenv("VL2_KEEP_PICTURES"))
        WritePicture(kept, picture);
    return PixelsDiffering(picture, ReadScreenshotFile(kept), tolerance);
}
