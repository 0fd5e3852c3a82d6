/*
 * Mixes the step tracks of a channel into one motor value. AddTrack fills a free slot, Update has
 * Step advance a channel whose timer has passed the interval, and SetChannel sends a changed value
 * to the device and restarts that timer. A channel's running count must match its filled slots,
 * because Update silences the motor by it.
 */
#include "racing/zel/src/vehicle/driver/Feedback.h"

namespace {

constexpr float        kPulse[] = {1.0f, 0.0f, 1.0f, 0.0f};
constexpr float        kFade[] = {1.0f, 0.9f, 0.7f, 0.4f};
constexpr std::int32_t kPriorities[] = {1, 1, 1, 1};

} // namespace

// Clears the tracks without calling the device.
vehFeedback::~vehFeedback() { Stop(false); }

bool vehFeedback::SetEnabled(bool on)
{
    if (!m_device)
        return false;
    m_enabled = on ? 1 : 0;
    return true;
}

bool vehFeedback::SetInterval(float seconds)
{
    // The negated test also turns away a NaN; the maximum itself is refused.
    if (!(seconds < m_maxInterval))
        return false;
    m_interval = seconds;
    return true;
}

int vehFeedback::SetChannel(int channel, float value)
{
    if (m_device && IsChannel(channel)) {
        m_values[channel] = value;
        m_timers[channel].Reset();
        m_device->SetMotor(channel, value);
    }
    return 0;
}

bool vehFeedback::AddTrack(int channel, int length, const float* values, const std::int32_t* priorities)
{
    if (!IsChannel(channel) || !values || !priorities || length <= 0)
        return false;
    for (Track& track : m_tracks[channel])
        if (!track.values) {
            track = {values, priorities, length, 0};
            ++m_running[channel];
            return true;
        }
    return false;
}

bool vehFeedback::PlayPattern(int pattern)
{
    if (pattern != 0)
        return false;
    // Both calls run before their results are joined, so a full channel 0 does not keep the fade
    // off channel 1.
    const bool first = AddTrack(0, 4, kPulse, kPriorities);
    const bool second = AddTrack(1, 4, kFade, kPriorities);
    return first && second;
}

void vehFeedback::Free(int channel, Track& track)
{
    track = Track{};
    --m_running[channel];
}

float vehFeedback::Step(int channel)
{
    if (!IsChannel(channel))
        return 0.0f;
    std::int32_t bestPriority = -1;
    float        best = 0.0f;
    for (Track& track : m_tracks[channel]) {
        if (!track.values)
            continue;
        // A running track moves on even when another outranks it, so its timing does not slip.
        const int p = track.position++;
        if (p < track.length) {
            const std::int32_t priority = track.priorities[p];
            const float        value = track.values[p];
            if (priority > bestPriority || (priority == bestPriority && value > best)) {
                bestPriority = priority;
                best = value;
            }
        }
        // A track of length 4 is freed by the same call that reads its step 3.
        if (p + 1 >= track.length)
            Free(channel, track);
    }
    return best;
}

bool vehFeedback::Update()
{
    if (!m_device)
        return false;
    // The base count of 0 means that no channel is stepped unless a derived class overrides
    // GetChannelCount.
    for (int c = 0; c < GetChannelCount() && c < kChannels; ++c) {
        // Timer::GetTicks takes the difference unsigned, so a wrap of the counter is harmless.
        if (static_cast<float>(m_timers[c].GetTicks()) * Timer::SecondsPerTick() <= m_interval)
            continue;
        if (m_running[c] == 0) {
            // A finished track leaves its last value on the motor, 0.4 for the fade; this turns it
            // off one interval later.
            if (m_values[c] > 0.0f)
                SetChannel(c, 0.0f);
            continue;
        }
        const float v = Step(c);
        if (v != m_values[c])
            SetChannel(c, v);
    }
    return true;
}

void vehFeedback::Stop(bool resetOutputs)
{
    for (int c = 0; c < kChannels; ++c) {
        for (Track& track : m_tracks[c])
            track = Track{};
        m_running[c] = 0;
    }
    if (m_device && resetOutputs) {
        SetChannel(0, 0.0f);
        SetChannel(1, 0.0f);
    }
}
