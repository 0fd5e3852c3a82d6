/*
 * Keeps one background song streaming. Each Update services the stream, then stops it, starts a
 * song or changes to the requested one, and last brings the volume in line. SetSong only stores a
 * request for the next Update, whereas PlaySong acts at once. The music list chooses the file and
 * knows the current song.
 */
#include "rpg/core/sound/music/MusicPlayer.h"

#include "rpg/core/sound/devices/SoundSystem.h"
#include "rpg/core/sound/music/MusicList.h"

#include <new>

namespace {

CMusicPlayer* g_pMusicPlayer = nullptr;

void DestroyMusicPlayer()
{
    delete g_pMusicPlayer;
    g_pMusicPlayer = nullptr;
}

} // namespace

CMusicPlayer::CMusicPlayer() { GetMusicList().ScanMusicFolder(); }

CMusicPlayer* GetMusicPlayer()
{
    if (!g_pMusicPlayer) {
        g_pMusicPlayer = new (std::nothrow) CMusicPlayer;
        CSoundSystem* system = GetSoundSystem();
        if (g_pMusicPlayer && system) system->RegisterShutdownCallback(&DestroyMusicPlayer);
    }
    return g_pMusicPlayer;
}

void CMusicPlayer::SetSong(const char* name)
{
    m_Requested = name ? name : "";
    m_bEnabled  = true;
}

void CMusicPlayer::Update()
{
    m_Stream.Update();
    if (!m_bEnabled || m_nMusicVolume <= kSilent) {
        if (m_Stream.IsPlaying()) m_Stream.Stop();
        return;
    }
    if (!m_Stream.IsPlaying()) {
        m_Stream.SetVolume(m_nMusicVolume);
        PlaySong(m_Requested.IsEmpty() ? nullptr : m_Requested.GetCString());
        m_Requested.Empty();
        // After a failed start the volume check above ends the following updates early, so a bad
        // song is not tried again every frame.
        if (!m_Stream.IsPlaying()) m_nMusicVolume = kSilent;
    } else if (!m_Requested.IsEmpty()) {
        PlaySong(m_Requested.GetCString());
        m_Requested.Empty();
    }
    if (m_Stream.GetVolume() != m_nMusicVolume) m_Stream.SetVolume(m_nMusicVolume);
}

void CMusicPlayer::Tick(float) { Update(); }

bool CMusicPlayer::PlaySong(const char* name)
{
    CMusicList& list = GetMusicList();
    if (name && m_Stream.IsPlaying()) {
        const std::uint32_t index = list.FindIndexByName(name, kNoIndex);
        const char*         current = list.GetCurrent();
        // Compares the list's own name for the request, so asking for "b.ogg" while b.wav plays
        // does not restart it.
        if (index != kNoIndex && current && CStr(list.GetName(index)).CompareNoCase(current) == 0) return true;
        m_Stream.Stop();
    }
    if (m_Stream.IsPlaying()) return true;
    if (list.GetCount() == 0) return false;
    return m_Stream.Start(list.NextFullPath(name), 0, false);
}
