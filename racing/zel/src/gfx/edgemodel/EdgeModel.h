#pragma once
// gfxEdgeModel: a closed low-polygon copy of a body with every edge and its two triangles, read
// from an ".em" file (text or binary) and split into packets whose shadow volumes fit the
// immediate-mode batches. DrawShadowVolume extrudes the silhouette away from a light and caps
// the volume, in two passes (faces turned from the camera, then the others) that either count
// in the stencil buffer (INCR, then DECR) or subtract and add colour directly.
//
// Bad input: counts that the file cannot hold or that 16-bit indices cannot name, vertex,
// triangle and matrix indices out of range, non-finite positions, more than 256 packets: the
// model is refused (null). Missing tags and malformed numbers are fatal through the tokenizer.
// A vertex whose matrix index is past the caller's matrices leaves its packet undrawn. The
// model owns its packets and their arrays; drawing allocates nothing. Main thread only.

#include "platform/direct3d9/Direct3D9.h"
#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class Matrix34;
class Stream;
class datAsciiTokenizer;

struct gfxEdgeVertex {
    float        x, y, z;
    std::int32_t matrix;   // index into the caller's matrices
};
struct gfxEdgeTriangle {
    std::uint16_t vertex[3];
    std::uint16_t cap;     // 1: this packet caps the triangle
};
struct gfxEdge {
    std::uint16_t vertex[2];
    std::uint16_t triangle[2];   // 0xFFFF: an open edge's missing neighbour
};

// What casts the shadow: a position, or for a directional light its direction.
struct gfxShadowLight {
    Vector3 vector;
    bool    directional;
};

class gfxEdgePacket {
public:
    static constexpr int kMaxItems = 996;   // edges, triangles and vertices a packet holds
    static constexpr int kMaxDrawn = 1000;  // vertices and triangles transformed while drawing

    int              vertexCount = 0, triangleCount = 0, edgeCount = 0;
    gfxEdgeVertex*   vertices = nullptr;    // owned (tag "edgemodel")
    gfxEdgeTriangle* triangles = nullptr;   // owned
    gfxEdge*         edges = nullptr;       // owned

    gfxEdgePacket() = default;
    ~gfxEdgePacket();
    gfxEdgePacket(const gfxEdgePacket&) = delete;
    gfxEdgePacket& operator=(const gfxEdgePacket&) = delete;

    // World positions of the vertices; false when a vertex names a matrix past the count.
    bool TransformVertices(Vector3* out, const Matrix34* matrices, int matrixCount) const;
    // (b - a) x (c - a) of every triangle, not normalised.
    void FaceNormals(const Vector3* positions, Vector3* out) const;
};

class gfxEdgeModel {
public:
    static constexpr int kMaxPackets = 256;

    std::uint8_t   optimized = 0;
    gfxEdgePacket* packets = nullptr;   // owned
    int            packetCount = 0;
    char           name[40] = {};

    gfxEdgeModel() = default;
    ~gfxEdgeModel();
    gfxEdgeModel(const gfxEdgeModel&) = delete;
    gfxEdgeModel& operator=(const gfxEdgeModel&) = delete;

    // "<name>.em" through the current asset manager; null when missing or refused.
    static gfxEdgeModel* CreateByName(const char* name);
    static gfxEdgeModel* Create(Stream& stream, const char* name);
    bool Load(datAsciiTokenizer& tokenizer, int streamBytes);

    // Nothing happens for a length of 0. colours: side faces away, side, cap faces away, cap.
    void DrawShadowVolume(const gfxShadowLight& light, float length, const Matrix34* matrices, int matrixCount,
                          const D3DCOLOR colours[4], bool caps, bool stencil) const;

private:
    // One pass over one packet: the facing-away triangles (pass 0) or the others (pass 1).
    void BuildPacketVolume(const gfxEdgePacket& packet, const Vector3* positions, const Vector3* normals,
                           const gfxShadowLight& light, float length, const Matrix34& placement,
                           const D3DCOLOR colours[4], bool caps, bool frontCap, int pass) const;
};

// True when the triangle turns its back to the camera at `eye`.
bool gfxShadowFacesAway(const Vector3& q0, const Vector3& q1, const Vector3& q2, const Vector3& eye);

// Triangle emission into 1023-vertex immediate-mode lists.
class gfxShadowTriangleBatch {
public:
    void Add(const Vector3& a, const Vector3& b, const Vector3& c, D3DCOLOR colour);
    // Draws the open list with its actual count.
    void Flush();
    int  Triangles() const { return m_triangles; }

private:
    static constexpr int kListVertices = 1023;
    int m_written = 0;
    int m_triangles = 0;
    bool m_open = false;
};
