// The demo motorcycle and its rider: a frame, tank and seat of boxes over two wheel cylinders on
// the middle line ("whl0" ahead in the direction of travel, -z, "whl2" behind), 0.6 m wide and
// 2 m long, with a gyro tune that lets it wheelie; the rider's rig (RiderRig.h) with a rider
// of two boxes (body and helmet) and the rider's skins: the player's texture and two colour
// variants.

#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/demo/DemoMesh.h"
#include "racing/vlgame/demo/vehicles/DemoVehicleParts.h"

#include "racing/vlcar/rider/RiderRig.h"

#include <cstdint>
#include <string>

namespace {

constexpr float kWheelY = 0.35f, kWheelZ = 0.8f, kWheelRadius = 0.35f, kWheelWidth = 0.15f;

// The bike's colours, one texel each across a 4 x 4 texture: paint, seat, tyre, hub.
constexpr std::uint32_t kBikeColours[4] = {0xFF1860C0, 0xFF202020, 0xFF141414, 0xFF9898A4};
constexpr float kPaint = 0.125f, kSeat = 0.375f, kTyre = 0.625f, kHub = 0.875f;
// The rider's colours: suit and visor; the variants change the suit.
constexpr std::uint32_t kSuits[] = {0xFFE0E0E0, 0xFFC02020, 0xFF20A040};
constexpr std::uint32_t kVisor = 0xFF101830;

std::string BikeBody()
{
    vlDemoMesh mesh;
    const float frameLo[3] = {-0.12f, 0.35f, -0.7f}, frameHi[3] = {0.12f, 0.75f, 0.7f};
    const float seatLo[3] = {-0.15f, 0.75f, 0.0f}, seatHi[3] = {0.15f, 0.85f, 0.55f};
    mesh.Box(frameLo, frameHi, kPaint);
    mesh.Box(seatLo, seatHi, kSeat);
    return mesh.Text("paint", std::string(kDemoBike) + "_colours");
}

std::string BikeWheel()
{
    vlDemoMesh mesh;
    mesh.Cylinder(kWheelRadius, kWheelWidth, 12, kTyre, kHub);
    return mesh.Text("tyre", std::string(kDemoBike) + "_colours");
}

// The rider's model, standing on its root: a body and a helmet, suit and visor colours.
std::string RiderModel()
{
    vlDemoMesh mesh;
    const float bodyLo[3] = {-0.2f, 0.0f, -0.15f}, bodyHi[3] = {0.2f, 0.7f, 0.15f};
    const float headLo[3] = {-0.13f, 0.7f, -0.13f}, headHi[3] = {0.13f, 0.95f, 0.13f};
    mesh.Box(bodyLo, bodyHi, 0.25f);
    mesh.Box(headLo, headHi, 0.75f);
    return mesh.Text("skin", "rider_skin");
}

std::string RiderSkin(std::uint32_t suit)
{
    return vlDemoTarga(2, 2, [suit](int x, int) { return x == 0 ? suit : kVisor; });
}

} // namespace

void vlAddDemoBike(vlDemoFiles& files)
{
    const std::string bike = kDemoBike;
    const float       bodyLo[3] = {-0.3f, 0.0f, -1.0f}, bodyHi[3] = {0.3f, 1.0f, 1.0f};
    files["bound/" + bike + "_bound.bnd"] = vlDemoBoxBound(bodyLo, bodyHi);
    for (const char* level : {"_body_h", "_body_one_m", "_body_l"})
        files["model/" + bike + level + ".xmod"] = BikeBody();
    for (int w : {0, 2}) {
        const std::string wheel = "whl" + std::to_string(w);
        files["geometry/" + bike + "_" + wheel + ".mtx"] = vlDemoPivotBytes(vlDemoPlace(0.0f, kWheelY, w == 0 ? -kWheelZ : kWheelZ));
        files["model/" + bike + "_" + wheel + "_h.xmod"] = BikeWheel();
        files["bound/" + bike + "_" + wheel + ".bnd"] = "version: 1.10\ntype: box\nsize: " + std::to_string(kWheelWidth) +
                                                       " " + std::to_string(2 * kWheelRadius) + " " +
                                                       std::to_string(2 * kWheelRadius) + "\n";
    }
    files["texture_x/" + bike + "_colours.tga"] = vlDemoTarga(4, 4, [](int x, int) { return kBikeColours[x]; });
    files["tune/vehicle/" + bike + ".vehCarSim"] = "type: a\nvehCarSim {\nMass 250\nBoundFriction 0.75\n"
                                                   "BoundElasticity 0.5\n}\n";
    // The gyro leans it into turns and lets it lift its front wheel: held firmly toward a modest
    // angle with a mild launch, so that the light bike's throttle does not pull it over backward.
    files["tune/vehicle/" + bike + ".vehGyro"] =
        "type: a\nvehGyro {\nLean 20\nWheelie 60\nWheelieAngle 0.3\nWheelieBoostAcc 5\n}\n";
    files["geometry/" + bike + "_driver.mtx"] = vlDemoPivotBytes(vlDemoPlace(0.0f, 0.85f, 0.2f));

    rider_content::WriteRig([&files](const std::string& path, const std::string& bytes) { files[path] = bytes; });
    files["model/rider_h.xmod"] = RiderModel();
    files["texture_x/rider_skin.tga"] = RiderSkin(kSuits[0]);
    files["texture_x/" + bike + "_player.tga"] = RiderSkin(kSuits[0]);
    for (int i = 0; i < 2; ++i)
        files["texture_x/rider_skin-" + std::string(1, char('a' + i)) + ".tga"] = RiderSkin(kSuits[1 + i]);
}
