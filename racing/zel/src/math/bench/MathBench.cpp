// The engine's math against GLM doing the same work on the same 1024 random inputs.
//
// Each benchmark times both sides in every iteration (see PairTimer.h), rotating which runs
// first. Inputs are hidden from the compiler on both sides. Each operation is reached through the
// same kind of call on both sides: point transforms are inline on both; everything else is an
// out-of-line library call on our side and a noinline wrapper around GLM's inline code here.
//
// Counters: ours_ns and ref_ns are nanoseconds per operation; ours_over_ref is our time over
// GLM's (1.0 parity, 1.3 means ours takes 30% longer). What the pairs do:
//   TransformPoints  a point through a 3x4 frame / a mat4 times (p, 1);
//   FromEulers       a frame from three angles in x, y, z order;
//   Inverse          the general inverse of a 3x4 frame / GLM's inverse of its 3x3 part (glm::inverse
//                    of a mat3) and the position carried through it: the same 3x4 work; ours also
//                    tests the determinant against the matrix's scale;
//   FastInverse      the rigid inverse / glm::affineInverse;
//   Solve            x M = y by the rank-tolerant solve (rank found from the cofactors, full-rank
//                    answer) / GLM's inverse of the mat3 times y;
//   SegmentTriangle  the two-sided segment-triangle crossing / glm::intersectRayTriangle with t <= 1;
//   SegmentBox       the slab test reporting the faces crossed / the same slab test written
//                    with GLM vectors, reporting the same crossings, parameters, faces and
//                    normals (checked to agree on every input before timing);
//   SegmentBoxTimesOnly  the same call of ours / GLM's plain slab test giving tIn and tOut
//                    only: the reference does less work (no faces, normals or crossing count),
//                    so this ratio overstates our cost; it shows what reporting faces costs.

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/intersect.hpp>

#include <random>
#include <vector>

#include "racing/zel/src/math/BoxIntersection.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/PrimitiveIntersection.h"
#include "bench/PairTimer.h"

// GLM's operations behind the same kind of call as ours.
BENCH_OUT_OF_LINE void GlmEulerXYZ(const glm::vec3& angles, glm::mat4& out)
{
    out = glm::eulerAngleXYZ(angles.x, angles.y, angles.z);
}

// A 3x4 frame as GLM holds it: the 3x3 part and the position.
struct GlmFrame {
    glm::mat3 rotation;
    glm::vec3 position;
};

BENCH_OUT_OF_LINE void GlmInverse(const GlmFrame& m, GlmFrame& out)
{
    out.rotation = glm::inverse(m.rotation);
    out.position = -(out.rotation * m.position);
}

BENCH_OUT_OF_LINE void GlmAffineInverse(const glm::mat4& m, glm::mat4& out) { out = glm::affineInverse(m); }

BENCH_OUT_OF_LINE void GlmSolve(const glm::mat3& m, const glm::vec3& y, glm::vec3& x) { x = glm::inverse(m) * y; }

BENCH_OUT_OF_LINE bool GlmSegmentTriangle(const glm::vec3& s, const glm::vec3& d, const glm::vec3& q,
                                          const glm::vec3& q1, const glm::vec3& q2, float& t)
{
    glm::vec2 bary;
    return glm::intersectRayTriangle(s, d, q, q1, q2, bary, t) && t <= 1.0f;
}

// Faces numbered +x, -x, +y, -y, +z, -z as ours, with their outward normals.
const glm::vec3 kGlmFaceNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// 0, 1 or 2 crossings of the segment s -> s + d with the box |p| <= h, with their parameters,
// faces and normals; a segment starting inside reports its exit as the first crossing.
BENCH_OUT_OF_LINE int GlmSegmentBoxFaces(const glm::vec3& s, const glm::vec3& d, const glm::vec3& h, float& tIn,
                                         float& tOut, glm::vec3& normalIn, glm::vec3& normalOut, int& faceIn,
                                         int& faceOut)
{
    const glm::vec3 inv = 1.0f / d;
    const glm::vec3 t0 = (-h - s) * inv, t1 = (h - s) * inv;
    const glm::vec3 enter = glm::min(t0, t1), leave = glm::max(t0, t1);
    int enterAxis = 0, leaveAxis = 0;
    for (int i = 1; i < 3; ++i) {
        if (enter[i] > enter[enterAxis])
            enterAxis = i;
        if (leave[i] < leave[leaveAxis])
            leaveAxis = i;
    }
    const float tEnter = enter[enterAxis], tLeave = leave[leaveAxis];
    if (tEnter > tLeave || tEnter > 1.0f || tLeave < 0.0f)
        return 0;
    // Moving toward -axis the segment enters through the + face and leaves through the - face.
    const int enterFace = 2 * enterAxis + (d[enterAxis] < 0.0f ? 0 : 1);
    const int leaveFace = 2 * leaveAxis + (d[leaveAxis] < 0.0f ? 1 : 0);
    if (tEnter >= 0.0f) {
        tIn = tEnter;
        normalIn = kGlmFaceNormals[enterFace];
        faceIn = enterFace;
        if (tLeave > 1.0f)
            return 1;
        tOut = tLeave;
        normalOut = kGlmFaceNormals[leaveFace];
        faceOut = leaveFace;
        return 2;
    }
    if (tLeave <= 1.0f) {
        tIn = tLeave;
        normalIn = kGlmFaceNormals[leaveFace];
        faceIn = leaveFace;
        return 1;
    }
    return 0;
}

// The plain slab test: entry and exit parameters clamped to the segment, no faces.
BENCH_OUT_OF_LINE bool GlmSegmentBox(const glm::vec3& s, const glm::vec3& d, const glm::vec3& h, float& tIn,
                                     float& tOut)
{
    const glm::vec3 inv = 1.0f / d;
    const glm::vec3 t0 = (-h - s) * inv, t1 = (h - s) * inv;
    const glm::vec3 lo = glm::min(t0, t1), hi = glm::max(t0, t1);
    tIn = glm::max(glm::max(lo.x, lo.y), glm::max(lo.z, 0.0f));
    tOut = glm::min(glm::min(hi.x, hi.y), glm::min(hi.z, 1.0f));
    return tIn <= tOut;
}

namespace {

constexpr int kInputs = 1024;

glm::vec3 ToGlm(const Vector3& v) { return {v.x, v.y, v.z}; }

glm::mat4 ToGlm(const Matrix34& m)
{
    // GLM multiplies column vectors on the right: its columns are our rows.
    return glm::mat4(glm::vec4(ToGlm(m.a), 0), glm::vec4(ToGlm(m.b), 0), glm::vec4(ToGlm(m.c), 0),
                     glm::vec4(ToGlm(m.d), 1));
}

std::vector<glm::vec3> ToGlm(const std::vector<Vector3>& in)
{
    std::vector<glm::vec3> out;
    for (const Vector3& v : in)
        out.push_back(ToGlm(v));
    return out;
}

std::vector<Vector3> RandomPoints(unsigned seed, float extent)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-extent, extent);
    std::vector<Vector3> v(kInputs);
    for (Vector3& p : v)
        p.Set(u(rng), u(rng), u(rng));
    return v;
}

std::vector<Matrix34> RandomFrames(unsigned seed)
{
    const std::vector<Vector3> angles = RandomPoints(seed, 3.0f), positions = RandomPoints(seed + 1, 50.0f);
    std::vector<Matrix34> frames(kInputs);
    for (int i = 0; i < kInputs; ++i) {
        frames[i].FromEulers(angles[i], "xyz");
        frames[i].d = positions[i];
    }
    return frames;
}

// Keeps the compiler from assuming anything about the contents of `inputs` at the start of a run.
template <typename T>
void Hide(const std::vector<T>& inputs)
{
    benchmark::DoNotOptimize(inputs.data());
    benchmark::ClobberMemory();
}

void BM_TransformPoints(benchmark::State& state)
{
    const std::vector<Matrix34> frames = RandomFrames(1);
    const Matrix34 m = frames[0];
    const glm::mat4 gm = ToGlm(m);
    const std::vector<Vector3> in = RandomPoints(3, 50.0f);
    const std::vector<glm::vec3> gin = ToGlm(in);
    std::vector<Vector3> out(kInputs);
    std::vector<glm::vec3> gout(kInputs);
    ComparePair(
        state, kInputs,
        [&] {
            Hide(in);
            benchmark::DoNotOptimize(m);
            for (int i = 0; i < kInputs; ++i)
                m.Transform(in[i], out[i]);
            benchmark::DoNotOptimize(out.data());
        },
        [&] {
            Hide(gin);
            benchmark::DoNotOptimize(gm);
            for (int i = 0; i < kInputs; ++i)
                gout[i] = glm::vec3(gm * glm::vec4(gin[i], 1.0f));
            benchmark::DoNotOptimize(gout.data());
        });
}
BENCHMARK(BM_TransformPoints);

void BM_FromEulers(benchmark::State& state)
{
    const std::vector<Vector3> angles = RandomPoints(5, 3.0f);
    const std::vector<glm::vec3> gangles = ToGlm(angles);
    const char* order = "xyz";
    ComparePair(
        state, kInputs,
        [&] {
            Hide(angles);
            bench::Hide(order);
            for (const Vector3& a : angles) {
                Matrix34 m;
                m.FromEulers(a, order);
                bench::Hide(m);
            }
        },
        [&] {
            Hide(gangles);
            for (const glm::vec3& a : gangles) {
                glm::mat4 m;
                GlmEulerXYZ(a, m);
                bench::Hide(m);
            }
        });
}
BENCHMARK(BM_FromEulers);

void BM_Inverse(benchmark::State& state)
{
    const std::vector<Matrix34> frames = RandomFrames(7);
    std::vector<GlmFrame> gframes;
    for (const Matrix34& m : frames)
        gframes.push_back({glm::mat3(ToGlm(m.a), ToGlm(m.b), ToGlm(m.c)), ToGlm(m.d)});
    ComparePair(
        state, kInputs,
        [&] {
            Hide(frames);
            for (const Matrix34& m : frames) {
                Matrix34 inv;
                benchmark::DoNotOptimize(inv.Inverse(m));
                bench::Hide(inv);
            }
        },
        [&] {
            Hide(gframes);
            for (const GlmFrame& m : gframes) {
                GlmFrame inv;
                GlmInverse(m, inv);
                bench::Hide(inv);
            }
        });
}
BENCHMARK(BM_Inverse);

void BM_FastInverse(benchmark::State& state)
{
    const std::vector<Matrix34> frames = RandomFrames(9);
    std::vector<glm::mat4> gframes;
    for (const Matrix34& m : frames)
        gframes.push_back(ToGlm(m));
    ComparePair(
        state, kInputs,
        [&] {
            Hide(frames);
            for (const Matrix34& m : frames) {
                Matrix34 inv;
                inv.FastInverse(m);
                bench::Hide(inv);
            }
        },
        [&] {
            Hide(gframes);
            for (const glm::mat4& m : gframes) {
                glm::mat4 inv;
                GlmAffineInverse(m, inv);
                bench::Hide(inv);
            }
        });
}
BENCHMARK(BM_FastInverse);

void BM_Solve(benchmark::State& state)
{
    // x M = y is M^T x^T = y^T; in GLM's column convention that is x = inverse(M) * y with our
    // rows as GLM's columns. Frames with a growing diagonal keep every system well conditioned.
    std::vector<Matrix34> systems = RandomFrames(11);
    for (Matrix34& m : systems) {
        m.a.x += 3.0f;
        m.b.y += 3.0f;
        m.c.z += 3.0f;
    }
    const std::vector<Vector3> ys = RandomPoints(13, 5.0f);
    std::vector<glm::mat3> gsystems;
    for (const Matrix34& m : systems)
        gsystems.emplace_back(ToGlm(m.a), ToGlm(m.b), ToGlm(m.c));
    const std::vector<glm::vec3> gys = ToGlm(ys);
    ComparePair(
        state, kInputs,
        [&] {
            Hide(systems);
            Hide(ys);
            for (int i = 0; i < kInputs; ++i) {
                Vector3 x;
                systems[i].SolveRobust(x, ys[i]);
                bench::Hide(x);
            }
        },
        [&] {
            Hide(gsystems);
            Hide(gys);
            for (int i = 0; i < kInputs; ++i) {
                glm::vec3 x;
                GlmSolve(gsystems[i], gys[i], x);
                bench::Hide(x);
            }
        });
}
BENCHMARK(BM_Solve);

// Short random segments around a triangle or box at the origin: about half cross its plane.
struct Segments {
    std::vector<Vector3> starts = RandomPoints(17, 2.5f), ends = RandomPoints(19, 2.5f), deltas;
    std::vector<glm::vec3> gstarts, gdeltas;
    Segments()
    {
        for (int i = 0; i < kInputs; ++i)
            deltas.push_back(ends[i] - starts[i]);
        gstarts = ToGlm(starts);
        gdeltas = ToGlm(deltas);
    }
};

void BM_SegmentTriangle(benchmark::State& state)
{
    const Segments set;
    std::vector<Vector3> triangle = {{-1, 0, -1}, {-1, 0, 2}, {2, 0, -1}, {0, 1, 0}};   // q, q1, q2, n
    const std::vector<glm::vec3> gtriangle = ToGlm(triangle);
    ComparePair(
        state, kInputs,
        [&] {
            Hide(set.starts);
            Hide(triangle);
            const Vector3 &q = triangle[0], &q1 = triangle[1], &q2 = triangle[2], &n = triangle[3];
            for (int i = 0; i < kInputs; ++i) {
                float ds, de, t;
                benchmark::DoNotOptimize(
                    SegmentTriangleOrQuad(set.starts[i], set.deltas[i], set.ends[i], n, q, q1, q2, nullptr, ds, de, t));
            }
        },
        [&] {
            Hide(set.gstarts);
            Hide(gtriangle);
            for (int i = 0; i < kInputs; ++i) {
                float t;
                benchmark::DoNotOptimize(
                    GlmSegmentTriangle(set.gstarts[i], set.gdeltas[i], gtriangle[0], gtriangle[1], gtriangle[2], t));
            }
        });
}
BENCHMARK(BM_SegmentTriangle);

// Segment-box crossings as each side reports them: whether they are the same on every input.
struct BoxCrossings {
    int count = 0;
    float tIn = 0, tOut = 0;
    glm::vec3 normalIn{0}, normalOut{0};
    int faceIn = -1, faceOut = -1;
    bool operator==(const BoxCrossings&) const = default;
};

bool SegmentBoxSidesAgree(const Segments& set, const Vector3& h)
{
    for (int i = 0; i < kInputs; ++i) {
        BoxCrossings ours, ref;
        Vector3 nIn(0, 0, 0), nOut(0, 0, 0);
        ours.count = SegmentBoxFaces(set.starts[i], set.deltas[i], h, ours.tIn, ours.tOut, nIn, nOut, ours.faceIn,
                                     ours.faceOut);
        ours.normalIn = ToGlm(nIn);
        ours.normalOut = ToGlm(nOut);
        ref.count = GlmSegmentBoxFaces(set.gstarts[i], set.gdeltas[i], ToGlm(h), ref.tIn, ref.tOut, ref.normalIn,
                                       ref.normalOut, ref.faceIn, ref.faceOut);
        if (!(ours == ref))
            return false;
    }
    return true;
}

// Our side of both segment-box pairs.
void OurSegmentBoxes(const Segments& set, const std::vector<Vector3>& halfExtents)
{
    Hide(set.starts);
    Hide(halfExtents);
    for (int i = 0; i < kInputs; ++i) {
        float tIn, tOut;
        Vector3 nIn, nOut;
        int fIn, fOut;
        benchmark::DoNotOptimize(
            SegmentBoxFaces(set.starts[i], set.deltas[i], halfExtents[0], tIn, tOut, nIn, nOut, fIn, fOut));
    }
}

void BM_SegmentBox(benchmark::State& state)
{
    const Segments set;
    const std::vector<Vector3> halfExtents = {{1, 1, 1}};
    const std::vector<glm::vec3> ghalfExtents = ToGlm(halfExtents);
    if (!SegmentBoxSidesAgree(set, halfExtents[0])) {
        state.SkipWithError("the two sides report different crossings");
        return;
    }
    ComparePair(
        state, kInputs,
        [&] { OurSegmentBoxes(set, halfExtents); },
        [&] {
            Hide(set.gstarts);
            Hide(ghalfExtents);
            for (int i = 0; i < kInputs; ++i) {
                float tIn, tOut;
                glm::vec3 nIn, nOut;
                int fIn, fOut;
                benchmark::DoNotOptimize(GlmSegmentBoxFaces(set.gstarts[i], set.gdeltas[i], ghalfExtents[0], tIn, tOut,
                                                            nIn, nOut, fIn, fOut));
            }
        });
}
BENCHMARK(BM_SegmentBox);

void BM_SegmentBoxTimesOnly(benchmark::State& state)
{
    const Segments set;
    const std::vector<Vector3> halfExtents = {{1, 1, 1}};
    const std::vector<glm::vec3> ghalfExtents = ToGlm(halfExtents);
    ComparePair(
        state, kInputs,
        [&] { OurSegmentBoxes(set, halfExtents); },
        [&] {
            Hide(set.gstarts);
            Hide(ghalfExtents);
            for (int i = 0; i < kInputs; ++i) {
                float tIn, tOut;
                benchmark::DoNotOptimize(GlmSegmentBox(set.gstarts[i], set.gdeltas[i], ghalfExtents[0], tIn, tOut));
            }
        });
}
BENCHMARK(BM_SegmentBoxTimesOnly);

} // namespace
