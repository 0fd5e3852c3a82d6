#pragma once
// A test fixture for sound objects: the process's sound device, initialised, at full volume,
// unmuted, with effects scale 1, 16 voices per group and no ducking; a data folder for sound
// files; the headless capture cleared. Sounds made with Make are unloaded and deleted
// afterwards, newest first. The free helpers serve tests that hear the game's sounds through
// other fixtures.

#include "rpg/core/sound/devices/SoundBuffer.h"
#include "rpg/core/sound/devices/SoundSystem.h"

#include "platform/audio/Gain.h"
#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/win32/system/Clock.h"

#include "../../tests/DataFolderTest.h"
#include "WaveFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

// Opens the process's sound device as the fixture below has it; null when it cannot be opened.
inline CSoundSystem* OpenTestSoundDevice()
{
    CSoundSystem* system = GetSoundSystem();
    if (!system || !system->Init()) return nullptr;
    system->SetMuted(false);
    system->SetMasterVolume(0);
    system->SetEffectsScale(1);
    system->SetMaxVoices(16);
    system->SetDuck(false);
    HeadlessAudioClearCapture();
    return system;
}

// A mono 44100 Hz 16-bit file holding `value` for `milliseconds`, then `second` for as long.
inline std::string ConstantWaveFile(std::int16_t value, int milliseconds, std::int16_t second = 0, bool twoParts = false)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(44100 * milliseconds / 1000), value);
    if (twoParts) samples.resize(2 * samples.size(), second);
    return Riff(Chunk("fmt ", PcmFormat(1, 16, 44100)) + Chunk("data", Samples(samples)));
}

// How often a constant-valued sound played alone at full volume was heard: the separate runs of
// captured stereo frames holding its value on both sides.
inline int CountCapturedRuns(const std::vector<std::int16_t>& capture, std::int16_t value)
{
    const long level = std::lround(value * AudioGain(0));
    int        runs = 0;
    bool       inRun = false;
    for (std::size_t i = 0; i + 1 < capture.size(); i += 2) {
        const bool match = capture[i] == level && capture[i + 1] == level;
        runs += match && !inRun ? 1 : 0;
        inRun = match;
    }
    return runs;
}

class SoundDeviceTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        system = OpenTestSoundDevice();
        ASSERT_NE(system, nullptr);
    }
    void TearDown() override
    {
        for (auto sound = sounds.rbegin(); sound != sounds.rend(); ++sound) {
            (*sound)->Unload();
            delete *sound;
        }
        system->StopAll();
        system->SetDuck(false);
        DataFolderTest::TearDown();
    }

    CSoundBuffer* Make()
    {
        sounds.push_back(system->CreateBuffer());
        return sounds.back();
    }

    static std::string ConstantWave(std::int16_t value, int milliseconds, std::int16_t second = 0, bool twoParts = false)
    {
        return ConstantWaveFile(value, milliseconds, second, twoParts);
    }

    // A loaded sound of a constant-valued file.
    CSoundBuffer* LoadConstant(const std::string& name, std::int16_t value, int milliseconds, bool loop)
    {
        Put("Data/" + name, ConstantWave(value, milliseconds));
        CSoundBuffer* sound = Make();
        EXPECT_TRUE(sound->Load(name.c_str(), loop, false, 0));
        return sound;
    }

    // The left and right samples of the last captured frame; lets `milliseconds` pass first.
    static std::pair<int, int> LastFrameAfter(int milliseconds)
    {
        Sleep(milliseconds);
        const std::vector<std::int16_t> capture = HeadlessAudioCapture();
        return capture.size() < 2 ? std::pair{-1, -1} : std::pair<int, int>{capture[capture.size() - 2], capture.back()};
    }

    // The captured level of a full-scale value played at a device volume.
    static int Level(int value, long volume) { return static_cast<int>(std::lround(value * AudioGain(volume))); }

    CSoundSystem*              system = nullptr;
    std::vector<CSoundBuffer*> sounds;
};
