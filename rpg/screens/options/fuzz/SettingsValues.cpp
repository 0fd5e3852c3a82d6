// Reads arbitrary bytes as the game's settings file and takes from it what the options read: the
// seven controls' bindings (each value four comma-separated integers), the sound settings and the
// network options. Whatever the file holds, reading ends, the effects scale is 0 or within
// [0.5, 1], the mixing channels are 32 or 5, and the player's name keeps at most 25 characters.
// Inputs up to 16 KiB: a settings file of a few sections.
#include "rpg/core/shell/settings/SettingsLocation.h"
#include "rpg/core/sound/devices/SoundSystem.h"
#include "rpg/screens/options/ControlConfiguration.h"
#include "rpg/screens/options/DefaultControls.h"
#include "rpg/screens/options/NetGameOptions.h"
#include "rpg/screens/options/SoundOptions.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    char folder[] = "/tmp/fuzz-settings-XXXXXX";
    if (!::mkdtemp(folder) || ::chdir(folder) != 0) std::abort();
    g_GameSettings.Set(".\\Config.INI", "Options");
    if (CSoundSystem* sound = GetSoundSystem()) sound->Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 14)) return 0;
    std::FILE* file = std::fopen("Config.INI", "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    auto controls = MakeDefaultControlConfiguration(true);
    for (std::uint32_t i = 0; i < controls->GetActionCount(); ++i) controls->DescribeBinding(i);
    ApplySoundSettings();
    if (const CSoundSystem* sound = GetSoundSystem()) {
        const float scale = sound->GetEffectsScale();
        if (scale != 0.0f && !(scale >= 0.5f && scale <= 1.0f)) std::abort();
        if (sound->GetMaxVoices() != 32 && sound->GetMaxVoices() != 5) std::abort();
    }
    CNetGameOptions options;
    options.Load();
    if (options.m_Name.GetLength() > static_cast<int>(CNetGameOptions::kMaxNameLength)) std::abort();
    return 0;
}
