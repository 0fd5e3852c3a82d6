#pragma once
// vehFeedback: a car's vibration feedback sequencer. Two output channels (the two motors of a
// pad), each fed by up to eight step tracks; every step interval a channel takes one step from
// each running track and outputs the value of the highest priority (the larger value on a tie).
// The base knows one pattern (0: a double pulse on channel 0 and a fade on channel 1); the
// game's feedback class adds its own patterns, its channel count and update.
//
// The device that receives the channel values is borrowed and outlives the sequencer; without
// one the sequencer is disabled and does nothing. Tracks borrow their step arrays, which must
// outlive the track (the patterns use static tables). Channel timers take the 32-bit tick
// difference unsigned, so a counter wrap does not stall them. Channels outside 0-1 are ignored.
// The vehicle object owns it. Main thread only; nothing allocates.

#include <cstdint>

#include "racing/zel/src/core/Timer.h"

// What the channel values drive: the pad's motors.
class vehFeedbackDevice {
public:
    virtual ~vehFeedbackDevice() = default;
    virtual void SetMotor(int channel, float value) = 0;
};

class vehFeedback {
public:
    static constexpr int kChannels = 2, kTracks = 8;

    virtual ~vehFeedback();
    // False (and nothing stored) without a device.
    virtual bool SetEnabled(bool on);
    virtual bool IsEnabled() const { return m_enabled != 0; }
    // Takes intervals below the maximum (3 s) only.
    virtual bool SetInterval(float seconds);
    virtual int  GetChannelCount() const { return 0; }
    virtual int  SetChannel(int channel, float value);
    // False when all eight tracks of the channel run.
    virtual bool AddTrack(int channel, int length, const float* values, const std::int32_t* priorities);
    virtual bool PlayPattern(int pattern);
    virtual float Step(int channel);
    virtual bool  Update();
    virtual void  Stop(bool resetOutputs);

    void SetDevice(vehFeedbackDevice* device) { m_device = device; }
    vehFeedbackDevice* GetDevice() const { return m_device; }
    float GetChannelValue(int channel) const { return m_values[channel]; }
    int   GetRunningTracks(int channel) const { return m_running[channel]; }
    bool  IsTrackRunning(int channel, int track) const { return m_tracks[channel][track].values != nullptr; }

private:
    struct Track {
        const float*        values = nullptr;
        const std::int32_t* priorities = nullptr;
        std::int32_t        length = 0;
        std::int32_t        position = -1;
    };
    static bool IsChannel(int channel) { return channel >= 0 && channel < kChannels; }
    void        Free(int channel, Track& track);

    std::uint8_t       m_enabled = 0;
    vehFeedbackDevice* m_device = nullptr;   // borrowed
    float              m_maxInterval = 3.0f;
    Timer              m_timers[kChannels];
    float              m_values[kChannels] = {};
    float              m_interval = 0.1f;
    Track              m_tracks[kChannels][kTracks];
    std::int32_t       m_running[kChannels] = {};
};
