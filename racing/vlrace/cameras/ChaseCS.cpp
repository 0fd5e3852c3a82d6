/*
 * Turns the car's speed into the framing of a chase camera and loads the situation presets of the
 * cinematic one. Update filters the speed, eases it to a factor from 0 to 1, and from that sets
 * the field of view, distance limits and collision flags that camTrackCS::Update then works with.
 * Tune values are registered by AddFields and corrected by CheckTune and PostLoad. SetSituation
 * overwrites the same tune fields from a block, so the ordinary chase update carries out the
 * cinematic view without code of its own.
 */
#include "racing/vlrace/cameras/ChaseCS.h"

#include <cmath>

#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/Nitro.h"
#include "racing/vlcar/sim/SSTurbo.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"

namespace {

// Both the parser's block names and the labels of the range checks, in the order of the Situation
// enum.
const char* const kBlockNames[vlSituationChaseCS::kSituationCount] = {"Wheelie", "Nosie", "Side", "Burnout",
                                                                       "Air",     "Turn",  "Reverse"};

} // namespace

vlChaseCS::vlChaseCS()
{
    TrackTo.Set(0.0f, 1.5f, 0.5f);
    Offset.Set(0.0f, 0.2f, 6.0f);
    CollideHeight = 0.5f;
    AppXRot = 8.0f;
    AppYPos = 5.0f;
    MinAppXZPos = 2.4f;
    MaxAppXZPos = 7.0f;
    MinSpeed = 1.0f;
    MaxSpeed = 20.0f;
    AppInc = 3.0f;
    AppDec = 8.0f;
    HillLerp = 0.15f;
    BlendTime = 0.33f;
    JoltAmplitude = 0.2f;
    collisionFlags = 17;
}

// Shared by both classes: the situation camera calls it directly and then adds its blocks. The
// parser receives the members' addresses, so the object has to outlive its use.
void vlChaseCS::AddChaseFields(datParser& parser)
{
    parser.AddField(parFloat, "BlendTime", &BlendTime);
    parser.AddField(parFloat, "BlendGoal", &BlendGoal);
    parser.AddField(parInt, "ApproachOn", &ApproachOn);
    parser.AddField(parInt, "AppAppOn", &AppAppOn);
    parser.AddField(parFloat, "AppRot", &AppRot);
    parser.AddField(parFloat, "AppXRot", &AppXRot);
    parser.AddField(parFloat, "AppYPos", &AppYPos);
    parser.AddField(parFloat, "AppApp", &AppApp);
    parser.AddField(parFloat, "AppRotMin", &AppRotMin);
    parser.AddField(parFloat, "AppPosMin", &AppPosMin);
    parser.AddField(parFloat, "LookAbove", &LookAbove);
    parser.AddField(parVector3, "TrackTo", &TrackTo);
    parser.AddField(parFloat, "LookAt", &LookAt);
    AddTrackFields(parser);
    parser.AddField(parFloat, "SSSpeedMin", &SSSpeedMin);
    parser.AddField(parFloat, "SSSpeedMax", &SSSpeedMax);
    parser.AddField(parFloat, "SSFovMin", &SSFovMin);
    parser.AddField(parFloat, "SSFovMax", &SSFovMax);
    parser.AddField(parFloat, "SSDistScale", &SSDistScale);
    parser.AddField(parFloat, "SSDistMin", &SSDistMin);
    parser.AddField(parFloat, "SSDistMax", &SSDistMax);
    parser.AddField(parFloat, "SSFilter", &SSFilter);
}

void vlChaseCS::AddFields(datParser& parser) { AddChaseFields(parser); }

void vlChaseCS::CheckTune()
{
    camTrackCS::CheckTune();
    const char* name = "vlChaseCS";
    coreCheckFloat(SSSpeedMin, 15.0f, name, "SSSpeedMin");
    coreCheckFloat(SSSpeedMax, 55.0f, name, "SSSpeedMax");
    coreCheckFloat(SSFovMin, 40.0f, 1.0f, 179.0f, name, "SSFovMin");
    coreCheckFloat(SSFovMax, 60.0f, 1.0f, 179.0f, name, "SSFovMax");
    coreCheckFloat(SSDistScale, 0.7f, 0.0f, kCoreValueLimit, name, "SSDistScale");
    coreCheckFloat(SSDistMin, 5.0f, 0.0f, kCoreValueLimit, name, "SSDistMin");
    coreCheckFloat(SSDistMax, 7.0f, 0.0f, kCoreValueLimit, name, "SSDistMax");
    // The range of 0 to 1 keeps the filter in Update a weighted mean: 1 follows the speed at once
    // and 0 holds the old value.
    coreCheckFloat(SSFilter, 0.1f, 0.0f, 1.0f, name, "SSFilter");
}

void vlChaseCS::PostLoad()
{
    camTrackCS::PostLoad();
    // A limit of zero in the tune data means that the base camera's own limit is used.
    if (SSDistMin == 0.0f)
        SSDistMin = MinDist;
    if (SSDistMax == 0.0f)
        SSDistMax = MaxDist;
}

// Gear 0 is reverse. A car without a transmission gives its plain speed.
float vlChaseCS::ForwardSpeed() const
{
    if (!car)
        return 0.0f;
    const vehTransmission* gearbox = car->GetTransmission();
    return gearbox && gearbox->GetGear() == 0 ? 0.0f : car->GetSpeed();
}

void vlChaseCS::Reset()
{
    CameraFOV = SSFovMin;
    camTrackCS::Reset();
    const float v = target ? ForwardSpeed() : 0.0f;
    // Seeding the filter with the present speed keeps the view from slowly widening after a reset
    // at speed.
    filteredSpeed = std::isfinite(v) ? v : 0.0f;
}

void vlChaseCS::Update()
{
    const float v = ForwardSpeed();
    // One frame's share of the new speed: with SSFilter 0.1, a filtered 20 and a measured 30 give
    // 21. The share is per update, not per second, so the frame rate affects how quickly the view
    // follows. A NaN let in here would stay in the filter.
    if (std::isfinite(v))
        filteredSpeed = (1.0f - SSFilter) * filteredSpeed + SSFilter * v;
    const float e = CosEase(Ratio(filteredSpeed, SSSpeedMin, SSSpeedMax));
    CameraFOV = SSFovMin + (SSFovMax - SSFovMin) * e;
    // Nitro and turbo belong to vlCarSim; a null car or another kind of simulation fails the cast
    // and adds nothing.
    if (const auto* sim = dynamic_cast<const vlCarSim*>(car)) {
        if (sim->GetNitro())
            CameraFOV += sim->GetNitro()->FovAdd();
        if (sim->GetTurbo())
            CameraFOV += sim->GetTurbo()->FovAdd();
    }
    // At full ease the default scale of 0.7 draws the camera in: limits of 5 and 7 become 3.5 and
    // 4.9. They are computed afresh from the SS values, so the scaling does not build up over
    // frames.
    const float k = 1.0f + e * (SSDistScale - 1.0f);
    MinDist = SSDistMin * k;
    MaxDist = SSDistMax * k;
    // Uses the measured speed, not the filtered one, so the bit changes on the very frame that
    // crosses the limit. It must be set before the base update runs.
    if (v < kPassSpeed)
        collisionFlags |= kPassAtSpeed;
    else
        collisionFlags &= ~kPassAtSpeed;
    camTrackCS::Update();
}

// Brackets the offset's length along z: an offset of 4.2 gives limits of 3.78 and 5.25.
void vlChaseCS::SetDistFromOffset()
{
    SSDistMin = 0.9f * std::fabs(Offset.z);
    SSDistMax = 1.25f * std::fabs(Offset.z);
}

vlSituationChaseCS::vlSituationChaseCS()
{
    SSDistMin = 2.0f;
    SSDistMax = 5.0f;
    MinAppXZPos = 3.5f;
    MaxAppXZPos = 9.5f;
    MinSpeed = 10.0f;
    MaxSpeed = 50.0f;
    BlendTime = 0.8f;
    // One row for each situation, in enum order; CheckTune reads these values back as its
    // defaults.
    const struct {
        Vector3 trackTo, offset;
        float   distMin, distMax;
    } values[kSituationCount] = {
        {{1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.9f}, 0.8f, 1.0f},      {{0.0f, 1.0f, 0.0f}, {2.0f, 1.0f, -3.0f}, 3.0f, 5.0f},
        {{0.0f, 1.0f, 0.0f}, {0.0f, 3.0f, 7.3f}, 4.0f, 9.0f},      {{0.0f, 1.0f, 0.0f}, {2.5f, 0.5f, 4.0f}, 4.0f, 5.0f},
        {{0.0f, 1.0f, 0.0f}, {3.0f, 5.0f, 5.0f}, 6.0f, 8.0f},      {{-0.5f, 1.0f, 0.0f}, {-0.27f, 0.23f, 0.9f}, 0.8f, 1.0f},
        {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, -3.0f}, 2.0f, 3.0f}};
    for (int i = 0; i < kSituationCount; ++i) {
        blocks[i].TrackTo = values[i].trackTo;
        blocks[i].Offset = values[i].offset;
        blocks[i].DistMin = values[i].distMin;
        blocks[i].DistMax = values[i].distMax;
    }
}

void vlSituationChaseCS::AddFields(datParser& parser)
{
    AddChaseFields(parser);
    for (int i = 0; i < kSituationCount; ++i) {
        datParser* block = parser.AddParser(kBlockNames[i]);
        block->AddField(parVector3, "TrackTo", &blocks[i].TrackTo);
        block->AddField(parVector3, "Offset", &blocks[i].Offset);
        block->AddField(parFloat, "DistMin", &blocks[i].DistMin);
        block->AddField(parFloat, "DistMax", &blocks[i].DistMax);
    }
}

void vlSituationChaseCS::CheckTune()
{
    vlChaseCS::CheckTune();
    // A freshly built camera supplies each block's defaults, so they are written down once, in the
    // constructor.
    const vlSituationChaseCS defaults;
    for (int i = 0; i < kSituationCount; ++i) {
        coreCheckVector(blocks[i].TrackTo, defaults.blocks[i].TrackTo, kBlockNames[i], "TrackTo");
        coreCheckVector(blocks[i].Offset, defaults.blocks[i].Offset, kBlockNames[i], "Offset");
        coreCheckFloat(blocks[i].DistMin, defaults.blocks[i].DistMin, 0.0f, kCoreValueLimit, kBlockNames[i], "DistMin");
        coreCheckFloat(blocks[i].DistMax, defaults.blocks[i].DistMax, 0.0f, kCoreValueLimit, kBlockNames[i], "DistMax");
    }
}

void vlSituationChaseCS::SetSituation(int index, float scale)
{
    if (index == m_situation || index < kNone || index >= kSituationCount)
        return;
    // The framing fields are left alone, so the camera keeps its picture while the view blends
    // away from it.
    if (index == kNone) {
        m_situation = kNone;
        return;
    }
    const vlChaseBlock& block = blocks[index];
    TrackTo = block.TrackTo;
    Offset = block.Offset;
    SSDistMin = block.DistMin;
    SSDistMax = block.DistMax;
    // The Wheelie and Turn blocks hold distances near 1 and are multiplied up to the caller's
    // distance: a scale of 7 turns 0.8 and 1.0 into 5.6 and 7. The look point is not scaled.
    if (index == kWheelie || index == kTurn) {
        Offset.Scale(scale);
        SSDistMin *= scale;
        SSDistMax *= scale;
    }
    // Steering decides the side for Side, with its sign reversed, and for Burnout; the other
    // situations use the body's yaw rate. A positive result mirrors x, so Air's offset of 3
    // becomes -3. The block itself is not changed.
    float turning = 0.0f;
    if (index == kSide)
        turning = car ? -car->steering : 0.0f;
    else if (index == kBurnout)
        turning = car ? car->steering : 0.0f;
    else if (const phRigidBody* body = car ? car->GetBody() : nullptr)
        turning = body->GetAngVelocity().y;
    if (turning > 0.0f) {
        Offset.x = -Offset.x;
        TrackTo.x = -TrackTo.x;
    }
    snap = 1;
    m_situation = index;
}
