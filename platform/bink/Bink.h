#pragma once
// The movie library's calls over our movie container (MovieFile.h): open a movie from a file
// (through the program's file reader, BinkSetIO) or from memory, wait for a frame's time on the
// tick count, decode it, copy it into a buffer of the screen's pixel format, step, pause, play
// its sound tracks through the platform's mixer, and close.
//
// Contract: a movie whose file is missing or malformed does not open (null). Frame numbers run
// from 1 to the frame count; the frame due k / rate seconds after the open (paused time not
// counted) is frame k + 1; the step after the last frame goes back to frame 1, and the movie's
// time runs on. BinkCopyToBuffer writes only inside the buffer it is given (the movie is clipped
// to its width, |pitch| / bytes per pixel, and height); a negative pitch names a bottom-up buffer
// whose first row in memory is the bottom one; a buffer of a format without a surface type gets
// nothing. Sound plays only when a sound system was chosen (BinkSetSoundSystem) before the open.
// One thread per movie; the sound system and the file reader are the process's.

#include "platform/bink/MovieFile.h"

#include <cstdint>
#include <cstdio>
#include <vector>

class AudioMixer;

// Opens a movie file for reading; null when it cannot. The file is closed with std::fclose.
using BinkOpenFunction = std::FILE* (*)(const char* path);
// Answers the mixer a sound system plays into, or null when it has none.
using BinkSoundSystemOpen = AudioMixer* (*)(std::uintptr_t param);

// Pixel formats BinkCopyToBuffer writes, in the low byte of its flags (the high bits 0xF0000000
// are the caller's copy flags). Pixels are little-endian.
enum BinkSurfaceType : std::uint32_t {
    BINKSURFACENONE = 0,  // a format the copy does not write
    BINKSURFACE24   = 1,  // bytes blue, green, red
    BINKSURFACE32   = 3,  // the decoded 0xAARRGGBB value
    BINKSURFACE565  = 5,  // 16 bits, red 5 green 6 blue 5
    BINKSURFACE555  = 6,  // 16 bits, red 5 green 5 blue 5, top bit 0
};

// BinkOpen's flags.
enum : std::uint32_t {
    BINKFROMMEMORY = 0x04000000u,  // the name is a BINKMEMORY describing the whole file in memory
};

// A movie file held in memory; the bytes stay the caller's and must outlive the open movie.
struct BINKMEMORY {
    const void*   data = nullptr;
    std::uint32_t size = 0;
};

// Full volume of a sound track (BinkSetVolume); louder values play at full volume.
constexpr std::int32_t kBinkFullVolume = 32768;

struct BINK {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t Frames = 0;
    std::uint32_t FrameNum = 1;  // the current frame, 1-based
    std::uint32_t NumTracks = 0;
    std::int32_t  TrackVolume[binkMovieFile::kMaxTracks] = {};  // as BinkSetVolume set them

    std::FILE*                 file = nullptr;
    binkMovieFile              movie;
    std::vector<std::uint32_t> pixels;  // the decoded frame
    std::uint32_t              startTick = 0;
    std::uint32_t              pausedAt = 0;
    std::uint32_t              loops = 0;  // times the movie went back to frame 1
    bool                       paused = false;
    bool                       decoded = false;
    AudioMixer*                mixer = nullptr;  // borrowed: the sound system's, null without sound
    int                        voices[binkMovieFile::kMaxTracks] = {};  // of the mixer, 0 for none
    std::uint32_t              pausedVoices = 0;  // bit per track that BinkPause stopped
};

struct BINKSUMMARY {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t TotalFrames = 0;
    std::uint32_t FileFrameRate = 0;
};

// The reader used by the next BinkOpen; null restores the plain disk reader.
void  BinkSetIO(BinkOpenFunction open);
// The sound system the movies opened from now on play their tracks through (null: no sound).
// Non-zero when one is set.
int   BinkSetSoundSystem(BinkSoundSystemOpen open, std::uintptr_t param);
// The sound system over the sound library's digital driver: the platform's mixer, or none for
// driver 0.
AudioMixer* BinkOpenMiles(std::uintptr_t driver);
// `name` is a path, or with BINKFROMMEMORY a BINKMEMORY.
BINK* BinkOpen(const char* name, std::uint32_t flags);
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
// With a negative pitch, row y of the buffer lies (destHeight - 1 - y) x |pitch| bytes after
// `dest`, so the movie arrives upside down in memory, as bottom-up images store it.
int   BinkCopyToBuffer(BINK* bink, void* dest, std::int32_t pitch, std::uint32_t destHeight, std::uint32_t x,
                       std::uint32_t y, std::uint32_t flags);
// Track `track` (0-based) at `volume`: 0 silent, kBinkFullVolume as recorded. Unknown tracks are
// ignored.
void  BinkSetVolume(BINK* bink, std::uint32_t track, std::int32_t volume);
void  BinkNextFrame(BINK* bink);
void  BinkPause(BINK* bink, int pause);
void  BinkClose(BINK* bink);
