/*
 * Lets the inherited Buoyancy fall while the car is in water and starts it again from
 * entryBuoyancy at each accepted entry. The tune key Buoyancy therefore fills entryBuoyancy, as
 * Update overwrites the inherited field.
 */
#include "racing/vlcar/sim/CarBuoyancy.h"

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/core/NumberCheck.h"

vlCarBuoyancy::vlCarBuoyancy()
{
    Buoyancy = 0.9f;
    Damp = 0.25f;
}

void vlCarBuoyancy::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "Damp", &Damp);
    parser.AddField(parFloat, "Buoyancy", &entryBuoyancy);
    parser.AddField(parFloat, "Current", &Current);
    parser.AddField(parFloat, "SinkRate", &SinkRate);
    parser.AddField(parFloat, "MinBuoyancy", &MinBuoyancy);
}

void vlCarBuoyancy::CheckTuning()
{
    vehFluid::CheckTuning();
    coreCheckFloat(entryBuoyancy, 0.9f, "vlCarBuoyancy", "Buoyancy");
    coreCheckFloat(MinBuoyancy, 0.5f, "vlCarBuoyancy", "MinBuoyancy");
    coreCheckFloat(SinkRate, 0.2f, "vlCarBuoyancy", "SinkRate");
}

void vlCarBuoyancy::Reset()
{
    vehFluid::Reset();
    reentryDelay = kReentryDelay;
}

void vlCarBuoyancy::EnterWater()
{
    if (reentryDelay > 0.0f)
        return;
    vehFluid::EnterWater();
    Buoyancy = entryBuoyancy;
}

void vlCarBuoyancy::Update()
{
    const float dt = datFrameTimer::Seconds();
    // Counted before the water test, so the delay also runs out on dry land.
    if (reentryDelay > 0.0f)
        reentryDelay -= dt;
    if (!IsInWater() || Buoyancy <= 0.0f)
        return;
    vehFluid::Update();
    // From 0.9 at 0.2 per second the floor of 0.5 is reached after 2 seconds.
    Buoyancy -= dt * SinkRate;
    if (Buoyancy < MinBuoyancy)
        Buoyancy = MinBuoyancy;
}
