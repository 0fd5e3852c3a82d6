/*
 * Drives the 3-D sound controls for a car's horn, gear changes, fire, wind and power-ups. Where a
 * sound has a tune, its fields are read first, then checked, and Init comes last. Between updates
 * the owner mostly records state (a flag, a gear, a speed, a fade timer), and Update turns it into
 * Play, Stop, volume and pitch; SetPosition and Stop act on the controls at once. Before Init
 * there is no control, and the calls that would use one skip it.
 */
#include "racing/vlcar/audio/CarSoundParts.h"

#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include <algorithm>

namespace {
// A null or empty name gives a control without a sample, which the gear change relies on: it
// attaches a sample at each shift.
std::unique_ptr<sndControl3D> MakeControl(const char* sample, sndVolumeGroup* group)
{
    auto control = std::make_unique<sndControl3D>(sample && sample[0] ? sample : nullptr);
    control->SetVolumeGroup(group);
    return control;
}

void StopIfActive(sndControl3D* control)
{
    if (control && control->IsActive())
        control->Stop();
}

// Runs from updates made every frame, so a sound already playing gets no second Play, while one
// that has ended is started again as long as its owner still wants it.
void StartIfIdle(sndControl3D& control)
{
    if (!control.IsActive())
        control.Play();
}

void AddName(datParser& parser, const char* name, char* text, int size)
{
    // The field is a bare char pointer, so the capacity has to carry the array's size to the
    // parser.
    parser.AddField(parString, name, text)->capacity = static_cast<std::uint16_t>(size);
}

constexpr float kFireStartVolume = 0.1f;
constexpr float kFireEndVolume = 0.5f;
constexpr float kFireStartPitch = 1.5f;
constexpr float kFireEndPitch = 1.0f;
constexpr float kFireRampRate = 0.25f;

constexpr const char* kPowerUpSamples[vlPowerUpSounds::kSounds] = {
    "HUD:powerup_sparks", "HUD:powerup_activation", "HUD:powerup_sparks"};
constexpr float kPowerUpFade = 0.5f;
constexpr float kPowerUpStartPitch[vlPowerUpSounds::kSounds] = {1.0f, 1.0f, 0.5f};
constexpr float kPowerUpEndPitch[vlPowerUpSounds::kSounds] = {0.2f, 0.2f, 4.0f};
constexpr float kPowerUpEndPitchFlagged = 4.0f;
}  // namespace

vlHornSound::vlHornSound() = default;
vlHornSound::~vlHornSound() = default;

void vlHornSound::AddFields(datParser& parser)
{
    AddName(parser, "Sample", Sample, kNameSize);
    parser.AddField(parFloat, "Volume", &Volume);
}

void vlHornSound::Init(sndVolumeGroup* group)
{
    // The horn has no CheckTune, so its checks sit here and the tune has to be read before Init.
    // The name is terminated before it is used as a string.
    Sample[kNameSize - 1] = '\0';
    coreCheckFloat(Volume, 1.0f, 0.0f, 1.0f, "vlHornSound", "Volume");
    m_control = MakeControl(Sample, group);
    m_control->SetVolume(Volume);
}

void vlHornSound::SetPosition(const Vector3& position)
{
    if (m_control)
        m_control->SetPosition(position);
}

void vlHornSound::Update()
{
    if (!m_control)
        return;
    if (active)
        StartIfIdle(*m_control);
    else
        StopIfActive(m_control.get());
}

// `active` keeps its value: if it is still set, the next Update starts the horn again.
void vlHornSound::Stop() { StopIfActive(m_control.get()); }

vlGearShiftSound::vlGearShiftSound() = default;
vlGearShiftSound::~vlGearShiftSound() = default;

void vlGearShiftSound::AddFields(datParser& parser)
{
    AddName(parser, "UpSample", UpSample, kNameSize);
    AddName(parser, "DownSample", DownSample, kNameSize);
    parser.AddField(parFloat, "Volume", &Volume);
    parser.AddField(parFloat, "UpShiftRPM", &UpShiftRPM);
    parser.AddField(parFloat, "DownShiftRPM", &DownShiftRPM);
    parser.AddField(parFloat, "MinRPM", &MinRPM);
    parser.AddField(parFloat, "MaxRPM", &MaxRPM);
}

void vlGearShiftSound::CheckTune()
{
    UpSample[kNameSize - 1] = DownSample[kNameSize - 1] = '\0';
    coreCheckFloat(Volume, 1.0f, 0.0f, 1.0f, "vlGearShiftSound", "Volume");
    // Update divides the engine's RPM by one of these two, so neither may be zero.
    coreCheckDivisor(UpShiftRPM, 4000.0f, "vlGearShiftSound", "UpShiftRPM");
    coreCheckDivisor(DownShiftRPM, 3000.0f, "vlGearShiftSound", "DownShiftRPM");
    coreCheckFloat(MinRPM, 1000.0f, "vlGearShiftSound", "MinRPM");
    coreCheckFloat(MaxRPM, 5500.0f, "vlGearShiftSound", "MaxRPM");
}

void vlGearShiftSound::Init(sndVolumeGroup* group)
{
    m_control = MakeControl(nullptr, group);
    m_control->SetModeFlags(sndControl3D::kDoppler);
    m_pending = false;
    lightVolume = fullVolume = 0.0f;
}

void vlGearShiftSound::SetPosition(const Vector3& position)
{
    if (m_control)
        m_control->SetPosition(position);
}

void vlGearShiftSound::SetGear(int gear)
{
    constexpr int kFirstForward = 2;
    // With 2 as the first forward gear, 1 to 2 and 2 to 3 sound as up, 4 to 3 as down, and 2 to 1
    // stays silent. m_gear below follows every call, so the direction is always judged against the
    // last gear reported. Several changes before one update give a single sound, that of the
    // latest forward change.
    if (gear != m_gear && gear >= kFirstForward) {
        m_up = m_gear < gear;
        m_pending = true;
    }
    m_gear = gear;
}

void vlGearShiftSound::Update()
{
    if (!m_control || !m_pending)
        return;
    const char* sample = m_up ? UpSample : DownSample;
    // With the default tune, level 0.5 gives 1000 + 4500 * 0.5 = 3250 RPM: the up sample plays at
    // 3250 / 4000 = 0.81 of its pitch, the down sample at 3250 / 3000 = 1.08.
    const float reference = m_up ? UpShiftRPM : DownShiftRPM;
    // An up-shift follows the full-load volume alone; a down-shift takes the louder layer, so it
    // is also heard with the load off.
    const float volume = m_up ? fullVolume : std::max(lightVolume, fullVolume);
    if (sample[0] != '\0') {
        m_control->AttachByName(sample);
        m_control->SetFrequency(m_rpm / reference);
        m_control->SetVolume(volume * Volume);
        m_control->Play();
    }
    // Cleared even when no sample is named, so such a change is dropped and not kept for a later
    // frame.
    m_pending = false;
}

void vlGearShiftSound::Stop() { StopIfActive(m_control.get()); }

vlCarFireSound::vlCarFireSound() = default;
vlCarFireSound::~vlCarFireSound() = default;

void vlCarFireSound::Init(sndVolumeGroup* group)
{
    m_control = MakeControl("HUD:car_fire", group);
    m_control->SetVolume(kFireStartVolume);
}

void vlCarFireSound::SetPosition(const Vector3& position)
{
    if (m_control)
        m_control->SetPosition(position);
}

void vlCarFireSound::Update()
{
    if (!active) {
        // The next fire starts quiet and high again instead of resuming where this one ended.
        m_ramp = 0.0f;
        StopIfActive(m_control.get());
        return;
    }
    // The ramp holds at 1. After 2 s it is 0.5, which gives volume 0.1 + 0.4 * 0.5 = 0.3 and pitch
    // 1.5 - 0.5 * 0.5 = 1.25.
    m_ramp = std::min(m_ramp + datClock::GetFrameTime() * kFireRampRate, 1.0f);
    if (!m_control)
        return;
    m_control->SetVolume(kFireStartVolume + (kFireEndVolume - kFireStartVolume) * m_ramp);
    m_control->SetFrequency(kFireStartPitch + (kFireEndPitch - kFireStartPitch) * m_ramp);
    StartIfIdle(*m_control);
}

void vlCarFireSound::Stop()
{
    m_ramp = 0.0f;
    // Unlike the horn's Stop, this clears the flag, so the fire stays silent until the owner sets
    // it again.
    active = false;
    StopIfActive(m_control.get());
}

vlWindSound::vlWindSound() = default;
vlWindSound::~vlWindSound() = default;

void vlWindSound::AddFields(datParser& parser)
{
    AddName(parser, "Sample", Sample, kNameSize);
    parser.AddField(parFloat, "MinSpeed", &MinSpeed);
    parser.AddField(parFloat, "MaxSpeed", &MaxSpeed);
    parser.AddField(parFloat, "MaxSpeedVolume", &MaxSpeedVolume);
}

void vlWindSound::CheckTune()
{
    Sample[kNameSize - 1] = '\0';
    coreCheckFloat(MinSpeed, 8.0f, "vlWindSound", "MinSpeed");
    coreCheckFloat(MaxSpeed, 55.0f, "vlWindSound", "MaxSpeed");
    coreCheckFloat(MaxSpeedVolume, 1.0f, 0.0f, 1.0f, "vlWindSound", "MaxSpeedVolume");
    // The span is a local copy, so correcting it alone would not reach Update. Both speeds go back
    // to their defaults together: a tune with 60 and 55 ends as 8 and 55.
    float span = MaxSpeed - MinSpeed;
    if (!coreCheckDivisor(span, 47.0f, "vlWindSound", "MaxSpeed - MinSpeed")) {
        MinSpeed = 8.0f;
        MaxSpeed = 55.0f;
    }
}

void vlWindSound::Init(sndVolumeGroup* group)
{
    speed = 0.0f;
    if (Sample[0] != '\0')
        m_control = MakeControl(Sample, group);
}

void vlWindSound::SetPosition(const Vector3& position)
{
    if (m_control)
        m_control->SetPosition(position);
}

void vlWindSound::Update()
{
    if (!m_control)
        return;
    // The negated test also catches a NaN speed, which then stops the wind.
    if (!(speed > MinSpeed)) {
        StopIfActive(m_control.get());
        return;
    }
    // With the default speeds, 31.5 gives 23.5 / 47 = 0.5. The volume rises from 0 at MinSpeed, so
    // the wind comes in without a jump.
    const float f = std::min((speed - MinSpeed) / (MaxSpeed - MinSpeed), 1.0f);
    m_control->SetVolume(f * MaxSpeedVolume);
    StartIfIdle(*m_control);
}

void vlWindSound::Stop()
{
    StopIfActive(m_control.get());
    speed = 0.0f;
}

vlPowerUpSounds::vlPowerUpSounds() = default;
vlPowerUpSounds::~vlPowerUpSounds() = default;

void vlPowerUpSounds::Init(sndVolumeGroup* group)
{
    for (int i = 0; i < kSounds; ++i)
        m_controls[i] = MakeControl(kPowerUpSamples[i], group);
    Stop();
}

void vlPowerUpSounds::SetActive(bool on)
{
    // Only the change from on to off starts the fade: an owner that reports "off" every frame
    // would otherwise hold the sound at full volume for ever.
    if (!on && m_flags[0])
        m_timers[0] = kPowerUpFade;
    m_flags[0] = on;
}

void vlPowerUpSounds::Trigger(int value)
{
    // Sound 0 belongs to SetActive. A second trigger during a fade starts that fade again from
    // full volume.
    const int sound = value == 0 ? 1 : 2;
    m_timers[sound] = kPowerUpFade;
    m_flags[sound] = false;
}

void vlPowerUpSounds::SetPosition(const Vector3& position)
{
    for (auto& control : m_controls)
        if (control)
            control->SetPosition(position);
}

void vlPowerUpSounds::Update()
{
    const float dt = datFrameTimer::Seconds();
    for (int i = 0; i < kSounds; ++i) {
        if (m_timers[i] > 0.0f)
            m_timers[i] -= dt;
        sndControl3D* control = m_controls[i].get();
        if (!control)
            continue;
        // The timer has already been lowered, so a fade that runs out in this frame stops here and
        // never reaches the maths below with a negative value.
        if (m_timers[i] <= 0.0f) {
            StopIfActive(control);
            continue;
        }
        StartIfIdle(*control);
        // f falls from 1 to 0 over the fade and drives both volume and pitch. With 0.25 s left it
        // is 0.5: the activation has dropped to 0.2 + 0.8 * 0.5 = 0.6, while the spent sparkles
        // have risen to 4 - 3.5 * 0.5 = 2.25.
        const float f = m_timers[i] < kPowerUpFade ? m_timers[i] / kPowerUpFade : 1.0f;
        const float end = m_flags[i] ? kPowerUpEndPitchFlagged : kPowerUpEndPitch[i];
        control->SetVolume(f);
        control->SetFrequency(end + (kPowerUpStartPitch[i] - end) * f);
    }
}

void vlPowerUpSounds::Stop()
{
    for (int i = 0; i < kSounds; ++i) {
        StopIfActive(m_controls[i].get());
        m_timers[i] = 0.0f;
        m_flags[i] = false;
    }
}
