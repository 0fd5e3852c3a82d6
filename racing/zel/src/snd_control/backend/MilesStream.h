#pragma once
// milesStream: one of the back end's 4 stream players. It plays an MP3 file, named by a stream
// start command, as a Miles stream read through the back end's file callbacks (so from the
// pushed archives first). Other files are accepted and leave the player idle. A stream plays
// its file once, whatever the mode it reports (4 once, 5 loop). Main thread only, inside the
// flush.

#include "platform/miles/Miles.h"

#include <cstdint>

class milesStream {
public:
    milesStream() = default;
    ~milesStream() { Close(); }
    milesStream(const milesStream&) = delete;
    milesStream& operator=(const milesStream&) = delete;

    // `mode` is 4 (once) or 5 (loop); a player that is not idle refuses with an error.
    void Start(HDIGDRIVER driver, int mode, const char* path);
    // Closes the stream, if any; the player is idle.
    void Close();
    void Pause();
    void Resume();
    // (gain - 1) x 5000, applied now when a stream plays and kept for the next start.
    void SetVolume(std::int32_t volume);
    void SetPan(std::int32_t pan) { m_pan = pan; }
    // After every flush: a stream that has finished is closed and the player goes idle.
    void Update();

    int          State() const { return m_state; }
    std::int32_t Volume() const { return m_volume; }
    std::int32_t Pan() const { return m_pan; }

private:
    void ApplyVolume();

    HSTREAM      m_handle = 0;
    int          m_state = 6;
    std::int32_t m_volume = 0;
    std::int32_t m_pan = 0;
};
