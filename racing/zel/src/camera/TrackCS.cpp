/*
 * Builds a goal pose behind the car each frame, eases the camera matrix towards it, then corrects
 * that matrix against the level. Update fixes the order: car state and hill pitch feed PlaceGoal,
 * the approach rate is set before the smoothing runs, and height clamp, collision and jolt act on
 * the smoothed result. collisionCount carries a hit into the next frame, where it can change both
 * the smoothing and its rate.
 */
#include "racing/zel/src/camera/TrackCS.h"

#include <algorithm>
#include <cmath>

#include "racing/zel/src/camera/ViewCS.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/sim/Aero.h"
#include "racing/zel/src/vehicle/sim/Sim.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kQuarterPi = 0.78539819f;
const Vector3   kUp{0.0f, 1.0f, 0.0f};

phInst* InstanceOf(const vehSim* car) { return car ? car->GetInstance() : nullptr; }

} // namespace

camTrackCS::camTrackCS()
{
    CameraFOV = 60.0f;
    CameraNear = 1.0f;
    CameraFar = 1600.0f;
    ApproachOn = 1;
    AppAppOn = 1;
    AppRot = 60.0f;
    AppXRot = 10.0f;
    AppYPos = 5.0f;
    AppXZPos = 0.0f;
    AppApp = 0.7f;
    AppRotMin = 0.01f;
    AppPosMin = 0.25f;
    MaxDist = 10.0f;
    MinDist = 1.0f;
    LookAt = 1.0f;
}

void camTrackCS::AddFields(datParser& parser)
{
    camApproachBaseCS::AddFields(parser);
    AddTrackFields(parser);
}

void camTrackCS::AddTrackFields(datParser& parser)
{
    parser.AddField(parVector3, "Offset", &Offset);
    parser.AddField(parInt, "CollideType", &CollideType);
    parser.AddField(parFloat, "CollideHeight", &CollideHeight);
    parser.AddField(parInt, "MinMaxOn", &MinMaxOn);
    parser.AddField(parInt, "TrackBreak", &TrackBreak);
    parser.AddField(parFloat, "MinAppXZPos", &MinAppXZPos);
    parser.AddField(parFloat, "MaxAppXZPos", &MaxAppXZPos);
    parser.AddField(parFloat, "MinSpeed", &MinSpeed);
    parser.AddField(parFloat, "MaxSpeed", &MaxSpeed);
    parser.AddField(parFloat, "AppInc", &AppInc);
    parser.AddField(parFloat, "AppDec", &AppDec);
    parser.AddField(parFloat, "MinHardSteer", &MinHardSteer);
    parser.AddField(parFloat, "DriftDelay", &DriftDelay);
    parser.AddField(parFloat, "VertOffset", &VertOffset);
    parser.AddField(parFloat, "FrontRate", &FrontRate);
    parser.AddField(parFloat, "RearRate", &RearRate);
    parser.AddField(parFloat, "FlipDelay", &FlipDelay);
    parser.AddField(parInt, "SteerOn", &SteerOn);
    parser.AddField(parFloat, "SteerMin", &SteerMin);
    parser.AddField(parFloat, "SteerAmt", &SteerAmt);
    parser.AddField(parFloat, "HillMin", &HillMin);
    parser.AddField(parFloat, "HillMax", &HillMax);
    parser.AddField(parFloat, "HillLerp", &HillLerp);
    parser.AddField(parInt, "ReverseOn", &ReverseOn);
    parser.AddField(parFloat, "RevDelay", &RevDelay);
    parser.AddField(parFloat, "RevOnApp", &RevOnApp);
    parser.AddField(parFloat, "RevOffApp", &RevOffApp);
    parser.AddField(parFloat, "JoltDuration", &JoltDuration);
    parser.AddField(parFloat, "JoltAmplitude", &JoltAmplitude);
}

void camTrackCS::CheckTune()
{
    camApproachCS::CheckTune();
    const char* name = GetClassName();
    coreCheckVector(Offset, {0.0f, 1.9f, 7.7f}, name, "Offset");
    coreCheckFloat(CollideHeight, 0.5f, name, "CollideHeight");
    coreCheckFloat(MinAppXZPos, 2.0f, 0.0f, 1.0e4f, name, "MinAppXZPos");
    coreCheckFloat(MaxAppXZPos, 12.0f, 0.0f, 1.0e4f, name, "MaxAppXZPos");
    coreCheckFloat(MinSpeed, 5.0f, name, "MinSpeed");
    coreCheckFloat(MaxSpeed, 35.0f, name, "MaxSpeed");
    coreCheckFloat(AppInc, 5.0f, 0.0f, kCoreValueLimit, name, "AppInc");
    coreCheckFloat(AppDec, 10.0f, 0.0f, kCoreValueLimit, name, "AppDec");
    coreCheckFloat(VertOffset, 0.0f, name, "VertOffset");
    coreCheckFloat(HillMin, -0.8f, name, "HillMin");
    coreCheckFloat(HillMax, 1.25f, name, "HillMax");
    // A per-frame filter above 1 overshoots further every frame.
    coreCheckFloat(HillLerp, 0.1f, -kCoreValueLimit, 1.0f, name, "HillLerp");
    coreCheckFloat(RevDelay, 2.0f, 0.0f, kCoreValueLimit, name, "RevDelay");
    coreCheckFloat(RevOnApp, 2.0f, 0.0f, kCoreValueLimit, name, "RevOnApp");
    coreCheckFloat(RevOffApp, 4.0f, 0.0f, kCoreValueLimit, name, "RevOffApp");
}

void camTrackCS::PostLoad()
{
    // Has to come first, so that AppXZPos below starts from a MaxAppXZPos that has been checked.
    CheckTune();
    CameraNear = 0.5f;
    AppXZPos = MaxAppXZPos;
}

void camTrackCS::Reset()
{
    snap = 1;
    brokeThisFrame = 0;
    // Puts the camera on the last goal at once. The reverse yaw in orbit is not cleared here but
    // by the next Update, which sees snap.
    matrix = goal;
    firstFrame = 0;
    reverseTime = 0.0f;
    reversing = 0;
    reverseSign = 1.0f;
    joltLeft = 0.0f;
    collisionCount = 0;
}

// Gear 0 is reverse to the callers; with no car or gearbox the answer is 1, so the camera behaves
// as if driving forwards.
int camTrackCS::Gear() const
{
    const vehTransmission* gearbox = car ? car->GetTransmission() : nullptr;
    return gearbox ? gearbox->GetGear() : 1;
}

void camTrackCS::Update()
{
    if (target && !TargetUsable())
        return;
    if (snap)
        std::fill(std::begin(orbit), std::end(orbit), 0.0f);
    // Taken before the smoothing moves the camera, because ClampHeight probes from the old height.
    const float previousHeight = matrix.d.y;
    UpdateState();
    UpdateHill();
    PlaceGoal();
    UpdateApproachRate();
    // A swept-sphere hit sets the count to 2, so the next frame runs with smoothing off. Collide
    // then lowers it to 1 unless it hits again, and smoothing returns the frame after. ApproachOn
    // is a tuned value, so it is put back.
    if (CollideType == 1 && collisionCount >= 2) {
        const std::int32_t on = ApproachOn;
        ApproachOn = 0;
        ApplyApproach();
        ApproachOn = on;
    } else {
        ApplyApproach();
    }
    if (MinMaxOn)
        ClampHeight(previousHeight);
    if (CollideType != 0)
        Collide();
    UpdateJolt();
    snap = 0;
    // Still set only if Reset was never called; the first full update then ends exactly on the
    // goal, dropping the smoothing and collision results.
    if (firstFrame) {
        matrix = goal;
        firstFrame = 0;
    }
}

void camTrackCS::UpdateState()
{
    if (!car)
        return;
    const float dt = datFrameTimer::Seconds();
    steering = car->steering;
    if (std::isfinite(car->GetSpeed()))
        speed = car->GetSpeed();

    if (ReverseOn != 1) {
        reversing = ReverseOn == -1 ? 1 : 0;
    } else if (Gear() == 0) {
        // The handbrake in reverse zeroes the horizontal rate; UpdateApproachRate then builds it
        // up again from 0.
        if (car->handbrake > 0.5f)
            AppXZPos = 0.0f;
        // Time counts only while the throttle is pressed. Letting go pauses the count and only
        // another gear clears it: with RevDelay 2, 1.5 s, a pause and 0.5 s more turn the camera.
        if (!reversing && car->throttle >= 0.05f) {
            reverseTime += dt;
            if (reverseTime >= RevDelay) {
                reversing = 1;
                reverseSign = steering <= 0.1f ? 1.0f : -1.0f;
            }
        }
    } else if (reversing) {
        const float sign = steering <= 0.1f ? -1.0f : 1.0f;
        reverseSign = sign;
        // Half a turn either way is the same heading, so a finished swing may change sign to
        // choose the side it unwinds on. With steering 0 it went up to +pi, becomes -pi and climbs
        // to 0, completing the circle. An unfinished swing keeps its yaw and goes back the way it
        // came.
        if (std::fabs(orbit[2]) > 3.1405928f)
            orbit[2] = sign * kPi;
        reversing = 0;
        reverseTime = 0.0f;
    } else {
        reverseTime = 0.0f;
    }

    // An up axis with y below 0.35 leans more than about 70 degrees from vertical. The return
    // skips the wheel timers, which keep their values.
    if ((target && target->b.y < 0.35f && TrackBreak == 1) || TrackBreak == 2) {
        grounded = 0;
        breakState = 1;
        return;
    }
    // With four wheels the limit is 2.04 cut to 2, so three must touch to count as on the ground.
    // Each timer is cleared only once the opposite state has passed 0.1 s, so short flickers add
    // up instead of starting over.
    if (car->NumWheelsOnGround() <= static_cast<int>(static_cast<float>(car->GetNumWheels()) * 0.51f)) {
        airborneTime += dt;
        if (airborneTime > 0.1f) {
            grounded = 0;
            groundedTime = 0.0f;
        }
    } else {
        groundedTime += dt;
        if (groundedTime > 0.1f) {
            grounded = 1;
            airborneTime = 0.0f;
        }
    }
    const phRigidBody* body = car->GetBody();
    const float        spin2 = body ? body->GetAngMomentum().Mag2() : 0.0f;
    // Compares squares: the limit is an angular momentum of 1500, and it counts only off the
    // ground.
    breakState = spin2 > 2.25e6f && !grounded ? 1 : 0;
}

float camTrackCS::GroundSlope(const vehSim& car, const Matrix34& frame)
{
    float slope = 0.0f;
    int   touching = 0;
    for (int i = 0; i < car.GetNumWheels(); ++i) {
        vehWheel& wheel = car.GetWheel(i);
        if (!wheel.HasContact())
            continue;
        slope += wheel.GetHit().normal.Dot(frame.c);
        ++touching;
    }
    return touching > 0 ? slope / static_cast<float>(touching) : 0.0f;
}

void camTrackCS::UpdateHill()
{
    // Any of these leaves hillPitch at its last value rather than levelling it.
    if (!(HillLerp > 0.0f) || !(HillMax > HillMin) || !car || !target)
        return;
    float slope = GroundSlope(*car, *target);
    if (reversing || Offset.z < 0.0f)
        slope = -slope;
    // With the defaults a slope of 0.2 gives asin(0.25), about 0.253, and -0.2 gives -asin(0.16),
    // about -0.161; HillMin is negative, hence the outer minus. The clamp keeps asin inside its
    // domain.
    const float wanted = slope >= 0.0f ? std::asin(std::clamp(slope * HillMax, -0.9f, 0.9f))
                                       : -std::asin(std::clamp(slope * HillMin, -0.9f, 0.9f));
    // A fixed share of the gap per frame, with no time step: at 0.1, from 0 towards 0.2, it gives
    // 0.02, then 0.038.
    hillPitch += (wanted - hillPitch) * HillLerp;
}

void camTrackCS::TurnGoal(const Vector3& pitchAxis, float pitch, float yaw)
{
    // Taking the position relative to the look point makes the rotations swing the camera around
    // it instead of around the world origin. A zero axis, from a goal looking straight up or down,
    // skips the pitch.
    goal.d.Subtract(lookPoint);
    if (pitch != 0.0f && pitchAxis.Mag2() > 0.0f)
        goal.RotateFull(pitchAxis, -pitch);
    if (yaw != 0.0f)
        goal.RotateFull(kUp, yaw);
    goal.d.Add(lookPoint);
}

void camTrackCS::PlaceGoal()
{
    if (!target)
        return;
    // Raises the look point without raising the camera, since the goal height subtracts it again.
    // With Offset.y 1.9 and VertOffset 0.5 the look point rises 0.95 and the camera stays 0.95
    // above it.
    LookAbove = VertOffset * Offset.y;
    brokeThisFrame = 0;

    const Vector3 modelOffset = car ? car->GetModelOffset() : Vector3{0.0f, 0.0f, 0.0f};
    Vector3 local{TrackTo.x, -modelOffset.y, TrackTo.z};
    if (reversing) {
        local.x = -local.x;
        local.z = -local.z;
    }
    // The model offset is taken off along the car's up axis and added back along world up, so the
    // two cancel for a level car and differ once it tilts.
    target->Transform(local, lookPoint);
    lookPoint.y += modelOffset.y + TrackTo.y + LookAbove;

    Vector3 side;
    side.Cross(kUp, target->c);
    if (side.Mag2() > 1.0e-8f) {
        side.Normalize();
        m_side = side;
    }
    Vector3 back;
    // Built from world up, so it is horizontal: the car's own pitch does not lift or drop the
    // camera, and hills act only through hillPitch.
    back.Cross(m_side, kUp);
    goalPosition = lookPoint;
    goalPosition.AddScaled(m_side, Offset.x);
    goalPosition.AddScaled(back, Offset.z);
    goalPosition.y += Offset.y - LookAbove;

    if (ApproachOn && !grounded && breakState)
        brokeThisFrame = 1;
    goal.LookAt(goalPosition, lookPoint);

    float yaw = orbit[2];
    float pitch = hillPitch;
    if (ReverseOn == 1) {
        ::Approach(orbit[2], reversing ? reverseSign * kPi : 0.0f, reversing ? RevOnApp : RevOffApp,
                   datFrameTimer::Seconds());
        yaw = orbit[2];
        // The weight on the hill pitch runs from 1 at no yaw through 0 at a quarter turn to -1 at
        // half a turn.
        pitch = hillPitch * (1.0f - 2.0f * std::clamp(std::fabs(yaw) / kPi, 0.0f, 1.0f));
    } else if (ReverseOn == -1) {
        orbit[2] = yaw = reversing ? kPi : 0.0f;
        pitch = hillPitch * (1.0f - 2.0f * (std::fabs(yaw) / kPi));
    }
    Vector3 pitchAxis;
    pitchAxis.Cross(kUp, goal.c);
    if (yaw != 0.0f || pitch != 0.0f)
        TurnGoal(pitchAxis, pitch, yaw);
    if (CollideHeight > 0.0f)
        LookPointCollision(pitchAxis);
    // Comes last because the hill pitch and the look point collision can both lower the goal.
    if (goal.d.y < lookPoint.y)
        goal.d.y = lookPoint.y;
}

void camTrackCS::LookPointCollision(const Vector3& pitchAxis)
{
    phLevel* level = phLevel::GetCurrent();
    if (!level)
        return;
    // Clears bits 1 to 3, so the default 31 becomes 17 and this test sees fewer kinds of surface
    // than Collide does.
    const std::uint32_t flags = collisionFlags & ~0xEu;
    phIntersection hit;
    float pitch = 0.0f, yaw = 0.0f;
    // If the look point already touches something, only the normal sets the turn: a normal
    // straight up pitches by atan(1) / 2, about 0.39. Otherwise the path to the goal is swept and
    // the hit depth is weighed against its length: depth 1 over distance 8 gives about 0.06.
    if (level->TestSphere(lookPoint, CollideHeight, hit, InstanceOf(car), flags)) {
        yaw = std::clamp(2.0f * std::atan(hit.normal.Dot(pitchAxis)), -kQuarterPi, kQuarterPi);
        pitch = 0.5f * std::atan(hit.normal.Dot(kUp));
    } else {
        if (!level->TestHotdog(lookPoint, goal.d, CollideHeight, hit, InstanceOf(car), flags))
            return;
        const float distance = (goal.d - lookPoint).Mag();
        pitch = 0.5f * std::atan2(hit.normal.Dot(kUp) * hit.depth, distance);
        yaw = std::clamp(2.0f * std::atan2(hit.normal.Dot(pitchAxis) * hit.depth, distance), -kQuarterPi, kQuarterPi);
    }
    TurnGoal(pitchAxis, pitch, yaw);
}

void camTrackCS::UpdateApproachRate()
{
    if (!target || !AppAppOn)
        return;
    // Later rules override earlier ones. Speed blends the rate between the two limits, so a t of
    // 0.5 gives 7 from 12 and 2; a MinAppXZPos of 0 turns the blend off. A recent collision then
    // forces MaxAppXZPos, and reverse gear with ReverseOn 0 forces 20.
    float wanted = MaxAppXZPos;
    if (MinAppXZPos > 0.0f) {
        const float t = MinSpeed == MaxSpeed ? 0.0f : Ratio(speed, MinSpeed, MaxSpeed);
        wanted = MaxAppXZPos + (MinAppXZPos - MaxAppXZPos) * t;
        if (breakState || brokeThisFrame)
            wanted = MinAppXZPos;
    }
    const vehAero* aero = car ? car->GetAero() : nullptr;
    if (aero && aero->dampScale < 1.0f)
        wanted *= aero->dampScale;
    if (collisionCount > 0)
        wanted = MaxAppXZPos;
    if (ReverseOn == 0 && Gear() == 0)
        wanted = 20.0f;
    ::Approach(AppXZPos, wanted, wanted > AppXZPos ? AppInc : AppDec, datFrameTimer::Seconds());
}

void camTrackCS::Collide()
{
    phLevel* level = phLevel::GetCurrent();
    if (!level)
        return;
    const Vector3 look = lookPoint;
    Vector3       dir = matrix.d - look;
    const float   length = dir.Mag();
    // No direction exists at zero length, and the scale below would divide by zero.
    if (length == 0.0f)
        return;
    dir.Scale(1.0f / length);
    phIntersection hit;

    if (CollideType == 1) {
        if (collisionCount > 0)
            --collisionCount;
        float nearPlane = CameraNear;
        float tx = std::tan(CameraFOV * (kPi / 360.0f));
        float ty = tx;
        if (view && view->viewport) {
            nearPlane = view->viewport->nearZ;
            tx = view->viewport->tanHorizontal;
            ty = view->viewport->tanVertical;
        }
        // The sphere reaches the corners of the near plane plus a margin, so walls stay out of the
        // picture. Without a viewport, a 60 degree view and near plane 0.5 give about 0.364 each
        // way and a radius of about 0.51.
        const float rx = tx * nearPlane + 0.075f, ry = ty * nearPlane + 0.075f;
        const float radius = std::sqrt(rx * rx + ry * ry);
        // Only surfaces facing back along the sweep count; one met edge-on or from behind does not
        // pull the camera in.
        if (level->TestHotdog(look, matrix.d, radius, hit, InstanceOf(car), collisionFlags) &&
            hit.normal.Dot(dir) < -0.00001f) {
            collisionCount = 2;
            // The depth is measured back from the camera end: length 8 and depth 2 give 0.75,
            // placing the camera 6 from the look point.
            const float f = (length - hit.depth) / length;
            if (f >= 0.0f && f <= 1.0f) {
                matrix.d = look;
                matrix.d.AddScaled(dir, f * length);
            }
        }
        return;
    }
    if (CollideType != 2)
        return;
    phProbe probe;
    probe.start = look;
    probe.end = matrix.d;
    // Hits within 2 units of the look point are ignored, as they would pull the camera into the
    // car.
    if (level->TestProbe(probe, hit, InstanceOf(car), collisionFlags) && (hit.position - look).Mag2() > 4.0f) {
        collisionCount = 1;
        startDistance2 = length * length;
        Vector3 wanted = hit.position;
        wanted.AddScaled(dir, -1.0f);
        // The camera normally stops 1 unit short of the wall. If that lies within about 7 units of
        // the look point, the gap becomes 2% of the squared wall distance: a wall 5 away leaves
        // 0.5.
        const bool nearLook = (wanted - look).Mag2() < 50.0f;
        if (nearLook) {
            wanted = hit.position;
            wanted.AddScaled(dir, -(hit.position - look).Mag2() * 0.02f);
        }
        if (snap) {
            matrix.d = wanted;
        } else {
            const float rate = (nearLook ? MaxDist : MinDist) * 15.0f, dt = datFrameTimer::Seconds();
            ::Approach(matrix.d.x, wanted.x, rate, dt);
            ::Approach(matrix.d.y, wanted.y, rate, dt);
            ::Approach(matrix.d.z, wanted.z, rate, dt);
        }
        currentDistance2 = (matrix.d - look).Mag2();
        if (startDistance2 > 0.0f)
            LookAbove *= currentDistance2 / startDistance2;
        return;
    }
    if (collisionCount == 0)
        return;
    // With the line clear again, the squared distance eases back to the value stored at the last
    // hit, along the current direction. The count stays at 1 until it gets there or a snap ends
    // it.
    if (currentDistance2 < startDistance2 && !snap) {
        ::Approach(currentDistance2, startDistance2, 30.0f, datFrameTimer::Seconds());
        matrix.d = look;
        matrix.d.AddScaled(dir, std::sqrt(currentDistance2));
    } else {
        collisionCount = 0;
    }
}

void camTrackCS::ClampHeight(float previousHeight)
{
    phLevel* level = phLevel::GetCurrent();
    if (!level)
        return;
    // The new x and z with the old height: a camera that sank through the floor this frame still
    // starts its probes above it.
    const Vector3 from{matrix.d.x, previousHeight, matrix.d.z};
    phProbe       probe;
    phIntersection hit;
    bool  hasCeiling = false, hasFloor = false;
    float ceiling = 0.0f, floor = 0.0f;
    probe.start = from;
    probe.end = {from.x, from.y + 5.0f, from.z};
    if (level->TestProbe(probe, hit, InstanceOf(car), collisionFlags) && hit.normal.y < 0.7f) {
        hasCeiling = true;
        ceiling = hit.position.y - 0.5f;
    }
    probe.end = {from.x, from.y - 5.0f, from.z};
    if (level->TestProbe(probe, hit, InstanceOf(car), collisionFlags) && hit.normal.y > 0.7f) {
        hasFloor = true;
        floor = hit.position.y + 0.5f;
    }
    // Both limits keep 0.5 from their surface, so a gap under 1 unit has no valid height and the
    // camera is left alone: floor 0 and ceiling 0.8 give limits 0.5 and 0.3.
    if (hasCeiling && hasFloor && ceiling < floor)
        return;
    if (hasCeiling && matrix.d.y > ceiling)
        matrix.d.y = ceiling;
    if (hasFloor && matrix.d.y < floor)
        matrix.d.y = floor;
}
