/*
 * Turns the car's state into vibration patterns on two channels. Update looks at the simulation's
 * state, wheels, engine and water part, asks PlayPattern for whatever fits, and then runs the base
 * class's update. It asks again on every call while a condition lasts, and PlayPattern refuses
 * what is already playing. m_playing holds the pattern id for each track slot, with -1 for a free
 * one, and is brought up to date only inside PlayPattern.
 */
#include "racing/vlcar/sim/CarFeedback.h"

#include <algorithm>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/vehicle/drivetrain/Engine.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

constexpr std::int32_t kOnes[15] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr std::int32_t kTwos[15] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
constexpr float        kZeros[15] = {};

constexpr float kSlip[] = {0.25f, 0.3f, 0.35f, 0.25f};
constexpr float kJolt0[] = {0, 0, 1, 0, 0}, kJolt1[] = {1, 0.8f, 0, 0, 0};
constexpr float kScrape[] = {0.4f, 0.2f};
constexpr float kBlast0[] = {0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0};
constexpr float kBlast1[] = {1, 1, 0.9f, 0, 0, 1, 1, 1, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f};
constexpr float kHeavy[] = {0.75f}, kBump[] = {0.5f}, kRev[] = {0.6f, 0.3f};
constexpr float kCrash0[] = {0, 0, 0, 0, 1, 1, 0, 0, 0, 0}, kCrash1[] = {0.8f, 1, 0.8f, 0, 0, 0, 0, 0.8f, 1, 0.8f};
constexpr float kSmooth[] = {0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, kRough[] = {0.5f, 0, 0, 0.2f, 0}, kHard[] = {1, 0, 0, 0, 0};

// The index is the pattern id. A length must not exceed the arrays in its row; the shared zero and
// priority arrays hold 15 entries, enough for the longest pattern.
constexpr vlFeedbackPattern kPatternTable[vlCarFeedback::kPatterns] = {
    {4, kZeros, kSlip, kOnes},    {5, kJolt0, kJolt1, kTwos},   {2, kZeros, kScrape, kOnes},
    {15, kBlast0, kBlast1, kTwos}, {1, kZeros, kHeavy, kOnes},  {1, kZeros, kBump, kOnes},
    {2, kZeros, kRev, kOnes},     {10, kCrash0, kCrash1, kOnes}, {5, kZeros, kSmooth, kOnes},
    {5, kZeros, kRough, kOnes},   {5, kZeros, kHard, kOnes},
};

constexpr int kSlipPattern = 0, kBumpPattern = 5, kRevPattern = 6, kWaterPattern = 8, kSurfacePattern = 8;

} // namespace

vlCarFeedback::vlCarFeedback() { SetInterval(1.0f / 30.0f); }

const vlFeedbackPattern* vlCarFeedback::GetPattern(int id)
{
    return id >= 0 && id < kPatterns ? &kPatternTable[id] : nullptr;
}

bool vlCarFeedback::PlayPattern(int id)
{
    const vlFeedbackPattern* pattern = GetPattern(id);
    if (!IsEnabled() || !pattern)
        return false;
    int free = -1;
    for (int i = 0; i < kTracks; ++i) {
        // A slot whose track has ended is freed before the comparison below, or a finished pattern
        // could never be started again.
        if (!IsTrackRunning(0, i))
            m_playing[i] = -1;
        if (m_playing[i] == -1 && free < 0)
            free = i;
        if (m_playing[i] == id)
            return false;
        if (id == kBumpPattern && m_playing[i] >= 0 && m_playing[i] <= 2)
            return false;
    }
    if (free < 0)
        return false;
    m_playing[free] = id;
    // Both calls are made before the results are joined; joined directly, a failure on the first
    // channel would skip the second.
    const bool first = AddTrack(0, pattern->length, pattern->channel0, pattern->priorities);
    const bool second = AddTrack(1, pattern->length, pattern->channel1, pattern->priorities);
    return first && second;
}

bool vlCarFeedback::Update()
{
    const vlCarSim* sim = m_car ? m_car->GetCarSim() : nullptr;
    if (!sim)
        return vehFeedback::Update();
    if (sim->GetState() == vlCarSim::kWaiting && sim->throttle > 0.0f)
        PlayPattern(kRevPattern);
    bool  slipping = false, bottomed = false;
    float compression = 0.0f;
    for (int i = 0; i < sim->GetNumWheels(); ++i) {
        const vehWheel& wheel = sim->GetWheel(i);
        slipping = slipping || wheel.GetSlipIntensity() > 0.9f;
        bottomed = bottomed || wheel.IsBottomedOut();
        compression = std::max(compression, wheel.GetCompressionSpeed());
    }
    if (slipping)
        PlayPattern(kSlipPattern);
    if (bottomed || compression > 2.0f)
        PlayPattern(kBumpPattern);
    if (sim->GetSpeed() > 10.0f) {
        bool started[3] = {};
        for (int i = 0; i < sim->GetNumWheels(); ++i) {
            const vehWheel&  wheel = sim->GetWheel(i);
            const phSurface* surface = wheel.HasContact() ? wheel.GetSurface() : nullptr;
            const int        effect = surface ? surface->Effect() : -1;
            // Two wheels on the same kind of surface ask for its pattern once. Effects 0 to 2 map
            // to patterns 8 to 10; other values, and wheels without contact, start nothing.
            if (effect >= 0 && effect < 3 && !started[effect]) {
                started[effect] = true;
                PlayPattern(kSurfacePattern + effect);
            }
        }
    }
    // An engine turning below three quarters of its idle speed, for example under 75 at an idle of
    // 100, shakes the car with the bump pattern.
    if (const vehEngine* engine = sim->GetEngine(); engine && engine->GetSpeed() < 0.75f * engine->GetIdleSpeed())
        PlayPattern(kBumpPattern);
    if (const vehFluid* fluid = sim->GetFluid(); fluid && fluid->IsInWater())
        PlayPattern(kWaterPattern);
    return vehFeedback::Update();
}

void vlCarFeedback::TakeGear()
{
    const vlCarSim*        sim = m_car ? m_car->GetCarSim() : nullptr;
    const vehTransmission* transmission = sim ? sim->GetTransmission() : nullptr;
    // With no car, simulation or transmission the last gear is kept.
    if (transmission)
        m_gear = transmission->GetGear();
}
