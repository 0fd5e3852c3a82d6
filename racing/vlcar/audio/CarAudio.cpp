/*
 * Turns a car's motion, engine, wheels, damage and cue requests into sound. Init must come first:
 * it loads the tune, then the bank, then creates the controls that depend on both. Each frame
 * SetMotion should come before Update, since the sounds are placed at the position it stores.
 * Update mixes the engine layers before it runs the gear shift, which takes its level and volumes
 * from that mix. Cues, horn and siren calls mostly leave a request or a switch that the next
 * Update acts on, while impacts and speech go out at once.
 */
#include "racing/vlcar/audio/CarAudio.h"

#include "racing/vlaudio/AudioRandom.h"
#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlaudio/soundfx/SoundFx.h"
#include "racing/vlaudio/vehicle/SirenSound.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/Random.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"
#include "racing/zel/src/vehicle/drivetrain/Engine.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {
// Every city of this build has the first siren row's police.
constexpr int kCitySirenType = 0;
// Impacts below this force say nothing; a crash into the scenery above the second is remarked on.
constexpr int kPitchSteps = 10;   // of 0.05 either way for cars sharing a bank

constexpr float kSpokenImpact = 5000.0f;
constexpr float kSpokenCrash = 20000.0f;
// The car flies when nothing of these kinds lies within this distance below it.
constexpr float         kAirProbeDepth = 3.0f;
constexpr std::uint32_t kAirProbeKinds = 17;
// Falling values follow by this share a frame; rising ones are taken at once.
constexpr float kFallShare = 0.15f;
constexpr float kIdleEngineVolume = 0.8f;
// Third forward gear and above lose volume while the gear holds.
constexpr int   kDropGear = 4;
// The car burns from this share of its damage limit.
constexpr float kBurningDamage = 0.8181818f;
constexpr float kBackfireThrottle = 0.9f;
constexpr float kBackfireDelay = 0.75f;

// A null name counts as no police car, so Init may be called without one.
bool IsPoliceCar(const char* name)
{
    return name && vlConfig::IsCopCar(vlFindName(vlCarNames, name));
}

// With old at 1.0 and now at 0.0 the results are 0.85, then 0.7225, and so on; a rise from 0.2 to
// 0.9 gives 0.9 at once. A NaN passed as now would stick, because later results build on the old
// value, so callers test for finite input first.
float Follow(float old, float now)
{
    return now > old ? now : old + (now - old) * kFallShare;
}

// The order of the names matters: PlayRequest uses a cue's number as the index into the list.
std::unique_ptr<vlSoundFx3D> MakeList(std::initializer_list<const char*> names, float volume)
{
    auto list = std::make_unique<vlSoundFx3D>();
    list->SetNumSounds(static_cast<int>(names.size()));
    for (const char* name : names)
        list->AddSound(name);
    list->SetVolume(volume);
    return list;
}

// Plays the requested sound of an in-order list next, or only moves the list with the car.
void PlayRequest(vlSoundFx3D* list, int& request, const Vector3& position, sndVolumeGroup* group)
{
    if (!list)
        return;
    if (request >= 0) {
        list->SetNextPick(request);
        list->PlayAt(position, group, false);
        // Cleared so that a request plays once; from the next frame on the list is only moved.
        request = -1;
    } else {
        list->SetPosition(position);
    }
}
}  // namespace

vlCarAudio::vlCarAudio(bool reduced) : reduced(reduced) { impactSound.Init(); }

vlCarAudio::~vlCarAudio()
{
    // Silences the sounds first, while the bank they may play from is still there.
    Reset();
    // The bank is released only while its manager still holds it: a sound system shut down
    // first has deleted it.
    sndBankMgr* banks = sndBankMgr::GetInstance();
    if (m_bank && banks && banks->FindBank(Bank) == m_bank) {
        // Only a user that AddBankUser really added is taken off again, and before the bank is
        // unloaded.
        if (m_bankLoaded)
            m_bank->RemoveUser();
        banks->UnloadBank(Bank);
    }
}

void vlCarAudio::Init(const vlCar* car, const char* name, vlVolumeGroup* group)
{
    m_car = car;
    m_group = group;
    const vlCarSim* sim = car ? car->GetCarSim() : nullptr;
    for (vlEngineSampleBank& layer : m_layers)
        layer.SetDefaults();
    wheels.SetDefaults(sim ? sim->GetNumWheels() : vlWheelSounds::kMaxWheels);
    horn.active = false;
    // The siren, fire and wind are made before the loads below, because AddFields offers their
    // tune blocks only when the objects exist.
    if (IsPoliceCar(name))
        m_siren = std::make_unique<vlSirenSound>(kCitySirenType);
    if (!reduced) {
        m_fire = std::make_unique<vlCarFireSound>();
        m_wind = std::make_unique<vlWindSound>();
    }
    m_powerUps = std::make_unique<vlPowerUpSounds>();
    if (name) {
        // Two passes over the same fields: the "_o" tune comes first and the car's own tune is
        // loaded over it, so the car's own values win. A reduced car keeps to the "_o" name.
        const std::string overview = std::string(name) + "_o";
        SetName(overview.c_str());
        Load();
        SetName(reduced ? overview.c_str() : name);
        Load();
    }
    // Must follow the loads and precede the first use of Bank, Volume and the layers' ranges.
    CheckTune();

    sndBankMgr* banks = sndBankMgr::GetInstance();
    if (Bank[0] != '\0' && banks)
        m_bank = banks->LoadBank(Bank, sndBank::kWave, true, false);
    // Cars sharing a bank are pitched apart: 1.0, 0.9, 1.1, 0.8, 1.2, ... out to half and one
    // and a half times, where the later cars stay: a 20th would play at no pitch at all.
    m_pitch = 1.0f;
    if (m_bank && m_bank->GetUsers() > 1) {
        // Two users give n = 1, which becomes -2 and a pitch of 0.9; three give 2 and 1.1; four
        // give 3, which becomes -4 and 0.8. With twelve, -12 is held at -10, which is 0.5.
        int n = m_bank->GetUsers() - 1;
        if (n % 2 != 0)
            n = -(n + 1);
        m_pitch = 1.0f + 0.05f * static_cast<float>(std::clamp(n, -kPitchSteps, kPitchSteps));
    }
    m_layers[kUnstressed].SetFrequencyScale(m_pitch);
    m_layers[kUnstressed].CreateControls(group);
    m_layers[kStressed].SetFrequencyScale(m_pitch);
    m_layers[kStressed].CreateControls(group);
    // The overload layer has no tune block of its own: it takes the ranges of the stressed layer
    // and plays them at half the pitch. The stressed layer must therefore be loaded and checked by
    // now.
    m_layers[kOverload].ShareRanges(m_layers[kStressed]);
    m_layers[kOverload].SetFrequencyScale(0.5f * m_pitch);
    m_layers[kOverload].CreateControls(group);

    wheels.Init(group);
    horn.Init(group);
    gearShift.Init(group);
    if (m_wind)
        m_wind->Init(group);
    if (m_fire)
        m_fire->Init(group);
    if (m_siren)
        m_siren->Init(group);
    m_powerUps->Init(group);

    char backfire[64];
    std::snprintf(backfire, sizeof backfire, "%s:backfire_01", Bank);
    // Without this sound in the bank m_backfires stays null, and UpdateBackfire does nothing for
    // the car.
    if (banks && banks->FindSound(backfire)) {
        char second[64];
        std::snprintf(second, sizeof second, "%s:backfire_02", Bank);
        m_backfires = MakeList({backfire, second}, Volume);
    }
    m_hud = MakeList({"HUD:nitro", "HUD:sst_engaged"}, 1.0f);
    m_hud->SetRadii(20.0f, 100.0f);
    // A reduced car has no event list, so RequestEvent drops its requests.
    if (!reduced)
        m_events = MakeList({"HUD:powerup_aquired", "HUD:flag_pickup", "HUD:flag_delivered", "HUD:flag_lost"}, 0.7f);
    m_nitroLoop = MakeList({"HUD:nitro"}, 1.0f);
    m_engineVolume = kIdleEngineVolume;
    m_throttle = 0.0f;

    vlAudioManager* manager = vlAudioManager::GetInstance();
    vlVolumeGroup*  hudGroup = manager ? manager->GetGroup(vlAudioManager::kHudGroup) : nullptr;
    for (int i = 0; i < 2; ++i) {
        m_gun[i] = std::make_unique<sndControl3D>(i == 0 ? "HUD:cheat_gun" : "HUD:cheat_gun_tail");
        m_gun[i]->SetVolumeGroup(hudGroup);
    }
}

void vlCarAudio::AddFields(datParser& parser)
{
    // The capacity bounds what the parser may write into the fixed Bank array.
    parser.AddField(parString, "Bank", Bank)->capacity = kNameSize;
    parser.AddField(parFloat, "Volume", &Volume);
    parser.AddField(parFloat, "NoStressTorque", &NoStressTorque);
    parser.AddField(parFloat, "MidStressTorque", &MidStressTorque);
    parser.AddField(parFloat, "RPMCurve", &RPMCurve);
    parser.AddField(parFloat, "FullStressTorque", &FullStressTorque);
    parser.AddField(parFloat, "VolDropTime", &VolDropTime);
    parser.AddField(parFloat, "VolDropMinVol", &VolDropMinVol);
    m_layers[kUnstressed].AddFields(*parser.AddParser("Unstressed"));
    m_layers[kStressed].AddFields(*parser.AddParser("Stressed"));
    wheels.AddFields(*parser.AddParser("Wheels"));
    impactSound.AddFields(*parser.AddParser("Impact"));
    horn.AddFields(*parser.AddParser("Horn"));
    gearShift.AddFields(*parser.AddParser("GearShift"));
    if (m_siren)
        m_siren->AddFields(*parser.AddParser("Siren"));
    if (m_fire)
        parser.AddParser("Fire");
    if (m_wind)
        m_wind->AddFields(*parser.AddParser("WindNoise"));
}

void vlCarAudio::CheckTune()
{
    constexpr const char* kOwner = "vlCarAudio";
    // Bank is used as a C string from here on, so its last byte is forced to end it.
    Bank[kNameSize - 1] = '\0';
    // A master volume above 1 lifts quiet mixes; each control still plays at most 1.
    coreCheckFloat(Volume, 1.0f, 0.0f, 4.0f, kOwner, "Volume");
    coreCheckFloat(RPMCurve, 1.2f, 0.0f, 100.0f, kOwner, "RPMCurve");
    coreCheckFloat(VolDropMinVol, 0.5f, 0.0f, 1.0f, kOwner, "VolDropMinVol");
    coreCheckDivisor(VolDropTime, 7.6f, kOwner, "VolDropTime");
    coreCheckFloat(NoStressTorque, 0.0f, kOwner, "NoStressTorque");
    coreCheckFloat(MidStressTorque, 50.0f, kOwner, "MidStressTorque");
    coreCheckFloat(FullStressTorque, 100.0f, kOwner, "FullStressTorque");
    // UpdateEngine divides by both differences. They are tested on copies, because mending a copy
    // would not mend the torques: when one is refused, all three torques go back to a set that
    // fits together.
    float low = MidStressTorque - NoStressTorque, high = FullStressTorque - MidStressTorque;
    if (!coreCheckDivisor(low, 50.0f, kOwner, "MidStressTorque - NoStressTorque") ||
        !coreCheckDivisor(high, 50.0f, kOwner, "FullStressTorque - MidStressTorque")) {
        NoStressTorque = 0.0f;
        MidStressTorque = 50.0f;
        FullStressTorque = 100.0f;
    }
    m_layers[kUnstressed].CheckTune("vlCarAudio Unstressed");
    m_layers[kStressed].CheckTune("vlCarAudio Stressed");
    gearShift.CheckTune();
    if (m_wind)
        m_wind->CheckTune();
}

void vlCarAudio::AddBankUser()
{
    // Repeated calls add one user at most, and a failed attempt is tried again at the next call.
    if (m_bank && !m_bankLoaded)
        m_bankLoaded = m_bank->AddUser();
}

// Works before Init too, as the parts made there are tested for null. Cue requests still waiting
// are dropped, so nothing asked for before a reset plays after it.
void vlCarAudio::Reset()
{
    if (m_siren)
        m_siren->Stop();
    if (m_fire)
        m_fire->Stop();
    if (m_wind)
        m_wind->Stop();
    if (m_powerUps)
        m_powerUps->Stop();
    for (vlEngineSampleBank& layer : m_layers)
        layer.Stop();
    wheels.Reset();
    impactSound.Reset();
    gearShift.Stop();
    horn.Stop();
    m_hudRequest = m_eventRequest = -1;
    m_engineVolume = kIdleEngineVolume;
    m_throttle = m_level = m_accumulated = m_backfireTimer = m_sinceLift = m_drop = m_stress = 0.0f;
    for (auto& gun : m_gun)
        if (gun)
            gun->Stop();
    gunFlag = 0;
}

void vlCarAudio::Update()
{
    const float dt = datFrameTimer::Seconds();
    // Runs before gearShift.Update below, which needs this frame's level and volumes.
    UpdateEngine(dt);
    UpdateWheels();
    if (IsAirborne())
        Say(vlRaceSpeech::kAir, vlRaceSpeech::kHookmanAir);
    impactSound.Update();
    UpdateCues();

    horn.SetPosition(m_position);
    horn.Update();
    gearShift.SetPosition(m_position);
    const vlCarSim*        sim = m_car ? m_car->GetCarSim() : nullptr;
    const vehTransmission* box = sim ? sim->GetTransmission() : nullptr;
    if (box && box->GetShift() != 0)
        gearShift.SetGear(box->GetGear());
    gearShift.Update();
    if (m_fire) {
        const vlCarDamage* damage = m_car ? m_car->GetCarDamage() : nullptr;
        m_fire->SetPosition(m_position);
        // A car without a damage record never burns. With a limit of 1100 the fire starts at about
        // 900.
        m_fire->active = damage && damage->total >= kBurningDamage * damage->MaxDamage;
        m_fire->Update();
    }
    if (m_wind) {
        m_wind->SetPosition(m_position);
        m_wind->speed = m_velocity.Mag();
        m_wind->Update();
    }
    if (m_powerUps) {
        m_powerUps->SetPosition(m_position);
        m_powerUps->Update();
    }
    if (m_siren) {
        m_siren->SetPosition(m_position);
        m_siren->Update();
    }
}

// Derives two smoothed values, stress from the torque and level from revs and throttle, then uses
// stress to share the volume between three layers. Without an engine the raw level is 0 and the
// sound settles towards idle.
void vlCarAudio::UpdateEngine(float dt)
{
    const vlCarSim*        sim = m_car ? m_car->GetCarSim() : nullptr;
    const vehEngine*       engine = sim ? sim->GetEngine() : nullptr;
    const vehTransmission* box = sim ? sim->GetTransmission() : nullptr;
    float rawLevel = 0.0f;
    if (engine) {
        const float torque = engine->GetCurrentTorque();
        // Stress runs from 0 to 2. With torques of 0, 50 and 100, a torque of 25 gives 0.5, while
        // 75 gives 1 from the low part and 0.5 from the high part, so 1.5.
        float       low = (torque - NoStressTorque) / (MidStressTorque - NoStressTorque);
        float       high = 0.0f;
        if (low > 1.0f)
            high = std::clamp((torque - MidStressTorque) / (FullStressTorque - MidStressTorque), 0.0f, 1.0f);
        const float stress = std::clamp(low, 0.0f, 1.0f) + high;
        if (std::isfinite(stress))
            m_stress = Follow(m_stress, stress);
        const float throttle = engine->GetThrottle();
        if (std::isfinite(throttle))
            m_throttle = Follow(m_throttle, std::clamp(throttle, 0.0f, 1.0f));

        const vehEngineTune& tune = engine->Tune();
        // Revs count from 5 percent above idle, so a slightly uneven idle stays at 0. With IdleRPM
        // 1000 and MaxRPM 7050 the span is 6000, and 4050 rpm gives f = 0.5. The lower bound also
        // keeps std::pow from a negative base, which would give NaN.
        const float          idle = 1.05f * tune.IdleRPM;
        const float          span = tune.MaxRPM - idle;
        const float          f = span > 0.0f ? std::max((engine->GetRPM() - idle) / span, 0.0f) : 0.0f;
        const float          c = std::pow(f, RPMCurve);
        const float          m = (c + m_throttle) * 0.5f;
        const float          k = std::clamp((sim->GetSpeed() - 20.0f) * 0.025f, 0.0f, 1.0f);
        // m is the mean of revs and throttle, and the second term moves it towards the revs: c = 1
        // without throttle gives 0.5 + 0.5 = 1. The speed factor is 0.85 up to a speed of 20 and
        // reaches 1 at 60.
        rawLevel = (m + c * (c - m)) * (0.85f + 0.15f * k);
        if (!std::isfinite(rawLevel))
            rawLevel = 0.0f;
    }
    const float scaled = 1.3333334f * rawLevel;
    // The louder the engine, the faster the level follows: a raw level of 0 closes 5 percent of
    // the gap each frame, 0.375 closes 52.5 percent and 0.75 all of it. Above that the raw level
    // is taken directly, so the two cases meet without a jump.
    m_level = scaled <= 1.0f ? m_level + (rawLevel - m_level) * (0.05f + 0.95f * scaled) : rawLevel;
    for (vlEngineSampleBank& layer : m_layers)
        layer.SetLevel(m_level);
    gearShift.SetLevel(m_level);

    if (box && !box->IsHeld() && box->GetGear() >= kDropGear && m_drop > VolDropMinVol)
        m_drop -= (1.0f - VolDropMinVol) / VolDropTime * dt;
    else
        m_drop += (1.0f - m_drop) * 0.2f;

    const float a = m_level < 0.1f ? 1.0f - 5.0f * m_level : 0.6f;
    // From level 0.1 to 1.0 this gain climbs from 0.5 to 1.0; at 0.55 it is 0.75.
    const float b = m_level < 0.1f ? 0.5f : 0.5f + (m_level - 0.1f) * 0.5555556f;
    const float volume = (0.8f + 0.2f * m_throttle) * Volume;
    m_engineVolume = volume;
    const float s = m_stress;
    // Below 1 the stressed layer fades in as the unstressed one fades out: at 0.25 they get a
    // quarter and three quarters of their volumes. At exactly 1 both branches give the stressed
    // layer b * volume and the others nothing, so crossing over is not heard as a step.
    if (s < 1.0f) {
        m_layers[kUnstressed].SetVolume((1.0f - s) * volume * a);
        m_layers[kStressed].SetVolume(b * volume * s);
        m_layers[kOverload].SetVolume(0.0f);
        gearShift.lightVolume = (1.0f - s) * volume * a;
        gearShift.fullVolume = b * volume * s;
    } else {
        // The overload's share, reduced by m_drop. At stress 2 with m_drop 1 it is 1: the stressed
        // layer falls to half, and with b = 1 the overload plays at half of volume.
        const float x = (s - 1.0f) * m_drop;
        m_layers[kUnstressed].SetVolume(0.0f);
        m_layers[kStressed].SetVolume((1.0f - 0.5f * x) * volume * b);
        m_layers[kOverload].SetVolume((1.5f - b) * volume * x);
        gearShift.lightVolume = 0.0f;
        gearShift.fullVolume = b * volume;
    }
    UpdateBackfire(dt, rawLevel);
    for (Layer layer : {kUnstressed, kStressed, kOverload}) {
        m_layers[layer].SetPosition(m_position);
        m_layers[layer].Update();
    }
}

// Works in three stages: holding the throttle builds up a charge, lifting off starts a delay, and
// then pops spend the charge until 25 or less is left or the car is too slow. It reads the
// smoothed throttle, so UpdateEngine must have updated that first.
void vlCarAudio::UpdateBackfire(float dt, float rawLevel)
{
    if (!m_backfires)
        return;
    if (m_throttle > kBackfireThrottle) {
        m_accumulated = std::min(m_accumulated + m_throttle, 100.0f);
        // A negative timer lets the first pop come as soon as the delay is over.
        m_backfireTimer = -1.0f;
        m_sinceLift = 0.0f;
        return;
    }
    if (m_sinceLift < kBackfireDelay) {
        m_sinceLift += dt;
        return;
    }
    if (m_accumulated <= 25.0f || m_velocity.Mag() <= 10.0f)
        return;
    if (m_backfireTimer >= 0.0f) {
        m_backfireTimer -= dt;
        return;
    }
    vlRandom& random = vlAudioRandom();
    // A larger charge means longer gaps, and each gap is paid for from the charge. From 100 with a
    // random part of 0.1 the gap is 0.3 seconds, which costs 12 and leaves 88. The pitch then
    // rises from pop to pop as less is subtracted for the charge.
    m_backfireTimer = random.Range(0.0f, 0.2f) + 0.002f * m_accumulated;
    m_accumulated -= 40.0f * m_backfireTimer;
    m_backfires->SetFrequency(random.Range(0.85f, 1.0f) - 0.001f * m_accumulated);
    m_backfires->SetVolume(std::clamp((rawLevel + 1.0f) * 0.5f * Volume, 0.0f, 1.0f));
    m_backfires->PlayAt(m_position, m_group, true);
}

void vlCarAudio::UpdateWheels()
{
    const vlCarSim* sim = m_car ? m_car->GetCarSim() : nullptr;
    if (sim) {
        for (int i = 0; i < sim->GetNumWheels(); ++i) {
            const vehWheel& wheel = sim->GetWheel(i);
            const float     travel = wheel.Tune().SuspensionLimit + wheel.Tune().SuspensionExtent;
            // Given as a share of the wheel's whole travel, so soft and stiff suspensions compare;
            // a wheel without travel reports 0.
            const float     speed = travel > 0.0f ? wheel.GetCompressionSpeed() / travel : 0.0f;
            wheels.SetWheel(i, wheel.GetSlipIntensity(), wheel.GetSurface(), wheel.HasContact(), speed);
        }
        wheels.SetInWater(sim->GetFluid() && sim->GetFluid()->IsInWater());
        wheels.SetBurnout(sim->GetBurnoutLevel());
    }
    wheels.SetVelocity(m_velocity);
    wheels.Update(m_position, m_velocity, m_group);
    // Cleared after each wheel update, so a value set from outside has to be set again every
    // frame.
    shelterOverride = 0.0f;
}

void vlCarAudio::UpdateCues()
{
    vlAudioManager* manager = vlAudioManager::GetInstance();
    PlayRequest(m_hud.get(), m_hudRequest, m_position, manager ? manager->GetGroup(vlAudioManager::kHudGroup) : nullptr);
    PlayRequest(m_events.get(), m_eventRequest, m_position, m_group);
    // Init makes both gun controls together, so testing the first covers the second.
    if (m_gun[0]) {
        // The flag has to be raised anew each frame to keep the gun sounding. The first frame
        // without it stops the gun and plays the tail, once, because the gun is no longer active
        // afterwards.
        if (gunFlag) {
            m_gun[0]->SetPosition(m_position);
            if (!m_gun[0]->IsActive())
                m_gun[0]->Play();
            gunFlag = 0;
        } else if (m_gun[0]->IsActive()) {
            m_gun[0]->Stop();
            m_gun[1]->Play();
        }
        m_gun[1]->SetPosition(m_position);
    }
    if (m_nitroLoop)
        m_nitroLoop->SetPosition(m_position);
}

void vlCarAudio::SetMotion(const Vector3& position, const Vector3& velocity)
{
    m_position = position;
    m_velocity = velocity;
    impactSound.SetPosition(position);
    impactSound.SetVelocity(velocity);
}

// Only one request is kept, so a second cue before the next Update replaces the first.
void vlCarAudio::RequestHud(HudCue cue)
{
    if (m_hud)
        m_hudRequest = cue;
}

void vlCarAudio::RequestEvent(EventCue cue)
{
    if (m_events)
        m_eventRequest = cue;
}

// With a siren the button is a switch that flips on each new press, and m_hornHeld keeps a held
// button from flipping it every frame. Otherwise the horn sounds for as long as the button is
// down.
void vlCarAudio::HornButton(bool pressed)
{
    if (m_siren) {
        if (pressed && !m_hornHeld)
            m_siren->active = !m_siren->active;
        horn.active = false;
    } else {
        horn.active = pressed;
    }
    m_hornHeld = pressed;
}

void vlCarAudio::SetSiren(bool on)
{
    if (m_siren)
        m_siren->active = on;
}

void vlCarAudio::Impact(float strength, ImpactKind kind, bool scenery, bool upsideDown, int other)
{
    impactSound.Trigger(strength, kind == kScrape, false, upsideDown);
    // Every impact reaches the impact sound, but scrapes and strengths up to 5000 get no remark. A
    // strength of 12000 is remarked on against another vehicle, yet not against scenery, which
    // needs more than 20000.
    if (strength <= kSpokenImpact || kind == kScrape)
        return;
    if (scenery) {
        if (strength > kSpokenCrash)
            Say(vlRaceSpeech::kDamage, vlRaceSpeech::kHookmanDamage);
    } else if (other < 0) {
        Say(vlRaceSpeech::kHits, vlRaceSpeech::kHookmanHitTraffic);
    } else if (!(player & kOpponentBit) && (other & kOpponentBit)) {
        // Reached only when other is not negative. That test has to come first, since a value such
        // as -1 has all its bits set and would pass for an opponent here.
        if (vlAudioManager* audio = vlAudioManager::GetInstance())
            audio->Say(vlRaceSpeech::kHitHookman, other & ~kOpponentBit);
    }
}

void vlCarAudio::Wipeout()
{
    if (m_siren)
        m_siren->dying = true;
    vlAudioManager* audio = vlAudioManager::GetInstance();
    if (!audio)
        return;
    if (player & kOpponentBit)
        audio->RacerDamagedOut(player & ~kOpponentBit);
    else
        audio->Say(vlRaceSpeech::kDamageOut, player);
}

// The opponent bit in player picks the cue and is taken off again, so that the audio manager gets
// the plain number.
void vlCarAudio::Say(vlRaceSpeech::Cue playerCue, vlRaceSpeech::Cue opponentCue) const
{
    vlAudioManager* audio = vlAudioManager::GetInstance();
    if (!audio)
        return;
    if (player & kOpponentBit)
        audio->Say(opponentCue, player & ~kOpponentBit);
    else
        audio->Say(playerCue, player);
}

bool vlCarAudio::IsAirborne() const
{
    const vlCarSim* sim = m_car ? m_car->GetCarSim() : nullptr;
    phLevel*        level = phLevel::GetCurrent();
    // Wheels off the ground are not enough: a car lying on its roof has none down either. The
    // probe below tells the two apart, and it is spared while a wheel touches.
    if (!sim || !level || sim->NumWheelsOnGround() > 0)
        return false;
    phProbe        probe;
    phIntersection hit;
    probe.start = m_position;
    probe.end.Set(m_position.x, m_position.y - kAirProbeDepth, m_position.z);
    return !level->TestProbe(probe, hit, sim->GetInstance(), kAirProbeKinds);
}
