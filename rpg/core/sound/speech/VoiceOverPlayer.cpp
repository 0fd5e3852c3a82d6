/*
 * Keeps a single player instance and decides for a requested line whether it may speak, from which
 * file, how loud and to which side. Play settles the refusals by setting, priority, missing file
 * and distance first, and only then stops, places and starts the stream. Ducking switched on by a
 * successful Play is lifted by a later Update, so the frame has to keep calling
 * UpdateVoiceOverPlayer.
 */
#include "rpg/core/sound/speech/VoiceOverPlayer.h"

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/shell/GameServices.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/sound/devices/SoundSystem.h"
#include "rpg/core/sound/speech/VoicePosition.h"
#include "rpg/core/text/TextRoutines.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

CVoiceOverPlayer* g_pPlayer = nullptr;

// Runs as a shutdown callback of the sound system; clearing the pointer turns later updates into
// no-ops and lets the next GetVoiceOverPlayer build a new player.
void DestroyPlayer()
{
    delete g_pPlayer;
    g_pPlayer = nullptr;
}

bool EndsWith(const std::string& name, const char* suffix)
{
    const std::size_t length = std::strlen(suffix);
    // The size test comes first, so the pointer arithmetic never starts before the beginning of
    // the name.
    return name.size() >= length && StrCompareNoCaseN(name.c_str() + name.size() - length, suffix, length) == 0;
}

// The name with one extension swapped for another, when it carries it.
std::string Swapped(const std::string& name, const char* from, const char* to)
{
    return (EndsWith(name, from) ? name.substr(0, name.size() - std::strlen(from)) : name) + to;
}

// The file a line is spoken from: as named, else as ".ogg", else as ".wav"; empty when none.
std::string ResolveLine(const char* name)
{
    // For "hello.ogg" the candidates are "hello.ogg", "hello.ogg.ogg" and "hello.wav": a suffix
    // that does not match is kept and the new one appended.
    for (const std::string& candidate : {std::string(name), Swapped(name, ".wav", ".ogg"), Swapped(name, ".ogg", ".wav")})
        if (FileExists(candidate.c_str(), 0)) return candidate;
    return {};
}

} // namespace

CVoiceOverPlayer* GetVoiceOverPlayer()
{
    if (g_pPlayer) return g_pPlayer;
    auto* player = new CVoiceOverPlayer;
    if (!player->GetStream().HasState()) {
        // Nothing is kept on failure, so a later call tries again.
        delete player;
        return nullptr;
    }
    g_pPlayer = player;
    // The stream's buffer belongs to the device: it goes before the device does.
    if (CSoundSystem* system = GetSoundSystem()) system->RegisterShutdownCallback(DestroyPlayer);
    return g_pPlayer;
}

void UpdateVoiceOverPlayer()
{
    if (g_pPlayer) g_pPlayer->Update();
}

bool CVoiceOverPlayer::Play(const char* name, int priority, float* duration, const SVoiceSpeaker* speaker)
{
    if (duration) *duration = 0.0f;
    if (!name || IniGetInt(ConfigFileName, ConfigSection, "Play Voiceovers", 1) == 0) return false;
    // A finished line leaves its priority behind; without this reset it would go on refusing lower
    // ones.
    if (!m_Stream.IsPlaying()) m_nPriority = 0;
    if (priority < m_nPriority) return false;
    const std::string file = ResolveLine(name);
    if (file.empty()) return false;
    SVoicePlacement placement{};
    if (speaker) {
        // Distance is judged before Stop, so a speaker out of range leaves the current line
        // speaking.
        if (!PlacementOf(*speaker, placement)) return false;
        m_Stream.Stop();
        Apply(placement);
    }

    m_nPriority = priority;
    if (m_bSuppressed || !m_Stream.Start(file.c_str(), 0, false)) return false;
    if (speaker) Apply(placement);
    if (CSoundSystem* system = GetSoundSystem()) system->SetDuck(true);
    m_bDucking = true;
    if (duration) *duration = m_Stream.GetDuration();
    return true;
}

bool CVoiceOverPlayer::PlacementOf(const SVoiceSpeaker& speaker, SVoicePlacement& placement)
{
    float viewX = 0, viewY = 0;
    const auto getViewPosition = GetGameServices().getViewPosition;
    if (!getViewPosition || !getViewPosition(&viewX, &viewY)) {
        placement = {0, 0};
        return true;
    }
    // Only dx keeps its sign and sets the pan; dy counts through the distance alone.
    const float dx = speaker.x - viewX, dy = speaker.y - viewY;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance >= kVoiceAudibleDistance) return false;
    placement = {VoiceVolumeAt(distance), VoicePanAt(dx)};
    return true;
}

void CVoiceOverPlayer::Apply(const SVoicePlacement& placement)
{
    m_Stream.SetVolume(placement.volume);
    m_Stream.SetPan(placement.pan);
}

void CVoiceOverPlayer::Update()
{
    m_Stream.Update();
    if (!m_bDucking || m_Stream.IsPlaying()) return;
    if (CSoundSystem* system = GetSoundSystem()) system->SetDuck(false);
    m_bDucking = false;
}
