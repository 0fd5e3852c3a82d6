/*
 * Plays songs through one DirectMusic performance and loader shared by four players. Load claims a
 * player and starts a thread that reads the segment; that thread publishes its result under the
 * player's lock and starts the song if a play was asked for meanwhile. Play, stop, pause and
 * resume record what is wanted in requested and what is so in state, and Poll brings state up to
 * date with the performance. The lock is not recursive, so methods ending in Locked expect it
 * held, and nobody may hold it while waiting for a loader thread.
 */
#include "racing/zel/src/snd_control/backend/DxSong.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/snd_control/DriverCommands.h"

#include "platform/win32/system/LastError.h"
#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/processes/Thread.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

thread_local bool t_onLoaderThread = false;

void Print(int level, const char* text)
{
    switch (level) {
    case coreLevelPrintf: corePrintf("%s", text); break;
    case coreLevelDisplay: coreDisplayf("%s", text); break;
    case coreLevelWarning: coreWarningf("%s", text); break;
    default: coreErrorf("%s", text); break;
    }
}

// Prints on the main thread; a loader thread leaves its report in the player (whose lock it
// holds) for the main thread's next poll.
template <typename Player>
void Report(Player& player, int level, const char* format, ...) CORE_PRINTF_FORMAT(3, 4);

template <typename Player>
void Report(Player& player, int level, const char* format, ...)
{
    // vsnprintf cuts a text that is too long and still ends it with a null, so the copy below fits
    // the player's report exactly. There is one report slot: a second report from the loader
    // thread before the next Poll replaces the first.
    char text[sizeof player.report];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (!t_onLoaderThread) {
        Print(level, text);
        return;
    }
    std::memcpy(player.report, text, sizeof text);
    player.reportLevel = level;
}

template <typename T>
void ReleaseInto(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

}  // namespace

void dxSong::Startup()
{
    // The || stops at the first failure, so m_performance is null whenever start-up failed here;
    // Load, Command, HardStop and Shutdown test that pointer and then do nothing.
    if (FAILED(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, 7, IID_IDirectMusicLoader8,
                                reinterpret_cast<void**>(&m_loader))) ||
        FAILED(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, 3, IID_IDirectMusicPerformance8,
                                reinterpret_cast<void**>(&m_performance)))) {
        coreFatalf("CoCreateInstance failed");
        return;
    }
    // The game's window is not needed by the stand-in's performance.
    const HRESULT result = m_performance->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_SHARED_STEREOPLUSREVERB, 128,
                                                    0x20, nullptr);
    if (FAILED(result))
        coreErrorf("DirectX Performance InitAudio failed (code=%d)", static_cast<int>(result));
    for (int i = 0; i < kPlayers; ++i) {
        Player& player = m_players[i];
        player.owner = this;
        player.index = i;
        player.state = sndSongNotLoaded;
        player.requested = sndSongStopped;
        player.loaded = false;
        player.directory[0] = player.file[0] = 0;
        if (FAILED(m_performance->CreateStandardAudioPath(DMUS_APATH_SHARED_STEREOPLUSREVERB, 64, TRUE, &player.path)))
            coreErrorf("Failed to create AudioPath for song %d", i);
    }
}

void dxSong::Shutdown()
{
    if (!m_performance)
        return;
    for (Player& player : m_players) {
        // Waited for before the lock is taken: the loader thread needs the same lock to publish
        // its result, and holding it here would block both for good.
        WaitForLoader(player);
        std::lock_guard hold(player.lock);
        ReleaseInto(player.segmentState);
        ReleaseInto(player.segment);
        ReleaseInto(player.path);
        player.loaded = false;
        player.state = sndSongNotLoaded;
    }
    m_performance->CloseDown();
    ReleaseInto(m_performance);
    ReleaseInto(m_loader);
}

void dxSong::WaitForLoads()
{
    for (Player& player : m_players)
        WaitForLoader(player);
}

// Must be called without the player's lock. Clearing the handle lets a second call return at once.
void dxSong::WaitForLoader(Player& player)
{
    if (!player.thread)
        return;
    WaitForSingleObject(player.thread, INFINITE);
    CloseHandle(player.thread);
    player.thread = nullptr;
}

void dxSong::Command(std::uint32_t id, std::int32_t index, std::int32_t value)
{
    if (id < sndCmdSongLoad || id > sndCmdSongTempo) {
        coreErrorf("ZavUri: dxSong: Not a dxSong command %d", static_cast<int>(id));
        return;
    }
    if (!m_performance || index < 0 || index >= kPlayers)
        return;
    Player& player = m_players[index];
    switch (id) {
    case sndCmdSongUnload: UnLoad(player); break;
    case sndCmdSongPlay: {
        // PlayLocked expects the lock, since the loader thread calls it from inside its own hold;
        // Stop, Pause, Resume and UnLoad take it themselves.
        std::lock_guard hold(player.lock);
        PlayLocked(player);
        break;
    }
    case sndCmdSongStop: Stop(player); break;
    case sndCmdSongPause: Pause(player); break;
    case sndCmdSongResume: Resume(player); break;
    case sndCmdSongVolume: SetVolume(player, value); break;
    case sndCmdSongTempo: SetTempo(value); break;
    default: break;
    }
}

void dxSong::Load(int index, const char* path)
{
    if (!m_performance || index < 0 || index >= kPlayers)
        return;
    Player& player = m_players[index];
    {
        // The player is claimed as loading in one hold, so a second Load is refused from here on.
        // Clearing requested drops a play asked for before this load; one asked for afterwards is
        // kept.
        std::lock_guard hold(player.lock);
        if (player.state != sndSongNotLoaded) {
            coreErrorf("dxSong::Load -- Song %d already loded!", player.index);
            return;
        }
        player.state = sndSongLoading;
        player.requested = sndSongStopped;
    }
    // The last loader thread of this player has published its result; let it end.
    WaitForLoader(player);
    // Splits at the last backslash: music\race.sgt gives folder 5, directory music and file
    // race.sgt. Without a backslash the directory is empty and the whole path is the file. Each
    // part may have at most 255 characters, which leaves room for the null.
    const char* slash = std::strrchr(path, '\\');
    const std::size_t folder = slash ? static_cast<std::size_t>(slash - path) : 0;
    if (folder >= kMaxText || std::strlen(slash ? slash + 1 : path) >= kMaxText) {
        coreErrorf("dxSong::Load -- path too long: %s", path);
        std::lock_guard hold(player.lock);
        player.state = sndSongNotLoaded;
        return;
    }
    // Written without the lock, which works only because the previous loader thread has ended and
    // the next has not started.
    std::memcpy(player.directory, path, folder);
    player.directory[folder] = 0;
    std::strcpy(player.file, slash ? slash + 1 : path);

    player.thread = CreateThread(nullptr, 0, LoaderThread, &player, CREATE_SUSPENDED, nullptr);
    if (!player.thread) {
        corePrintf("dxSong::Load CreateThread - error code %d\n", static_cast<int>(GetLastError()));
        // No thread will ever finish this load: the player goes back to not loaded.
        std::lock_guard hold(player.lock);
        player.state = sndSongNotLoaded;
        return;
    }
    SetThreadPriority(player.thread, GetThreadPriority(GetCurrentThread()));
    ResumeThread(player.thread);
}

// Runs one load. The slow loader calls are made without the lock, so the main thread can still
// poll, stop or ask for a play meanwhile.
DWORD dxSong::LoaderThread(void* parameter)
{
    auto& player = *static_cast<Player*>(parameter);
    dxSong& self = *player.owner;
    t_onLoaderThread = true;
    CoInitialize(nullptr);
    IDirectMusicSegment8* segment = nullptr;
    const char* failure = nullptr;
    if (FAILED(self.m_loader->SetSearchDirectory(GUID_DirectMusicAllTypes, player.directory, FALSE)))
        failure = "dxSong: SetSearchDirectory() failed!";
    else if (FAILED(self.m_loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, player.file,
                                                      reinterpret_cast<void**>(&segment))))
        failure = "Couldn't open segment %s.";
    else if (FAILED(segment->Download(self.m_performance)))
        failure = "Couldn't Download segment %s";

    std::lock_guard hold(player.lock);
    if (segment) {
        ReleaseInto(player.segment);
        player.segment = segment;
    }
    if (failure) {
        Report(player, coreLevelError, failure, player.file);
        player.state = sndSongNotLoaded;
        player.requested = sndSongStopped;
    } else {
        // state and loaded are set before the play, because PlayLocked refuses a player that is
        // not loaded.
        player.state = sndSongStopped;
        player.loaded = true;
        if (player.requested == sndSongPlaying)
            self.PlayLocked(player);
    }
    CoUninitialize();
    return failure ? 1 : 0;
}

void dxSong::PlayLocked(Player& player)
{
    // Noted before the loaded test: a play that arrives during a load gets the warning and
    // returns, and LoaderThread then finds the request and starts the song.
    player.requested = sndSongPlaying;
    if (!player.segment || !player.loaded) {
        Report(player, coreLevelWarning, "Zavuri: dxSong: Couldn't Play Song %d, was never loaded", player.index);
        return;
    }
    // A play that has just started counts as playing too, so a song asked for by both threads
    // starts once.
    if (player.state == sndSongPlaying || player.state == sndSongPlayingAlt || player.state == sndSongRequested) {
        Report(player, coreLevelWarning, "Zavuri: dxSong::Play(): Song %d already playing!", player.index);
        return;
    }
    Report(player, coreLevelDisplay, "dxSong::Play(): Playing song %d (%s)", player.index, player.file);
    IDirectMusicSegmentState* started = nullptr;
    if (FAILED(m_performance->PlaySegmentEx(player.segment, nullptr, nullptr, DMUS_SEGF_SECONDARY | DMUS_SEGF_CONTROL, 0,
                                            &started, nullptr, player.path))) {
        Report(player, coreLevelError, "Zavuri: dxSong: Couldn't Play Song %d", player.index);
        return;
    }
    // The old segment state must go first, since QueryInterface overwrites the pointer.
    // QueryInterface adds a reference of its own, so the one held in started is given back
    // afterwards.
    ReleaseInto(player.segmentState);
    if (FAILED(started->QueryInterface(IID_IDirectMusicSegmentState8, reinterpret_cast<void**>(&player.segmentState))))
        Report(player, coreLevelError, "Zavuri: dxSong::Play(): Failed to get IDirectMusicSegmentState8 interface! (song %d)",
               player.index);
    started->Release();
    // Not yet playing: PollLocked moves it to sndSongPlaying once the performance reports the
    // segment as playing.
    player.state = sndSongRequested;
}

void dxSong::Stop(Player& player)
{
    std::lock_guard hold(player.lock);
    // Cleared even when there is no segment, which cancels a play waiting for a load to finish.
    player.requested = sndSongStopped;
    if (!player.segment)
        return;
    if (FAILED(m_performance->Stop(player.segment, player.segmentState, 0, 0))) {
        coreErrorf("Zavuri: dxSong: Couldn't Stop Song %d", player.index);
        return;
    }
    player.state = sndSongStopped;
    // Pause may have moved the start point; without this reset the next play would begin in the
    // middle of the song.
    if (FAILED(player.segment->SetStartPoint(0)))
        coreErrorf("Zavuri: dxSong(%d): Couldn't SetStartPoint(0)!", player.index);
}

void dxSong::Pause(Player& player)
{
    std::lock_guard hold(player.lock);
    player.requested = sndSongStopped;
    if (player.state != sndSongPlaying)
        return;
    if (!player.segment) {
        coreErrorf("Zavuri: dxSong: Couldn't Pause Song %d, was never loaded", player.index);
        return;
    }
    MUSIC_TIME now = 0, length = 0;
    if (FAILED(m_performance->GetTime(nullptr, &now))) {
        coreErrorf("Zavuri: dxSong(%d): Pause(): Couldn't get performance time!\n", player.index);
        return;
    }
    if (FAILED(player.segment->GetLength(&length)))
        coreErrorf("Zavuri: dxSong(%d): Pause(): Couldn't get segment length!\n", player.index);
    m_performance->Stop(player.segment, player.segmentState, 0, 0);
    // length stays 0 when GetLength fails, and testing it first keeps zero out of the remainder.
    // The start point stays with the segment and is where the next PlaySegmentEx begins.
    if (length <= 0 || FAILED(player.segment->SetStartPoint(now % length)))
        coreErrorf("Zavuri: dxSong(%d): Pause(): Couldn't set segment start point!\n", player.index);
    player.requested = sndSongPaused;
    player.state = sndSongPaused;
}

void dxSong::Resume(Player& player)
{
    std::lock_guard hold(player.lock);
    // Set before the segment test, so a resume during a load makes LoaderThread start the song
    // when it is ready.
    player.requested = sndSongPlaying;
    if (!player.segment) {
        coreErrorf("Zavuri: dxSong: Couldn't Resume Song %d, was never loaded", player.index);
        return;
    }
    if (!PollLocked(player))
        PlayLocked(player);
}

void dxSong::UnLoad(Player& player)
{
    std::lock_guard hold(player.lock);
    if (player.segment && FAILED(m_performance->StopEx(player.segment, 0, 0)))
        coreErrorf("dxSong::UnLoad(): Failed to stop segment! Song %d (%s).", player.index, player.file);
    if (player.segmentState && FAILED(m_performance->StopEx(player.segmentState, 0, 0)))
        coreErrorf("dxSong::UnLoad(): Failed to stop segment state! Song %d (%s).", player.index, player.file);
    // While a load runs, loaded is false and the request ends here; the loader thread goes on and
    // publishes its song.
    if (!player.loaded) {
        coreWarningf("dxSong::UnLoad: Can't unload song %d - was never loaded or still loading!", player.index);
        return;
    }
    // The loader keeps its own reference in its cache and finds it by this pointer, so it has to
    // let go before the player releases the segment.
    if (FAILED(m_loader->ReleaseObjectByUnknown(player.segment)))
        coreErrorf("dxSong::UnLoad -- DM Loader unable to release segment!");
    ReleaseInto(player.segmentState);
    ReleaseInto(player.segment);
    player.loaded = false;
    player.directory[0] = player.file[0] = 0;
    player.state = sndSongNotLoaded;
}

void dxSong::SetVolume(Player& player, std::int32_t volume)
{
    // Maps -5000..0 to a gain of 0..1 and then to hundredths of a decibel: -2500 gives 0.5 and
    // about -602, and 0 gives 1 and 0. Gains near zero go straight to the minimum, because the
    // logarithm has no value at zero.
    const float gain = static_cast<float>(volume + 5000) * 0.0002f;
    const long level = gain <= 0.00001f ? DMUS_VOLUME_MIN
                                        : std::max(DMUS_VOLUME_MIN, static_cast<long>(2000.0f * std::log10(gain)));
    if (player.path)
        player.path->SetVolume(level, 0);
}

void dxSong::SetTempo(std::int32_t tempo)
{
    // The factor is tempo / 120: 120 gives 1.0 and 180 gives 1.5. It is a global setting of the
    // performance, so it affects the songs of all players whatever index the command carried.
    float factor = static_cast<float>(tempo) * 0.008333334f;
    for (Player& player : m_players)
        player.tempo = factor;
    m_performance->SetGlobalParam(GUID_PerfMasterTempo, &factor, sizeof factor);
}

// The caller holds the lock. S_OK means playing and S_FALSE not playing; a failed query changes
// nothing. A requested song is not marked stopped, because the performance may not have begun it
// yet, and a paused one stays paused.
bool dxSong::PollLocked(Player& player)
{
    if (player.segment) {
        const HRESULT playing = m_performance->IsPlaying(player.segment, player.segmentState);
        if (playing == S_OK)
            player.state = sndSongPlaying;
        else if (playing == S_FALSE && player.state != sndSongPaused && player.state != sndSongRequested &&
                 player.state != 18 && player.state != sndSongLoading)
            player.state = sndSongStopped;
    } else if (player.state != sndSongLoading) {
        player.state = sndSongNotLoaded;
    }
    return player.state == sndSongPlaying || player.state == sndSongRequested;
}

bool dxSong::Poll(int index)
{
    Player& player = m_players[index];
    std::lock_guard hold(player.lock);
    if (player.reportLevel >= 0) {
        Print(player.reportLevel, player.report);
        player.reportLevel = -1;
    }
    return PollLocked(player);
}

// Gives the state as last stored without asking the performance; Poll refreshes it. Neither method
// checks index, which must be 0 to 3.
int dxSong::State(int index)
{
    Player& player = m_players[index];
    std::lock_guard hold(player.lock);
    return player.state;
}

void dxSong::HardStop()
{
    if (!m_performance)
        return;
    coreDisplayf("dxSong: Calling for hard stop of all songs!");
    for (Player& player : m_players) {
        std::lock_guard hold(player.lock);
        m_performance->StopEx(nullptr, 0, 0);
        player.state = sndSongStopped;
    }
    coreDisplayf("Clearing DirectMusic cache and collecting garbage...");
    // Loaded songs outlive this, since each player holds its own reference to its segment.
    m_loader->ClearCache(GUID_DirectMusicAllTypes);
    m_loader->CollectGarbage();
}
