#pragma once
// Meshes shared by the tree and grid tests, as geometry bodies of text bound files with their
// edges: any list of triangles and quads, and the floor of four quads at y = 0 facing up, one per
// quarter of x, z in [-10, 10].

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "racing/zel/src/math/Vector.h"

// The corners of each polygon in order (3 or 4), material 0, every side an edge once.
inline std::string MeshGeometryText(const std::vector<Vector3>& vertices, const std::vector<std::vector<int>>& polygons)
{
    std::map<std::pair<int, int>, int> edges;
    std::string                        edgeLines, polyLines;
    const auto edge = [&](int a, int b) {
        const auto key = std::make_pair(std::min(a, b), std::max(a, b));
        auto [it, added] = edges.emplace(key, static_cast<int>(edges.size()));
        if (added)
            edgeLines += "edge " + std::to_string(a) + " " + std::to_string(b) + "\n";
        return std::to_string(it->second);
    };
    for (const auto& corners : polygons) {
        const std::size_t n = corners.size();
        polyLines += n == 4 ? "quad" : "tri";
        for (const int v : corners) {
            polyLines += ' ';
            polyLines += std::to_string(v);
        }
        polyLines += " 0";
        for (std::size_t k = 0; k < n; ++k) {
            polyLines += ' ';
            polyLines += edge(corners[k], corners[(k + 1) % n]);
        }
        polyLines += "\n";
    }
    std::string text = "verts: " + std::to_string(vertices.size()) + "\nmaterials: 0\nedges: " +
                       std::to_string(edges.size()) + "\npolys: " + std::to_string(polygons.size()) + "\n";
    char line[96];
    for (const Vector3& v : vertices) {
        std::snprintf(line, sizeof line, "v %.9g %.9g %.9g\n", v.x, v.y, v.z);
        text += line;
    }
    return text + edgeLines + polyLines;
}

// Quad q covers the quarter with column q & 1 (x) and row q >> 1 (z).
inline std::string FloorGeometryText()
{
    std::vector<Vector3> vertices;
    for (int iz = 0; iz < 3; ++iz)
        for (int ix = 0; ix < 3; ++ix)
            vertices.push_back(Vector3{-10.0f + 10.0f * static_cast<float>(ix), 0.0f, -10.0f + 10.0f * static_cast<float>(iz)});
    std::vector<std::vector<int>> quads;
    for (int q = 0; q < 4; ++q) {
        const int a = (q & 1) + 3 * (q >> 1);
        quads.push_back({a, a + 3, a + 4, a + 1});
    }
    return MeshGeometryText(vertices, quads);
}

inline int FloorQuadAt(float x, float z) { return (x > 0.0f ? 1 : 0) + (z > 0.0f ? 2 : 0); }
