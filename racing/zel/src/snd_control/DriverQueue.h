#pragma once
// sndDriverQueue: the per-frame command list between the sound library's two halves.
//
// The upper half appends commands during a frame; `Pump` hands the list to the back end
// (milesSystem), which runs every command and fills the status record of the buffer it ran,
// and then refreshes the record tables from the status record the upper half reads. Two
// buffers and two status records alternate, so after an ordinary pump the upper half reads
// what the back end reported one frame earlier; after a waiting flush it reads the fresh one.
//
// A command that would not fit (the list holds 1024 words with its closing zero, a command at
// most 255) is refused with a warning and returns false; nothing is written for it.
// Main thread only; owns its buffers and record tables.

#include "racing/zel/src/snd_control/DriverRecords.h"
#include "racing/zel/src/snd_control/DriverStatus.h"

#include <cstdint>

class sndDriverQueue {
public:
    static constexpr int kWords = 1024;
    static constexpr int kMaxCommandWords = 255;

    // Resets both status records, starts the back end, and on success creates the tables of
    // `sfx`, `songs` and `streams` records. Returns whether the back end answered.
    bool Start(int sfx, int songs, int streams);
    // Shuts the back end down and frees the record tables.
    void Stop();
    // Fixed command: three payload words.
    bool Queue(std::uint32_t type, std::uint32_t id, std::int32_t w0 = 0, std::int32_t w1 = 0, std::int32_t w2 = 0);
    // Variable command: `count` payload words.
    bool Queue(std::uint32_t type, std::uint32_t id, const std::int32_t* words, int count);
    // `count` leading words, then `text` with its zero, padded to whole words.
    bool QueueText(std::uint32_t type, std::uint32_t id, const std::int32_t* words, int count, const char* text);
    void Flush(bool wait);
    // When running: a flush without waiting, then the status record applied to the tables.
    void Pump();

    bool IsRunning() const { return m_running; }
    const sndDriverStatus& Status() const { return *m_read; }
    int  WordsQueued() const { return m_write; }
    // The commands queued so far this frame (WordsQueued words).
    const std::uint32_t* Pending() const { return m_buffers[m_index]; }

    sndSfx*    Sfx(int i) { return i >= 0 && i < m_sfxCount ? &m_sfx[i] : nullptr; }
    sndSong*   Song(int i) { return i >= 0 && i < m_songCount ? &m_songs[i] : nullptr; }
    sndStream* Stream(int i) { return i >= 0 && i < m_streamCount ? &m_streams[i] : nullptr; }
    int SfxCount() const { return m_sfxCount; }
    int SongCount() const { return m_songCount; }
    int StreamCount() const { return m_streamCount; }

    ~sndDriverQueue();

private:
    bool Reserve(int words);
    void ApplyStatus();
    void FreeTables();

    std::uint32_t   m_buffers[2][kWords] = {};
    sndDriverStatus m_status[2];
    sndDriverStatus* m_read = &m_status[0];
    int             m_index = 0;
    int             m_write = 0;
    bool            m_running = false;
    sndSfx*         m_sfx = nullptr;      // owned
    sndSong*        m_songs = nullptr;    // owned
    sndStream*      m_streams = nullptr;  // owned
    int             m_sfxCount = 0;
    int             m_songCount = 0;
    int             m_streamCount = 0;
};
