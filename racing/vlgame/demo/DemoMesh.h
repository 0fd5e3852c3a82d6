#pragma once
// vlDemoMesh: the arrays of one ".xmod" model that the demo's makers build from boxes, cylinders
// and flat quads. Each vertex takes its colour from a flat texture: its texture coordinate's u
// picks a texel in a row of colours (v stays at the row's middle), so every face is one colour.

#include <string>
#include <vector>

struct vlDemoMesh {
    std::vector<float> positions, normals, uvs;
    std::vector<int>   triangles;

    void Vertex(float x, float y, float z, float nx, float ny, float nz, float u);
    int  Count() const { return int(positions.size() / 3); }

    // A box between two corners: four vertices per face so each face keeps its own normal; its
    // top face may take a colour of its own.
    void Box(const float lo[3], const float hi[3], float colour) { Box(lo, hi, colour, colour); }
    void Box(const float lo[3], const float hi[3], float colour, float top);
    // A wheel: a cylinder about the x axis through the origin, its tread and both sides.
    void Cylinder(float radius, float width, int segments, float tread, float hub);
    // A quad at height y facing up, over x0..x1 and z0..z1.
    void Ground(float x0, float z0, float x1, float z1, float y, float colour);

    // The model's text: one material, coloured by the named texture.
    std::string Text(const std::string& material, const std::string& texture) const;
};
