#pragma once
// Controls of the DirectDraw stand-in, for tests and tools. Main thread only.

#include <cstdint>
#include <vector>

struct DirectDrawMode {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bitsPerPixel;
    std::uint32_t refreshRate;
};

// The modes that EnumDisplayModes lists and SetDisplayMode accepts; an empty list restores the
// built-in one (4:3 and 5:4 sizes from 640 x 480 to 1600 x 1200 and a few wide ones, at 60 and
// 75 Hz, in 8, 16, 24 and 32 bits).
void DirectDrawSetModes(const std::vector<DirectDrawMode>& modes);
// Primary surfaces with video memory, or any flip chain of more than `maxBackBuffers`, fail to
// be made (defaults: video memory available, 2 back buffers).
void DirectDrawSetVideoMemory(bool available, std::uint32_t maxBackBuffers);
// Marks every surface lost, as a mode switch of another program would.
void DirectDrawLoseSurfaces();

// The last picture presented, as 0x00RRGGBB pixels, row after row (headless back end; the sdl
// back end keeps it too). Empty before the first present.
struct DirectDrawPicture {
    std::uint32_t              width = 0;
    std::uint32_t              height = 0;
    std::vector<std::uint32_t> pixels;
};
const DirectDrawPicture& DirectDrawLastPresented();
// Writes the last picture presented as a run-length 24-bit TGA image, top row first; the
// headless session script's `screenshot` event calls it. False when nothing was presented yet
// or the file cannot be written (a new file renamed over the path: a link there is replaced,
// never followed).
bool DirectDrawWriteScreenshot(const char* path);
// Number of presents since start.
std::uint64_t DirectDrawPresentCount();
// Pixels the last present converted from the front buffer into the picture.
std::uint64_t DirectDrawLastPresentedPixels();
