/*
 * Moves a camera's matrix from where it was last frame toward the goal matrix, one scalar at a
 * time. Approach takes the position first, then the distance limits, then the angles, because the
 * angle toward the look point depends on the final position. Each scalar goes through
 * ApproachValue, which turns the remaining distance into a speed and keeps the filtered speed
 * between frames in positionSpeeds and angleSpeeds. The jolt is a separate step that shifts the
 * finished matrix sideways.
 */
#include "racing/zel/src/camera/ApproachCS.h"

#include <cmath>

#include "racing/vleffects/Random.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/vehicle/sim/Sim.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// Rates above this many per second are a first-order lag of under a millisecond: the same as
// copying the goal, and larger ones only overflow.
constexpr float kMaxRate = 1.0e4f;

// The goal angle moved by 2 pi when the two lie on opposite sides of the +-pi seam.
float Unwrapped(float current, float goal)
{
    // Both angles must lie within +-pi. From 3.0 to -3.0 the goal becomes 3.283, so the camera
    // turns 0.283 onward instead of 6.0 back. The goal moves only when both angles are more than a
    // quarter turn from zero, on opposite sides.
    if (current > kHalfPi && goal < -kHalfPi)
        return goal + kTwoPi;
    if (current < -kHalfPi && goal > kHalfPi)
        return goal - kTwoPi;
    return goal;
}

} // namespace

void camApproachBaseCS::AddFields(datParser& parser)
{
    camBaseCS::AddFields(parser);
    parser.AddField(parInt, "ApproachOn", &ApproachOn);
    parser.AddField(parInt, "AppAppOn", &AppAppOn);
    parser.AddField(parFloat, "AppRot", &AppRot);
    parser.AddField(parFloat, "AppXRot", &AppXRot);
    parser.AddField(parFloat, "AppYPos", &AppYPos);
    parser.AddField(parFloat, "AppXZPos", &AppXZPos);
    parser.AddField(parFloat, "AppApp", &AppApp);
    parser.AddField(parFloat, "AppRotMin", &AppRotMin);
    parser.AddField(parFloat, "AppPosMin", &AppPosMin);
    parser.AddField(parFloat, "LookAbove", &LookAbove);
    parser.AddField(parVector3, "TrackTo", &TrackTo);
    parser.AddField(parFloat, "MaxDist", &MaxDist);
    parser.AddField(parFloat, "MinDist", &MinDist);
    parser.AddField(parFloat, "LookAt", &LookAt);
}

void camApproachBaseCS::CheckTune()
{
    camBaseCS::CheckTune();
    const char* name = GetClassName();
    coreCheckFloat(AppRot, 0.5f, 0.0f, kMaxRate, name, "AppRot");
    coreCheckFloat(AppXRot, 0.5f, 0.0f, kMaxRate, name, "AppXRot");
    coreCheckFloat(AppYPos, 0.5f, 0.0f, kMaxRate, name, "AppYPos");
    coreCheckFloat(AppXZPos, 0.0f, 0.0f, kMaxRate, name, "AppXZPos");
    // A share of the gap closed per call: above 1 the filtered speed would overshoot the wanted
    // one.
    coreCheckFloat(AppApp, 0.1f, 0.0f, 1.0f, name, "AppApp");
    // The slow zones divide the wanted speed; the check of zero is the caller's.
    coreCheckFloat(AppRotMin, 0.5f, 0.0f, kCoreValueLimit, name, "AppRotMin");
    coreCheckFloat(AppPosMin, 0.5f, 0.0f, kCoreValueLimit, name, "AppPosMin");
    coreCheckFloat(LookAbove, 0.0f, name, "LookAbove");
    coreCheckFloat(MaxDist, 0.0f, 0.0f, kCoreValueLimit, name, "MaxDist");
    coreCheckFloat(MinDist, 0.0f, 0.0f, kCoreValueLimit, name, "MinDist");
    coreCheckFloat(LookAt, 0.01f, 0.0f, 1.0f, name, "LookAt");
}

// The snap flag is not cleared here: the camera copies its goal on each call until whoever set the
// flag clears it.
void camApproachBaseCS::ApplyApproach()
{
    if (ApproachOn == 0 || snap != 0)
        matrix = goal;
    else
        Approach();
}

bool camApproachBaseCS::ApproachValue(float& value, float goalValue, float slowZone, float cap, float& speed,
                                      float rate) const
{
    const float distance = std::fabs(goalValue - value);
    float wanted = distance;
    // With a slow zone of 0.5, a distance of 0.25 gives 0.25 * 0.25 / 0.5 = 0.125, half the plain
    // lag. At the zone's edge the result is 0.5, equal to the distance, so the speed has no step
    // there. Zero turns the zone off and also keeps it out of the division; a zero cap likewise
    // means no cap.
    if (slowZone != 0.0f && distance <= slowZone)
        wanted = distance * distance / slowZone;
    if (cap != 0.0f && distance > cap)
        wanted = cap;
    if (AppAppOn) {
        // The speed closes the share AppApp of its gap on each call: from 0 toward 10 with 0.1 it
        // becomes 1.0, then 1.9. The caller passes a separate speed for each axis, since it
        // carries over to the next frame.
        speed += (wanted - speed) * AppApp;
        if ((speed < 0.0f && wanted > 0.0f) || (speed > 0.0f && wanted < 0.0f)) {
            wanted = 0.0f;
            speed = 0.0f;
        } else {
            wanted = speed;
        }
    }
    return ::Approach(value, goalValue, wanted * rate, datFrameTimer::Seconds());
}

void camApproachBaseCS::Approach()
{
    Vector3 position = matrix.d;
    ApproachValue(position.x, goal.d.x, AppPosMin, 0.0f, positionSpeeds.x, AppXZPos);
    ApproachValue(position.y, goal.d.y, AppPosMin, 0.0f, positionSpeeds.y, AppYPos);
    ApproachValue(position.z, goal.d.z, AppPosMin, 0.0f, positionSpeeds.z, AppXZPos);
    matrix.d = position;
    if (MaxDist != 0.0f)
        ClampDistance();

    Vector3 current, wanted;
    matrix.GetEulers(current, "zxy");
    goal.GetEulers(wanted, "zxy");
    // Both sets of angles are unwrapped against the same current angles. Blending them below
    // therefore mixes values on the same side of the seam; with LookAt 0.25, a goal of 1.0 and a
    // look angle of 2.0 give 1.25.
    wanted.Set(Unwrapped(current.x, wanted.x), Unwrapped(current.y, wanted.y), Unwrapped(current.z, wanted.z));
    if (LookAt > 0.001f) {
        Matrix34 look;
        look.LookAt(matrix.d, lookPoint);
        Vector3 looking;
        look.GetEulers(looking, "zxy");
        looking.Set(Unwrapped(current.x, looking.x), Unwrapped(current.y, looking.y), Unwrapped(current.z, looking.z));
        wanted.Scale(1.0f - LookAt);
        wanted.AddScaled(looking, LookAt);
    }
    ApproachValue(current.z, wanted.z, AppRotMin, 0.0f, angleSpeeds.z, AppRot);
    // A zero AppXRot means no rate of its own for this angle, which then follows at AppRot.
    ApproachValue(current.x, wanted.x, AppRotMin, 0.0f, angleSpeeds.x, AppXRot != 0.0f ? AppXRot : AppRot);
    ApproachValue(current.y, wanted.y, AppRotMin, 0.0f, angleSpeeds.y, AppRot);
    matrix.FromEulersZXY(current);
}

// Slides the camera along its line to the look point: at distance 12 with MaxDist 8 the offset is
// scaled by 8 / 12. Approach calls it only for a nonzero MaxDist. At distance zero there is no
// direction to slide along, and the division would fail.
void camApproachBaseCS::ClampDistance()
{
    if (MaxDist < MinDist)
        return;
    Vector3 offset = matrix.d - lookPoint;
    const float distance = offset.Mag();
    if (distance == 0.0f)
        return;
    float wanted = distance;
    if (wanted > MaxDist)
        wanted = MaxDist;
    if (wanted < MinDist)
        wanted = MinDist;
    if (wanted == distance)
        return;
    offset.Scale(wanted / distance);
    matrix.d = lookPoint + offset;
}

// A null car clears the target as well, through Follow. A null name changes the car and leaves the
// tune values as they are.
void camApproachCS::SetTarget(vehSim* newCar, const char* name)
{
    car = newCar;
    Follow(car, name);
}

void camApproachCS::CheckTune()
{
    camApproachBaseCS::CheckTune();
    const char* name = GetClassName();
    coreCheckFloat(JoltAmplitude, 0.5f, 0.0f, kCoreValueLimit, name, "JoltAmplitude");
    coreCheckFloat(JoltDuration, 0.4f, 0.0f, 60.0f, name, "JoltDuration");
}

bool camApproachCS::TargetUsable() const
{
    return target && target->a.IsFinite() && target->b.IsFinite() && target->c.IsFinite() && target->d.IsFinite();
}

vlRandom& camApproachCS::JoltRandom()
{
    static vlRandom random;
    return random;
}

void camApproachCS::UpdateJolt()
{
    // Written as a negated comparison so that a value that is not a number also counts as no jolt.
    if (!(joltLeft > 0.0f))
        return;
    // A jolt of no duration has nothing to fade over: it ends at once.
    if (JoltDuration > 0.0f) {
        const float r = static_cast<float>(JoltRandom().Next()) / 32768.0f;
        // The eased draw is recentred around zero, then scaled by the share of the time left and
        // the amplitude. An eased value of 1.0 halfway through a jolt of amplitude 0.5 gives 0.5 *
        // 2 * 0.5 * 0.5 = 0.25 along the goal's right axis.
        const float k = (SmoothEase(r) - 0.5f) * 2.0f * (joltLeft / JoltDuration) * JoltAmplitude;
        matrix.d.AddScaled(goal.a, k);
    }
    joltLeft -= datFrameTimer::Seconds();
    if (joltLeft < 0.0f)
        joltLeft = 0.0f;
}
