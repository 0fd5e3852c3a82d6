/*
 * Chooses and plays the game's music: two cross-fading layers in the front end, and one streamed
 * track control during a race. LoadRace builds the playlists and leaves playback idle until Reset;
 * Update then watches the control and retries, advances or fades the track. The selection number
 * names the player's choice, the base playlist is the race's own music of the moment, and the
 * current playlist is what plays. Race events replace the current playlist just when it is the one
 * they are meant to supersede, so a city or user playlist chosen by the player carries on. A track
 * index of -1 means music off.
 */
#include "racing/vlaudio/music/Music.h"

#include "racing/vlaudio/AudioRandom.h"
#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vleffects/Random.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/text/StringTable.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace {
constexpr const char kFrontEndBank[] = "fe_hard";
constexpr const char kStreamBank[] = "stream";
constexpr const char kMusicOff[] = "music_Off";
constexpr float      kInaudible = 0.0001f;
// Volume lost per unit of frame time: from 1.0 to UpdateLayer's cut-off of 0.1 takes 0.9 / 0.1 = 9
// units.
constexpr float      kLayerFadeRate = 0.1f;
constexpr float      kRaceFadeRate = 0.5f;
constexpr int        kTitleSize = 90;

// May be null, so callers test the result before using it.
sndBankMgr* Banks() { return sndBankMgr::GetInstance(); }

bool EndsWith(const char* name, const char* suffix)
{
    const std::size_t n = std::strlen(name);
    const std::size_t m = std::strlen(suffix);
    // The length test comes first so that name + n - m cannot point before the name. Case is
    // ignored: "Song.MP3" ends with ".mp3".
    return n >= m && ::strcasecmp(name + n - m, suffix) == 0;
}

// The display's font has 8-bit characters; others show as '?'.
template <class Wide>
void Narrow(const Wide* text, char* buffer, int size)
{
    // Stops one short of the size to leave room for the terminator: with size 4, "abcdef" becomes
    // "abc". The size must be at least 1.
    int n = 0;
    for (; text[n] && n < size - 1; ++n)
        buffer[n] = static_cast<unsigned>(text[n]) < 256 ? static_cast<char>(text[n]) : '?';
    buffer[n] = '\0';
}

void BindSequence(sndControl& layer, const char* name)
{
    // Without a bank manager the layer keeps whatever sound it had.
    if (sndBankMgr* banks = Banks())
        layer.SetSound(banks->FindSound(name));
}
}  // namespace

vlMusic::vlMusic(vlVolumeGroup* group) : m_group(group)
{
    sndBankMgr* banks = Banks();
    m_frontEndBank = banks ? banks->CreateBank(kFrontEndBank, sndBank::kAlwaysLoaded) : nullptr;
    // Without the bank there is nothing to register the four sequences in; the object remains
    // usable.
    if (!m_frontEndBank)
        return;
    char name[16];
    for (int i = 1; i <= 4; ++i) {
        std::snprintf(name, sizeof name, "fe_hard_0%d", i);
        m_frontEndBank->RegisterSequence(name, kFrontEndBank);
    }
}

// Uses the explicit order of UnloadRace, which drops borrowed pointers before their owners go.
vlMusic::~vlMusic() { UnloadRace(); }

// ---- front end ------------------------------------------------------------------------------

void vlMusic::StartFrontEnd(Layer layer)
{
    ++m_frontEndStarts;
    m_frontEndActive = true;
    m_frontEndLayer = layer;
    m_currentPlaylist = m_basePlaylist = nullptr;
    m_layerA.SetVolumeGroup(m_group);
    m_layerB.SetVolumeGroup(m_group);
    // With no track control, Update returns before its race part, which also works on m_fadeA.
    m_trackControl = nullptr;
    // Layer A alternates between two sequences: odd start counts take 04, even ones 02. Layer B
    // has the same one each time.
    BindSequence(m_layerA, (m_frontEndStarts & 1) ? "Sequence:fe_hard_04" : "Sequence:fe_hard_02");
    BindSequence(m_layerB, "Sequence:fe_hard_03");
    // A fade of 0 means the layer is not fading out, so Update leaves its volume alone.
    m_fadeA = m_fadeB = 0.0f;
    GetLayer(layer).Play();
}

void vlMusic::SwitchFrontEndLayer(Layer layer)
{
    // The chosen layer jumps to full volume with its own fade cancelled, while the other gets a
    // fade of 1.0 that Update carries down. The two therefore overlap until the old layer is cut.
    m_frontEndLayer = layer;
    sndControl& chosen = GetLayer(layer);
    (layer == kLayerA ? m_fadeA : m_fadeB) = 0.0f;
    chosen.SetVolume(1.0f);
    chosen.Play();
    (layer == kLayerA ? m_fadeB : m_fadeA) = 1.0f;
}

void vlMusic::StopFrontEnd()
{
    m_frontEndActive = false;
    m_frontEndLayer = -1;
    m_layerA.Stop();
    m_layerB.Stop();
    m_currentPlaylist = m_basePlaylist = nullptr;
}

void vlMusic::PlaySequence(const char* name, Layer layer, float volume)
{
    sndControl& control = GetLayer(layer);
    control.AttachByName(name);
    control.SetVolume(volume);
    control.Play();
}

void vlMusic::UpdateLayer(sndControl& layer, float& fade, float dt)
{
    // The fade doubles as state and volume: 0 is idle, anything above is the current level. From
    // 1.0, a step of 0.5 gives 0.95.
    if (fade <= 0.0f)
        return;
    fade -= dt * kLayerFadeRate;
    // Cuts the layer at 0.1 instead of fading to silence: 0.12 less 0.05 is 0.07, so it stops and
    // goes idle.
    if (fade <= 0.1f) {
        layer.Stop();
        fade = 0.0f;
    } else {
        layer.SetVolume(fade);
    }
}

// ---- race -----------------------------------------------------------------------------------

std::unique_ptr<vlPlaylist> vlMusic::LoadPlaylist(const char* name, sndBank* bank, bool loop)
{
    auto playlist = std::make_unique<vlPlaylist>();
    // Missing and empty lists both give null, so callers need one test, and streams are registered
    // just for lists with entries.
    if (!playlist->Load(name) || playlist->Count() == 0)
        return nullptr;
    playlist->RegisterStreams(bank, loop);
    return playlist;
}

void vlMusic::LoadUserFiles()
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    if (!assets)
        return;
    // Names are collected first and loaded afterwards; the callback captures nothing and reaches
    // this vector through its user pointer.
    std::vector<std::string> names;
    assets->FindFiles(vlUserPlaylist::kFolder,
                      [](const char* name, int isFolder, void* user) {
                          // More than four characters means that something is left once an
                          // extension such as ".mp3" is taken off.
                          if (!isFolder && std::strlen(name) > 4)
                              static_cast<std::vector<std::string>*>(user)->emplace_back(name);
                      },
                      &names, true);
    for (const std::string& name : names) {
        const std::string path = std::string(vlUserPlaylist::kFolder) + "\\" + name.substr(0, 1008);
        if (EndsWith(name.c_str(), ".m3u")) {
            auto playlist = std::make_unique<vlUserPlaylist>();
            // Skipped before either vector grows, because playlists and their names share an
            // index.
            if (!playlist->LoadM3u(path.c_str()))
                continue;
            std::wstring title;
            // Drops the four-character extension and keeps at most 255 characters: "Rock.m3u" has
            // 8, so indices 0 to 3 give "Rock". The unsigned char step stops bytes above 127 from
            // turning negative.
            for (std::size_t i = 0; i + 4 < name.size() && i < 255; ++i)
                title.push_back(static_cast<wchar_t>(static_cast<unsigned char>(name[i])));
            m_userPlaylistNames.push_back(title);
            m_userPlaylists.push_back(std::move(playlist));
        } else if (EndsWith(name.c_str(), ".mp3")) {
            // Loose files share one "MP3" playlist, created when the first is found. The raw
            // pointer borrows from m_userPlaylists and is cleared with it in UnloadRace.
            if (!m_mp3Playlist) {
                m_userPlaylists.push_back(std::make_unique<vlUserPlaylist>());
                m_userPlaylistNames.emplace_back(L"MP3");
                m_mp3Playlist = m_userPlaylists.back().get();
            }
            m_mp3Playlist->AddFile(path.c_str(), nullptr);
        }
    }
}

void vlMusic::LoadRace(const vlMusicRace& race)
{
    // Makes repeated loads possible: the previous race's playlists and stream bank go before new
    // ones with the same roles are built.
    UnloadRace();
    m_trackStarted = false;
    sndBankMgr* banks = Banks();
    m_streamBank = banks ? banks->CreateBank(kStreamBank, sndBank::kEntries) : nullptr;
    m_racePlaylist = std::make_unique<vlPlaylist>();
    char name[320];
    if (race.raceType == 1) {
        for (const std::string& hookman : race.hookmen) {
            std::snprintf(name, sizeof name, "%s/follow_music", hookman.c_str());
            // A hookman without music still adds a null entry, so the vector index stays equal to
            // the hookman's number.
            m_followPlaylists.push_back(LoadPlaylist(name, m_streamBank, true));
        }
        for (const std::string& song : race.songs) {
            std::snprintf(name, sizeof name, "%s/music", song.c_str());
            m_racePlaylist->Load(name);
        }
        std::snprintf(name, sizeof name, "%s_cruise_music", race.city.c_str());
        m_racePlaylist->Load(name);
        // A negative selection is a user playlist and is respected; any other choice moves to 1,
        // the race's own music.
        if (m_selection >= 0)
            m_selection = 1;
    } else if (race.raceType != 0) {
        if (race.career) {
            std::snprintf(name, sizeof name, "%s_music", race.race.c_str());
            m_careerPlaylist = LoadPlaylist(name, m_streamBank, true);
            // The race's own career list comes first, and the first hookman's list is the
            // fallback.
            if (!m_careerPlaylist && !race.hookmen.empty()) {
                std::snprintf(name, sizeof name, "%s/career_music", race.hookmen[0].c_str());
                m_careerPlaylist = LoadPlaylist(name, m_streamBank, true);
            }
            if (m_careerPlaylist && m_selection >= 0)
                m_selection = 1;
        }
        std::snprintf(name, sizeof name, "%s_raceover_music", race.city.c_str());
        m_raceOverPlaylist = std::make_unique<vlPlaylist>();
        if (m_raceOverPlaylist->Load(name))
            m_raceOverPlaylist->RegisterStreams(m_streamBank, true);
        else
            m_raceOverPlaylist.reset();
    }
    // Registered once, after the loads above have gathered its entries, and without looping,
    // unlike the follow, career and race-over lists. An empty list becomes null so that later
    // tests see no race music.
    if (m_racePlaylist->Count() > 0)
        m_racePlaylist->RegisterStreams(m_streamBank, false);
    else
        m_racePlaylist.reset();

    // This build has one city: the race's.
    auto city = std::make_unique<vlPlaylist>();
    if (race.allMusic) {
        std::snprintf(name, sizeof name, "%s_music", race.city.c_str());
        city->Load(name);
    } else {
        for (const std::string& song : race.citySongs) {
            std::snprintf(name, sizeof name, "%s/music", song.c_str());
            city->Load(name);
        }
        city->Load("demo_music");
    }
    if (city->Count() > 0) {
        city->RegisterStreams(m_streamBank, false);
        m_cityPlaylists.push_back(std::move(city));
    } else {
        // The null keeps the slot: selection 2 maps to index 0 here whether or not the city has
        // music.
        m_cityPlaylists.push_back(nullptr);
    }

    LoadUserFiles();
    // Built from the city lists alone; user playlists are not merged in.
    m_everythingPlaylist = std::make_unique<vlPlaylist>();
    for (const auto& playlist : m_cityPlaylists)
        if (playlist)
            m_everythingPlaylist->Merge(*playlist);

    // Valid selections run from 0 (everything) and 1 (race) to kCities + 1 (last city), with user
    // playlists below zero.
    if (m_selection > kCities + 1)
        m_selection = 1;
    // A career list alone is enough to keep selection 1, even though PlaylistOf(1) is then null:
    // OnRaceIntro puts the career list in place.
    if (m_selection == 1 && !m_racePlaylist && !m_careerPlaylist)
        m_selection = 0;
    m_basePlaylist = m_currentPlaylist = PlaylistOf(m_selection);
    m_raceControl = std::make_unique<sndControl>();
    m_raceControl->SetVolumeGroup(m_group);
    m_trackControl = m_raceControl.get();
    // Music that was off stays off. Otherwise the start is random: with 5 tracks, a draw of 13
    // gives index 3. Counts of 0 and 1 skip the remainder, which would divide by zero for an empty
    // list.
    if (m_trackIndex != -1) {
        const int count = m_currentPlaylist ? m_currentPlaylist->Count() : 0;
        m_trackIndex = count > 1 ? vlAudioRandom().Next() % count : 0;
    }
    m_currentPlaylist = nullptr;   // the music starts at the reset
    ScriptEvent("LoadRace");
}

vlPlaylist* vlMusic::PlaylistOf(int selection) const
{
    // User playlists count downwards from -1: selection -1 is index 0 and -3 is index 2. One past
    // the end gives null.
    if (selection < 0) {
        const int index = -selection - 1;
        return index < GetUserPlaylistCount() ? m_userPlaylists[static_cast<std::size_t>(index)].get() : nullptr;
    }
    if (selection == 0)
        return m_everythingPlaylist.get();
    if (selection == 1)
        return m_racePlaylist.get();
    // The first city is selection 2.
    const std::size_t city = static_cast<std::size_t>(selection - 2);
    return city < m_cityPlaylists.size() ? m_cityPlaylists[city].get() : nullptr;
}

void vlMusic::UnloadRace()
{
    // These three point into objects released below, so they are cleared first. The control then
    // goes before the playlists and the bank whose streams it plays.
    m_trackControl = nullptr;
    m_currentPlaylist = m_basePlaylist = nullptr;
    m_raceControl.reset();
    m_followPlaylists.clear();
    m_cityPlaylists.clear();
    m_userPlaylists.clear();
    m_userPlaylistNames.clear();
    m_everythingPlaylist.reset();
    m_racePlaylist.reset();
    m_careerPlaylist.reset();
    m_raceOverPlaylist.reset();
    m_mp3Playlist = nullptr;
    // The event and the unload happen just when a race had created the bank, so the first LoadRace
    // announces no unload.
    if (m_streamBank) {
        ScriptEvent("UnloadRace");
        if (sndBankMgr* banks = Banks())
            banks->UnloadBank(kStreamBank);
        m_streamBank = nullptr;
    }
}

void vlMusic::Reset()
{
    // Returns the base to the race list, dropping any career or follow music left there by earlier
    // events.
    m_basePlaylist = m_racePlaylist.get();
    vlPlaylist* city = m_selection >= 2 ? PlaylistOf(m_selection) : nullptr;
    // A choice that no longer exists falls through to the race list: with two user playlists, -3
    // finds nothing and the selection ends as 1.
    if (m_selection < 0 && PlaylistOf(m_selection)) {
        m_currentPlaylist = PlaylistOf(m_selection);
    } else if (city && city->Count() > 0) {
        m_currentPlaylist = city;
    } else if (m_selection == 0) {
        m_currentPlaylist = m_everythingPlaylist.get();
    } else {
        m_selection = 1;
        m_currentPlaylist = m_basePlaylist;
    }
    // A city, user or everything list picks up at the same index if its track had started; the
    // race list moves on through PlayNext.
    if (m_trackStarted && m_selection != 1)
        ResumeTrack();
    else
        PlayCurrent();
}

void vlMusic::StopRaceTrack()
{
    // Cleared along with the stop, or Update would take the inactive control for a finished track
    // and start another.
    m_currentPlaylist = nullptr;
    if (m_trackControl)
        m_trackControl->Stop();
}

// Counts as audible when there is no control or group to measure.
bool vlMusic::IsAudible() const { return !m_trackControl || !m_group || m_group->GetEffectiveVolume() >= kInaudible; }

void vlMusic::ResumeTrack()
{
    if (!m_trackControl)
        return;
    if (!m_currentPlaylist) {
        m_trackControl->Stop();
        return;
    }
    m_trackControl->SetVolume(1.0f);
    // The index may come from a longer list: 7 in a list of 5 starts again at 0.
    if (m_trackIndex >= m_currentPlaylist->Count())
        m_trackIndex = 0;
    if (m_trackIndex >= 0) {
        // Cleared until Update sees the control really playing, which lets it tell a late start
        // from a finished track.
        m_trackStarted = false;
        m_currentPlaylist->PlayEntry(m_trackControl, m_trackIndex, false);
    } else {
        // A negative index is music off, so the control is silenced and the playlist stays
        // selected.
        m_trackControl->Stop();
    }
}

void vlMusic::PlayCurrent()
{
    if (!m_trackControl || !m_currentPlaylist)
        return;
    m_trackControl->Stop();
    // Tested after the stop, so with music off the old track still ends.
    if (m_trackIndex == -1)
        return;
    m_trackControl->SetVolume(1.0f);
    m_trackStarted = false;
    // The playlist picks the entry; its index is stored so that NextTrack and PreviousTrack step
    // from there.
    m_trackIndex = m_currentPlaylist->PlayNext(m_trackControl, false);
}

void vlMusic::Update()
{
    const float dt = datClock::GetFrameTime();
    if (m_frontEndActive) {
        UpdateLayer(m_layerA, m_fadeA, dt);
        UpdateLayer(m_layerB, m_fadeB, dt);
    }
    // A paused or silent control is left alone, and the race fade below waits with it. That fade
    // stops the track at 0.05, well above this limit, so it cannot block itself.
    if (!m_trackControl || m_trackControl->GetState() == sndControl::kPaused ||
        m_trackControl->GetVolume() <= kInaudible)
        return;
    if (m_currentPlaylist) {
        if (m_trackControl->IsActive()) {
            // Remembers that the track was heard. An inactive control then means finished if this
            // is set, and not yet started if it is clear.
            if (m_trackControl->IsPlaying())
                m_trackStarted = true;
        } else if (!m_trackStarted || m_replaying) {
            // Tries the same entry again, either because it never began or because it is being
            // replayed.
            ResumeTrack();
        } else if (m_selection >= 0) {
            PlayCurrent();
        } else {
            // User playlists advance by index through NextTrack, while the other lists choose
            // through PlayNext.
            NextTrack(true);
        }
    }
    if (m_raceControl && m_fadeA > 0.0f) {
        // Set going by OnRaceWon. Once the control stops, a later Update finds it inactive and
        // PlayCurrent starts the race-over list at full volume.
        m_fadeA -= dt * kRaceFadeRate;
        if (m_fadeA <= 0.05f) {
            m_raceControl->Stop();
            m_fadeA = 0.0f;
        } else {
            m_raceControl->SetVolume(m_fadeA);
        }
    }
}

// ---- race events ----------------------------------------------------------------------------

void vlMusic::OnRaceIntro()
{
    // Applies when the race's own music is current, including the case where both pointers are
    // null because there is just a career list.
    if (m_currentPlaylist == m_basePlaylist && m_careerPlaylist) {
        m_currentPlaylist = m_basePlaylist = m_careerPlaylist.get();
        PlayCurrent();
    }
    ScriptEvent("RaceIntro");
}

vlPlaylist* vlMusic::GetFollowPlaylist(int hookman) const
{
    return hookman >= 0 && hookman < static_cast<int>(m_followPlaylists.size())
               ? m_followPlaylists[static_cast<std::size_t>(hookman)].get()
               : nullptr;
}

vlUserPlaylist* vlMusic::GetUserPlaylist(int index) const
{
    // Takes a plain index from 0, unlike the negative numbers used for selections.
    return index >= 0 && index < GetUserPlaylistCount() ? m_userPlaylists[static_cast<std::size_t>(index)].get() : nullptr;
}

void vlMusic::OnFollow(int hookman)
{
    vlPlaylist* follow = GetFollowPlaylist(hookman);
    if (!follow)
        return;
    // The old base is kept for the comparison, since it tells whether the player was hearing the
    // race's music. If not, just the base changes, and choosing selection 1 later picks up the
    // follow list.
    vlPlaylist* old = m_basePlaylist;
    m_basePlaylist = follow;
    if (m_currentPlaylist == old) {
        m_currentPlaylist = follow;
        PlayCurrent();
    }
}

void vlMusic::OnFollowLost()
{
    // Another list is playing, so the base is put back without touching the sound.
    if (m_currentPlaylist != m_basePlaylist) {
        m_basePlaylist = m_racePlaylist.get();
    } else if (m_basePlaylist != m_racePlaylist.get()) {
        // Reached when follow or career music is current; if the race list is already playing,
        // nothing restarts.
        m_currentPlaylist = m_basePlaylist = m_racePlaylist.get();
        PlayCurrent();
    }
}

void vlMusic::OnPlayerWon() { OnRaceWon("PlayerWon"); }

void vlMusic::OnOpponentWon() { OnRaceWon("OpponentWon"); }

void vlMusic::OnRaceWon(const char* event)
{
    // The career's track fades out; the next one comes from the race-over playlist.
    if (m_careerPlaylist && m_currentPlaylist == m_careerPlaylist.get()) {
        // The list changes at once while the old track still sounds. Without a race-over list this
        // is null and silence follows the fade.
        m_currentPlaylist = m_raceOverPlaylist.get();
        m_basePlaylist = nullptr;
        m_fadeA = 1.0f;
    }
    // The event naming the winner goes out before the common one.
    ScriptEvent(event);
    ScriptEvent("RaceDone");
}

// ---- the player's controls ------------------------------------------------------------------

void vlMusic::NextTrack(bool automatic)
{
    if (!m_trackControl)
        return;
    // From music off, -1 becomes 0 and the first track plays.
    ++m_trackIndex;
    if (!m_currentPlaylist || m_trackIndex >= m_currentPlaylist->Count()) {
        const bool wasNegative = m_selection < 0;
        if (!wasNegative && !automatic) {
            int next = m_selection + 1;
            if (next > kCities + 1) {
                // Past the last city comes the most negative user selection, -2 with two user
                // playlists. The index of -1 puts a music-off step before its first track.
                next = -GetUserPlaylistCount();
                m_trackIndex = -1;
            } else {
                m_trackIndex = 0;
            }
            SelectPlaylist(next, false);
        }
        if (wasNegative || automatic)
            m_trackIndex = -1;
    }
    ResumeTrack();
    ShowTrackName(VLCONFIG.mRaceConfig.LocalPlayer());
}

void vlMusic::PreviousTrack(bool automatic)
{
    if (!m_trackControl)
        return;
    --m_trackIndex;
    if (m_trackIndex < 0) {
        if (m_selection < 0 || automatic) {
            // In a user playlist, stepping back from track 0 gives -1, music off; one more step
            // gives -2, which becomes the last entry, 4 in a list of 5.
            if (m_trackIndex == -2)
                m_trackIndex = m_currentPlaylist ? m_currentPlaylist->Count() - 1 : -1;
        } else if (!(m_selection == 0 && m_trackIndex == -1)) {
            int previous = m_selection - 1;
            // Before the first user playlist comes the last city. With none loaded, going back
            // from 0 gives -1, which is below 0 and wraps at once.
            if (previous < -GetUserPlaylistCount())
                previous = kCities + 1;
            // Not started here, because starting would set the index to 0; the last entry is
            // chosen next and ResumeTrack plays it.
            SelectPlaylist(previous, false);
            m_trackIndex = m_currentPlaylist ? m_currentPlaylist->Count() - 1 : -1;
        }
    }
    ResumeTrack();
    ShowTrackName(VLCONFIG.mRaceConfig.LocalPlayer());
}

void vlMusic::SelectPlaylist(int selection, bool start)
{
    // Choosing the same list again does not restart its track.
    if (selection == m_selection)
        return;
    if (selection < 0) {
        // A refused choice returns before m_selection is written, so the selection and the current
        // playlist stay in step.
        if (!PlaylistOf(selection))
            return;
        m_currentPlaylist = PlaylistOf(selection);
    } else if (selection == 0) {
        m_currentPlaylist = m_everythingPlaylist.get();
    } else if (selection == 1) {
        // The base may be career or follow music, so selection 1 gives whatever the race calls for
        // at the moment.
        m_currentPlaylist = m_basePlaylist;
    } else if (selection <= kCities + 1) {
        vlPlaylist* city = PlaylistOf(selection);
        if (!city || city->Count() == 0)
            return;
        m_currentPlaylist = city;
    } else {
        return;
    }
    m_selection = selection;
    if (start) {
        m_trackIndex = 0;
        ResumeTrack();
    }
}

bool vlMusic::GetTrackName(char* buffer, int size) const
{
    if (!m_currentPlaylist || m_trackIndex == -1 || !IsAudible()) {
        // Music that is off or inaudible has a name of its own, which GetTrackText looks up like a
        // track's.
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", kMusicOff);
        return true;
    }
    return m_currentPlaylist->GetEntryName(m_currentPlaylist->GetCurrent(), buffer, size);
}

bool vlMusic::GetTrackTitle(wchar_t* buffer, int size) const
{
    if (!m_currentPlaylist || m_trackIndex == -1 || m_currentPlaylist->Count() == 0 || !IsAudible())
        return false;
    return m_currentPlaylist->GetTitle(buffer, size);
}

void vlMusic::GetTrackText(char* buffer, int size) const
{
    wchar_t title[kTitleSize];
    // Tries three sources in turn: the track's own title, the string table's text for its name,
    // then the name itself.
    if (GetTrackTitle(title, kTitleSize)) {
        Narrow(title, buffer, size);
        return;
    }
    char name[vlPlaylist::kEntrySize + 1] = "";
    GetTrackName(name, sizeof name);
    char  separator = '\\';
    char* first = std::strchr(name, separator);
    if (!first) {
        separator = '/';
        first = std::strchr(name, separator);
    }
    // Builds the string key from the first two path parts: "song\music\mix" becomes "song_music".
    // A backslash is looked for first, and a slash if there is none.
    if (first) {
        *first = '_';
        if (char* next = std::strchr(first + 1, separator))
            *next = '\0';
    }
    // The table may not be ready, and an entry may lack text; both cases show the shortened name.
    const txtStringEntry* entry = STRINGTABLE.IsReady() ? STRINGTABLE.Get(name) : nullptr;
    if (entry && entry->text)
        Narrow(entry->text, buffer, size);
    else
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", name);
}

void vlMusic::ShowTrackName(int player) const
{
    const vlPlayer* owner = vlGetPlayer(player);
    hudHud*         hud = owner ? owner->GetHud() : nullptr;
    // A player without a HUD, or no such player, shows nothing.
    if (!hud)
        return;
    char text[hudHud::kTextSize];
    GetTrackText(text, sizeof text);
    hud->SetElementText(hudHud::kTrackNameElement, text);
    hud->ShowElement(hudHud::kTrackNameElement);
}
