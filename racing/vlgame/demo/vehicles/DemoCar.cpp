// The demo car: a body of two boxes (hull and cabin) over four wheel cylinders, 1.8 m wide and
// 4 m long, its front towards -z, where a car drives (the steered wheels "whl0" and "whl1", the
// headlights and the engine are there, the tail lamps at +z), coloured by flat textures whose
// palette variants give five paints (".pal" files beside the texture and palette entries in the
// front end's archive); its collision bound is the hull's box, each wheel's a box round its
// cylinder. Pivots are 48-byte frames (three rows of rotation, then the position, little-endian
// floats). The police car (DemoPoliceCar.cpp) is built of the same parts.

#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/demo/DemoMesh.h"
#include "racing/vlgame/demo/vehicles/DemoVehicleParts.h"

#include "racing/uikit/loader/AsyncArchive.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr float kWheelX = 0.8f, kWheelY = 0.35f, kWheelZ = 1.3f, kWheelRadius = 0.35f, kWheelWidth = 0.25f;

// The car's colours, one texel each across a 4 x 4 texture: paint, glass, tyre, hub.
constexpr std::uint32_t kColours[4] = {0xFFC01810, 0xFF203048, 0xFF141414, 0xFF9898A4};
constexpr float kPaint = 0.125f, kGlass = 0.375f, kTyre = 0.625f, kHub = 0.875f;
// The paints the player picks from: the colour texture's palette variants "-a" to "-e".
constexpr std::uint32_t kPaints[] = {0xFFC01810, 0xFF1838C0, 0xFFE0C020, 0xFF20A040, 0xFFE8E8E8};

// A RIFF palette file of the car's four colours with `paint` in place of the first: entries red,
// green, blue and an opaque fourth byte (version 0 keeps it as the alpha).
std::string PaintPalette(std::uint32_t paint)
{
    constexpr int kEntries = 4;
    std::string   out("RIFF", 4);
    const auto    u32 = [&out](std::uint32_t v) { out += {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    u32(4 + 8 + 4 + 4 * kEntries);
    out += "PAL data";
    u32(4 + 4 * kEntries);
    out += {0, 0, char(kEntries), 0};
    for (int i = 0; i < kEntries; ++i) {
        const std::uint32_t c = i == 0 ? paint : kColours[i];
        out += {char(c >> 16), char(c >> 8), char(c), char(0xFF)};
    }
    return out;
}

std::string PaintName(std::size_t n) { return std::string(kDemoCar) + "_colours-" + char('a' + n); }

} // namespace

vlDemoMesh vlDemoCarBody(float paint, float glass)
{
    vlDemoMesh mesh;
    const float hullLo[3] = {-0.9f, 0.3f, -2.0f}, hullHi[3] = {0.9f, 0.9f, 2.0f};
    const float cabinLo[3] = {-0.75f, 0.9f, -0.7f}, cabinHi[3] = {0.75f, 1.35f, 1.1f};
    mesh.Box(hullLo, hullHi, paint);
    mesh.Box(cabinLo, cabinHi, glass);
    return mesh;
}

void vlAddDemoCarParts(vlDemoFiles& files, const std::string& car, const std::string& body, const std::string& colours,
                       const std::string& bank, float tyre, float hub)
{
    vlDemoMesh wheelMesh;
    wheelMesh.Cylinder(kWheelRadius, kWheelWidth, 12, tyre, hub);
    const std::string wheelModel = wheelMesh.Text("tyre", colours);
    const float hullLo[3] = {-0.9f, 0.0f, -2.0f}, hullHi[3] = {0.9f, 1.2f, 2.0f};
    // The bound: the hull's box, from the ground up to the cabin's roof. Its weight sits low, at
    // the wheels' axles: at the box's middle the car rolled over in any corner taken briskly, and
    // the computer's drivers, who take them at 20 m/s, spent their race on the roof.
    const float cg[3] = {0.0f, kWheelY, 0.0f};
    files["bound/" + car + "_bound.bnd"] = vlDemoBoxBound(hullLo, hullHi, cg);
    // The same body at every level: opponents, loaded without the high levels, draw the
    // one-piece medium body near and the low one far.
    for (const char* level : {"_body_h", "_body_one_m", "_body_l"})
        files["model/" + car + level + ".xmod"] = body;
    for (int w = 0; w < 4; ++w) {
        const std::string wheel = "whl" + std::to_string(w);
        files["geometry/" + car + "_" + wheel + ".mtx"] =
            vlDemoPivotBytes(vlDemoPlace(w % 2 == 0 ? -kWheelX : kWheelX, kWheelY, w < 2 ? -kWheelZ : kWheelZ));
        files["model/" + car + "_" + wheel + "_h.xmod"] = wheelModel;
        files["bound/" + car + "_" + wheel + ".bnd"] = "version: 1.10\ntype: box\nsize: " + std::to_string(kWheelWidth) +
                                                      " " + std::to_string(2 * kWheelRadius) + " " +
                                                      std::to_string(2 * kWheelRadius) + "\n";
    }
    // The chassis' own settings (those the car drives with: its mass, how its bound meets the
    // scenery, and its anti-roll bars). A key steers full lock at once, and with the bars' default
    // stiffness a tap of it at 100 km/h laid the car on its side; bars 16 times as stiff keep it
    // on its wheels without touching the tyres' grip, which the start line's burnout needs.
    files["tune/vehicle/" + car + ".vehCarSim"] = "type: a\nvehCarSim {\nMass 2000\nBoundFriction 0.75\n"
                                                  "BoundElasticity 0.5\nAxleFront {\nTorqueCoef 40\n}\n"
                                                  "AxleBack {\nTorqueCoef 40\n}\n}\n";
    // Its sound: the engine's one looped hum pitched over the whole rev range at light and full
    // load, and the tyres' squeal.
    files["tune/vehicle/" + car + ".vehAudio"] =
        "type: a\nvehAudio {\nBank " + bank + "\nUnstressed {\n MinRPMRec 1000\n MaxRPMRec 6000\n Range0 {\n  Sample " +
        bank + ":engine\n  MinRPM 0\n  MidRPM 2000\n  MaxRPM 100000\n }\n}\nStressed {\n MinRPMRec 1000\n MaxRPMRec 6000\n"
        " Range0 {\n  Sample " + bank + ":engine\n  MinRPM 0\n  MidRPM 2000\n  MaxRPM 100000\n }\n}\n"
        "Wheels {\n Sample surfaces:squeal\n}\n}\n";
    files["geometry/" + car + "_engine.mtx"] = vlDemoPivotBytes(vlDemoPlace(0.0f, 0.6f, -1.4f));
    files["geometry/" + car + "_driver.mtx"] = vlDemoPivotBytes(vlDemoPlace(-0.35f, 1.0f, 0.2f));
    // The driver, drawn at that pivot as the body motion moves it: a body in the seat and a
    // helmet that stands out of the roof, so that its lean in the corners is seen.
    vlDemoMesh  driver;
    const float bodyLo[3] = {-0.2f, -0.1f, -0.15f}, bodyHi[3] = {0.2f, 0.3f, 0.15f};
    const float helmetLo[3] = {-0.13f, 0.3f, -0.13f}, helmetHi[3] = {0.13f, 0.58f, 0.13f};
    driver.Box(bodyLo, bodyHi, hub);
    driver.Box(helmetLo, helmetHi, tyre, hub);
    files["model/" + car + "_driver_h.xmod"] = driver.Text("driver", colours);
    files["geometry/" + car + "_hlight0.mtx"] = vlDemoPivotBytes(vlDemoPlace(-0.6f, 0.7f, -2.0f));
    files["geometry/" + car + "_hlight1.mtx"] = vlDemoPivotBytes(vlDemoPlace(0.6f, 0.7f, -2.0f));
    // Where its lamps glow: the headlights' glows (white: there are no glow colour models) just
    // beyond the headlights, the tail lamps' at the other end.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.6f : 0.6f;
        files["geometry/" + car + "_hlightglow" + std::to_string(side) + ".mtx"] = vlDemoPivotBytes(vlDemoPlace(x, 0.7f, -2.05f));
        files["geometry/" + car + "_tlight" + std::to_string(side) + ".mtx"] = vlDemoPivotBytes(vlDemoPlace(x, 0.7f, 2.05f));
    }
}

void vlAddDemoCar(vlDemoFiles& files)
{
    const std::string car = kDemoCar;
    vlAddDemoCarParts(files, car, vlDemoCarBody(kPaint, kGlass).Text("paint", car + "_colours"), car + "_colours", car,
                      kTyre, kHub);
    files["texture_x/" + car + "_colours.tga"] =
        vlDemoTarga(4, 4, [](int x, int) { return kColours[x]; });
    for (std::size_t n = 0; n < std::size(kPaints); ++n)
        files["texture_x/" + PaintName(n) + ".pal"] = PaintPalette(kPaints[n]);
}

void vlAddDemoFrontEndVehicles(vlDemoFiles& files, vlDemoFiles& loose)
{
    std::vector<vlUiArchiveResource> resources;
    for (const std::string vehicle : {kDemoCar, kDemoBike})
        resources.push_back({vehicle,
                             {{vehicle + "_body_ui_h", kUiModelFile, files.at("model/" + vehicle + "_body_h.xmod")},
                              {vehicle + "_wheels_ui_h", kUiModelFile, files.at("model/" + vehicle + "_whl0_h.xmod")},
                              {vehicle + "_colours", kUiTextureFile, files.at("texture_x/" + vehicle + "_colours.tga")},
                              {"none", kUiTextureFile, files.at("texture_x/none.tga")}}});   // every model's untextured stage
    for (std::size_t n = 0; n < std::size(kPaints); ++n)
        resources[0].entries.push_back({PaintName(n), kUiPaletteFile, files.at("texture_x/" + PaintName(n) + ".pal")});
    // The name indexes are read through the asset manager, which looks in the mounted archive:
    // the archive carries them as well as the folder beside it.
    for (auto& [name, bytes] : vlUiAsyncArchive(resources, {})) {
        if (name.rfind("resource/", 0) == 0)
            files[name] = bytes;
        loose[name] = std::move(bytes);
    }
}
