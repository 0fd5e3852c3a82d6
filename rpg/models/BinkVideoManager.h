#pragma once
// CBinkVideoManager: the movie player. Least form until the models and video subsystem is
// built: no movie format exists yet, so no movie opens and callers take their path for a
// missing movie. Main thread only.

#include <cstdint>

class CBinkVideoManager {
public:
    static constexpr std::int32_t kNoMovie = -1;

    // A handle of the opened movie, or kNoMovie when the file cannot be opened.
    static std::int32_t Open(const char* path, std::uint32_t flags);
    static bool         IsDone(std::int32_t movie);
    static void         DoFrame(std::int32_t movie);
    static void         Pause(std::int32_t movie, bool pause);
    static void         Close(std::int32_t movie);
};
