/*
 * Builds meshes by appending to shared vertex and triangle lists, which Text hands on as one text
 * model. Box, Cylinder and Ground each note the vertex count first and index from there, so shapes
 * can follow one another in one mesh. Colour is a texture coordinate, not a vertex attribute.
 */
#include "racing/vlgame/demo/DemoMesh.h"

#include "racing/vleffects/TextModel.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

} // namespace

void vlDemoMesh::Vertex(float x, float y, float z, float nx, float ny, float nz, float u)
{
    positions.insert(positions.end(), {x, y, z});
    normals.insert(normals.end(), {nx, ny, nz});
    // The second coordinate stays at mid-height, so `u` alone picks the colour; in the city's
    // 8-texel strip texel 2 is u = 2.5 / 8 = 0.3125.
    uvs.insert(uvs.end(), {u, 0.5f});
}

void vlDemoMesh::Box(const float lo[3], const float hi[3], float colour, float top)
{
    // Faces share no corners, since each needs its own flat normal: 24 vertices a box.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            // Axes taken cyclically make u cross v point along +axis, so corners 0 to 3 run
            // counter-clockwise seen from the high side; the low side swaps two indices to face
            // outwards.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3, first = Count();
            float     normal[3] = {0, 0, 0};
            normal[axis] = side ? 1.0f : -1.0f;
            for (int corner = 0; corner < 4; ++corner) {
                float p[3];
                p[axis] = side ? hi[axis] : lo[axis];
                p[u] = (corner == 1 || corner == 2) ? hi[u] : lo[u];
                p[v] = corner >= 2 ? hi[v] : lo[v];
                Vertex(p[0], p[1], p[2], normal[0], normal[1], normal[2], axis == 1 && side ? top : colour);
            }
            if (side)
                triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            else
                triangles.insert(triangles.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
        }
}

void vlDemoMesh::Cylinder(float radius, float width, int segments, float tread, float hub)
{
    const int ring = Count();
    // The first angle is repeated at the end, so the last quad needs no wrap-around: 8 segments
    // give 18 tread vertices.
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * float(s) / float(segments), y = std::cos(a), z = std::sin(a);
        Vertex(-width / 2, radius * y, radius * z, 0, y, z, tread);
        Vertex(width / 2, radius * y, radius * z, 0, y, z, tread);
    }
    for (int s = 0; s < segments; ++s) {
        const int a = ring + 2 * s;
        triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    // The caps repeat the rim because their normals point along x, not outwards from the axle.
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

// Faces up only if x0 < x1 and z0 < z1; swapping one pair turns the winding over while the normals
// stay up.
void vlDemoMesh::Ground(float x0, float z0, float x1, float z1, float y, float colour)
{
    const int first = Count();
    Vertex(x0, y, z0, 0, 1, 0, colour);
    Vertex(x0, y, z1, 0, 1, 0, colour);
    Vertex(x1, y, z1, 0, 1, 0, colour);
    Vertex(x1, y, z0, 0, 1, 0, colour);
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

std::string vlDemoMesh::Text(const std::string& material, const std::string& texture) const
{
    return vlTextModel(positions, normals, {}, uvs, triangles, material, texture);
}
