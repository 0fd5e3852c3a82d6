// The demo's police car: the demo car's hull, cabin and wheels in white, with a black light bar
// across its roof. On the bar stand the four police lights (red on the left, blue on the right,
// at the locators "coplightgeom0" to "coplightgeom3"), each glowing in the colour of its model
// "<car>_coplight<i>_h", under two translucent shells ("coplightshellgeom0" and 1), so that
// while it pursues its lights flash and turn. Its engine is the demo car's sound; being a police
// car, it also carries the city's siren.

#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/demo/DemoMesh.h"
#include "racing/vlgame/demo/vehicles/DemoVehicleParts.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace {

// The colours, one texel each across a 7 x 1 texture: paint, glass, tyre, hub, the bar, red,
// blue, and the shells' translucent white.
constexpr std::uint32_t kColours[] = {0xFFECECEC, 0xFF203048, 0xFF141414, 0xFF9898A4,
                                      0xFF101014, 0xFFF01818, 0xFF1838F8, 0x60F0F0F0};
constexpr float Texel(int i) { return (float(i) + 0.5f) / float(std::size(kColours)); }
const float kPaint = Texel(0), kGlass = Texel(1), kTyre = Texel(2), kHub = Texel(3), kBar = Texel(4);
const float kRed = Texel(5), kBlue = Texel(6), kShell = Texel(7);

// The bar's top, and where the lights stand on it across the car (x).
constexpr float kBarTop = 1.47f, kBarZ = 0.2f;   // over the cabin's middle
constexpr float kLightX[4] = {-0.45f, -0.18f, 0.18f, 0.45f};
constexpr float kShellX[2] = {-0.315f, 0.315f};

std::string Colours() { return std::string(kDemoPoliceCar) + "_colours"; }

std::string Box(const float lo[3], const float hi[3], float colour, const char* material)
{
    vlDemoMesh mesh;
    mesh.Box(lo, hi, colour);
    return mesh.Text(material, Colours());
}

// A model whose material's diffuse colour is (r, g, b): the light's glow colour.
std::string GlowColourModel(float colour, const char* diffuse)
{
    const float lo[3] = {-0.01f, 0.0f, -0.01f}, hi[3] = {0.01f, 0.02f, 0.01f};
    std::string text = Box(lo, hi, colour, "glow");
    const std::string white = "diffuse: 1 1 1";
    text.replace(text.find(white), white.size(), std::string("diffuse: ") + diffuse);
    return text;
}

} // namespace

void vlAddDemoPoliceCar(vlDemoFiles& files)
{
    const std::string car = kDemoPoliceCar;
    vlDemoMesh body = vlDemoCarBody(kPaint, kGlass);
    const float barLo[3] = {-0.6f, 1.35f, kBarZ - 0.18f}, barHi[3] = {0.6f, kBarTop, kBarZ + 0.18f};
    body.Box(barLo, barHi, kBar);
    vlAddDemoCarParts(files, car, body.Text("paint", Colours()), Colours(), kDemoCar, kTyre, kHub);
    files["texture_x/" + Colours() + ".tga"] =
        vlDemoTarga(int(std::size(kColours)), 1, [](int x, int) { return kColours[x]; });

    const float lightLo[3] = {-0.1f, 0.0f, -0.1f}, lightHi[3] = {0.1f, 0.14f, 0.1f};
    for (int i = 0; i < 4; ++i) {
        const bool        red = i < 2;
        const std::string n = std::to_string(i);
        files["geometry/" + car + "_coplightgeom" + n + ".mtx"] = vlDemoPivotBytes(vlDemoPlace(kLightX[i], kBarTop, kBarZ));
        files["model/" + car + "_coplightgeom" + n + "_h.xmod"] = Box(lightLo, lightHi, red ? kRed : kBlue, "light");
        files["model/" + car + "_coplight" + n + "_h.xmod"] = GlowColourModel(red ? kRed : kBlue, red ? "1 0.1 0.1" : "0.1 0.2 1");
    }
    const float shellLo[3] = {-0.27f, 0.0f, -0.15f}, shellHi[3] = {0.27f, 0.18f, 0.15f};
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        files["geometry/" + car + "_coplightshellgeom" + n + ".mtx"] = vlDemoPivotBytes(vlDemoPlace(kShellX[i], kBarTop, kBarZ));
        files["model/" + car + "_coplightshellgeom" + n + "_h.xmod"] = Box(shellLo, shellHi, kShell, "shell");
    }
}
