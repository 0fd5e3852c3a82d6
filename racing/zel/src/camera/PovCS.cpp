/*
 * Rides a camera on the car: a seat offset is carried into the car's frame, pitched and yawed into
 * a goal, and the inherited smoothing moves the camera matrix towards it. Update places the goal,
 * then adds the jolt, and clears snap last, so that a Reset holds through one whole frame. The
 * push out of geometry works on the smoothed matrix, so it has to follow ApplyApproach.
 */
#include "racing/zel/src/camera/PovCS.h"

#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/vehicle/sim/Sim.h"

namespace {

constexpr float kPi = 3.1415927f;

} // namespace

camPovCS::camPovCS()
{
    CameraFOV = 60.0f;
    CameraNear = 3.0f;
    CameraFar = 1600.0f;
    ApproachOn = 1;
    AppAppOn = 1;
    AppRot = 28.0f;
    AppYPos = 28.0f;
    AppXZPos = 28.0f;
    AppApp = 0.7f;
    AppRotMin = 0.0f;
    AppPosMin = 0.0f;
    LookAt = 0.0f;
    MaxDist = 1.8f;
    MinDist = 1.74f;
}

void camPovCS::AddFields(datParser& parser)
{
    camApproachBaseCS::AddFields(parser);
    parser.AddField(parVector3, "Offset", &Offset);
    parser.AddField(parVector3, "ReverseOffset", &ReverseOffset);
    parser.AddField(parFloat, "Pitch", &Pitch);
    parser.AddField(parFloat, "POVJitterAmp", &POVJitterAmp);
    parser.AddField(parFloat, "JoltDuration", &JoltDuration);
    parser.AddField(parFloat, "JoltAmplitude", &JoltAmplitude);
    parser.AddField(parFloat, "CollideRadius", &CollideRadius);
}

void camPovCS::CheckTune()
{
    camApproachCS::CheckTune();
    const char* name = GetClassName();
    coreCheckVector(Offset, {0.0f, 1.6f, 0.7f}, name, "Offset");
    coreCheckVector(ReverseOffset, {0.0f, 1.7f, 0.75f}, name, "ReverseOffset");
    coreCheckFloat(Pitch, 0.0f, -kPi, kPi, name, "Pitch");
    coreCheckFloat(CollideRadius, 1.0f, 0.0f, kCoreValueLimit, name, "CollideRadius");
}

void camPovCS::PostLoad()
{
    CheckTune();
    CameraNear = 0.1f;
}

void camPovCS::Reset()
{
    snap = 1;
    if (target)
        m_lastTargetPosition = target->d;
    joltLeft = 0.0f;
}

void camPovCS::Update()
{
    // Returning here leaves snap set, so a reset made while the target is unusable takes effect on
    // the first usable frame.
    if (target && !TargetUsable())
        return;
    PlaceGoal();
    UpdateJolt();
    snap = 0;
}

void camPovCS::PlaceGoal()
{
    const bool backwards = ReverseOn == -1;
    Matrix34 seat;
    seat.Identity();
    seat.d = backwards ? ReverseOffset : Offset;
    if (target)
        goal.Product(seat, *target);
    else
        goal = seat;
    const float pitch = backwards ? -Pitch : Pitch;
    if (pitch != 0.0f)
        goal.Rotate(goal.a, pitch);
    // A nonzero yawOverride beats even the reverse half turn: 0.2 while looking backwards gives
    // 0.2, not pi. An override of 0 means none, so it cannot force the view straight ahead.
    float turn = backwards ? kPi : yaw;
    if (yawOverride != 0.0f)
        turn = yawOverride;
    if (turn != 0.0f)
        goal.Rotate(goal.b, turn);
    if (target)
        target->Transform(TrackTo, lookPoint);
    ApplyApproach();

    phLevel* level = phLevel::GetCurrent();
    phIntersection hit;
    if (level && CollideRadius > 0.0f &&
        level->TestSphere(matrix.d, CollideRadius, hit, car ? car->GetInstance() : nullptr, collisionFlags))
        matrix.d.AddScaled(hit.normal, hit.depth);
}
