// Records from a peer applied to a live car on a flat level, each frame: the input takes bytes
// in 56-byte frames, an 11-byte input record and a 44-byte car state, then one byte for the
// frames to step. Whatever is accepted must leave the car's controls in their ranges and its
// body finite, and the gear within the gearbox.
// Inputs up to 64 KiB: a thousand frames of records.

#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/services/NetSmoothing.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/vlrace/players/Player.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/fuzz/FuzzCarFiles.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool InRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    static datAssetManagerTree assets;
    phSetRefCounting(true);
    datFrameTimer::FixedStep(60.0f, 1);
    datFrameTimer::Update();
    FuzzServeCarFiles(TestCarFiles("vp_fuzz", {0, 1, 2, 3}));
    {
        TestCarScene scene;
        vlCarManager::Create(1);
        CatchProcessExit([&] {
            vlPlayer  player(0, "vp_fuzz", 0, false);
            vlCar&    car = *player.GetCar();
            vlCarSim& sim = *car.GetCarSim();
            vehInput& input = static_cast<vehInput&>(*car.GetControls());
            player.SetResetPosition(0.0f, 1.0f, 0.0f, 0.0f);
            player.Reset();
            constexpr std::size_t kFrame = vehInput::kNetRecordSize + vlPlayer::kNetStateSize + 1;
            for (std::size_t at = 0; at + kFrame <= size; at += kFrame) {
                std::uint8_t record[vehInput::kNetRecordSize];
                std::uint8_t state[vlPlayer::kNetStateSize];
                std::memcpy(record, data + at, sizeof record);
                std::memcpy(state, data + at + sizeof record, sizeof state);
                input.SetNetRecord(record);
                if (player.SetNetState(state))
                    player.ApplyNetState(vlNetSmoothing{});
                for (int step = 0; step <= data[at + kFrame - 1] % 4; ++step) {
                    vehAutoMgr::GetInstance()->UpdateAll();
                    scene.simulator->Step();
                }
                const phRigidBody& body = *sim.GetBody();
                const int          gear = sim.GetTransmission()->GetGear();
                if (!InRange(sim.throttle, 0.0f, 1.0f) || !InRange(sim.brake, 0.0f, 1.0f) ||
                    !InRange(sim.handbrake, 0.0f, 1.0f) || !InRange(sim.steering, -1.0f, 1.0f) ||
                    gear < 0 || gear >= sim.GetTransmission()->GetNumGears() || !Finite(body.GetPosition()) ||
                    !Finite(body.GetVelocity()))
                    std::abort();
            }
        });
        vlCarManager::Destroy();
    }
    delete phArchetypeMgr::Instance;
    ClearPivotCache();
    return 0;
}
