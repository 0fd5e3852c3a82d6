// A replay stream played back frame by frame as the race would: the divergence check reads the
// car's recorded positions every 30 frames and player 0's car reads its recorded input and
// drives each frame, until the stream ends or diverges, while the replay's movie director films
// it. No value read may leave the car's controls out of their ranges, and no camera the director
// places may be anything but finite.
// Inputs up to 1 MiB: a race of input records and recorded positions.

#include "racing/vlcar/Car.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/replay/Replay.h"
#include "racing/vlrace/cameras/replay/MovieDirector.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/camera/ViewCS.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool InRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    static vlPlayerManager* players = vlPlayerManager::CreateInstance();
    static vlReplay*        replay = new vlReplay;
    static camViewCS        view;
    static vlMovieDirector* director = [] {
        auto* made = new vlMovieDirector;
        made->Init(0, players->GetPlayer(0)->GetCar(), &view);
        return made;
    }();
    const std::vector<std::uint8_t> bytes(data, data + size);
    CatchProcessExit([&] {
        if (!datReplay::StartPlaying(bytes.data(), static_cast<std::uint32_t>(bytes.size())))
            return;
        vlMovieDirector::Random().Seed(static_cast<std::uint32_t>(size));
        for (int frame = 0; frame < 10000; ++frame) {
            if (!replay->CheckDivergence())
                break;
            vlCar* car = players->GetPlayer(0)->GetCar();
            car->GetControls()->Update();
            const vlCarSim& sim = *car->GetCarSim();
            if (!InRange(sim.throttle, 0.0f, 1.0f) || !InRange(sim.brake, 0.0f, 1.0f) ||
                !InRange(sim.handbrake, 0.0f, 1.0f) || !InRange(sim.steering, -1.0f, 1.0f))
                std::abort();
            director->Play(1.0f / 60.0f);
            const camBaseCS& camera = director->CameraMan().Camera();
            if (!camera.matrix.d.IsFinite() || !camera.matrix.c.IsFinite() || !std::isfinite(camera.CameraFOV))
                std::abort();
            if (!datReplay::EndFrame())
                break;
        }
        datReplay::Stop();
    });
    return 0;
}
