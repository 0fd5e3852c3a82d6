#pragma once
// The text model of a car body for the UI kit's benchmarks: one untextured material over a
// side x side grid of vertices, two triangles a grid square. The caller places each vertex.

#include <array>
#include <string>

template <typename Place>   // std::array<float, 3> Place(int i, int j)
std::string GridBodyText(int side, Place place)
{
    const int   quads = (side - 1) * (side - 1), vertices = side * side;
    std::string text = "version: 1.10\nverts: " + std::to_string(vertices) +
                       "\nnormals: 0\ncolors: 0\ntex1s: 0\ntex2s: 0\ntangents: 0\nmaterials: 1\nadjuncts: " +
                       std::to_string(vertices) + "\nprimitives: " + std::to_string(2 * quads) +
                       "\nmatrices: 0\nreskins: 0\n";
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const std::array<float, 3> v = place(i, j);
            text += "v " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + "\n";
        }
    text += "mtl paint {\npackets: 1\nprimitives: " + std::to_string(2 * quads) +
            "\ntextures: 0\nillum: diffuse\nambient: 1 1 1\ndiffuse: 1 1 1\nspecular: 0 0 0\nattributes: 0\n}\n";
    text += "packet " + std::to_string(vertices) + " " + std::to_string(2 * quads) + " 1 {\n";
    for (int v = 0; v < vertices; ++v)
        text += "adj " + std::to_string(v) + " 0 0 0 0 0\n";
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i) {
            const std::string a = std::to_string(j * side + i), b = std::to_string(j * side + i + 1),
                              c = std::to_string((j + 1) * side + i), d = std::to_string((j + 1) * side + i + 1);
            text += "tri " + a + " " + b + " " + c + "\ntri " + c + " " + b + " " + d + "\n";
        }
    return text + "mtx 0\n}\n";
}
