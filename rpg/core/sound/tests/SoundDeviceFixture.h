#pragma once
// A test fixture for sound objects: the process's sound device, initialised, at full volume,
// unmuted, with effects scale 1, 16 voices per group and no ducking; a data folder for sound
// files; the headless capture cleared. Sounds made with Make are unloaded and deleted
// afterwards, newest first.

#include "rpg/core/sound/SoundBuffer.h"
#include "rpg/core/sound/SoundSystem.h"

#include "platform/audio/Gain.h"
#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/win32/system/Clock.h"

#include "../../tests/DataFolderTest.h"
#include "WaveFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

class SoundDeviceTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        system = GetSoundSystem();
        ASSERT_NE(system, nullptr);
        ASSERT_TRUE(system->Init());
        system->SetMuted(false);
        system->SetMasterVolume(0);
        system->SetEffectsScale(1);
        system->SetMaxVoices(16);
        system->SetDuck(false);
        HeadlessAudioClearCapture();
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

    // A mono 44100 Hz 16-bit file holding `value` for `milliseconds`, then `second` for as long.
    static std::string ConstantWave(std::int16_t value, int milliseconds, std::int16_t second = 0, bool twoParts = false)
    {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(44100 * milliseconds / 1000), value);
        if (twoParts) samples.resize(2 * samples.size(), second);
        return Riff(Chunk("fmt ", PcmFormat(1, 16, 44100)) + Chunk("data", Samples(samples)));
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
