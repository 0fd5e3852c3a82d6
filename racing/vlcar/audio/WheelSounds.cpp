/*
 * Turns per-wheel slip, contact, suspension speed and surface into three positioned sounds and two
 * lists of thumps. SetWheel and the setters only store values; Update reduces them to one skid
 * amount, one surface index and one shelter code, and from these sets volumes and pitches. When
 * the index or the shelter state changes, ChangeSurface swaps the samples before Update starts or
 * stops the controls. SetDefaults and the tune fields come before Init, which reads the sample
 * name and master volume; until Init has run, Update does nothing.
 */
#include "racing/vlcar/audio/WheelSounds.h"

#include "racing/vlaudio/soundfx/SoundFx.h"
#include "racing/vlaudio/vehicle/SurfaceSound.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// Slip up to this amount is silent; only the excess above it counts towards the skid.
constexpr float kSlipThreshold = 0.25f;
constexpr float kSkidGain = 1.33f;
// Ramp units per second: with the top at 2, a run on two wheels goes through the whole ramp in
// half a second.
constexpr float kRampRate = 4.0f;
constexpr float kRampTop = 2.0f;
constexpr float kTwoWheelPitch = 1.7f;
constexpr float kTwoWheelVolume = 0.5f;
// Below 40 miles per hour the squeal rises in pitch as the car slows.
constexpr float kSlowSquealSpeed = 17.8816f;
constexpr float kSlowSquealPitch = 0.5f;
// The slope brings the extra pitch to 0 just at the speed limit (0.5 - 0.02796 x 17.88 = 0), so
// the pitch does not jump when the car crosses it.
constexpr float kSlowSquealSlope = 0.027961705f;
constexpr float kLightThump = 12.0f;
constexpr float kHeavyThump = 30.0f;
constexpr int   kThumpSounds = 5;

void CopyName(char (&to)[vlWheelSounds::kNameSize], const char* from)
{
    std::snprintf(to, sizeof to, "%s", from);
}

// Fills a list with five variants, numbered from 1: the soft format gives "suspension:soft_01" to
// "suspension:soft_05".
void MakeThumps(std::unique_ptr<vlSoundFx3D>& list, const char* format)
{
    list = std::make_unique<vlSoundFx3D>();
    list->SetNumSounds(kThumpSounds);
    for (int i = 1; i <= kThumpSounds; ++i) {
        char name[vlWheelSounds::kNameSize];
        std::snprintf(name, sizeof name, format, i);
        list->AddSound(name);
    }
}

// Stops the control before its sample changes. An empty name attaches nothing and leaves the
// control stopped; otherwise Update, which runs on after ChangeSurface, starts it again in the
// same frame if it has a volume.
void Attach(sndControl3D& control, const char* name)
{
    control.Stop();
    if (name[0] != '\0')
        control.AttachByName(name);
}
}  // namespace

vlWheelSounds::vlWheelSounds() = default;

vlWheelSounds::~vlWheelSounds() = default;

void vlWheelSounds::SetDefaults(int wheelCount)
{
    SkidStartPitch = 1.4f;
    SkidEndPitch = 1.0f;
    SquealEnvelope0 = 0.8f;
    SquealEnvelope1 = 0.5f;
    SquealEnvelope2 = 0.5f;
    SquealEnvelope3 = 1.0f;
    SquealFrequencyMultiplier = 2.0f;
    MasterVolume = 1.0f;
    SurfStartVol = 0.0f;
    SurfEndVol = 0.65f;
    SurfStartPitch = 1.0f;
    SurfEndPitch = 1.0f;
    SurfFreqMultiplier = 1.0f;
    SurfVolMultiplier = 0.05f;
    Sample[0] = '\0';
    // The count is also the divisor of the skid average, so a chassis of six wheels must count as
    // the four that are kept.
    m_wheelCount = std::clamp(wheelCount, 0, kMaxWheels);
    m_speed = m_burnout = m_ramp = 0.0f;
    m_inWater = false;
    m_squealScale = m_squealVolume = 1.0f;
    m_squealPitch = 0.0f;
    m_surfaceVolume = m_surfacePitch = 1.0f;
    for (Wheel& wheel : m_wheels)
        wheel = Wheel{};
}

void vlWheelSounds::AddFields(datParser& parser)
{
    // The capacity tells the parser the size of the fixed array it writes the name into.
    parser.AddField(parString, "Sample", Sample)->capacity = kNameSize;
    const struct {
        const char* name;
        float*      value;
    } floats[] = {
        {"MasterVolume", &MasterVolume}, {"SkidStartPitch", &SkidStartPitch}, {"SkidEndPitch", &SkidEndPitch},
        {"SquealFrequencyMultiplier", &SquealFrequencyMultiplier}, {"SquealEnvelope0", &SquealEnvelope0},
        {"SquealEnvelope1", &SquealEnvelope1}, {"SquealEnvelope2", &SquealEnvelope2},
        {"SquealEnvelope3", &SquealEnvelope3}, {"SurfStartVol", &SurfStartVol}, {"SurfEndVol", &SurfEndVol},
        {"SurfStartPitch", &SurfStartPitch}, {"SurfEndPitch", &SurfEndPitch},
        {"SurfVolMultiplier", &SurfVolMultiplier}, {"SurfFreqMultiplier", &SurfFreqMultiplier},
    };
    for (const auto& field : floats)
        parser.AddField(parFloat, field.name, field.value);
}

void vlWheelSounds::Init(sndVolumeGroup* group)
{
    // Guarantees an end to the name before it is read as a string, whatever the tune left in the
    // array.
    Sample[kNameSize - 1] = '\0';
    m_squeal = std::make_unique<sndControl3D>(Sample[0] ? Sample : nullptr);
    m_squeal->SetModeFlags(sndControl3D::kDoppler);
    m_drive = std::make_unique<sndControl3D>();
    m_drive->SetModeFlags(sndControl3D::kDoppler);
    m_oneShot = std::make_unique<sndControl3D>();
    for (sndControl3D* control : {m_squeal.get(), m_drive.get(), m_oneShot.get()})
        control->SetVolumeGroup(group);
    m_surfaceIndex = 0;
    m_squealScale = MasterVolume;
    MakeThumps(m_lightThumps, "suspension:soft_0%d");
    MakeThumps(m_heavyThumps, "suspension:hard_0%d");
}

void vlWheelSounds::Reset()
{
    m_burnout = m_ramp = 0.0f;
    m_inWater = false;
    m_driveFlag = m_sheltered = m_secondSheltered = false;
    // The controls are null before Init, so a reset is allowed then too.
    for (sndControl3D* control : {m_squeal.get(), m_drive.get(), m_oneShot.get()})
        if (control)
            control->Stop();
}

void vlWheelSounds::SetWheel(int index, float slip, const phSurface* surface, bool contact, float suspensionSpeed)
{
    if (index < 0 || index >= kMaxWheels)
        return;
    Wheel& wheel = m_wheels[index];
    wheel.slip = slip;
    wheel.contact = contact;
    wheel.suspensionSpeed = suspensionSpeed;
    // Keeps the low byte as a signed number; -1 stands for no surface and loses to every real
    // index when Update takes the maximum.
    wheel.surface = surface ? static_cast<std::int8_t>(surface->Sound() & 0xff) : std::int8_t{-1};
    wheel.shelter = surface ? static_cast<std::int8_t>(surface->sndFx & 0xff) : std::int8_t{0};
}

int vlWheelSounds::CountWheelsOnGround() const
{
    // Looks at all four slots, not just the first `m_wheelCount`; a slot that was never set has no
    // contact.
    return static_cast<int>(std::count_if(std::begin(m_wheels), std::end(m_wheels), [](const Wheel& w) { return w.contact; }));
}

float vlWheelSounds::SquealEnvelope(float skid) const
{
    const float points[] = {SquealEnvelope0, SquealEnvelope1, SquealEnvelope2, SquealEnvelope3};
    const float scaled = 3.0f * skid;
    // Written as a negated comparison so that a NaN also ends here and never becomes an array
    // index. Below 3 the index is at most 2, which keeps `i + 1` inside the table.
    if (!(scaled < 3.0f))
        return std::min(SquealEnvelope3, 1.0f);
    const int   i = static_cast<int>(scaled);
    // A skid of 1/6 gives 0.5 on this scale: halfway from 0.8 to 0.5 with the default points, so
    // 0.65.
    const float volume = points[i] + (points[i + 1] - points[i]) * (scaled - static_cast<float>(i));
    return std::min(volume, 1.0f);
}

void vlWheelSounds::Update(const Vector3& position, const Vector3& velocity, sndVolumeGroup* group)
{
    if (!m_squeal)
        return;   // not initialised
    const float dt = datFrameTimer::Seconds();
    float skidSum = 0.0f, suspensionSum = 0.0f;
    int   shelter = -1, surface = -1, onGround = 0;
    // Slip and shelter count for wheels in the air as well; surface and suspension only for wheels
    // that touch. Where wheels differ, the highest surface index and the highest shelter code win.
    for (int i = 0; i < m_wheelCount; ++i) {
        const Wheel& wheel = m_wheels[i];
        if (wheel.slip > kSlipThreshold)
            skidSum += wheel.slip - kSlipThreshold;
        shelter = std::max<int>(shelter, wheel.shelter);
        if (wheel.contact) {
            ++onGround;
            surface = std::max<int>(surface, wheel.surface);
            suspensionSum += wheel.suspensionSpeed;
        }
    }
    // Four wheels at slip 1 give 0.75 x 1.33 = 0.9975, almost the end of the envelope.
    float skid = m_wheelCount > 0 ? skidSum / static_cast<float>(m_wheelCount) * kSkidGain : 0.0f;

    // Exactly two of four wheels down drives the ramp up to its top, where it stays; any other
    // count lets it run back down.
    if (onGround == 2 && m_wheelCount == 4)
        m_ramp = std::min(m_ramp + kRampRate * dt, kRampTop);
    else if (m_ramp > 0.0f)
        m_ramp -= kRampRate * dt;

    // The two pieces meet at level 0.5 (both 0.125); above it the skid rises four times as fast,
    // to 0.625 at full burnout.
    const float burnout = m_burnout <= 0.5f ? 0.25f * m_burnout : m_burnout - 0.375f;
    skid = std::max(skid, burnout);

    m_squealVolume = skid > 0.0f ? SquealEnvelope(skid) : 0.0f;
    const float t = std::clamp(skid * SquealFrequencyMultiplier, 0.0f, 1.0f);
    m_squealPitch = SkidStartPitch + (SkidEndPitch - SkidStartPitch) * t;
    if (m_ramp <= 0.0f) {
        if (m_speed < kSlowSquealSpeed)
            m_squealPitch += kSlowSquealPitch - kSlowSquealSlope * m_speed;
    } else {
        // The weight climbs to 1 at the middle of the ramp and falls back to 0 at the top, so a
        // long run on two wheels is heard as a swell, not a steady tone. On the way down the same
        // swell comes again.
        const float w = m_ramp <= 1.0f ? m_ramp : kRampTop - m_ramp;
        m_squealPitch += (kTwoWheelPitch - m_squealPitch) * w;
        m_squealVolume += (kTwoWheelVolume - m_squealVolume) * w;
    }

    const int index = m_inWater ? kWaterSurface : surface;
    if (index >= 0) {
        const float scaled = m_speed * SurfVolMultiplier;
        // With the defaults, a speed of 10 gives 0.5 x 0.65 = 0.325, and from 20 on the volume
        // stays at 0.65.
        m_surfaceVolume = scaled <= 1.0f ? scaled * SurfEndVol : SurfEndVol;
    } else {
        m_surfaceVolume = 0.0f;
    }

    // The speeds of all touching wheels add up: two at 8 make 16, a light thump; a sum of exactly
    // 30 is still light. A list that is still playing is not started again.
    if (suspensionSum > kLightThump) {
        vlSoundFx3D& thumps = suspensionSum <= kHeavyThump ? *m_lightThumps : *m_heavyThumps;
        if (!thumps.IsPlaying())
            thumps.Play(position, group);
    }

    if (shelter >= 0) {
        // Code 1 sets both flags, 3 and above only the first, 0 and 2 neither.
        m_sheltered = shelter == 1 || shelter >= 3;
        m_secondSheltered = shelter == 1;
    }

    // Must come before the controls are driven: ChangeSurface decides `m_driveFlag` and can zero
    // the surface volume, and both are tested just below.
    if (index != m_surfaceIndex || m_sheltered != m_shelteredBefore) {
        m_surfaceIndex = index;
        m_shelteredBefore = m_sheltered;
        ChangeSurface(position, velocity);
    }

    if (m_surfaceVolume == 0.0f || !m_driveFlag) {
        if (m_drive->IsActive())
            m_drive->Stop();
    } else {
        m_drive->SetVolume(m_surfaceVolume);
        m_drive->SetPosition(position);
        m_drive->SetFrequency(m_surfacePitch);
        // Playing only when inactive lets a running loop carry on while its volume, position and
        // pitch change each frame.
        if (!m_drive->IsActive())
            m_drive->Play();
    }

    if (m_squealVolume == 0.0f) {
        if (m_squeal->IsActive())
            m_squeal->Stop();
    } else {
        m_squeal->SetVolume(m_squealScale * m_squealVolume);
        m_squeal->SetPosition(position);
        m_squeal->SetFrequency(m_squealPitch);
        if (!m_squeal->IsActive())
            m_squeal->Play();
    }
}

void vlWheelSounds::ChangeSurface(const Vector3& position, const Vector3& velocity)
{
    m_squealScale = MasterVolume;
    CopyName(m_squealSample, Sample);
    m_driveSample[0] = '\0';
    const vlSurfaceSoundListEntry* entry = vlSurfaceSoundList::GetEntry(m_surfaceIndex);
    // Taken from the list entry alone, so a surface without a rolling sample stays silent in rain,
    // although the wet name is copied below.
    m_driveFlag = entry && entry->DriveSample[0] != '\0';
    if (m_driveFlag)
        CopyName(m_driveSample, entry->DriveSample);
    else
        m_surfaceVolume = 0.0f;
    if (entry && entry->SkidSample[0] != '\0') {
        CopyName(m_squealSample, entry->SkidSample);
        m_squealScale = entry->SkidVolume;
    }
    if (entry && entry->OneShotSample[0] != '\0') {
        // Louder the faster the car falls: a vertical speed of -5 gives 0.5, -10 gives 1, and
        // anything slower than -2.5 stays at 0.25.
        const float volume = std::clamp(0.2f - (velocity.y + 2.0f) * 0.1f, 0.25f, 1.0f);
        m_oneShot->Stop();
        m_oneShot->AttachByName(entry->OneShotSample);
        m_oneShot->SetVolume(volume);
        m_oneShot->SetPosition(position);
        m_oneShot->Play();
    }
    // Runs last so that the wet names replace the surface's own; the squeal scale chosen above is
    // kept. A sheltered car keeps the dry samples, which is why a change of shelter also leads
    // here.
    if (VLCONFIG.mLoadedRaceConfig.mWeather == kWeatherRainy && !m_sheltered) {
        CopyName(m_driveSample, "surfaces:wet_drive");
        CopyName(m_squealSample, "surfaces:wet_skid");
    }
    Attach(*m_drive, m_driveSample);
    Attach(*m_squeal, m_squealSample);
}
