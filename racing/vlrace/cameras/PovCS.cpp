/*
 * Layers a wheelie pitch and a boost-widened field of view over camPovCS, calling the base version
 * of each step. PostLoad saves the tuned field of view, and Update sets pitch and field of view
 * before the base Update runs.
 */
#include "racing/vlrace/cameras/PovCS.h"

#include <algorithm>

#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/Nitro.h"
#include "racing/vlcar/sim/SSTurbo.h"
#include "racing/zel/src/camera/TrackCS.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/vehicle/Auto.h"
#include "racing/zel/src/vehicle/sim/Gyro.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

void vlPovCS::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "PitchFactor", &PitchFactor);
    parser.AddField(parFloat, "PitchRate", &PitchRate);
    camPovCS::AddFields(parser);
}

void vlPovCS::CheckTune()
{
    camPovCS::CheckTune();
    coreCheckFloat(PitchFactor, 0.25f, "vlPovCS", "PitchFactor");
    coreCheckFloat(PitchRate, 0.2f, 0.0f, kCoreValueLimit, "vlPovCS", "PitchRate");
}

void vlPovCS::PostLoad()
{
    camPovCS::PostLoad();
    baseFov = CameraFOV;
    if (car && car->GetNumWheels() > 0) {
        const float first = car->GetWheel(0).GetPivot().z;
        const float last = car->GetWheel(car->GetNumWheels() - 1).GetPivot().z;
        // Ordering the two pivots keeps the clamp's limits valid whichever end wheel 0 is at. With
        // pivots at -1.3 and 1.4, an offset of 2 becomes 1.4.
        Offset.z = std::clamp(Offset.z, std::min(first, last), std::max(first, last));
    }
}

void vlPovCS::Reset()
{
    Pitch = 0.0f;
    camPovCS::Reset();
}

void vlPovCS::Update()
{
    float wanted = 0.0f;
    const vehGyro* gyro = vehicle ? vehicle->GetGyro() : nullptr;
    // With slope 0, c.y 0.2 and PitchFactor 0.25, the goal is about 0.157.
    if (gyro && gyro->WheelieCount() != 0 && car && target)
        wanted = (target->c.y - camTrackCS::GroundSlope(*car, *target)) * PitchFactor * 3.1415927f;
    ::Approach(Pitch, wanted, PitchRate, datFrameTimer::Seconds());
    // Restarting from baseFov stops the additions piling up: 40 plus 5 stays 45 every frame.
    CameraFOV = baseFov;
    if (const auto* sim = dynamic_cast<const vlCarSim*>(car)) {
        if (sim->GetNitro())
            CameraFOV += sim->GetNitro()->FovAdd();
        if (sim->GetTurbo())
            CameraFOV += sim->GetTurbo()->FovAdd();
    }
    camPovCS::Update();
}
