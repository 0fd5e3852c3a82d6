#pragma once
// CBinkVideoManager: the game's movie player over the movie library (platform/bink). It opens
// movies through the game's file streams (so movies may lie in archives), shows one frame at a
// time centred in the screen's back buffer, pauses, tells when the last frame was shown, and
// closes. Movies are named by their slot (-1: could not open); closed slots are reused.
//
// Contract: a movie larger than the screen is drawn from the screen's top-left corner and cut at
// its edges, never copied at negative offsets; a back buffer that stays lost skips that frame's copy; a movie without
// frames is finished after its first call. PlayMovie sleeps between frames. Main thread only.

#include <cstdint>
#include <vector>

struct BINK;

class CBinkVideoManager {
public:
    static CBinkVideoManager& GetInstance();
    ~CBinkVideoManager() { CloseAll(); }

    std::int32_t Open(const char* path, std::int32_t unused);
    // True when a frame was processed; false when it is not yet time for the next one.
    bool         ShowNextFrame(std::int32_t slot);
    bool         IsFinished() const { return m_bFinished; }
    void         Pause(std::int32_t slot, bool pause);
    void         Close(std::int32_t slot);
    void         CloseAll();

private:
    BINK* At(std::int32_t slot) const;

    std::vector<BINK*> m_Movies;
    std::int32_t       m_nWidth = 0;
    std::int32_t       m_nHeight = 0;
    bool               m_bFinished = false;
};

// Plays "Movies/<name>.bik" to its end (or until `stop` answers true, asked between frames),
// sleeping while no frame is due. False when the movie does not open.
bool PlayMovie(const char* name, bool (*stop)());
