/*
 * Applies the stored sound settings to the sound system and the music player, and converts slider
 * positions into the volumes those take. The sound window uses the same conversions while its
 * sliders move.
 */
#include "rpg/screens/options/SoundOptions.h"

#include "rpg/core/shell/settings/SettingsLocation.h"
#include "rpg/core/sound/devices/SoundSystem.h"
#include "rpg/core/sound/music/MusicPlayer.h"

#include <cmath>

namespace {

int ReadInt(const char* key, int defaultValue) { return g_GameSettings.GetInt(g_GameSettings.GetSection(), key, defaultValue); }

}  // namespace

void ApplySoundSettings()
{
    const char* section = g_GameSettings.GetSection();
    if (CSoundSystem* sound = GetSoundSystem()) {
        // The stored 0 to 10000 is shifted to -10000 to 0, so 7500 becomes -2500. Muting overrides
        // the volume without changing the stored value, which is there again after unmuting.
        sound->SetMasterVolume(ReadInt("Master Mute", 0) != 0 ? -10000 : ReadInt("Hardware Voume", 10000) - 10000);

        float scale = g_GameSettings.GetFloat(section, "SFx Voume", 1.0f);
        if (scale < 0.5f || scale > 1.0f) {
            scale = scale < 0.5f ? 0.5f : 1.0f;
            g_GameSettings.WriteFloat(section, "SFx Voume", scale);
        }
        sound->SetEffectsScale(ReadInt("SFx Mute", 0) != 0 ? 0.0f : scale);

        int voices = ReadInt("Sounds Mixing Channels", 32);
        if (voices != 32 && voices != 5) {
            voices = 32;
            g_GameSettings.WriteInt(section, "Sounds Mixing Channels", voices);
        }
        sound->SetMaxVoices(voices);
        sound->SetStereo(ReadInt("Stereo Sounds", 1) != 0);
    }
    if (CMusicPlayer* music = GetMusicPlayer())
        music->SetMusicVolume(ReadInt("Music Mute", 0) != 0 ? CMusicPlayer::kSilent : ReadInt("Music Volume", -800));
}

long MasterVolumeOfSlider(int position)
{
    // Position 0 gives -10000 and 10000 gives 0. Position 625 is 0.0625 of the range, whose fourth
    // root is 0.5, so it gives -5000.
    return std::lround(std::pow(static_cast<double>(position) * 0.0001, 0.25) * 10000.0 - 10000.0);
}

// Position 0 gives 0.5 and 3333 gives 0.5 + 0.5 = 1.0.
float EffectsScaleOfSlider(int position) { return static_cast<float>(position) * (1.0f / 6666.0f) + 0.5f; }

// Position 2533 gives -800, the default music volume.
long MusicVolumeOfSlider(int position) { return position - 3333L; }
