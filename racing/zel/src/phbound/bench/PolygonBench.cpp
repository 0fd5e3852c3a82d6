// Box-box pairs, a sphere and a capsule against a 1,000-triangle mesh and binary mesh loading,
// each against the same work written plainly: a separating-axis box test with face clipping in
// GLM, the nearest point of every triangle (to the centre, or to the capsule's segment) in GLM,
// and, for the load, one read of the file's bytes decoded into GLM arrays with the same checks
// and derived data as the engine's loader (GlmMeshFile.h).
// Bullet is not used as the reference: it is not installed on the build machines.

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include <array>
#include <cfloat>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "racing/zel/src/file/Stream.h"
#include "bench/PairTimer.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/parse/BinTokenizer.h"
#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundGeometry.h"
#include "racing/zel/src/phbound/bench/GlmBoxBox.h"
#include "racing/zel/src/phbound/bench/GlmMeshFile.h"
#include "racing/zel/src/phbound/bench/ImpactListPairs.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"

#include "platform/win32/system/output/Console.h"

namespace {

using namespace glmref;

constexpr int kPairs = 500;

glm::vec3 ToGlm(const Vector3& v) { return {v.x, v.y, v.z}; }

// The same boxes for the engine and for the reference. Index i means the same box in the three
// vectors, and an even index and the odd one after it form a pair.
struct BoxScene {
    std::vector<std::unique_ptr<phInst>>     instances;
    std::vector<std::unique_ptr<phBoundBox>> bounds;
    std::vector<GlmBox>                      glm;

    BoxScene()
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
        for (int i = 0; i < 2 * kPairs; ++i) {
            auto box = std::make_unique<phBoundBox>();
            box->SetSize({1.0f + jitter(random), 1.0f + jitter(random), 1.0f + jitter(random)});
            auto instance = std::make_unique<phInst>();
            Matrix34& m = instance->OwnMatrix();
            m.Identity();
            // Even boxes stay upright at the origin and each odd one is laid over the one before.
            // Half heights of 0.4 to 0.6 add up to 0.8 to 1.2, against 0.86 to 0.94 between the
            // centres, so pairs may overlap or miss. The position is set after the turns, which
            // therefore cannot move it.
            if (i % 2 == 1) {
                m.MakeRotateY(jitter(random) * 4.0f);
                m.RotateX(jitter(random) * 0.2f);
                m.d = Vector3{jitter(random), 0.9f + jitter(random) * 0.2f, jitter(random)};
            }
            // Taken once the matrix is final. The centre is the matrix position alone, which
            // matches the engine's box only while that box has no centroid offset.
            GlmBox g;
            g.centre = ToGlm(m.d);
            g.axis[0] = ToGlm(m.a);
            g.axis[1] = ToGlm(m.b);
            g.axis[2] = ToGlm(m.c);
            g.h = ToGlm(box->HalfSize());
            glm.push_back(g);
            bounds.push_back(std::move(box));
            instances.push_back(std::move(instance));
        }
    }
};

void BM_BoxBoxPairs(benchmark::State& state)
{
    phMaterialMgr::GetCurrent();
    BoxScene scene;
    phImpactList list;
    GlmContacts contacts;
    ComparePair(
        state, kPairs,
        [&] { TestNeighbourPairs(list, scene.instances, scene.bounds, 2); },
        [&] {
            // The pointer escapes and memory is declared changed, so the compiler has to read the
            // boxes again on each pass and cannot carry a result over from the one before.
            benchmark::DoNotOptimize(scene.glm.data());
            benchmark::ClobberMemory();
            for (int i = 0; i < 2 * kPairs; i += 2) {
                contacts.count = 0;
                benchmark::DoNotOptimize(GlmBoxBox(scene.glm[i], scene.glm[i + 1], contacts));
            }
            bench::Hide(contacts);
        });
}
BENCHMARK(BM_BoxBoxPairs);

// A 25 x 20 grid of quads split into 1,000 triangles over a gently rolling ground, in text 1.01.
std::string GridMesh()
{
    // 26 x 21 = 546 vertices and 2 x 25 x 20 = 1,000 triangles. The header states these counts
    // before the data, so the loops below must write exactly as many lines.
    constexpr int kX = 25, kZ = 20;
    std::string text = "version: 1.01\nverts: " + std::to_string((kX + 1) * (kZ + 1)) +
                       "\nmaterials: 1\nedges: 0\npolys: " + std::to_string(2 * kX * kZ) + "\n";
    // Rows run along x, so the vertex at column x of row z gets the number z * 26 + x, on which
    // the triangle lines rely.
    for (int z = 0; z <= kZ; ++z)
        for (int x = 0; x <= kX; ++x)
            text += "v " + std::to_string(x) + " " + std::to_string(0.3f * std::sin(x * 0.7f) * std::cos(z * 0.5f)) +
                    " " + std::to_string(z) + "\n";
    text += "mtl ground { elasticity: 0.1 friction: 0.8 }\n";
    for (int z = 0; z < kZ; ++z)
        for (int x = 0; x < kX; ++x) {
            // Corners a and b lie on this row, c and d on the next: for x = 3 and z = 2 they are
            // 55, 56, 81 and 82, giving triangles 55 81 56 and 56 81 82. Both wind so that their
            // geometric normals point up.
            const int a = z * (kX + 1) + x, b = a + 1, c = a + kX + 1, d = c + 1;
            text += "tri " + std::to_string(a) + " " + std::to_string(c) + " " + std::to_string(b) + " 0\n";
            text += "tri " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d) + " 0\n";
        }
    return text;
}

std::unique_ptr<phBoundGeometry> LoadGrid()
{
    std::string text = GridMesh();
    Stream* stream = Stream::OpenMemory(text.data(), static_cast<int>(text.size()), false);
    datAsciiTokenizer tokenizer("grid", stream);
    auto mesh = std::make_unique<phBoundGeometry>();
    mesh->ReadAscii(tokenizer, nullptr);
    stream->Close();
    return mesh;
}

// The nearest point of a triangle to p (regions of the triangle's vertices, edges and face).
glm::vec3 GlmClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    // d1 to d6 are the projections of p, seen from each corner, on the edges ab and ac. The tests
    // run corner a, corner b, edge ab, corner c, edge ac, edge bc, face, and each later one counts
    // on the earlier ones having failed.
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    // vc is the unscaled weight of corner c; at or below zero, p lies beyond edge ab. As d1 - d3
    // is the squared length of ab, the quotient is the position along it. With a = (0,0,0), b =
    // (1,0,0), c = (0,0,1) and p = (0.5,1,-1), d1 = 0.5, d3 = -0.5 and vc = -1, which gives
    // (0.5,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    // d4 - d3 measures p from b along bc and d5 - d6 measures it from c along cb, so their sum is
    // the squared length of bc.
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // p projects into the face, and the weights are scaled to add up to one. In the triangle
    // above, p = (0.25,1,0.25) has va = 0.5 and vb = vc = 0.25, so the result is (0.25,0,0.25).
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

struct GlmMesh {
    std::vector<glm::vec3> vertices;
    std::vector<glm::ivec3> triangles;
    std::vector<glm::vec3> normals;
    glm::vec3 centre;
    float radius;
};

GlmMesh ForGlm(const phBoundGeometry& mesh)
{
    GlmMesh glmMesh;
    for (int i = 0; i < mesh.GetNumVerts(); ++i)
        glmMesh.vertices.push_back(ToGlm(mesh.GetVertices()[i]));
    for (int i = 0; i < mesh.GetNumPolys(); ++i) {
        // Three corners are taken from each polygon, so the mesh must hold triangles; a quad would
        // lose its fourth corner. The engine's own normals are reused, which gives both sides the
        // same planes.
        const phPolygon& p = mesh.GetPolygons()[i];
        glmMesh.triangles.emplace_back(p.vertex[0], p.vertex[1], p.vertex[2]);
        glmMesh.normals.push_back(ToGlm(p.normal));
    }
    glmMesh.centre = ToGlm(mesh.GetCentroidOffset());
    glmMesh.radius = mesh.GetRadiusAroundCentroid();
    return glmMesh;
}

// The triangle nearest the sphere's centre within its radius: position, normal and depth.
BENCH_OUT_OF_LINE bool GlmSphereMesh(const GlmMesh& mesh, const glm::vec3& centre, float r, glm::vec3& position,
                                     glm::vec3& normal, float& depth)
{
    if (glm::dot(centre - mesh.centre, centre - mesh.centre) > (mesh.radius + r) * (mesh.radius + r))
        return false;
    // Starting at r squared with a strict comparison leaves out a sphere that only touches, and of
    // two equally near triangles the first one stays.
    float best = r * r;
    bool found = false;
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        const glm::ivec3& t = mesh.triangles[i];
        // The distance to the plane is never more than that to the triangle, so this cheap test
        // drops no hit. It needs unit normals.
        const float plane = glm::dot(centre - mesh.vertices[t.x], mesh.normals[i]);
        if (glm::abs(plane) > r)
            continue;
        const glm::vec3 q = GlmClosestOnTriangle(centre, mesh.vertices[t.x], mesh.vertices[t.y], mesh.vertices[t.z]);
        const float d2 = glm::dot(centre - q, centre - q);
        if (d2 < best) {
            best = d2;
            position = q;
            // The normal points from the triangle to the centre, on whichever side that is. Within
            // 1e-6 of the surface that direction is mostly rounding, so the face normal stands in.
            normal = d2 > 1e-12f ? (centre - q) / glm::sqrt(d2) : mesh.normals[i];
            found = true;
        }
    }
    // Radius 0.5 and a nearest point 0.3 away give a depth of 0.2. On a miss the three outputs are
    // left untouched.
    if (found)
        depth = r - glm::sqrt(best);
    return found;
}

void BM_SphereAgainstMesh(benchmark::State& state)
{
    std::string console;
    // The capture writes into a local string, so it has to be taken off again before the function
    // returns.
    SetConsoleCapture(&console);
    phMaterialMgr::GetCurrent();
    const auto    mesh = LoadGrid();
    const GlmMesh glmMesh = ForGlm(*mesh);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(0.0f, 25.0f), y(-0.2f, 0.8f), z(0.0f, 20.0f);
    std::vector<Vector3> centres;
    std::vector<glm::vec3> glmCentres;
    for (int i = 0; i < 64; ++i) {
        centres.push_back(Vector3{x(random), y(random), z(random)});
        glmCentres.push_back(ToGlm(centres.back()));
    }
    ComparePair(
        state, static_cast<int>(centres.size()),
        [&] {
            benchmark::DoNotOptimize(centres.data());
            benchmark::ClobberMemory();
            for (const Vector3& c : centres) {
                Vector3 position, normal;
                float depth = 0;
                benchmark::DoNotOptimize(mesh->TestSphere(c, 0.5f, position, normal, depth));
                bench::Hide(depth);
            }
        },
        [&] {
            benchmark::DoNotOptimize(glmCentres.data());
            benchmark::ClobberMemory();
            for (const glm::vec3& c : glmCentres) {
                glm::vec3 position, normal;
                float depth = 0;
                benchmark::DoNotOptimize(GlmSphereMesh(glmMesh, c, 0.5f, position, normal, depth));
                bench::Hide(depth);
            }
        });
    SetConsoleCapture(nullptr);
}
BENCHMARK(BM_SphereAgainstMesh);

// The closest points of the segments p0 -> p1 and q0 -> q1 (clamped to both segments).
void GlmClosestSegments(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0, const glm::vec3& q1,
                        glm::vec3& onP, glm::vec3& onQ)
{
    // s and t run from 0 to 1 along the two segments. The denominator is zero for parallel ones,
    // where s simply starts at 0, and t is then the best match for that s.
    const glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    const float c = glm::dot(d1, r), b = glm::dot(d1, d2), denominator = a * e - b * b;
    float s = denominator > 1e-12f ? glm::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
    float t = e > 1e-12f ? (b * s + f) / e : 0.0f;
    // Clamping t moves the point on Q, so s is solved again for it. For P from (0,0,0) to (4,0,0)
    // and Q from (1,1,0) to (3,3,0), s = 0 and t = -0.5 at first; t becomes 0 and s becomes 4 / 16
    // = 0.25, giving (1,0,0) and (1,1,0).
    if (t < 0.0f || t > 1.0f) {
        t = glm::clamp(t, 0.0f, 1.0f);
        s = a > 1e-12f ? glm::clamp((t * b - c) / a, 0.0f, 1.0f) : 0.0f;
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
}

// The triangle nearest the capsule's segment within its radius: the segment's ends against the
// triangle, the segment against the triangle's edges, and the segment passing through it.
BENCH_OUT_OF_LINE bool GlmCapsuleMesh(const GlmMesh& mesh, const glm::vec3& start, const glm::vec3& end, float r,
                                      glm::vec3& position, glm::vec3& normal, float& depth)
{
    const glm::vec3 middle = (start + end) * 0.5f;
    // Half the length plus r is the radius of the sphere around the capsule: for length 1 and r =
    // 0.3 it adds 0.8 to the mesh radius.
    const float     reach = mesh.radius + r + 0.5f * glm::length(end - start);
    if (glm::dot(middle - mesh.centre, middle - mesh.centre) > reach * reach)
        return false;
    float best = r * r;
    bool  found = false;
    const auto consider = [&](const glm::vec3& onSegment, const glm::vec3& onTriangle, const glm::vec3& faceNormal) {
        const float d2 = glm::dot(onSegment - onTriangle, onSegment - onTriangle);
        if (d2 >= best)
            return;
        best = d2;
        position = onTriangle;
        normal = d2 > 1e-12f ? (onSegment - onTriangle) / glm::sqrt(d2) : faceNormal;
        found = true;
    };
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        const glm::ivec3& t = mesh.triangles[i];
        const glm::vec3&  a = mesh.vertices[t.x];
        const glm::vec3&  b = mesh.vertices[t.y];
        const glm::vec3&  c = mesh.vertices[t.z];
        const glm::vec3&  n = mesh.normals[i];
        const float       d0 = glm::dot(start - a, n), d1 = glm::dot(end - a, n);
        // A straight segment with both ends more than r off on the same side of the plane stays
        // that far off throughout; with the ends on opposite sides it may still pass through.
        if ((d0 > r && d1 > r) || (d0 < -r && d1 < -r))
            continue;
        consider(start, GlmClosestOnTriangle(start, a, b, c), n);
        consider(end, GlmClosestOnTriangle(end, a, b, c), n);
        // A segment can pierce the face while its ends and the triangle's edges are far from each
        // other, which the other candidates would miss. With d0 = 0.6 and d1 = -0.2 the crossing
        // is at 0.6 / 0.8 = 0.75; the sign test keeps the divisor from being zero.
        if ((d0 <= 0.0f) != (d1 <= 0.0f)) {
            const glm::vec3 crossing = start + (end - start) * (d0 / (d0 - d1));
            consider(crossing, GlmClosestOnTriangle(crossing, a, b, c), n);
        }
        const glm::vec3* corners[4] = {&a, &b, &c, &a};
        for (int k = 0; k < 3; ++k) {
            glm::vec3 onSegment, onEdge;
            GlmClosestSegments(start, end, *corners[k], *corners[k + 1], onSegment, onEdge);
            consider(onSegment, onEdge, n);
        }
    }
    if (found)
        depth = r - glm::sqrt(best);
    return found;
}

void BM_CapsuleAgainstMesh(benchmark::State& state)
{
    std::string console;
    SetConsoleCapture(&console);
    phMaterialMgr::GetCurrent();
    const auto    mesh = LoadGrid();
    const GlmMesh glmMesh = ForGlm(*mesh);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(0.0f, 25.0f), y(-0.2f, 0.8f), z(0.0f, 20.0f), turn(0.0f, 6.2831853f);
    constexpr float kRadius = 0.3f, kLength = 1.0f;
    std::vector<Vector3> starts, axes;
    std::vector<glm::vec3> glmStarts, glmEnds;
    for (int i = 0; i < 64; ++i) {
        const float   angle = turn(random);
        const Vector3 axis{kLength * std::cos(angle), 0.2f * std::sin(angle), kLength * std::sin(angle)};
        starts.push_back(Vector3{x(random), y(random), z(random)});
        // Scaled to kLength, since the engine is given start, axis and length while the reference
        // gets the two ends, and both must describe the same capsule.
        axes.push_back(axis * (kLength / axis.Mag()));
        glmStarts.push_back(ToGlm(starts.back()));
        glmEnds.push_back(ToGlm(starts.back() + axes.back()));
    }
    ComparePair(
        state, static_cast<int>(starts.size()),
        [&] {
            benchmark::DoNotOptimize(starts.data());
            benchmark::DoNotOptimize(axes.data());
            benchmark::ClobberMemory();
            for (std::size_t i = 0; i < starts.size(); ++i) {
                Vector3 position, normal;
                float   depth = 0;
                benchmark::DoNotOptimize(
                    mesh->TestHotdog(starts[i], axes[i], kRadius, kLength, position, normal, depth, false));
                bench::Hide(depth);
            }
        },
        [&] {
            benchmark::DoNotOptimize(glmStarts.data());
            benchmark::DoNotOptimize(glmEnds.data());
            benchmark::ClobberMemory();
            for (std::size_t i = 0; i < glmStarts.size(); ++i) {
                glm::vec3 position, normal;
                float     depth = 0;
                benchmark::DoNotOptimize(GlmCapsuleMesh(glmMesh, glmStarts[i], glmEnds[i], kRadius, position, normal, depth));
                bench::Hide(depth);
            }
        });
    SetConsoleCapture(nullptr);
}
BENCHMARK(BM_CapsuleAgainstMesh);

void BM_BinaryMeshLoad(benchmark::State& state)
{
    std::string console;
    SetConsoleCapture(&console);
    phMaterialMgr::GetCurrent();
    const auto mesh = LoadGrid();
    // A buffer of 262,144 bytes to save into, cut afterwards to the bytes written; Tell is read
    // before the stream is closed.
    std::string file(1 << 18, '\0');
    Stream* out = Stream::OpenMemory(file.data(), static_cast<int>(file.size()), false);
    {
        datBinTokenizer writer("grid", out);
        phBoundFile::SaveBinary(writer, *mesh);
    }
    file.resize(static_cast<std::size_t>(out->Tell()));
    out->Close();
    const int edges = mesh->GetNumEdges(), polys = mesh->GetNumPolys();
    std::vector<std::uint8_t> scratch;
    const auto loadReference = [&] {
        Stream* in = Stream::OpenMemory(file.data(), static_cast<int>(file.size()), false);
        auto reference = std::make_unique<GlmLoadedMesh>();
        const bool read = GlmLoadMesh(*in, scratch, *reference);
        in->Close();
        return read ? std::move(reference) : nullptr;
    };
    const std::unique_ptr<GlmLoadedMesh> check = loadReference();
    // The last polygon's normal is compared exactly: a reader that fell out of step earlier in the
    // file would hardly get it right.
    if (!check || static_cast<int>(check->polygons.size()) != polys ||
        check->polygons.back().normal != ToGlm(mesh->GetPolygons()[polys - 1].normal)) {
        SetConsoleCapture(nullptr);
        state.SkipWithError("the reference read the mesh differently");
        return;
    }
    ComparePair(
        state, 1,
        [&] {
            benchmark::DoNotOptimize(file.data());
            benchmark::ClobberMemory();
            Stream* in = Stream::OpenMemory(file.data(), static_cast<int>(file.size()), false);
            datBinTokenizer reader("grid", in);
            std::unique_ptr<phBound> bound(phBoundFile::LoadBinary(reader, static_cast<int>(file.size())));
            in->Close();
            benchmark::DoNotOptimize(bound.get());
        },
        [&] {
            benchmark::DoNotOptimize(file.data());
            benchmark::ClobberMemory();
            // The temporary mesh is freed within the pass, just as the engine side frees its bound
            // when the lambda ends, so both times include the release.
            benchmark::DoNotOptimize(loadReference().get());
        });
    state.counters["edges"] = edges;
    state.counters["polys"] = polys;
    SetConsoleCapture(nullptr);
}
BENCHMARK(BM_BinaryMeshLoad);

}   // namespace
