#pragma once
// The movie library's calls over our movie container (MovieFile.h): open a movie through the
// program's file reader (BinkSetIO), wait for a frame's time on the tick count, decode it, copy it
// into a 32-bit buffer, step, pause and close.
//
// Contract: a movie whose file is missing or malformed does not open (null). Frame numbers run
// from 1 to the frame count; the frame due k / rate seconds after the open (paused time not
// counted) is frame k + 1. BinkCopyToBuffer writes only inside the buffer it is given (the
// movie is clipped to its width, pitch / 4, and height). Sound is not played: our container has
// none. One thread per movie.

#include "platform/bink/MovieFile.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// Opens a movie file for reading; null when it cannot. The file is closed with std::fclose.
using BinkOpenFunction = std::FILE* (*)(const char* path);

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
// Copies the decoded frame to (x, y) of a 32-bit buffer of `destHeight` rows `pitch` bytes
// apart, clipped to the buffer; 0 when a frame was copied.
int   BinkCopyToBuffer(BINK* bink, void* dest, std::int32_t pitch, std::uint32_t destHeight, std::uint32_t x,
                       std::uint32_t y, std::uint32_t flags);
void  BinkNextFrame(BINK* bink);
void  BinkPause(BINK* bink, int pause);
void  BinkClose(BINK* bink);
