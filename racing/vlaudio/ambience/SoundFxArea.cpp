/*
 * Runs an area's sound as a small state machine over the bits in m_flags: a start request leads to
 * Trigger, a successful start turns the request into kPlaying, and the end of the sound leads to a
 * pause or, when looped, to a new request. Trigger first has the control work out its gain from
 * the spheres, and an area that cannot be heard starts nothing. Spheres have to be added before
 * Read, which gives radii only to those already there.
 */
#include "racing/vlaudio/ambience/SoundFxArea.h"

#include "racing/vlaudio/AudioRandom.h"
#include "racing/vlaudio/music/Playlist.h"
#include "racing/vlaudio/speech/RaceSpeech.h"
#include "racing/vleffects/Random.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/Sound.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
constexpr const char kPlaylist[] = "Playlist:";
constexpr float      kDefaultInner = 10.0f;
constexpr float      kDefaultOuter = 100.0f;
constexpr float      kSpeechGap = 2.0f;
}  // namespace

bool vlSoundFxAreaControl::AddSphere(const Vector3& centre, float inner, float outer)
{
    if (GetSphereCount() >= kMaxSpheres)
        return false;
    // The zeros are placeholders; SetSphereRadii fills in the radii together with their squares,
    // so the two cannot disagree.
    m_spheres.push_back({centre, 0, 0, 0, 0});
    SetSphereRadii(GetSphereCount() - 1, inner, outer);
    return true;
}

void vlSoundFxAreaControl::SetSphereRadii(int index, float inner, float outer)
{
    Sphere& sphere = m_spheres[static_cast<std::size_t>(index)];
    sphere.inner = inner;
    sphere.inner2 = inner * inner;
    sphere.outer = outer;
    sphere.outer2 = outer * outer;
}

void vlSoundFxAreaControl::AddModeFlags(std::uint32_t flags)
{
    // Bits gather here and the whole set is passed on, so adding Doppler keeps what PanSetting
    // gave before it.
    m_modeFlags |= flags;
    SetModeFlags(m_modeFlags);
}

int vlSoundFxAreaControl::GatherHearings(Vector3 (&hearings)[kMaxListeners])
{
    const int listeners = sndListenerCount();
    for (int i = 0; i < listeners; ++i)
        hearings[i] = sndGetListener(i).hearing;
    return listeners;
}

float vlSoundFxAreaControl::Gain(const Sphere* spheres, std::size_t count, const Vector3* hearings, int listeners)
{
    if (count == 0)
        return 0.0f;
    const Vector3& first = spheres[0].centre;
    int nearest = 0;
    float best = 0.0f;
    // Distance to the first sphere alone picks the listener; the other spheres are then judged
    // from that same position.
    for (int i = 0; i < listeners; ++i) {
        Vector3 offset = hearings[i];
        offset.Subtract(first);
        const float d2 = offset.Mag2();
        if (i == 0 || d2 < best) {
            best = d2;
            nearest = i;
        }
    }
    const float x = hearings[nearest].x, y = hearings[nearest].y, z = hearings[nearest].z;
    float gain = 0.0f;
    for (std::size_t s = 0; s < count; ++s) {
        const Sphere& sphere = spheres[s];
        const float dx = x - sphere.centre.x;
        const float dz = z - sphere.centre.z;
        const float h2 = dx * dx + dz * dz;
        if (h2 > sphere.outer2)
            continue;
        // The added 1 lets a listener slightly below the centre still hear the sphere, and it
        // counts in the distance too: level with the centre and 3 away horizontally, d is the root
        // of 10.
        const float dy = y - sphere.centre.y + 1.0f;
        if (dy < 0.0f)
            continue;
        const float d = std::sqrt(dy * dy + h2);
        if (d > sphere.outer)
            continue;
        const float span = sphere.outer - sphere.inner;
        // With radii 10 and 100, d = 55 gives 1 - 45 / 90 = 0.5. Inside the inner radius the
        // result exceeds 1 and is cut below; a span of zero or less must not reach the division.
        float g = span > 0.0f ? 1.0f - (d - sphere.inner) / span : d < sphere.outer ? 1.0f : 0.0f;
        if (g > 1.0f)
            g = 1.0f;
        if (g > gain)
            gain = g;
    }
    return gain;
}

void vlSoundFxAreaControl::ListenerTerms()
{
    Vector3 hearings[kMaxListeners];
    const int listeners = GatherHearings(hearings);
    // Gain reads a hearing position even when given none, so an empty list has to stop here.
    if (listeners == 0)
        return;
    SetDistanceGain(Gain(m_spheres.data(), m_spheres.size(), hearings, listeners));
}

vlSoundFxArea::vlSoundFxArea() = default;

vlSoundFxArea::~vlSoundFxArea() = default;

void vlSoundFxArea::AddSound(const char* name)
{
    if (name && std::strncmp(name, kPlaylist, sizeof kPlaylist - 1) == 0) {
        m_playlist = std::make_unique<vlPlaylist>();
        // A playlist that fails to load is dropped, and its name is not kept as an ordinary sound
        // either.
        if (!m_playlist->Load(name + sizeof kPlaylist - 1))
            m_playlist.reset();
        return;
    }
    vlSoundFxSelector::AddSound(name);
}

void vlSoundFxArea::Read(datAsciiTokenizer& tokens)
{
    vlSoundFxSelector::Read(tokens);
    // The value is a bit mask, not a yes or no: 1 leaves the area unlooped, while 4 or 5 loops it.
    if (tokens.CheckToken("Looped", true) && (tokens.GetInt() & kLooped))
        m_flags |= kLooped;
    if (tokens.CheckToken("MinRetriggerTime", true))
        MinRetriggerTime = tokens.GetFloat();
    if (tokens.CheckToken("MaxRetriggerTime", true))
        MaxRetriggerTime = tokens.GetFloat();
    if (tokens.CheckToken("Volume", true))
        m_control.SetVolume(tokens.GetFloat());
    char in[24];
    char out[24];
    // Radii passed to AddSphere are overwritten here, by the defaults if the data has none. Names
    // count from 1 and the first has no number, so sphere index 1 reads InRadius2.
    for (int i = 0; i < m_control.GetSphereCount(); ++i) {
        std::snprintf(in, sizeof in, i == 0 ? "InRadius" : "InRadius%d", i + 1);
        std::snprintf(out, sizeof out, i == 0 ? "OutRadius" : "OutRadius%d", i + 1);
        const float inner = tokens.CheckToken(in, true) ? tokens.GetFloat() : kDefaultInner;
        const float outer = tokens.CheckToken(out, true) ? tokens.GetFloat() : kDefaultOuter;
        m_control.SetSphereRadii(i, inner, outer);
    }
    if (tokens.CheckToken("PanSetting", true))
        m_control.AddModeFlags(static_cast<std::uint32_t>(tokens.GetInt()));
    if (tokens.CheckToken("Doppler", true) && tokens.GetInt() > 0)
        m_control.AddModeFlags(sndControl3D::kDoppler);
}

bool vlSoundFxArea::IsActive() const
{
    if (m_control.GetState() != sndControl::kStopped)
        return true;
    // A stopped control still counts as active while it is not inactive and holds a looped sound.
    return !m_control.IsInactive() && m_control.GetSound() && m_control.GetSound()->IsLooped();
}

bool vlSoundFxArea::WaitsUnheard() const
{
    // Its Update would only trigger again: the gain, recomputed as 0, leaves the volume 0 and
    // the control stopped, and the start request stands.
    return m_flags == (kStartRequested | kLooped) && m_control.GetDistanceGain() == 0.0f &&
           m_control.GetVolume() == 0.0f && !IsActive();
}

void vlSoundFxArea::Trigger()
{
    m_flags |= kStartRequested;
    if (IsActive())
        m_control.Stop();
    // The volume tested next must reflect where the listener is now. On the silent return the
    // request bit stays set, and Update decides whether to keep it.
    m_control.UpdateGain();
    if (m_control.GetVolume() == 0.0f)
        return;
    if (m_playlist) {
        // The speech speaks the line, not m_control, so this does not make the area active; Say
        // refuses while another line is being said or its primary timer has not passed the gap.
        if (vlAudioManager* audio = vlAudioManager::GetInstance())
            if (vlRaceSpeech* speech = audio->GetSpeech())
                speech->Say(m_playlist.get(), kSpeechGap, false, -1);
        return;
    }
    if (const char* name = PickSound())
        m_control.AttachByName(name);
    m_control.Play();
}

void vlSoundFxArea::Update()
{
    const bool looped = (m_flags & kLooped) != 0;
    if (m_flags & kStartRequested) {
        Trigger();
        // An unheard looped area keeps its request and tries again at the next Update; an unlooped
        // one gives it up and waits out the pause already drawn.
        if (IsActive())
            m_flags = (m_flags & ~kStartRequested) | kPlaying;
        else if (!looped)
            m_flags &= ~kStartRequested;
    } else if (!(m_flags & kPlaying)) {
        if (looped) {
            m_flags = kStartRequested | kLooped;
        } else if (m_retriggerTimer > 0.0f) {
            m_retriggerTimer -= datClock::GetFrameTime();
        } else {
            m_flags |= kStartRequested;
            // Drawn at the request but counted down only once neither bit is set, so the pause
            // runs from the sound's end. With times of 5 and 15 and a draw of 0.3 it lasts 5 + 0.3
            // * 10 = 8 seconds.
            m_retriggerTimer = MinRetriggerTime + vlAudioRandom().Range(0.0f, 1.0f) * (MaxRetriggerTime - MinRetriggerTime);
        }
    } else if (!IsActive()) {
        m_flags &= ~kPlaying;
        if (looped)
            m_flags |= kStartRequested;
    }
}

void vlSoundFxArea::Stop()
{
    m_control.Stop();
    // A looped area stays looped for the next race.
    m_flags &= kLooped;
    // No remaining pause is carried over, so an unlooped area requests a start at its next Update.
    m_retriggerTimer = 0.0f;
    if (m_playlist)
        m_playlist->playsLeft = 1;
}

void vlSoundFxArea::SetVolumeGroup(sndVolumeGroup* group) { m_control.SetVolumeGroup(group); }

void vlSoundFxArea::RegisterStreams(sndBank* bank, bool loop) const
{
    if (!bank)
        return;
    constexpr const char kStream[] = "Stream:";
    for (int i = 0; i < GetNumSounds(); ++i) {
        const char* name = GetSound(i);
        // Only names with this prefix are registered, and without it; other sounds are passed
        // over.
        if (std::strncmp(name, kStream, sizeof kStream - 1) == 0)
            bank->RegisterStream(name + sizeof kStream - 1, loop);
    }
    if (m_playlist)
        m_playlist->RegisterStreams(bank, loop);
}
