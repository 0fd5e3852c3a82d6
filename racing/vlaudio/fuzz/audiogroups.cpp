// The game's volume-group file "tune\audio\default.parFileIO" read as the audio manager reads
// it: one block per group, each with its volume and pause flags, over the manager's eleven
// groups. Malformed values end in the tokenizer's caught fatal report; whatever was read, every
// group's volume stays a number the mixer can use.
// Inputs up to 64 KiB: a group file of many blocks.

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    static datAssetManagerTree assets;
    if (!vlAudioManager::GetInstance())
        vlAudioManager::Create(false);
    vlAudioManager& audio = *vlAudioManager::GetInstance();
    FuzzServeFile(data, size);
    // Each group reads the one file for all of them.
    CatchProcessExit([&] { audio.GetGroup(vlAudioManager::kPauseGroup)->Load(); });
    for (int i = 0; i < vlAudioManager::kGroupCount; ++i) {
        const float volume = audio.GetGroup(static_cast<vlAudioManager::Group>(i))->GetVolume();
        if (!std::isfinite(volume))
            std::abort();
    }
    return 0;
}
