// The engine's math against GLM doing the same work, in ns per operation.

#include <benchmark/benchmark.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/intersect.hpp>

#include <random>
#include <vector>

#include "racing/zel/src/math/BoxTests.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/PrimitiveTests.h"

namespace {

constexpr int kPoints = 10000;

std::vector<Vector3> RandomPoints(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-50.0f, 50.0f);
    std::vector<Vector3> v(n);
    for (Vector3& p : v)
        p.Set(u(rng), u(rng), u(rng));
    return v;
}

Matrix34 SomeFrame() {
    Matrix34 m;
    m.FromEulers({0.3f, 0.7f, -1.1f}, "xyz");
    m.d.Set(1.0f, 2.0f, 3.0f);
    return m;
}

glm::mat4 ToGlm(const Matrix34& m) {
    // GLM multiplies column vectors on the right: its columns are our rows.
    return glm::mat4(glm::vec4(m.a.x, m.a.y, m.a.z, 0), glm::vec4(m.b.x, m.b.y, m.b.z, 0),
                     glm::vec4(m.c.x, m.c.y, m.c.z, 0), glm::vec4(m.d.x, m.d.y, m.d.z, 1));
}

void BM_TransformPoints_Engine(benchmark::State& state) {
    const Matrix34 m = SomeFrame();
    const std::vector<Vector3> in = RandomPoints(kPoints, 1);
    std::vector<Vector3> out(kPoints);
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i)
            m.Transform(in[i], out[i]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TransformPoints_Engine);

void BM_TransformPoints_Glm(benchmark::State& state) {
    const glm::mat4 m = ToGlm(SomeFrame());
    const std::vector<Vector3> pts = RandomPoints(kPoints, 1);
    std::vector<glm::vec3> in(kPoints), out(kPoints);
    for (int i = 0; i < kPoints; ++i)
        in[i] = glm::vec3(pts[i].x, pts[i].y, pts[i].z);
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i)
            out[i] = glm::vec3(m * glm::vec4(in[i], 1.0f));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TransformPoints_Glm);

void BM_FromEulers_Engine(benchmark::State& state) {
    Matrix34 m;
    Vector3 angles(0.3f, 0.7f, -1.1f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(angles);
        m.FromEulers(angles, "xyz");
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_FromEulers_Engine);

void BM_FromEulers_Glm(benchmark::State& state) {
    float x = 0.3f, y = 0.7f, z = -1.1f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        glm::mat4 m = glm::eulerAngleXYZ(x, y, z);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_FromEulers_Glm);

void BM_Inverse_Engine(benchmark::State& state) {
    const Matrix34 m = SomeFrame();
    Matrix34 inv;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(inv.Inverse(m));
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_Inverse_Engine);

void BM_FastInverse_Engine(benchmark::State& state) {
    const Matrix34 m = SomeFrame();
    Matrix34 inv;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        inv.FastInverse(m);
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_FastInverse_Engine);

void BM_Inverse_Glm(benchmark::State& state) {
    const glm::mat4 m = ToGlm(SomeFrame());
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        glm::mat4 inv = glm::inverse(m);
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_Inverse_Glm);

void BM_AffineInverse_Glm(benchmark::State& state) {
    const glm::mat4 m = ToGlm(SomeFrame());
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        glm::mat4 inv = glm::affineInverse(m);
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_AffineInverse_Glm);

void BM_SolveRobust_Engine(benchmark::State& state) {
    const Matrix34 m({2, 1, 0}, {0, 3, 1}, {1, 0, 4}, {0, 0, 0});
    const Vector3 y(1, 2, 3);
    Vector3 x;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        m.SolveRobust(x, y);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_SolveRobust_Engine);

void BM_Solve_GlmInverse(benchmark::State& state) {
    // x * M = y is M^T x^T = y^T; in GLM's column convention that is x = y * inverse(M) with our rows
    // as GLM's columns.
    const glm::mat3 m(glm::vec3(2, 1, 0), glm::vec3(0, 3, 1), glm::vec3(1, 0, 4));
    const glm::vec3 y(1, 2, 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        glm::vec3 x = glm::inverse(m) * y;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_Solve_GlmInverse);

struct SegmentSet {
    std::vector<Vector3> starts, ends;
    explicit SegmentSet(unsigned seed) : starts(RandomPoints(1024, seed)), ends(RandomPoints(1024, seed + 1)) {
        for (Vector3& p : starts) p.Scale(0.05f);
        for (Vector3& p : ends) p.Scale(0.05f);
    }
};

void BM_SegmentTriangle_Engine(benchmark::State& state) {
    const SegmentSet set(7);
    const Vector3 q(-1, 0, -1), q1(-1, 0, 2), q2(2, 0, -1), n(0, 1, 0);
    size_t i = 0;
    for (auto _ : state) {
        const Vector3& s = set.starts[i & 1023];
        const Vector3& e = set.ends[i & 1023];
        float ds, de, t;
        benchmark::DoNotOptimize(SegmentTriangleOrQuad(s, e - s, e, n, q, q1, q2, nullptr, ds, de, t));
        ++i;
    }
}
BENCHMARK(BM_SegmentTriangle_Engine);

void BM_SegmentTriangle_Glm(benchmark::State& state) {
    const SegmentSet set(7);
    const glm::vec3 q(-1, 0, -1), q1(-1, 0, 2), q2(2, 0, -1);
    size_t i = 0;
    for (auto _ : state) {
        const Vector3& s = set.starts[i & 1023];
        const Vector3& e = set.ends[i & 1023];
        const glm::vec3 gs(s.x, s.y, s.z), gd(e.x - s.x, e.y - s.y, e.z - s.z);
        glm::vec2 bary;
        float t;
        const bool hit = glm::intersectRayTriangle(gs, gd, q, q1, q2, bary, t) && t <= 1.0f;
        benchmark::DoNotOptimize(hit);
        ++i;
    }
}
BENCHMARK(BM_SegmentTriangle_Glm);

void BM_SegmentBox_Engine(benchmark::State& state) {
    const SegmentSet set(9);
    const Vector3 h(1, 1, 1);
    size_t i = 0;
    for (auto _ : state) {
        const Vector3& s = set.starts[i & 1023];
        const Vector3 d = set.ends[i & 1023] - s;
        float tIn, tOut;
        Vector3 nIn, nOut;
        int fIn, fOut;
        benchmark::DoNotOptimize(SegmentBoxFaces(s, d, h, tIn, tOut, nIn, nOut, fIn, fOut));
        ++i;
    }
}
BENCHMARK(BM_SegmentBox_Engine);

void BM_SegmentBox_GlmSlabs(benchmark::State& state) {
    // The usual vectorised slab test written with GLM (no face reporting).
    const SegmentSet set(9);
    const glm::vec3 h(1, 1, 1);
    size_t i = 0;
    for (auto _ : state) {
        const Vector3& s = set.starts[i & 1023];
        const Vector3& e = set.ends[i & 1023];
        const glm::vec3 gs(s.x, s.y, s.z), gd(e.x - s.x, e.y - s.y, e.z - s.z);
        const glm::vec3 inv = 1.0f / gd;
        const glm::vec3 t0 = (-h - gs) * inv, t1 = (h - gs) * inv;
        const glm::vec3 lo = glm::min(t0, t1), hi = glm::max(t0, t1);
        const float tIn = glm::max(glm::max(lo.x, lo.y), glm::max(lo.z, 0.0f));
        const float tOut = glm::min(glm::min(hi.x, hi.y), glm::min(hi.z, 1.0f));
        benchmark::DoNotOptimize(tIn <= tOut);
        ++i;
    }
}
BENCHMARK(BM_SegmentBox_GlmSlabs);

} // namespace
