#pragma once
// dxSong: the back end's song side. It keeps 4 song players, one per song record, and plays
// ".sgt" songs through the DirectMusic stand-in. Loading a song is slow, so each load runs on a
// loader thread of its own; everything else runs on the main thread inside the flush.
//
// Threads: a player's state, requested state, loaded flag, segment and segment state are
// guarded by the player's lock; the loader thread holds it while it publishes its result and,
// in the same hold, starts a play the main thread asked for, so a requested play starts once.
// Its reports wait in the player until the main thread's next `Poll` prints them (the engine's
// reports are main-thread only). `Shutdown` (from the back end's shut-down) waits for running
// loads before it releases the objects they use.

#include "platform/directmusic/DirectMusic.h"

#include <cstdint>
#include <mutex>

class dxSong {
public:
    static constexpr int kPlayers = 4;
    static constexpr int kMaxText = 256;

    dxSong() = default;
    dxSong(const dxSong&) = delete;
    dxSong& operator=(const dxSong&) = delete;

    // From the back end's start-up and shut-down (main thread).
    void Startup();
    void Shutdown();
    // Loads `path` into player `index` on a loader thread of its own.
    void Load(int index, const char* path);
    // Any other song command (ids 0x3001..0x3008) for player `index` with its value word.
    void Command(std::uint32_t id, std::int32_t index, std::int32_t value);
    // Stops every song and empties the loader's cache.
    void HardStop();
    // Refreshes player `index`'s state from the performance and prints what its loader thread
    // reported; true while it plays (12 or 17).
    bool Poll(int index);
    // Returns once every loader thread started so far has finished (main thread).
    void WaitForLoads();
    int  State(int index);

private:
    struct Player {
        dxSong*                    owner = nullptr;
        char                       directory[kMaxText] = {};
        char                       file[kMaxText] = {};
        int                        index = 0;
        float                      tempo = 1.0f;
        IDirectMusicAudioPath*     path = nullptr;
        HANDLE                     thread = nullptr;   // the running or last loader thread

        std::mutex                 lock;
        int                        state = 19;
        int                        requested = 14;
        bool                       loaded = false;
        IDirectMusicSegment8*      segment = nullptr;
        IDirectMusicSegmentState8* segmentState = nullptr;
        int                        reportLevel = -1;   // a loader thread's report, -1 when none
        char                       report[kMaxText * 2] = {};
    };

    static DWORD LoaderThread(void* parameter);
    void UnLoad(Player& player);
    void PlayLocked(Player& player);
    void Stop(Player& player);
    void Pause(Player& player);
    void Resume(Player& player);
    void SetVolume(Player& player, std::int32_t volume);
    void SetTempo(std::int32_t tempo);
    bool PollLocked(Player& player);
    void WaitForLoader(Player& player);

    IDirectMusicLoader8*      m_loader = nullptr;
    IDirectMusicPerformance8* m_performance = nullptr;
    Player                    m_players[kPlayers];
};
