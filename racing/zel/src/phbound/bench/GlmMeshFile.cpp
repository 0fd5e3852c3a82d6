/*
 * Decodes a binary mesh from a stream into arrays of vertices, materials, edges and polygons.
 * GlmLoadMesh reads the remaining bytes at once and walks them with a Cursor, whose ok flag stays
 * false after the first failure. Vertices and edges must be decoded before polygons, because
 * NormalAndArea reads the vertices and each polygon fills in the cosines of its edges. A false
 * return can leave the mesh partly filled.
 */
#include "racing/zel/src/phbound/bench/GlmMeshFile.h"

#include "racing/zel/src/file/Stream.h"
#include "bench/PairTimer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace glmref {
namespace {

// A bounds-checked cursor over the file's bytes.
struct Cursor {
    const std::uint8_t* at;
    const std::uint8_t* end;
    bool                ok = true;

    // Once this fails, later reads return zeros without moving, so a caller may read several
    // values and test ok afterwards.
    bool Has(std::size_t bytes)
    {
        ok = ok && static_cast<std::size_t>(end - at) >= bytes;
        return ok;
    }
    std::int32_t Int()
    {
        std::int32_t value = 0;
        if (Has(4)) {
            std::memcpy(&value, at, 4);
            at += 4;
        }
        return value;
    }
    glm::vec3 Point()
    {
        glm::vec3 value{0.0f};
        if (Has(12)) {
            // Copied rather than cast, since the 5- and 6-byte polygon tags leave later numbers
            // unaligned.
            std::memcpy(&value, at, 12);
            at += 12;
            ok = std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
        }
        return value;
    }
    // A mismatch leaves the cursor in place, so another word can be tried at the same spot.
    bool Word(const char* word, std::size_t length)
    {
        if (!Has(length) || std::memcmp(at, word, length) != 0)
            return false;
        at += length;
        return true;
    }
};

// Corners (0,0,0), (1,0,0), (0,1,0) give the normal (0,0,1) and area 0.5. A degenerate triangle
// keeps its tiny unnormalised cross product, which avoids a division by zero.
void NormalAndArea(GlmMeshPolygon& p, const std::vector<glm::vec3>& v)
{
    const glm::vec3 n = glm::cross(v[p.vertex[2]] - v[p.vertex[1]], v[p.vertex[0]] - v[p.vertex[1]]);
    const float     n2 = glm::dot(n, n);
    if (n2 > 1e-12f) {
        const float length = std::sqrt(n2);
        p.normal = n * (1.0f / length);
        p.area = 0.5f * length;
    } else {
        p.normal = n;
        p.area = n2;
    }
    // A quad adds the triangle 0, 2, 3 to its area but keeps the normal of its first three
    // corners.
    if (p.quad)
        p.area += 0.5f * glm::length(glm::cross(v[p.vertex[2]] - v[p.vertex[0]], v[p.vertex[3]] - v[p.vertex[0]]));
}

}   // namespace

BENCH_OUT_OF_LINE bool GlmLoadMesh(Stream& stream, std::vector<std::uint8_t>& bytes, GlmLoadedMesh& mesh)
{
    bytes.resize(static_cast<std::size_t>(stream.Size() - stream.Tell()));
    if (stream.Read(bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()))
        return false;
    Cursor in{bytes.data(), bytes.data() + bytes.size()};
    in.Int();   // version
    in.Int();   // kind
    const int verts = in.Int(), materials = in.Int(), edges = in.Int(), polys = in.Int();
    const bool withNormals = in.Int() == 1;
    // The caps let vertex and edge indices fit 16 bits and material indices 8 bits. Negative
    // counts must be refused before the casts to size_t, where they would become huge.
    if (!in.ok || verts <= 0 || verts > 65536 || materials < 0 || materials > 255 || edges < 0 || edges > 65536 ||
        polys <= 0 || !withNormals)
        return false;
    mesh.vertices.resize(static_cast<std::size_t>(verts));
    // A non-finite point only clears ok here; the next tag or material read then fails.
    for (glm::vec3& v : mesh.vertices)
        v = in.Point();
    mesh.materials.resize(static_cast<std::size_t>(materials));
    for (GlmMeshMaterial& m : mesh.materials) {
        // The name takes 32 bytes and the two floats 8; the last 4 bytes are skipped.
        if (!in.Has(44))
            return false;
        std::memcpy(m.name, in.at, sizeof m.name);
        m.name[sizeof m.name - 1] = '\0';
        std::memcpy(&m.elasticity, in.at + 32, 4);
        std::memcpy(&m.friction, in.at + 36, 4);
        in.at += 44;
        if (!std::isfinite(m.elasticity) || !std::isfinite(m.friction))
            return false;
    }
    mesh.edges.resize(static_cast<std::size_t>(edges));
    for (GlmMeshEdge& e : mesh.edges) {
        const int a = in.Int(), b = in.Int();
        if (a < 0 || a >= verts || b < 0 || b >= verts)
            return false;
        e.vertex[0] = static_cast<std::uint16_t>(a);
        e.vertex[1] = static_cast<std::uint16_t>(b);
        e.normal = in.Point();
        e.cosine = -1.0f;
    }
    mesh.polygons.resize(static_cast<std::size_t>(polys));
    // A mesh without materials still accepts material index 0.
    const int materialCount = std::max(materials, 1);
    for (GlmMeshPolygon& p : mesh.polygons) {
        p.quad = in.Word("quad \0", 6);
        if (!p.quad && !in.Word("tri \0", 5))
            return false;
        const int corners = p.quad ? 4 : 3;
        int       v[4] = {0, 0, 0, 0}, e[4] = {0, 0, 0, 0};
        for (int k = 0; k < corners; ++k)
            v[k] = in.Int();
        const int material = in.Int();
        for (int k = 0; k < corners; ++k)
            e[k] = in.Int();
        // Indices are checked before NormalAndArea and the edge loop use them.
        bool usable = in.ok && material >= 0 && material < materialCount;
        for (int k = 0; k < corners; ++k)
            usable = usable && v[k] >= 0 && v[k] < verts && e[k] >= 0 && e[k] < edges;
        if (!usable)
            return false;
        for (int k = 0; k < 4; ++k) {
            p.vertex[k] = static_cast<std::uint16_t>(v[k]);
            p.edge[k] = static_cast<std::uint16_t>(e[k]);
        }
        p.material = static_cast<std::uint8_t>(material);
        NormalAndArea(p, mesh.vertices);
        for (int k = 0; k < corners; ++k) {
            GlmMeshEdge& edge = mesh.edges[p.edge[k]];
            // A cosine of -0.5 or more counts as set, so a stored 0.8 survives the next polygon on
            // that edge.
            if (edge.cosine < -0.5f)
                edge.cosine = glm::dot(edge.normal, p.normal);
        }
    }
    mesh.boxMin = glm::vec3(FLT_MAX);
    mesh.boxMax = glm::vec3(-FLT_MAX);
    for (const glm::vec3& v : mesh.vertices) {
        mesh.boxMin = glm::min(mesh.boxMin, v);
        mesh.boxMax = glm::max(mesh.boxMax, v);
    }
    mesh.centre = (mesh.boxMin + mesh.boxMax) * 0.5f;
    // Measured from the origin, not from centre: a box from (-1,0,0) to (3,0,0) gives 3.
    mesh.radius = glm::length(glm::max(glm::abs(mesh.boxMin), glm::abs(mesh.boxMax)));
    return in.ok;
}

}   // namespace glmref
