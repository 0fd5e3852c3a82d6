#include "rpg/screens/options/SoundOptions.h"

#include "rpg/core/shell/ConfigFile.h"
#include "rpg/core/shell/OptionsServices.h"
#include "rpg/core/sound/MusicPlayer.h"
#include "rpg/core/sound/SoundSystem.h"

namespace {

int ReadInt(const char* key, int defaultValue) { return IniGetInt(ConfigFileName, ConfigSection, key, defaultValue); }

}  // namespace

void ApplySoundSettings()
{
    if (CSoundSystem* sound = GetSoundSystem()) {
        sound->SetMasterVolume(ReadInt("Master Mute", 0) != 0 ? -10000 : ReadInt("Hardware Voume", 10000) - 10000);

        float scale = IniGetFloat(ConfigFileName, ConfigSection, "SFx Voume", 1.0f);
        if (scale < 0.5f || scale > 1.0f) {
            scale = scale < 0.5f ? 0.5f : 1.0f;
            IniWriteFloat(ConfigFileName, ConfigSection, "SFx Voume", scale);
        }
        sound->SetEffectsScale(ReadInt("SFx Mute", 0) != 0 ? 0.0f : scale);

        int voices = ReadInt("Sounds Mixing Channels", 32);
        if (voices != 32 && voices != 5) {
            voices = 32;
            IniWriteInt(ConfigFileName, ConfigSection, "Sounds Mixing Channels", voices);
        }
        sound->SetMaxVoices(voices);
        sound->SetStereo(ReadInt("Stereo Sounds", 1) != 0);
    }
    if (CMusicPlayer* music = GetMusicPlayer())
        music->SetMusicVolume(ReadInt("Music Mute", 0) != 0 ? -3333 : ReadInt("Music Volume", -800));
}
