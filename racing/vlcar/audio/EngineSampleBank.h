#pragma once
// vlEngineSampleBank: one layer of a car's engine sound. Up to five looping samples, each
// recorded at one engine speed (`MidRPM`) and valid over a band of RPM; the layer plays the one
// or two samples whose bands hold the current RPM, cross-fading linearly where a band overlaps
// the next and pitching each by RPM / `MidRPM` times the layer's frequency scale. The car audio
// owns three layers and sets each one's RPM (through a level of 0 to 1 between `MinRPMRec` and
// `MaxRPMRec`), volume and position every frame.
//
// Tune block (inside the car audio's "Unstressed" or "Stressed"): `MinRPMRec`, `MaxRPMRec`, then
// "Range0" to "Range4", each `Sample`, `MinRPM`, `MidRPM`, `MaxRPM`. Only the ranges from 0 up
// to the first one without a sample sound. CheckTune replaces a `MidRPM` that is not a positive
// finite number (a zero divisor of the pitch) and non-finite band limits by the range's
// defaults, with a warning. The layer owns its controls; ShareRanges copies the other layer's
// ranges (the overload layer plays the stressed layer's samples). Main thread only; Update
// allocates nothing.

#include "racing/zel/src/math/Vector.h"

#include <array>
#include <memory>

class datParser;
class sndControl3D;
class sndVolumeGroup;

class vlEngineSampleBank {
public:
    static constexpr int kMaxRanges = 5;
    static constexpr int kNameSize = 32;

    struct Range {
        char  Sample[kNameSize] = {};
        float MinRPM = 0.0f;
        float MaxRPM = 0.0f;
        float MidRPM = 0.0f;
    };
    struct Output {
        float volume = 1.0f;
        float frequency = 0.0f;
    };

    vlEngineSampleBank();
    ~vlEngineSampleBank();
    vlEngineSampleBank(const vlEngineSampleBank&) = delete;
    vlEngineSampleBank& operator=(const vlEngineSampleBank&) = delete;

    // The five default bands (0-2000 mid 1000, then every 3000 RPM), no samples.
    void SetDefaults();
    // Takes the other layer's ranges, volume and recorded RPM span; keeps its own frequency scale.
    void ShareRanges(const vlEngineSampleBank& other);
    void AddFields(datParser& parser);
    // Mends the values that the pitch divides by; `owner` names the layer in the warning.
    void CheckTune(const char* owner);
    // One control per range from 0 up to the first without a sample, in `group`, Doppler at
    // double strength, heard between 15 and 60, silent until mixed.
    void CreateControls(sndVolumeGroup* group);
    void SetLevel(float level) { m_rpm = MinRPMRec + (MaxRPMRec - MinRPMRec) * level; }
    void SetPosition(const Vector3& position) { m_position = position; }
    void SetVolume(float volume) { m_volume = volume; }
    void SetFrequencyScale(float scale) { m_frequencyScale = scale; }
    void Mix();
    void Update();
    void Stop();

    int           GetCount() const { return m_count; }
    float         GetRPM() const { return m_rpm; }
    const Output& GetOutput(int range) const { return m_outputs[range]; }
    Range&        GetRange(int range) { return m_ranges[range]; }
    sndControl3D* GetControl(int range) const { return range < m_count ? m_controls[range].get() : nullptr; }

    float MinRPMRec = 1000.0f;
    float MaxRPMRec = 5500.0f;

private:
    std::array<Range, kMaxRanges>                         m_ranges{};
    std::array<Output, kMaxRanges>                        m_outputs{};
    std::array<std::unique_ptr<sndControl3D>, kMaxRanges> m_controls;
    int                                                   m_count = 0;
    float                                                 m_frequencyScale = 1.0f;
    float                                                 m_rpm = 0.0f;
    float                                                 m_volume = 1.0f;
    Vector3                                               m_position{0.0f, 0.0f, 0.0f};
};
