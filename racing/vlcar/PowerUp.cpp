#include "racing/vlcar/PowerUp.h"

#include <cmath>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/PowerUpState.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/Parser.h"

namespace {

// The field's default when the file gave something no timer or range can use.
void Check(float& value, float fallback, const char* field, const char* kind)
{
    if (std::isfinite(value) && value >= 0.0f)
        return;
    coreWarningf("vlPowerUp - %s of '%s' is not a usable value; %f kept", field, kind, static_cast<double>(fallback));
    value = fallback;
}

} // namespace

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
    Check(ActiveTime, 10.0f, "ActiveTime", name);
    Check(ShootTime, 5.0f, "ShootTime", name);
    Check(ShootRange, 20.0f, "ShootRange", name);
}

void vlPowerUp::UpdateShot(vlCar& car)
{
    vlPowerUpState* state = car.GetPowerUpState();
    if (!state)
        return;
    vlCar* target = state->GetTarget();
    if (!target) {
        if (const vlCar* found = state->FindTarget(ShootRange, lateralLimit))
            state->LockOn(*found);
        return;
    }
    if (state->AddLockTime(datFrameTimer::Seconds()) > kLockTime)
        HitTarget(car, *target, type);
}
