// A city's road network as a modder or a damaged disk may leave it, read and then asked for every
// placement of the replay's movie director around a car that the input's first bytes place: the
// nearest road, the road and side dollies, the camera ahead of the car, the road and free
// ellipsoids, the largest clear sphere, and a whole shot choice. Malformed text ends in the
// intercepted fatal report; no placement may index outside the network, loop without end, or
// leave a rail, ellipsoid or camera that is not finite.
// Inputs up to 1 MiB: a city of a few thousand roads with their neighbour and rail lists.

#include "racing/vlcar/Car.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/vlrace/cameras/replay/MovieDirector.h"
#include "racing/zel/src/camera/ViewCS.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>

namespace {

bool Finite(const vlCamDolly& dolly)
{
    return dolly.start.IsFinite() && dolly.direction.IsFinite() && std::isfinite(dolly.length) &&
           std::isfinite(dolly.current);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4 || size > (1u << 20))
        return 0;
    FuzzConsoleCapture console;
    FuzzMemoryStream  input(data + 4, size - 4);
    datAsciiTokenizer tokenizer("fuzz", input.Get());
    aiRailNetwork     network;
    if (CatchProcessExit([&] { network.Read(tokenizer); }).has_value() || network.RoadCount() == 0)
        return 0;
    aiRouter router;
    router.Build(network);

    // The car stands on a road's centre, moved and turned by the first bytes.
    const aiRoad& road = *network.GetRoad(data[0] % network.RoadCount());
    vlCar         car;
    Matrix34&     matrix = *car.GetMatrix();
    matrix.Identity();
    matrix.RotateY(static_cast<float>(data[1]) * 0.0246f);
    matrix.d.Set(road.centreX + static_cast<float>(data[2] % 16) - 8.0f, network.LowestHeight(),
                 road.centreZ + static_cast<float>(data[3] % 16) - 8.0f);
    if (!matrix.d.IsFinite())
        return 0;

    camViewCS       view;
    vlMovieDirector director;
    director.Init(0, &car, &view);
    director.SetRoads(&network, &router);
    vlMovieDirector::Random().Seed(data[0]);

    const std::uint16_t nearest = director.NearestRoad();
    if (nearest != vlMovieDirector::kNoRoad && nearest >= network.RoadCount())
        __builtin_trap();
    for (int r = 0; r < network.RoadCount() && r < 64; ++r) {
        const auto index = static_cast<std::uint16_t>(r);
        vlCamDolly dolly;
        if (director.FormRoadDolly(index, dolly) && !Finite(dolly))
            __builtin_trap();
        if (director.ChooseDolly(index, dolly) && !Finite(dolly))
            __builtin_trap();
        vlCamEllipsoid ellipsoid;
        if (director.FormEllipsoid(index, ellipsoid) &&
            !(ellipsoid.centre.IsFinite() && ellipsoid.radius > 0.0f && ellipsoid.verticalAxis > 0.0f))
            __builtin_trap();
    }
    Vector3 position, centre;
    float   radius = 0.0f;
    director.FormProbedCameraPosition(nearest, position, matrix.d);
    if (!position.IsFinite() || (director.FindLargestSphere(centre, radius) && !(radius >= 12.0f)))
        __builtin_trap();
    for (int shot = 0; shot < 12; ++shot) {
        director.CreateViewer();
        director.Play(1.0f / 60.0f);
        const camBaseCS& camera = director.CameraMan().Camera();
        if (!camera.matrix.d.IsFinite() || !camera.matrix.c.IsFinite() || !std::isfinite(camera.CameraFOV))
            __builtin_trap();
    }
    return 0;
}
