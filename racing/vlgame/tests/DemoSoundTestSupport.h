#pragma once
// For the tests that listen to the demo through the headless output: whether a car's engine
// and tyre squeal play, the energy of the mix, whole and in the squeal's and the impacts'
// bands, and how its loudness swings.

#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

// The energy of a stretch of the mix in the squeal's band: the tyres' squeal is noise round
// 2.6 kHz, the engine a 60 Hz hum below 900 Hz, so the second difference of each channel keeps
// the squeal and all but drops the hum.
struct SquealBand {
    double      squares = 0.0;
    std::size_t samples = 0;

    void Add(const std::vector<std::int16_t>& stereo)
    {
        for (std::size_t i = 4; i < stereo.size(); ++i) {
            const double d = double(stereo[i]) - 2.0 * stereo[i - 2] + stereo[i - 4];
            squares += d * d;
        }
        samples += stereo.size() > 4 ? stereo.size() - 4 : 0;
    }
    double Rms() const { return samples ? std::sqrt(squares / double(samples)) : 0.0; }
};

// The energy of a stretch of the mix in the crunch band of the demo's impacts, noise up to
// 6 kHz: the fourth difference of each channel passes it and all but drops the squeal (near 75
// times weaker at 2.6 kHz than at 8 kHz) and the engine's hum.
struct CrunchBand {
    double      squares = 0.0;
    std::size_t samples = 0;

    void Add(const std::vector<std::int16_t>& stereo)
    {
        for (std::size_t i = 8; i < stereo.size(); ++i) {
            const double d = double(stereo[i]) - 4.0 * stereo[i - 2] + 6.0 * stereo[i - 4] - 4.0 * stereo[i - 6] + stereo[i - 8];
            squares += d * d;
        }
        samples += stereo.size() > 8 ? stereo.size() - 8 : 0;
    }
    double Rms() const { return samples ? std::sqrt(squares / double(samples)) : 0.0; }
};

// The loudness of the mix every 10 ms, and how much it swings at a given rate: the police
// helicopter's rotor is a low noise beating 12 times a second, which the engines and tyres do
// not.
struct LoudnessSwing {
    static constexpr int kBlock = 441;   // 10 ms of the 44100 Hz output
    std::vector<double> loudness;        // the root mean square of each 10 ms
    double              squares = 0.0;
    int                 filled = 0;

    void Add(const std::vector<std::int16_t>& stereo)
    {
        for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
            const double mono = 0.5 * (double(stereo[i]) + stereo[i + 1]);
            squares += mono * mono;
            if (++filled == kBlock) {
                loudness.push_back(std::sqrt(squares / kBlock));
                squares = 0.0;
                filled = 0;
            }
        }
    }
    // The size of the loudness's swing at `hertz`, as a share of its mean.
    double At(double hertz) const
    {
        if (loudness.empty())
            return 0.0;
        double mean = 0.0;
        for (const double l : loudness)
            mean += l;
        mean /= double(loudness.size());
        const double step = 2.0 * std::numbers::pi * hertz * kBlock / 44100.0;
        double       re = 0.0, im = 0.0;
        for (std::size_t k = 0; k < loudness.size(); ++k) {
            re += (loudness[k] - mean) * std::cos(step * double(k));
            im += (loudness[k] - mean) * std::sin(step * double(k));
        }
        return mean > 0.0 ? std::hypot(re, im) / double(loudness.size()) / mean : 0.0;
    }
};

// The plain energy of a stretch of the mix.
struct MixEnergy {
    double      squares = 0.0;
    std::size_t samples = 0;

    void Add(const std::vector<std::int16_t>& stereo)
    {
        for (const std::int16_t sample : stereo)
            squares += double(sample) * sample;
        samples += stereo.size();
    }
    double Rms() const { return samples ? std::sqrt(squares / double(samples)) : 0.0; }
};

inline bool EnginePlaying(const vlCar* car)
{
    vlCarAudio* audio = car ? car->GetCarAudio() : nullptr;
    if (!audio)
        return false;
    for (vlCarAudio::Layer layer : {vlCarAudio::kUnstressed, vlCarAudio::kStressed})
        if (const sndControl3D* control = audio->GetLayer(layer).GetControl(0); control && control->IsPlaying())
            return true;
    return false;
}

inline bool Squealing(const vlCar* car)
{
    vlCarAudio*         audio = car ? car->GetCarAudio() : nullptr;
    const sndControl3D* control = audio ? audio->wheels.GetSquealControl() : nullptr;
    return control && control->IsPlaying() && control->GetVolume() > 0.05f;
}
