// The demo car: a body of two boxes (hull and cabin) over four wheel cylinders, 1.8 m wide and
// 4 m long, front towards +z, coloured by flat textures; its collision bound is the hull's box,
// each wheel's a box round its cylinder. Pivots are 48-byte frames (three rows of rotation,
// then the position, little-endian floats).

#include "racing/vlgame/demo/DemoContent.h"

#include "racing/uikit/AsyncArchive.h"
#include "racing/vleffects/TextModel.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kWheelX = 0.8f, kWheelY = 0.35f, kWheelZ = 1.3f, kWheelRadius = 0.35f, kWheelWidth = 0.25f;

// The car's colours, one texel each across a 4 x 4 texture: paint, glass, tyre, hub.
constexpr std::uint32_t kColours[4] = {0xFFC01810, 0xFF203048, 0xFF141414, 0xFF9898A4};
constexpr float kPaint = 0.125f, kGlass = 0.375f, kTyre = 0.625f, kHub = 0.875f;

struct Frame {
    float rows[9];
    float x, y, z;
};
constexpr Frame Place(float x, float y, float z) { return {{1, 0, 0, 0, 1, 0, 0, 0, 1}, x, y, z}; }
// Turned half round about y: the lamps' cones open along their frame's -z.
constexpr Frame PlaceFacingBack(float x, float y, float z) { return {{-1, 0, 0, 0, 1, 0, 0, 0, -1}, x, y, z}; }

std::string PivotBytes(const Frame& frame)
{
    const float values[12] = {frame.rows[0], frame.rows[1], frame.rows[2], frame.rows[3], frame.rows[4], frame.rows[5],
                              frame.rows[6], frame.rows[7], frame.rows[8], frame.x, frame.y, frame.z};
    std::string bytes;
    for (float value : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        bytes += {char(bits), char(bits >> 8), char(bits >> 16), char(bits >> 24)};
    }
    return bytes;
}

// The model arrays of one piece: the texture coordinate picks the texel of the piece's part in
// the car's flat texture (a row of colours across its top).
struct Mesh {
    std::vector<float> positions, normals, uvs;
    std::vector<int>   triangles;

    void Vertex(float x, float y, float z, float nx, float ny, float nz, float u)
    {
        positions.insert(positions.end(), {x, y, z});
        normals.insert(normals.end(), {nx, ny, nz});
        uvs.insert(uvs.end(), {u, 0.5f});
    }
    int Count() const { return int(positions.size() / 3); }

    // A box between two corners: four vertices per face so each face keeps its own normal.
    void Box(const float lo[3], const float hi[3], float colour)
    {
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3, first = Count();
                float     normal[3] = {0, 0, 0};
                normal[axis] = side ? 1.0f : -1.0f;
                for (int corner = 0; corner < 4; ++corner) {
                    float p[3];
                    p[axis] = side ? hi[axis] : lo[axis];
                    p[u] = (corner == 1 || corner == 2) ? hi[u] : lo[u];
                    p[v] = corner >= 2 ? hi[v] : lo[v];
                    Vertex(p[0], p[1], p[2], normal[0], normal[1], normal[2], colour);
                }
                if (side)
                    triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
                else
                    triangles.insert(triangles.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
            }
    }

    // A wheel: a cylinder about the x axis through the origin, its tread and both sides.
    void Cylinder(float radius, float width, int segments, float tread, float hub)
    {
        const int ring = Count();
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * float(s) / float(segments), y = std::cos(a), z = std::sin(a);
            Vertex(-width / 2, radius * y, radius * z, 0, y, z, tread);
            Vertex(width / 2, radius * y, radius * z, 0, y, z, tread);
        }
        for (int s = 0; s < segments; ++s) {
            const int a = ring + 2 * s;
            triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
        for (const float side : {-1.0f, 1.0f}) {
            const int centre = Count();
            Vertex(side * width / 2, 0, 0, side, 0, 0, hub);
            for (int s = 0; s <= segments; ++s) {
                const float a = 2.0f * kPi * float(s) / float(segments);
                Vertex(side * width / 2, radius * std::cos(a), radius * std::sin(a), side, 0, 0, hub);
            }
            for (int s = 0; s < segments; ++s)
                if (side > 0)
                    triangles.insert(triangles.end(), {centre, centre + 1 + s, centre + 2 + s});
                else
                    triangles.insert(triangles.end(), {centre, centre + 2 + s, centre + 1 + s});
        }
    }

    std::string Text(const std::string& material) const
    {
        return vlTextModel(positions, normals, {}, uvs, triangles, material, std::string(kDemoCar) + "_colours");
    }
};

std::string Body()
{
    Mesh mesh;
    const float hullLo[3] = {-0.9f, 0.3f, -2.0f}, hullHi[3] = {0.9f, 0.9f, 2.0f};
    const float cabinLo[3] = {-0.75f, 0.9f, -1.1f}, cabinHi[3] = {0.75f, 1.35f, 0.7f};
    mesh.Box(hullLo, hullHi, kPaint);
    mesh.Box(cabinLo, cabinHi, kGlass);
    return mesh.Text("paint");
}

std::string Wheel()
{
    Mesh mesh;
    mesh.Cylinder(kWheelRadius, kWheelWidth, 12, kTyre, kHub);
    return mesh.Text("tyre");
}

// The bound: the hull's box, from the ground up to the cabin's roof, as a closed GEOMETRY mesh.
std::string Bound()
{
    std::string text = "version: 1.10\ntype: geometry\nverts: 8\nmaterials: 0\nedges: 12\npolys: 6\n";
    for (int k = 0; k < 8; ++k)
        text += std::string("v ") + (k & 1 ? "0.9" : "-0.9") + (k & 2 ? " 1.2" : " 0") + (k & 4 ? " 2" : " -2") + "\n";
    // Edges along x, then y, then z.
    const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : edges)
        text += "edge " + std::to_string(edge[0]) + " " + std::to_string(edge[1]) + "\n";
    return text + "quad 0 2 3 1 0 4 1 5 0\nquad 4 5 7 6 0 2 7 3 6\nquad 0 1 5 4 0 0 9 2 8\n"
                  "quad 2 6 7 3 0 10 3 11 1\nquad 0 4 6 2 0 8 6 10 4\nquad 1 3 7 5 0 5 11 7 9\n";
}

} // namespace

void vlAddDemoCar(vlDemoFiles& files)
{
    const std::string car = kDemoCar;
    files["bound/" + car + "_bound.bnd"] = Bound();
    files["model/" + car + "_body_h.xmod"] = Body();
    for (int w = 0; w < 4; ++w) {
        const std::string wheel = "whl" + std::to_string(w);
        files["geometry/" + car + "_" + wheel + ".mtx"] =
            PivotBytes(Place(w % 2 == 0 ? -kWheelX : kWheelX, kWheelY, w < 2 ? kWheelZ : -kWheelZ));
        files["model/" + car + "_" + wheel + "_h.xmod"] = Wheel();
        files["bound/" + car + "_" + wheel + ".bnd"] = "version: 1.10\ntype: box\nsize: " + std::to_string(kWheelWidth) +
                                                      " " + std::to_string(2 * kWheelRadius) + " " +
                                                      std::to_string(2 * kWheelRadius) + "\n";
    }
    files["texture_x/" + car + "_colours.tga"] =
        vlDemoTarga(4, 4, [](int x, int) { return kColours[x]; });
    // The chassis' own settings (those the car drives with: its mass and how its bound meets
    // the scenery).
    files["tune/vehicle/" + car + ".vehCarSim"] = "type: a\nvehCarSim {\nMass 2000\nBoundFriction 0.75\n"
                                                  "BoundElasticity 0.5\n}\n";
    // Its sound: the engine's one looped hum pitched over the whole rev range at light and full
    // load, and the tyres' squeal.
    files["tune/vehicle/" + car + ".vehAudio"] =
        "type: a\nvehAudio {\nBank " + car + "\nUnstressed {\n MinRPMRec 1000\n MaxRPMRec 6000\n Range0 {\n  Sample " +
        car + ":engine\n  MinRPM 0\n  MidRPM 2000\n  MaxRPM 100000\n }\n}\nStressed {\n MinRPMRec 1000\n MaxRPMRec 6000\n"
        " Range0 {\n  Sample " + car + ":engine\n  MinRPM 0\n  MidRPM 2000\n  MaxRPM 100000\n }\n}\n"
        "Wheels {\n Sample surfaces:squeal\n}\n}\n";
    files["geometry/" + car + "_engine.mtx"] = PivotBytes(Place(0.0f, 0.6f, 1.4f));
    files["geometry/" + car + "_driver.mtx"] = PivotBytes(Place(-0.35f, 1.0f, -0.2f));
    files["geometry/" + car + "_hlight0.mtx"] = PivotBytes(PlaceFacingBack(-0.6f, 0.7f, 2.0f));
    files["geometry/" + car + "_hlight1.mtx"] = PivotBytes(PlaceFacingBack(0.6f, 0.7f, 2.0f));
}

void vlAddDemoFrontEndCar(const vlDemoFiles& files, vlDemoFiles& loose)
{
    const std::string car = kDemoCar;
    const vlUiArchiveResource resource{
        car,
        {{car + "_body_ui_h", kUiModelFile, files.at("model/" + car + "_body_h.xmod")},
         {car + "_wheels_ui_h", kUiModelFile, files.at("model/" + car + "_whl0_h.xmod")},
         {car + "_colours", kUiTextureFile, files.at("texture_x/" + car + "_colours.tga")}}};
    for (auto& [name, bytes] : vlUiAsyncArchive({resource}, {}))
        loose[name] = std::move(bytes);
}
