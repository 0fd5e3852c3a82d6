/*
 * Reads and checks a power-up kind's tune values and runs the base homing shot. UpdateShot works
 * in stages over several frames: it finds a target, locks on, then gathers lock time until the
 * hit.
 */
#include "racing/vlcar/PowerUp.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/PowerUpState.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/vehicle/TuneCheck.h"

void vlPowerUp::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "ActiveTime", &ActiveTime);
    parser.AddField(parBool, "ActivateOnBump", &ActivateOnBump);
    parser.AddField(parBool, "Shootable", &Shootable);
    parser.AddField(parFloat, "ShootTime", &ShootTime);
    parser.AddField(parFloat, "ShootRange", &ShootRange);
    parser.AddField(parBool, "DrawIcon", &DrawIcon);
}

void vlPowerUp::CheckFields()
{
    vehCheckTune(ActiveTime, 10.0f, 0.0f, kVehTuneLimit, name, "ActiveTime");
    vehCheckTune(ShootTime, 5.0f, 0.0f, kVehTuneLimit, name, "ShootTime");
    vehCheckTune(ShootRange, 20.0f, 0.0f, kVehTuneLimit, name, "ShootRange");
}

void vlPowerUp::UpdateShot(vlCar& car)
{
    vlPowerUpState* state = car.GetPowerUpState();
    if (!state)
        return;
    vlCar* target = state->GetTarget();
    // The frame that locks on adds no lock time; counting starts with the next update that finds
    // the target set.
    if (!target) {
        if (const vlCar* found = state->FindTarget(ShootRange, lateralLimit))
            state->LockOn(*found);
        return;
    }
    // The time must exceed kLockTime, so reaching it exactly waits one more frame.
    if (state->AddLockTime(datFrameTimer::Seconds()) > kLockTime)
        HitTarget(car, *target, type);
}
