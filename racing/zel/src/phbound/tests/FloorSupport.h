#pragma once
// The floor shared by the tree and grid tests: four quads at y = 0 facing up, one per quarter of
// x, z in [-10, 10], as the geometry body of a text bound file (with its edges).

#include <map>
#include <string>
#include <utility>
#include <vector>

// Quad q covers the quarter with column q & 1 (x) and row q >> 1 (z).
inline std::string FloorGeometryText()
{
    std::map<std::pair<int, int>, int> edges;
    std::string                        edgeLines, quadLines;
    const auto edge = [&](int a, int b) {
        const auto key = std::make_pair(std::min(a, b), std::max(a, b));
        auto [it, added] = edges.emplace(key, static_cast<int>(edges.size()));
        if (added)
            edgeLines += "edge " + std::to_string(a) + " " + std::to_string(b) + "\n";
        return std::to_string(it->second);
    };
    for (int q = 0; q < 4; ++q) {
        const int a = (q & 1) + 3 * (q >> 1);
        const int v[4] = {a, a + 3, a + 4, a + 1};
        quadLines += "quad " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + " " +
                     std::to_string(v[3]) + " 0";
        for (int k = 0; k < 4; ++k)
            quadLines += " " + edge(v[k], v[(k + 1) % 4]);
        quadLines += "\n";
    }
    std::string text = "verts: 9\nmaterials: 0\nedges: " + std::to_string(edges.size()) + "\npolys: 4\n";
    for (int iz = 0; iz < 3; ++iz)
        for (int ix = 0; ix < 3; ++ix)
            text += "v " + std::to_string(-10 + 10 * ix) + " 0 " + std::to_string(-10 + 10 * iz) + "\n";
    return text + edgeLines + quadLines;
}

inline int FloorQuadAt(float x, float z) { return (x > 0.0f ? 1 : 0) + (z > 0.0f ? 2 : 0); }
