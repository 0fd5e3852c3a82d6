// A probe segment against a quad polygon, with the hit record filled, against the same work done
// with GLM's ray-triangle test on the quad's two triangles. Bullet is not used as the reference:
// it is not installed on the build machines.

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtx/intersect.hpp>

#include <random>
#include <vector>

#include "bench/PairTimer.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/ProbeHit.h"

struct GlmHit {
    glm::vec3 position, normal;
    float fraction, depth;
};

// The quad (q0, q1, q2, q3) as the triangles (q0, q1, q2) and (q0, q2, q3), hit from either
// side; the depth is the start's height below the plane, as ours reports it.
BENCH_OUT_OF_LINE bool GlmProbeQuad(const glm::vec3& start, const glm::vec3& end, const glm::vec3* quad,
                                    const glm::vec3& normal, GlmHit& hit)
{
    const glm::vec3 d = end - start;
    glm::vec2 bary;
    float t;
    if (!(glm::intersectRayTriangle(start, d, quad[0], quad[1], quad[2], bary, t) ||
          glm::intersectRayTriangle(start, d, quad[0], quad[2], quad[3], bary, t)) ||
        t > 1.0f)
        return false;
    hit.position = start + d * t;
    hit.normal = normal;
    hit.fraction = t;
    hit.depth = -glm::dot(start - quad[0], normal);
    return true;
}

namespace {

constexpr int kInputs = 1024;

template <typename T>
void Hide(const std::vector<T>& inputs)
{
    benchmark::DoNotOptimize(inputs.data());
    benchmark::ClobberMemory();
}

// Vertical probes over a square twice the quad's size, so that about a quarter hit.
struct Probes {
    std::vector<phProbe>   ours;
    std::vector<glm::vec3> starts, ends;

    Probes()
    {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-1.0f, 3.0f), h(0.1f, 2.0f);
        for (int i = 0; i < kInputs; ++i) {
            const float x = u(rng), z = u(rng);
            phProbe probe;
            probe.start.Set(x, h(rng), z);
            probe.end.Set(x, -h(rng), z);
            ours.push_back(probe);
            starts.emplace_back(probe.start.x, probe.start.y, probe.start.z);
            ends.emplace_back(probe.end.x, probe.end.y, probe.end.z);
        }
    }
};

void BM_ProbeQuad(benchmark::State& state)
{
    const Probes probes;
    std::vector<Vector3> vertices = {{0, 0, 0}, {0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}};
    phPolygon quad;
    quad.SetQuad(1, 2, 3, 4, vertices.data());
    const std::vector<glm::vec3> gquad = {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}};
    const glm::vec3 gnormal(quad.normal.x, quad.normal.y, quad.normal.z);
    ComparePair(
        state, kInputs,
        [&] {
            Hide(probes.ours);
            Hide(vertices);
            bench::Hide(quad);
            for (const phProbe& probe : probes.ours) {
                phProbeHit hit;
                benchmark::DoNotOptimize(quad.TestProbe(vertices.data(), probe, hit, 1.0f));
                bench::Hide(hit);
            }
        },
        [&] {
            Hide(probes.starts);
            Hide(probes.ends);
            Hide(gquad);
            for (int i = 0; i < kInputs; ++i) {
                GlmHit hit;
                benchmark::DoNotOptimize(GlmProbeQuad(probes.starts[i], probes.ends[i], gquad.data(), gnormal, hit));
                bench::Hide(hit);
            }
        });
}
BENCHMARK(BM_ProbeQuad);

} // namespace
