/*
 * Plays the music tracks and fades between their songs. SwitchToTrack starts a fade or, during
 * one, queues the track; Update then moves the fade along, and on the session server takes up the
 * queued track and asks again for a track whose song has ended. Both share m_fElapsed, which
 * counts up to the switch length while a fade runs.
 */
#include "rpg/core/sound/music/MusicMixer.h"

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/sound/devices/SoundSystem.h"
#include "rpg/core/sound/music/MusicList.h"
#include "rpg/core/sound/music/MusicPlayer.h"
#include "rpg/session/net/messages/RemoteCall.h"

namespace {

CMusicMixer* g_pMusicMixer = nullptr;

// Runs as a shutdown callback of the sound system. Clearing the pointer lets a later GetInstance
// make a new mixer and register again.
void DestroyMusicMixer()
{
    delete g_pMusicMixer;
    g_pMusicMixer = nullptr;
}

// The row with a null name ends the table.
constexpr SEnumNameRow kTrackNameRows[] = {
    {CMusicMixerData::kFullMix, "Full Mix", nullptr},
    {CMusicMixerData::kMediumMix, "Medium Mix", nullptr},
    {CMusicMixerData::kAmbient, "Ambient", nullptr},
    {0, nullptr, nullptr},
};

} // namespace

CEnumNameTable& GetMusicTrackNames()
{
    static CEnumNameTable names(kTrackNameRows);
    return names;
}

const char* GetMusicSongPath(std::uint32_t song)
{
    CMusicList& list = GetMusicList();
    const char* name = list.GetNameChecked(song);
    return name ? list.GetFullPath(name) : nullptr;
}

// Without a player the answer is 0, which means no attenuation.
LONG GetMusicVolume()
{
    const CMusicPlayer* player = GetMusicPlayer();
    return player ? player->GetMusicVolume() : 0;
}

IMPLEMENT_CLASS_INFO(CMusicMixer, CObject, 2.0f)

void CMusicMixer::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CEmbeddedObjectProperty("Mixer Data", MemberOffset(&CMusicMixer::m_Data), sizeof(CMusicMixerData),
                                                 0, CMusicMixerData::GetStaticClassInfo()));
    info.AddProperty(new CEnumProperty("Debug/Cur Song Index", MemberOffset(&CMusicMixer::m_nCurrentTrack), 4, 0,
                                       CMusicMixerData::kAmbient, nullptr, 0, CMusicMixerData::kAmbient));
    info.AddProperty(new CEnumProperty("Debug/Qued Song Index", MemberOffset(&CMusicMixer::m_nQueuedTrack), 4, 0,
                                       CMusicMixerData::kAmbient, nullptr, 0, CMusicMixerData::kAmbient));
}

CMusicMixer* CMusicMixer::GetInstance()
{
    if (!g_pMusicMixer) {
        g_pMusicMixer = new CMusicMixer;
        if (CSoundSystem* system = GetSoundSystem()) system->RegisterShutdownCallback(&DestroyMusicMixer);
    }
    return g_pMusicMixer;
}

// A track out of range gives song 0 rather than an error.
std::uint32_t CMusicMixer::SongOfTrack(std::uint32_t track) const
{
    return track < CMusicMixerData::kTrackCount ? m_Data.m_Songs[track] : 0;
}

void CMusicMixer::Update(float seconds)
{
    // Both players are updated even when the list is empty and the rest is skipped.
    m_Main.Update();
    m_MixIn.Update();
    if (GetMusicList().GetCount() == 0) return;

    const float length  = m_Data.m_fSecondsToSwitch;
    const float started = m_fElapsed;
    m_fElapsed += seconds;
    if (started < length) {
        // Uses the time before this frame, so a fade begins at exactly 1: with a length of 2 and
        // 0.5 seconds gone the factor is 0.75. The frame that reaches the length swaps the songs,
        // and the next one no longer enters this branch.
        m_Main.SetBlendFactor(1.0f - started / length);
        if (m_fElapsed >= length) m_Main.SwapToBlend();
    } else if (m_nQueuedTrack != m_nCurrentTrack && IsSessionServer()) {
        SwitchAndTell(m_nQueuedTrack);
    }
    if (!m_Main.IsPlaying()) {
        // Marks a fade as over, since there is no longer a song to fade from.
        m_fElapsed = length;
        if (IsSessionServer()) SwitchAndTell(m_nCurrentTrack);
    }
    const LONG volume = GetMusicVolume();
    if (volume != m_Main.GetVolume()) {
        m_Main.SetVolume(volume);
        m_MixIn.SetVolume(volume);
    }
}

void CMusicMixer::SetTrackSong(std::uint32_t track, std::uint32_t song)
{
    if (track >= CMusicMixerData::kTrackCount) return;
    // Compared before the new song is stored. The flag makes the next switch blend even if the
    // track stays the same.
    if (m_Data.m_Songs[track] != song) m_bChanged = 1;
    m_Data.m_Songs[track] = song;
}

// Answers true when the switch was made or queued, and false when there is nothing to play or
// nothing to change.
bool CMusicMixer::SwitchToTrack(std::uint32_t track)
{
    if (GetMusicList().GetCount() == 0) return false;
    // While a mixed-in song plays, a request for any track becomes one for the ambient track.
    if (m_MixIn.IsPlaying()) track = CMusicMixerData::kAmbient;
    if (IsFading()) {
        // Only the latest request is kept; it replaces one queued earlier.
        m_nQueuedTrack = track;
        return true;
    }
    const std::uint32_t song = SongOfTrack(track);
    const char*         path = GetMusicSongPath(song);
    if (!path) return false;  // the list no longer holds the song
    m_Main.SetVolume(GetMusicVolume());
    if (!m_Main.IsPlaying()) {
        RestartMain(path, track);
        return true;
    }
    // Tracks may share a song, and then no fade is needed. Setting both indices settles a queued
    // track, so Update stops asking for it.
    if (SongOfTrack(m_nCurrentTrack) == song && !m_bChanged) {
        if (m_nQueuedTrack == m_nCurrentTrack) return false;
        m_nCurrentTrack = m_nQueuedTrack = track;
        return true;
    }
    if (m_Main.StartBlend(path, 1.0f, m_bChanged != 0)) {
        m_bChanged      = 0;
        // Zero starts the fade in Update, and it is set only once the blend has really begun.
        m_fElapsed      = 0.0f;
        m_nCurrentTrack = m_nQueuedTrack = track;
        return true;
    }
    m_Main.Stop();  // the new song's format differs: change without a fade
    RestartMain(path, track);
    return true;
}

void CMusicMixer::RestartMain(const char* path, std::uint32_t track)
{
    m_Main.Start(path, 0, true);
    // Elapsed time equal to the length means no fade is running, so Update leaves the blend factor
    // alone.
    m_fElapsed      = m_Data.m_fSecondsToSwitch;
    m_nCurrentTrack = m_nQueuedTrack = track;
}
