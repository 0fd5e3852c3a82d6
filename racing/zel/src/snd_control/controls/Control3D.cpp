/*
 * Turns the listeners of a frame and a control's position and range into a gain, a pan and a pitch
 * factor. sndSetListener fills shared slots, ListenerTerms reads them, and sndEndListenerFrame
 * turns them into the previous frame's values, so controls must update between the two calls.
 * Setters and ListenerTerms mostly just store values and raise bits in m_flags, which ApplyChanges
 * receives as its argument and passes on to the voice. m_inactive separates a control that has
 * nothing to do from a loop that waits, out of range, to be heard again.
 */
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/banks/Sound.h"
#include "racing/zel/src/snd_control/voices/Voice.h"

#include <algorithm>
#include <cmath>

namespace {
sndListener g_listeners[kMaxListeners];
// Both the number of listeners set this frame and the next free slot.
int         g_listenerCount = 0;
float       g_reverbLevel = 0.0f;
float       g_doppler = 1.0f;

bool Is3DAvailable()
{
    const sndSystem* system = sndSystem::GetInstance();
    return system && system->Is3DAvailable();
}
}  // namespace

int          sndListenerCount() { return g_listenerCount; }
sndListener& sndGetListener(int index) { return g_listeners[index]; }
void         sndSetDopplerFactor(float factor) { g_doppler = factor; }
float        sndGetDopplerFactor() { return g_doppler; }

void sndSetListener(const Vector3 matrix[4], const Vector3* hearing, bool noDoppler)
{
    sndSystem* system = sndSystem::GetInstance();
    if (!system || !system->IsEnabled())
        return;
    // The count restarts too, so after a fifth call ListenerTerms searches slot 0 alone.
    if (g_listenerCount == kMaxListeners)
        g_listenerCount = 0;
    const int index = g_listenerCount;
    if (system->Is3DAvailable()) {
        Vector3 forward = matrix[2];
        const float length = forward.Mag();
        // A zero forward vector stays as it is, since scaling it would divide by zero.
        if (length > 0)
            forward.Scale(1.0f / length);
        // The command carries integers: positions lose their fraction (12.7 goes as 12) and the
        // unit direction goes in thousandths (0.5 as 500), with x and z negated.
        const std::int32_t words[7] = {index,
                                       static_cast<std::int32_t>(matrix[3].x), static_cast<std::int32_t>(matrix[3].y),
                                       static_cast<std::int32_t>(matrix[3].z), static_cast<std::int32_t>(-forward.x * 1000.0f),
                                       static_cast<std::int32_t>(forward.y * 1000.0f), static_cast<std::int32_t>(-forward.z * 1000.0f)};
        system->Queue().Queue(sndTypeSystem, sndCmdListener, words, 7);
    }
    sndListener& listener = g_listeners[index];
    listener.right = matrix[0];
    listener.up = matrix[1];
    listener.forward = matrix[2];
    listener.position = matrix[3];
    // Distance and Doppler are measured from the hearing point, while the pan direction is taken
    // from the matrix position.
    listener.hearing = hearing ? *hearing : matrix[3];
    listener.noDoppler = noDoppler;
    ++g_listenerCount;
}

void sndEndListenerFrame()
{
    // All slots are copied, used or not, and keep their current values. Only the count says which
    // ones are valid.
    for (sndListener& listener : g_listeners) {
        listener.prevRight = listener.right;
        listener.prevUp = listener.up;
        listener.prevForward = listener.forward;
        listener.prevPosition = listener.position;
        listener.prevHearing = listener.hearing;
        listener.noDoppler = false;
    }
    g_listenerCount = 0;
}

void sndSetReverbLevel(float level)
{
    if (level == g_reverbLevel)
        return;
    sndSystem* system = sndSystem::GetInstance();
    if (system && system->IsEnabled())
        system->Queue().Queue(sndTypeSystem, sndCmdReverbLevel, 0, sndGainToCommand(level), sndGainToCommand(level));
    g_reverbLevel = level;
}

sndControl3D::sndControl3D(const char* name) : sndControl(name) { m_positional = true; }

sndControl3D::~sndControl3D() = default;

void sndControl3D::SetPosition(const Vector3& position)
{
    m_position = position;
    m_flags |= kPosition;
}

void sndControl3D::SetRange(float minimum, float maximum)
{
    if (maximum < minimum) {
        // The old m_minimum stays here: SetRange(20, 10) on a new control leaves 10 and gives a
        // maximum of 160.
        m_maximum = 8.0f * minimum;
    } else {
        // The floor keeps the minimum above zero, as ListenerTerms divides by a distance clamped
        // to it.
        m_minimum = std::max(minimum, 0.25f);
        m_maximum = maximum;
    }
    m_maximum2 = m_maximum * m_maximum;
    m_flags |= kRange;
}

void sndControl3D::ListenerTerms()
{
    // With no listener set, slot 0 goes back to its defaults, so the control is heard from the
    // origin along the world axes.
    if (g_listenerCount == 0) {
        sndListener& listener = g_listeners[0];
        listener = sndListener{};
    }
    const int count = std::max(g_listenerCount, 1);
    int nearest = 0;
    float best = 0.0f;
    for (int i = 0; i < count; ++i) {
        Vector3 offset = m_position;
        offset.Subtract(g_listeners[i].hearing);
        const float d2 = offset.Mag2();
        // The strict comparison lets the lower index win a tie.
        if (i == 0 || d2 < best) {
            best = d2;
            nearest = i;
        }
    }
    m_nearest = nearest;
    const sndListener& listener = g_listeners[nearest];
    float gain = 0.0f;
    float pan = 0.0f;
    if (best <= m_maximum2) {
        const float d = std::sqrt(best);
        const float x = std::clamp(d, m_minimum, m_maximum);
        // With a range of 10 to 100, distance 20 gives (10 / 20)^2 = 0.25, anything nearer than 10
        // gives 1, and 100 gives 0.01 before the drop to silence.
        gain = (m_minimum / x) * (m_minimum / x);
        const std::uint32_t panMode = m_mode & kPanMask;
        if (panMode == kPanRandom) {
            pan = static_cast<float>(coreRand()) / 32768.0f;
        } else if (panMode != kPanCentre && d > 0.0f) {
            Vector3 u = m_position;
            u.Subtract(listener.position);
            u.Scale(1.0f / d);
            pan = u.Dot(listener.right);
            // Half mode stays within half the width. Otherwise directions on one side of the right
            // axis are folded to 1..3: with right = (1, 0, 0), u = (0.6, 0, -0.8) pans to 0.6 and
            // u = (0.6, 0, 0.8) to 1.4.
            if (panMode == kPanHalf)
                pan *= 0.5f;
            else if (u.z * listener.right.x - u.x * listener.right.z > 0.0f)
                pan = 2.0f - pan;
        }
        if ((m_mode & kDoppler) && !listener.noDoppler) {
            Vector3 before = m_previous;
            before.Subtract(listener.prevHearing);
            const float p = before.Mag();
            float r;
            if (m_mode & kDistancePitch) {
                r = d / m_maximum;
                // Halfway to the maximum, r is 0.5: a control coming nearer gets 1.5, one that
                // recedes or stands still 0.75.
                r = d < p ? 1.0f + r : 1.0f - r * 0.5f;
            } else {
                // The frame rate turns the change in distance over one frame into a speed. Coming
                // nearer by 1 unit a frame at 30 frames a second gives 330 / (330 - 30) = 1.1.
                float k = datFrameTimer::FramesPerSecond() * g_doppler;
                if (m_mode & kHalfDoppler)
                    k *= 0.5f;
                if (m_mode & kDoubleDoppler)
                    k *= 2.0f;
                r = 330.0f / ((d - p) * k + 330.0f);
            }
            r = std::clamp(r, 0.125f, 4.0f);
            // The comparison is with the last value stored, so a slow drift still gets through
            // once it adds up to more than 0.001.
            if (std::fabs(r - m_doppler) > 0.001f) {
                m_doppler = r;
                m_flags |= kFrequency;
            }
        }
    }
    SetDistanceGain(gain);
    // With 3D available the voice gets a relative position from ApplyChanges instead of a pan.
    if (!Is3DAvailable()) {
        pan = std::clamp(pan, -1.0f, 3.0f);
        if (std::fabs(pan - m_pan) > 0.02f)
            SetPan(pan);
    }
}

void sndControl3D::SetDistanceGain(float gain)
{
    if (gain != m_distanceGain) {
        m_distanceGain = gain;
        m_flags |= kVolume;
    }
}

void sndControl3D::Play()
{
    m_positional = (m_mode & kPanMask) == kPanPositional;
    // The distance gain starts at 0, so it must be worked out before the test below, or a first
    // Play would count as out of range.
    if (m_flags & (kPosition | kRange))
        ListenerTerms();
    if (m_distanceGain == 0.0f) {
        // A loop out of range stays active so that Update can start it later; a one-shot is
        // dropped.
        m_inactive = !(m_sound && m_sound->IsLooped());
        return;
    }
    m_inactive = false;
    sndControl::Play();
}

void sndControl3D::Stop()
{
    sndControl::Stop();
    // Without this, Update would start a stopped loop again.
    m_inactive = true;
}

void sndControl3D::Update()
{
    if (m_inactive) {
        // Keeps the Doppler from seeing a jump when the control next plays.
        m_previous = m_position;
        return;
    }
    ListenerTerms();
    // Must follow ListenerTerms, which still needs the position of the frame before.
    m_previous = m_position;
    const bool looped = m_sound && m_sound->IsLooped();
    // A stopped control with pending changes goes on to the other branches: a loop coming back
    // into range has its volume flagged by SetDistanceGain and is played again.
    if (m_flags == 0 || m_state != kStopped)
        sndControl::Update();
    else if (!looped)
        m_inactive = true;
    else if (m_distanceGain != 0.0f)
        Play();
}

void sndControl3D::ApplyChanges(int flags)
{
    sndControl::ApplyChanges(flags);
    if (!Is3DAvailable() || !m_voice)
        return;
    if (flags & kPosition) {
        if (g_listenerCount == 0) {
            m_voice->SetRelativePosition(m_position.x, m_position.y, m_position.z);
        } else {
            const sndListener& listener = g_listeners[m_nearest];
            Vector3 offset = m_position;
            offset.Subtract(listener.position);
            // Projects the offset on the listener's axes: with default axes at (10, 0, 0), a
            // control at the origin lies at (-10, 0, 0).
            m_voice->SetRelativePosition(offset.Dot(listener.right), offset.Dot(listener.up), offset.Dot(listener.forward));
        }
    }
    if (flags & kRange)
        m_voice->SetRange(m_minimum, m_maximum);
}
