/*
 * Drifts a free camera by its own velocity and lift while it watches the car. SetTarget must
 * precede Start, which takes the floor from the car's instance. Update then moves, applies the
 * floor, leaves geometry and turns, in that order.
 */
#include "racing/vlrace/cameras/WipeoutCS.h"

#include "racing/vlgame/services/WorldServices.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/vehicle/sim/Sim.h"

void vlWipeoutCS::AddFields(datParser& parser) { parser.AddField(parFloat, "VelocityDecay", &VelocityDecay); }

void vlWipeoutCS::CheckTune()
{
    camBaseCS::CheckTune();
    coreCheckFloat(VelocityDecay, 0.2f, 0.0f, 1.0f, "vlWipeoutCS", "VelocityDecay");
}

void vlWipeoutCS::SetTarget(vehSim* newCar, const char* name)
{
    car = newCar;
    Follow(car, name);
}

void vlWipeoutCS::Start(const Vector3& position)
{
    matrix.d = position;
    phInst* instance = car ? car->GetInstance() : nullptr;
    if (instance && instance->GetMatrix()->d.IsFinite()) {
        lookFloor = instance->GetMatrix()->d;
        lookFloor.y += 3.0f;
    }
}

void vlWipeoutCS::Update()
{
    if (target && !target->d.IsFinite())
        return;
    const float dt = vlRaceStateNow().frameTime;
    Vector3     position = matrix.d;
    position.AddScaled(velocity, dt);
    // The lift is a height per frame, not scaled by dt. From 0.25 with a decay of 0.05 the rises
    // add up to about 5 m.
    position.y += lift;
    if (position.y < lookFloor.y)
        position.y = lookFloor.y;
    phLevel*       level = phLevel::GetCurrent();
    phIntersection hit;
    if (level && level->TestSphere(position, 1.0f, hit, car ? car->GetInstance() : nullptr, collisionFlags))
        position.AddScaled(hit.normal, hit.depth);
    if (target)
        matrix.LookAt(position, target->d);
    else
        matrix.d = position;
    if (lift > 0.0f)
        lift -= lift * liftDecay;
    // At a decay of 0.2, a speed of 10 becomes 8, then 6.4, whatever the frame time.
    if (velocity.Mag2() != 0.0f)
        velocity.AddScaled(velocity, -VelocityDecay);
}
