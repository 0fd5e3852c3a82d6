#pragma once
// vlShadowMesh: a small closed mesh read from the text form of a model file (positions and
// triangles only) with its edges and face normals; it finds the edges on its silhouette as seen
// from a point and draws them as lines (the outlines of checkpoint signs and race icons).
//
// Load refuses (false, mesh empty) a file whose counts the file cannot hold, whose indices
// leave their tables, or that has no "packet"; malformed numbers are fatal through the
// tokenizer. Sides are paired into edges once, at load: each free side with the first later
// free side of the same two vertices. A vertex keeps at most 24 neighbours; further ones are
// dropped. The mesh owns its arrays; FindSilhouette and DrawSilhouette allocate nothing. Main
// thread only.

#include "racing/zel/src/math/Matrix34.h"

#include <cstdint>

class vlShadowMesh {
public:
    static constexpr int kMaxNeighbours = 24;

    struct Adjacency {
        std::int32_t neighbours[kMaxNeighbours];
        std::int32_t count;
    };
    struct Face {
        std::int32_t vertex[3];
        Vector3      normal;   // unit, pointing into the mesh
        std::int32_t facing;
    };
    struct Edge {
        std::int32_t face[2];
        std::int32_t vertex[2];
        std::int32_t side[2];   // which side (0, 1, 2) of each face
        std::uint8_t silhouette;
    };

    int        vertexCount = 0;
    Vector3*   vertices = nullptr;    // owned
    Adjacency* adjacency = nullptr;   // owned, only when loaded with adjacency
    int        faceCount = 0;
    Face*      faces = nullptr;       // owned
    int        edgeCount = 0;
    Edge*      edges = nullptr;       // owned
    int        silhouetteCount = 0;
    int        facingCount = 0;
    Matrix34   world{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};

    vlShadowMesh() = default;
    ~vlShadowMesh() { Free(); }
    vlShadowMesh(const vlShadowMesh&) = delete;
    vlShadowMesh& operator=(const vlShadowMesh&) = delete;

    void Free();
    // "model/<name>.<model extension>"; false when missing or refused.
    bool Load(const char* name, bool withAdjacency);
    // Flags the edges on the outline seen from a world point; `world` may scale the mesh. A
    // singular world matrix flags none.
    void FindSilhouette(const Vector3& point);
    void DrawSilhouette() const;
    // Builds the edges (and the neighbour lists, with adjacency) from the faces, replacing any.
    void PairEdges();

private:
    bool Read(class datAsciiTokenizer& tokenizer, int streamBytes, bool withAdjacency);
    void AddNeighbour(int vertex, int neighbour);
};
