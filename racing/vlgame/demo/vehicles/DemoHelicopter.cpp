// The police helicopter's looks for any race that flies one: its body "heli" (cabin, tail boom,
// skids and a crossed rotor, its nose along -z, the way it flies), the cone model
// "searchlight_cone" (a unit cone opening along -z, as wide as long) that its searchlight lamp
// holds, the lamp settings "searchlight", their flat texture, and the glow "fx_glowcone" of
// the visible beam. The rotor's sound is one of the demo's sound banks (DemoSounds.cpp). The
// demo race flies one over the lap's first street (vlDemoRaceHelicopters).

#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/demo/DemoMesh.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Body, glass, rotor and the beam's pale blue, one texel each across a 4 x 1 texture.
constexpr std::uint32_t kColours[4] = {0xFF1A2440, 0xFF6080A0, 0xFF202020, 0xFFC0D0FF};
constexpr float Colour(int texel) { return (float(texel) + 0.5f) / 4.0f; }
const float kBody = Colour(0), kGlass = Colour(1), kRotor = Colour(2), kBeam = Colour(3);
constexpr const char* kTexture = "demo_heli";
constexpr int kConeSegments = 12;

std::string Body()
{
    struct Part {
        float lo[3], hi[3];
        float colour;
    };
    const Part parts[] = {
        {{-1.0f, -0.8f, -2.5f}, {1.0f, 0.9f, 1.5f}, kBody},     // cabin
        {{-0.9f, -0.2f, -2.7f}, {0.9f, 0.7f, -2.5f}, kGlass},   // windscreen
        {{-0.2f, -0.1f, 1.5f}, {0.2f, 0.4f, 6.5f}, kBody},      // tail boom
        {{-0.05f, 0.0f, 6.0f}, {0.05f, 1.4f, 6.6f}, kBody},     // tail fin
        {{-1.1f, -1.4f, -2.0f}, {-0.9f, -1.3f, 1.2f}, kRotor},  // skids
        {{0.9f, -1.4f, -2.0f}, {1.1f, -1.3f, 1.2f}, kRotor},
        {{-5.5f, 1.2f, -0.15f}, {5.5f, 1.3f, 0.15f}, kRotor},   // rotor
        {{-0.15f, 1.2f, -5.5f}, {0.15f, 1.3f, 5.5f}, kRotor},
    };
    vlDemoMesh mesh;
    for (const Part& part : parts)
        mesh.Box(part.lo, part.hi, part.colour);
    return mesh.Text("heli", kTexture);
}

// The cone's side: triangles from its tip at the origin to a ring of radius 1 at z = -1, facing
// out.
std::string Cone()
{
    vlDemoMesh mesh;
    const float kStep = 6.2831853f / float(kConeSegments);
    const float kSlant = 0.70710678f;
    for (int s = 0; s < kConeSegments; ++s) {
        const float a0 = kStep * float(s), a1 = kStep * float(s + 1), mid = 0.5f * (a0 + a1);
        const int   first = mesh.Count();
        mesh.Vertex(0.0f, 0.0f, 0.0f, std::cos(mid) * kSlant, std::sin(mid) * kSlant, kSlant, kBeam);
        mesh.Vertex(std::cos(a0), std::sin(a0), -1.0f, std::cos(a0) * kSlant, std::sin(a0) * kSlant, kSlant, kBeam);
        mesh.Vertex(std::cos(a1), std::sin(a1), -1.0f, std::cos(a1) * kSlant, std::sin(a1) * kSlant, kSlant, kBeam);
        mesh.triangles.insert(mesh.triangles.end(), {first, first + 2, first + 1});
    }
    return mesh.Text("searchlight_cone", kTexture);
}

// The beam's glow: white, brightest at the top (the lamp's end of the beam) and falling softly
// to 0.4 at the bottom. Every column is the same, since the beam's quad narrows to a point at
// the lamp, where all its columns meet.
std::string Glow()
{
    constexpr int kHeight = 32;
    return vlDemoTarga(4, kHeight, [](int, int y) {
        const float level = 1.0f - 0.6f * (float(y) + 0.5f) / float(kHeight);
        const std::uint32_t byte = std::uint32_t(level * 255.0f);
        return byte << 24 | byte << 16 | byte << 8 | byte;
    });
}

} // namespace

void vlAddDemoHelicopter(vlDemoFiles& files)
{
    files["model/heli.xmod"] = Body();
    files["model/searchlight_cone.xmod"] = Cone();
    files[std::string("texture_x/") + kTexture + ".tga"] = vlDemoTarga(4, 1, [](int x, int) { return kColours[x]; });
    files["texture_x/fx_glowcone.tga"] = Glow();
    // The searchlight lamp's settings: pale blue.
    files["tune/vehicle/searchlight.vlSpotlight"] =
        "type: a\nvlSpotlight {\nfalloff 1\nsharpness 0.9\nyscale 1\nbrightness 1\ncolorr 0.52\ncolorg 0.6\ncolorb 1\n}\n";
}

std::string vlDemoRaceHelicopters()
{
    // Back and forth over the first street, 15 m up at 10 mph, ahead of the grid: the player
    // sees it and its beam from the start. Its start at its first node.
    return "numHelicopters 1\nHelicopter { PosDir 190 15 100 1 0 0 Properties ToAndFroPath 0 0 10 0 "
           "NumHelicopterPathNode 2 HasPathHeightOffset "
           "190 0 100 1 0 0 10 HeightOffset 15 205 0 100 -1 0 0 10 HeightOffset 15 }\n";
}
