#pragma once
// sndVoicePool: the voices of the three kinds and the lists they move between: a free list per
// kind, the in-use list, and the songs-loading, songs-unloading and streams-stopping lists.
// Moving a voice puts it at the front of its new list; a free voice is taken from the back, so
// the voice freed longest ago is handed out first. One per sound system; main thread only.

#include "racing/zel/src/snd_control/voices/Voice.h"

#include <string>

class sndDriverQueue;

class sndVoicePool {
public:
    // Fills the pools from the queue's record tables (nothing when there are none).
    sndVoicePool(sndDriverQueue& queue, std::string songFolder, std::string streamFolder);
    ~sndVoicePool();
    sndVoicePool(const sndVoicePool&) = delete;
    sndVoicePool& operator=(const sndVoicePool&) = delete;

    static sndVoicePool* GetInstance();

    sndVoice* Take(int kind);
    void      Free(sndVoice* voice);
    void      MoveToInUse(sndVoice* voice) { MoveTo(voice, m_inUse); }
    void      MoveToSongsLoading(sndVoice* voice) { MoveTo(voice, m_songsLoading); }
    void      MoveToSongsUnloading(sndVoice* voice) { MoveTo(voice, m_songsUnloading); }
    void      MoveToStreamsStopping(sndVoice* voice) { MoveTo(voice, m_streamsStopping); }

    // One frame of each housekeeping; each answers whether it still has work.
    bool UpdateStreamsStopping();
    bool UpdateSongsUnloading();
    bool UpdateSongsLoading();

    const std::string& SongFolder() const { return m_songFolder; }
    const std::string& StreamFolder() const { return m_streamFolder; }
    sndDriverQueue&    Queue() { return m_queue; }

private:
    static void MoveTo(sndVoiceLink* voice, sndVoiceLink& list);
    static void DeleteAll(sndVoiceLink& list);

    sndDriverQueue& m_queue;
    std::string     m_songFolder;
    std::string     m_streamFolder;
    sndVoiceLink    m_free[3];
    sndVoiceLink    m_inUse;
    sndVoiceLink    m_songsLoading;
    sndVoiceLink    m_songsUnloading;
    sndVoiceLink    m_streamsStopping;
};
