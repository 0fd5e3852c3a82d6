#pragma once
// CBinkVideoManager: the game's movie player over the movie library (platform/bink). It opens
// movies through the game's file streams (so movies may lie in archives), shows one frame at a
// time centred in the screen's back buffer (movies/MovieScreen.h), pauses, tells when the last
// frame was shown, and closes. Movies are named by their slot (kNoMovie: could not open); closed
// slots are reused. One program-wide player.
//
// Contract: a movie larger than the screen is drawn from the screen's top-left corner and cut at
// its edges, never copied at negative offsets; a back buffer that stays lost skips that frame's
// copy; a movie without frames is finished after its first frame call. DoFrame and PlayMovie
// sleep while no frame is due. Main thread only.

#include <cstdint>

class CBinkVideoManager {
public:
    static constexpr std::int32_t kNoMovie = -1;

    // The slot of the opened movie, or kNoMovie when the file cannot be opened.
    static std::int32_t Open(const char* path, std::uint32_t flags);
    // True when a frame was processed; false when it is not yet time for the next one.
    static bool         ShowNextFrame(std::int32_t movie);
    // True once the frame just shown was the last of the movie opened last.
    static bool         IsFinished();
    // The player loop's test: finished, or no such movie.
    static bool         IsDone(std::int32_t movie);
    // ShowNextFrame, sleeping a moment when no frame was due.
    static void         DoFrame(std::int32_t movie);
    static void         Pause(std::int32_t movie, bool pause);
    static void         Close(std::int32_t movie);
    static void         CloseAll();
};

// Plays "Movies/<name>.bik" to its end (or until `stop` answers true, asked between frames).
// False when the movie does not open.
bool PlayMovie(const char* name, bool (*stop)());
