#pragma once
// Test helpers for streamed sounds: ramp files whose every sample tells where it came from,
// the option that chooses threaded refills, and reading the captured output back as the
// sequence of mono samples that was heard.

#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"

#include "SoundDeviceFixture.h"

#include <algorithm>
#include <string>
#include <vector>

class StreamTest : public SoundDeviceTest {
protected:
    // 44100 Hz mono 16-bit samples, none silent, that repeat only every 7919 samples (a prime,
    // so no ring or refill size lines up with it). They stay small enough for the mixer to
    // carry them exactly at full volume.
    static std::vector<std::int16_t> Ramp(int count)
    {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(1 + i * 7 % 7919);
        return samples;
    }
    static std::string MonoWave(const std::vector<std::int16_t>& samples)
    {
        return Riff(Chunk("fmt ", PcmFormat(1, 16, 44100)) + Chunk("data", Samples(samples)));
    }

    static void SetThreaded(bool threaded) { IniWriteInt(ConfigFileName, ConfigSection, "Use Threaded Stream", threaded ? 1 : 0); }

    // The left channel of what was captured, from the first frame that is not silence on.
    static std::vector<std::int16_t> HeardFromFirstSound()
    {
        const std::vector<std::int16_t> capture = HeadlessAudioCapture();
        std::vector<std::int16_t> heard;
        bool started = false;
        for (std::size_t i = 0; i + 1 < capture.size(); i += 2) {
            started = started || capture[i] != 0;
            if (started) heard.push_back(capture[i]);
        }
        return heard;
    }

    // Sleeps in steps of the refill period until `done` holds or `limit` milliseconds passed;
    // answers the milliseconds slept.
    template <typename Done>
    static int SleepUntil(Done done, int limit)
    {
        int slept = 0;
        for (; slept < limit && !done(); slept += 10) Sleep(10);
        return slept;
    }
};
