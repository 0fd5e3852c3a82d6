#pragma once
// The movie library's calls over our movie container (MovieFile.h): open a movie through the
// program's file reader (BinkSetIO), wait for a frame's time on the tick count, decode it, copy it
// into a buffer of the screen's pixel format, step, pause and close.
//
// Contract: a movie whose file is missing or malformed does not open (null). Frame numbers run
// from 1 to the frame count; the frame due k / rate seconds after the open (paused time not
// counted) is frame k + 1. BinkCopyToBuffer writes only inside the buffer it is given (the
// movie is clipped to its width, pitch / bytes per pixel, and height); a buffer of a format
// without a surface type gets nothing. Sound is not played: our container has
// none. One thread per movie.

#include "platform/bink/MovieFile.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// Opens a movie file for reading; null when it cannot. The file is closed with std::fclose.
using BinkOpenFunction = std::FILE* (*)(const char* path);

// Pixel formats BinkCopyToBuffer writes, in the low byte of its flags (the high bits 0xF0000000
// are the caller's copy flags). Pixels are little-endian.
enum BinkSurfaceType : std::uint32_t {
    BINKSURFACENONE = 0,  // a format the copy does not write
    BINKSURFACE32   = 1,  // the decoded 0xAARRGGBB value
    BINKSURFACE24   = 2,  // bytes blue, green, red
    BINKSURFACE565  = 3,  // 16 bits, red 5 green 6 blue 5
    BINKSURFACE555  = 4,  // 16 bits, red 5 green 5 blue 5, top bit 0
};

struct BINK {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t Frames = 0;
    std::uint32_t FrameNum = 1;  // the current frame, 1-based

    std::FILE*                 file = nullptr;
    binkMovieFile              movie;
    std::vector<std::uint32_t> pixels;  // the decoded frame
    std::uint32_t              startTick = 0;
    std::uint32_t              pausedAt = 0;
    bool                       paused = false;
    bool                       decoded = false;
};

struct BINKSUMMARY {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t TotalFrames = 0;
    std::uint32_t FileFrameRate = 0;
};

// The reader used by the next BinkOpen; null restores the plain disk reader.
void  BinkSetIO(BinkOpenFunction open);
BINK* BinkOpen(const char* path, std::uint32_t flags);
void  BinkGetSummary(BINK* bink, BINKSUMMARY* summary);
// Non-zero while the current frame is not yet due (and while paused).
int   BinkWait(BINK* bink);
// Decodes the current frame; 0 when it was read.
int   BinkDoFrame(BINK* bink);
// The surface type of a surface of that depth whose green channel has that bit mask (only 16-bit
// surfaces need the mask); BINKSURFACENONE for any other format.
std::uint32_t BinkSurfaceType(std::uint32_t bitsPerPixel, std::uint32_t greenMask);
// Copies the decoded frame to (x, y) of a buffer of `destHeight` rows `pitch` bytes apart, in the
// surface type given in the low byte of flags, clipped to the buffer; 0 when a frame was copied.
int   BinkCopyToBuffer(BINK* bink, void* dest, std::int32_t pitch, std::uint32_t destHeight, std::uint32_t x,
                       std::uint32_t y, std::uint32_t flags);
void  BinkNextFrame(BINK* bink);
void  BinkPause(BINK* bink, int pause);
void  BinkClose(BINK* bink);
