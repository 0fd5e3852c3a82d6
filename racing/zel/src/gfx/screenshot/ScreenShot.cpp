/*
 * Counts a single pending screenshot request down over frames, then copies the front buffer into
 * an image and writes it as a bitmap. RequestScreenShot stores the path and arms the counter, and
 * gfxUpdateScreenShot, called once a frame, does the capture and frees the slot. The path, counter
 * and folder are shared globals, so one request at a time can wait.
 */
#include "racing/zel/src/gfx/screenshot/ScreenShot.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Timer.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

char        g_path[64];
// Frames left until the capture step is over; 0 means that a new request is accepted.
int         g_countdown = 0;
const char* g_folder = ".";

// Three bytes a pixel, rounded up to a multiple of 4: width 1 gives 4, width 640 gives 1920.
int RowBytes(int width) { return (3 * width + 3) & ~3; }

} // namespace

void gfxSetScreenShotFolder(const char* folder) { g_folder = folder; }

void gfxScreenShotFile(char* out, int size, const char* path)
{
    // The cast matters because isalpha is undefined for negative char values. An empty path stops
    // at the first test, so path[1] is not read.
    const bool driveRooted = std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    if (!driveRooted) {
        std::snprintf(out, std::size_t(size), "%s", path);
        return;
    }
    const char* rest = path + 2;
    // Skips all leading separators, so "C:\\b.bmp" with two of them becomes "b.bmp" in the folder.
    while (*rest == '\\' || *rest == '/')
        ++rest;
    std::snprintf(out, std::size_t(size), "%s/%s", g_folder, rest);
}

void RequestScreenShot(const char* path)
{
    if (!path)
        return;
    if (g_countdown != 0) {
        coreErrorf("RequestScreenShot() called when previous request not yet complete");
        return;
    }
    // The cut is made on the path as requested, so a drive prefix uses up some of the 63
    // characters.
    std::snprintf(g_path, sizeof g_path, "%s", path);
    g_countdown = 3;
}

void gfxWriteBmpHeader(Stream* stream, int width, int height)
{
    // The rest of the array is zero, which leaves the compression field at "none".
    std::uint8_t header[54] = {'B', 'M'};
    coreStoreU32(header + 2, std::uint32_t(54 + RowBytes(width) * height));
    coreStoreU32(header + 10, 54);
    coreStoreU32(header + 14, 40);
    coreStoreU32(header + 18, std::uint32_t(width));
    // A positive height declares the rows bottom-up, so the caller has to supply them in that
    // order.
    coreStoreU32(header + 22, std::uint32_t(height));
    coreStoreU16(header + 26, 1);
    coreStoreU16(header + 28, 24);
    coreStoreU32(header + 38, std::uint32_t(width));
    coreStoreU32(header + 42, std::uint32_t(height));
    coreStoreU32(header + 46, 16777216);
    stream->Write(header, sizeof header);
}

void gfxWriteBmpPixels(Stream* stream, const gfxImage* image)
{
    // Filled with zeros once; the loop never touches the padding bytes, so they stay 0 in every
    // row.
    std::vector<std::uint8_t> row(std::size_t(RowBytes(image->width)), 0);
    for (int y = 0; y < image->height; ++y) {
        const std::uint8_t* in = image->pixels + std::size_t(y) * image->stride;
        for (int x = 0; x < image->width; ++x) {
            row[3 * x] = in[4 * x + 2];
            row[3 * x + 1] = in[4 * x + 1];
            row[3 * x + 2] = in[4 * x];
        }
        stream->Write(row.data(), int(row.size()));
    }
}

void gfxUpdateScreenShot()
{
    if (g_countdown == 1) {
        gfxImage* image = PIPE.CreateScreenImage(0);
        Timer timer;
        char file[300];
        gfxScreenShotFile(file, sizeof file, g_path);
        // Without an image no file is created.
        Stream* stream = image ? Stream::Create(file) : nullptr;
        if (!stream) {
            coreErrorf("Cannot open screenshot file '%s'", file);
        } else {
            coreDisplayf("Saving screenshot to '%s'", file);
            const gfxDisplayOptions& display = gfxGetDisplayOptions();
            // The header takes the display size and the rows take the image's, so the two have to
            // agree.
            gfxWriteBmpHeader(stream, display.width, display.height);
            PIPE.GrabFrontBuffer(image, 0, 0);
            // Puts the bottom row first, as the header declares.
            image->FlipVertical();
            gfxWriteBmpPixels(stream, image);
            stream->Close();
        }
        if (image)
            image->Release();
        coreDisplayf("%fms to save image", double(timer.GetTime() * 1000.0f));
    }
    // Runs after a failed capture too, so a request is tried once and then makes room for the
    // next.
    if (g_countdown != 0)
        --g_countdown;
}
