#pragma once
// The plain reference of the binary mesh load: the same bytes as a geometry bound's binary file
// (version, kind, counts, vertices, 44-byte materials, edges with their normals, "tri "/"quad "
// polygons), read with one stream read and decoded into GLM arrays, with the checks and derived
// data that the engine's loader has: finite vertices and normals, every index and material in
// range, each polygon's unit normal and area, each edge's cosine against its first polygon, and
// the bounding box with its centre and radius. No packing, no messages, no material manager.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

class Stream;

namespace glmref {

struct GlmMeshMaterial {
    char  name[32];
    float elasticity;
    float friction;
};

struct GlmMeshEdge {
    std::uint16_t vertex[2];
    glm::vec3     normal;
    float         cosine;   // -1 until a polygon names the edge
};

struct GlmMeshPolygon {
    std::uint16_t vertex[4];
    std::uint16_t edge[4];
    glm::vec3     normal;
    float         area;
    std::uint8_t  material;
    bool          quad;
};

struct GlmLoadedMesh {
    std::vector<glm::vec3>       vertices;
    std::vector<GlmMeshMaterial> materials;
    std::vector<GlmMeshEdge>     edges;
    std::vector<GlmMeshPolygon>  polygons;
    glm::vec3                    boxMin{0.0f}, boxMax{0.0f}, centre{0.0f};
    float                        radius = 0.0f;
};

// Reads the rest of the stream into `bytes` (kept between calls) and decodes it into `mesh`;
// false on any malformed field.
bool GlmLoadMesh(Stream& stream, std::vector<std::uint8_t>& bytes, GlmLoadedMesh& mesh);

}   // namespace glmref
