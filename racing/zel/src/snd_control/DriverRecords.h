#pragma once
// The upper half's mirror of the back end: one record per sound-effect voice, song player and
// stream player, refreshed from the status record after every pump (sndDriverQueue).

#include <cstdint>

struct sndSfx {
    std::int32_t voiceId = 0;
    std::int32_t slot = -1;   // the back-end voice that plays it, -1 for none
    std::int32_t state = 0;

    bool IsPlaying() const { return state == 21 || state == 22 || state == 26; }
    bool IsPaused() const { return state == 24 || state == 25; }
};

struct sndSong {
    std::int32_t state = 14;
    std::int32_t index = 0;

    bool IsPlaying() const { return state == 12 || state == 13 || state == 17; }
    bool IsPaused() const { return state == 15 || state == 16; }
};

class sndDriverQueue;

struct sndStream {
    std::int32_t state = 6;
    std::int32_t index = 0;
    std::int32_t progress = 0;   // cleared at every start

    // Queue the volume and the start of `path` (mode 4 once, 5 loop); the record reads 9 until
    // the back end answers. Starting a busy record is allowed, with a warning.
    void Start(sndDriverQueue& queue, float level, int mode, const char* path);
    void SetVolume(sndDriverQueue& queue, float level);
    void Stop(sndDriverQueue& queue);
    void Pause(sndDriverQueue& queue);
    void Resume(sndDriverQueue& queue);

    bool IsPlaying() const { return state == 4 || state == 5 || state == 9 || state == 11; }
    bool IsPaused() const { return state == 7 || state == 8; }

    // Where `name` lies in the mounted archives: its offset and size in bytes, both in whole
    // 2048-byte sectors. False when no archive holds it (or holds it compressed).
    static bool GetStreamFileExtent(const char* name, std::int32_t& offset, std::int32_t& size);
};
