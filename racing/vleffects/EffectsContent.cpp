/*
 * Each file is built in memory as a string and written below the given folder: images through a
 * per-pixel shade callback, models as vertex and index lists handed to vlTextModel, tune files
 * from fixed text. vlWriteEffectsContent is the entry point and calls the helpers one after
 * another. The helpers share no state, so the order of the files does not matter.
 */
#include "racing/vleffects/EffectsContent.h"

#include "racing/vleffects/TextModel.h"
#include "racing/vlrace/powerups/PickUpTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

// A failure to create the folders is not reported by itself: the error code only keeps it from
// throwing, and the stream then fails to open and tests false.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // Binary mode matters: in text mode Windows would turn each byte 10 into two bytes and shift
    // the pixels after it.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

// An uncompressed 32-bit Targa file, top row first; shade(x, y) gives grey and alpha.
template <typename Shade> std::string Targa(int size, Shade shade)
{
    // The header's 18 bytes come in two steps; the 2 marks uncompressed true colour without a
    // palette.
    std::string out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Width and height go low byte first, so 32 becomes 32, 0. In 0x28, the 0x20 puts the first
    // row at the top and the 8 counts the alpha bits.
    out += {char(size), char(size >> 8), char(size), char(size >> 8), 32, 0x28};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t grey = 0, alpha = 0;
            shade(x, y, grey, alpha);
            // Targa orders a pixel blue, green, red, alpha; with three equal greys only the place
            // of the alpha matters.
            out += {char(grey), char(grey), char(grey), char(alpha)};
        }
    return out;
}

// A disc of the given grey whose alpha falls off from the centre to the edge.
std::string Disc(std::uint8_t grey)
{
    constexpr int kSize = 32;
    return Targa(kSize, [grey](int x, int y, std::uint8_t& g, std::uint8_t& a) {
        // Pixel centres are mapped to -1..1, which keeps the disc symmetric: at size 32 column 0
        // gives -0.96875 and column 31 gives 0.96875.
        const float dx = (float(x) + 0.5f) / kSize * 2.0f - 1.0f, dy = (float(y) + 0.5f) / kSize * 2.0f - 1.0f;
        // The corners lie further than 1 from the centre, so without the clamp their negative fall
        // would not convert to a valid alpha.
        const float fall = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        g = grey;
        a = std::uint8_t(fall * 255.0f);
    });
}

// Red rising first, then green, then blue: black through red and yellow to white.
std::string FireRamp()
{
    // The ramp is 256 entries of four bytes, 1024 in all, with no header. Each channel climbs by 3
    // an entry from its start and is full 85 entries later: entry 100 has red 255, green 45 and
    // blue 0.
    std::string ramp;
    for (int i = 0; i < 256; ++i) {
        const auto channel = [i](int start) { return char(std::clamp((i - start) * 3, 0, 255)); };
        ramp += {channel(0), channel(85), channel(170), 0};
    }
    return ramp;
}

// Fixed notation with six decimals, so 0.5 becomes "0.500000" and a small value gets no exponent.
std::string Number(float value) { return std::to_string(value); }

// A tetrahedron of edge about 0.3, one colour a chunk kind.
std::string Chunk(int kind)
{
    static const char* const kColours[] = {"0.6 0.6 0.6 1", "0.5 0.35 0.2 1", "0.8 0.8 0.9 1", "0.3 0.3 0.3 1",
                                           "0.7 0.2 0.1 1"};
    // Four alternate corners of a cube of side 0.3 centred on the origin, so a chunk turns about
    // its middle.
    const std::vector<float> positions = {0.15f, 0.15f, 0.15f, -0.15f, -0.15f, 0.15f, -0.15f, 0.15f, -0.15f,
                                          0.15f, -0.15f, -0.15f};
    // The colour is repeated for each of the four vertices; the remainder keeps any non-negative
    // kind inside the table.
    const std::vector<std::string> colours(4, kColours[kind % 5]);
    return vlTextModel(positions, {}, colours, {0, 0, 1, 0, 0, 1, 1, 1}, {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2},
                 "chunk" + std::to_string(kind));
}

// A sphere of radius 1: 8 rings of 12 segments with outward normals.
std::string Sphere(const std::string& material)
{
    constexpr int kRings = 8, kSegments = 12;
    std::vector<float> positions, uvs;
    // Both loops include their upper bound: the last column repeats the first one's positions with
    // u at 1 instead of 0, so the texture does not run backwards across the seam. That makes 9 x
    // 13 = 117 vertices.
    for (int r = 0; r <= kRings; ++r)
        for (int s = 0; s <= kSegments; ++s) {
            const float theta = kPi * float(r) / kRings, phi = 2.0f * kPi * float(s) / kSegments;
            positions.insert(positions.end(), {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)});
            uvs.insert(uvs.end(), {float(s) / kSegments, float(r) / kRings});
        }
    std::vector<int> triangles;
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // A ring holds 13 vertices, so b lies right below a on the next ring: r = 1, s = 2
            // gives a = 15 and b = 28. At the poles one triangle of each pair has no area.
            const int a = r * (kSegments + 1) + s, b = a + kSegments + 1;
            triangles.insert(triangles.end(), {a, a + 1, b, b, a + 1, b + 1});
        }
    // On a unit sphere about the origin a position is its own outward normal, so one list serves
    // as both; another radius would need separate normals.
    return vlTextModel(positions, positions, {}, uvs, triangles, material);
}

// A pickup's icon: an octahedron of radius 1 in the type's colour.
std::string Icon(std::int32_t type)
{
    const Vector4&    c = vlPickUpTypes::Colour(type);
    const std::string colour = Number(c.x) + " " + Number(c.y) + " " + Number(c.z) + " " + Number(c.w);
    // The vertices are +x, -x, +y, -y, +z, -z; the first four faces meet at +z and the last four
    // at -z. As unit vectors they are passed again as the normals.
    const std::vector<float> positions = {1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1};
    return vlTextModel(positions, positions, std::vector<std::string>(6, colour), {}, 
                 {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5}, vlPickUpTypes::IconName(type));
}

// The shield's ripple: a unit square facing +z, its texture across it.
std::string RippleSquare()
{
    // Both triangles run counter-clockwise seen from +z, matching the normals; v goes from 1 at
    // the lower edge to 0 at the upper.
    return vlTextModel({-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, -0.5f, 0.5f, 0, 0.5f, 0.5f, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1},
                 {}, {0, 1, 1, 1, 0, 0, 1, 0}, {0, 1, 2, 2, 1, 3}, "shield");
}

// The headlight's cone: apex at the lamp, opening along -z (the car's forward) to a ring of
// radius 2.5 at 8 units, its sides only (the cone is drawn from both faces).
std::string HeadlightCone()
{
    constexpr int   kSegments = 12;
    constexpr float kLength = 8.0f, kRadius = 2.5f;
    // Vertex 0 is the apex, with v = 0 there and v = 1 on the ring, so the texture runs along the
    // beam.
    std::vector<float> positions = {0.0f, 0.0f, 0.0f}, normals = {0.0f, 0.0f, 1.0f}, uvs = {0.5f, 0.0f};
    for (int s = 0; s <= kSegments; ++s) {
        const float phi = 2.0f * kPi * float(s) / kSegments, x = std::cos(phi), y = std::sin(phi);
        positions.insert(positions.end(), {kRadius * x, kRadius * y, -kLength});
        // The normal is square to the side line (2.5, -8): with n about 8.38 it leans 0.954
        // outwards and 0.298 back towards +z.
        const float n = std::sqrt(kLength * kLength + kRadius * kRadius);
        normals.insert(normals.end(), {kLength * x / n, kLength * y / n, kRadius / n});
        uvs.insert(uvs.end(), {float(s) / kSegments, 1.0f});
    }
    std::vector<int> triangles;
    // Ring vertices are 1 to 13, the last repeating the first one's position, so s + 1 closes the
    // cone without wrapping round.
    for (int s = 1; s <= kSegments; ++s)
        triangles.insert(triangles.end(), {0, s, s + 1});
    return vlTextModel(positions, normals, {}, uvs, triangles, "headlight_cone");
}

// The lamp settings every car shares: a soft cone aimed a little down at the road.
const char* const kLampSettings = "type: a\nvlSpotlight {\nfalloff 0.95\nsharpness 0.9\nyscale 0.6\n"
                                  "m_hiBeamYScale 0.4\nm_aimTweak 0.05\nm_hiBeamTweak -0.03\nbrightness 1\n"
                                  "colorr 1\ncolorg 0.35\ncolorb 0.9\n}\n";

} // namespace

bool vlWriteEffectsContent(const std::string& folder)
{
    const std::filesystem::path root(folder);
    // Results are gathered with &=, which still makes the call once ok is false, so one failed
    // file does not stop the later ones.
    bool ok = true;
    const struct {
        const char*  name;
        std::uint8_t grey;
    } discs[] = {{"fx_smoke_particle", 200}, {"fx_smoke_turbocharge", 180}, {"fx_explosion_particle", 255},
                 {"fx_hlight_glow", 255},   {"fx_spark_x", 255},            {"fx_tracer", 255},
                 {"fx_flash03", 255},       {"fx_trailparticle", 220},      {"fx_ripple", 220}};
    for (const auto& disc : discs)
        ok &= WriteFile(root / "texture_x" / (std::string(disc.name) + ".tga"), Disc(disc.grey));
    // Columns 3 to 12 of the 16 get alpha 200 and the rest 0. The row is ignored, so the band
    // repeats without a break along its length.
    ok &= WriteFile(root / "texture_x" / "tire_track.tga", Targa(16, [](int x, int, std::uint8_t& g, std::uint8_t& a) {
                        g = 20;
                        a = x > 2 && x < 13 ? 200 : 0;
                    }));
    // The count matches the five colours in Chunk; a sixth kind would repeat the first colour.
    for (int kind = 0; kind < 5; ++kind)
        ok &= WriteFile(root / "model" / ("chunk" + std::to_string(kind) + ".xmod"), Chunk(kind));
    ok &= WriteFile(root / "model" / "sphere.xmod", Sphere("chrome"));
    ok &= WriteFile(root / "model" / "simplesphere.xmod", Sphere("bubble"));
    ok &= WriteFile(root / "model" / "shield.xmod", RippleSquare());
    ok &= WriteFile(root / "model" / "vp_shared_headlight.xmod", HeadlightCone());
    ok &= WriteFile(root / "tune" / "vehicle" / "default.vlSpotlight", kLampSettings);
    // File and material both take their name from IconName, so the two stay in step when a type is
    // added.
    for (std::int32_t type = 0; type < vlPickUpTypes::kTypes; ++type)
        ok &= WriteFile(root / "model" / (std::string(vlPickUpTypes::IconName(type)) + ".xmod"), Icon(type));
    ok &= WriteFile(root / "tune" / "effects" / "expl.raw", FireRamp());
    ok &= WriteFile(root / "tune" / "effects" / "burnout.ptx",
                    "type: a\nptx {\nLife 2\nRate 0\nVelocity 0 1.5 0\nVelocityVar 0.5 0.5 0.5\n}\n");
    return ok;
}
