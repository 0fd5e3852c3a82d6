// Pair tests of a 1,000-body scene and impact list appends, each against the same work written
// plainly with GLM: the partner taken into the first body's frame, the overlap test, the
// contact's normal, depth and two points in world space appended to a contact array. Bullet is
// not used as the reference: it is not installed on the build machines.

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include <memory>
#include <random>
#include <vector>

#include "bench/PairTimer.h"
#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phbound/bench/GlmContacts.h"
#include "racing/zel/src/phbound/bench/ImpactListPairs.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"

using glmref::GlmContacts;

// The rotation must be orthonormal, because the tests use its transpose as its inverse. halfLength
// covers the straight part only, without the round caps.
struct GlmBody {
    glm::mat3 rotation;   // columns are the body axes
    glm::vec3 position;
    glm::vec3 previous;
    float     radius;
    float     halfLength;   // 0 for a sphere
};

// Sphere B against sphere A in A's frame; the contact lies on A's surface.
BENCH_OUT_OF_LINE bool GlmSphereSphere(const GlmBody& a, const GlmBody& b, GlmContacts& out)
{
    const glm::mat3 toLocal = glm::transpose(a.rotation);
    const glm::vec3 centre = toLocal * (b.position - a.position);
    const glm::vec3 motion = centre - toLocal * (b.previous - a.previous);
    (void)glm::dot(motion, motion);
    const float reach = a.radius + b.radius;
    const float distance2 = glm::dot(centre, centre);
    // Spheres that just touch count as apart here, whereas GlmCapsuleSphere reports a touching
    // pair with depth 0.
    if (distance2 >= reach * reach)
        return false;
    float distance = 0.0f;
    // Coincident centres have no direction, so this upward normal stands and the depth becomes the
    // full reach.
    glm::vec3 normal(0.0f, 1.0f, 0.0f);
    if (distance2 > 1e-12f) {
        distance = glm::sqrt(distance2);
        normal = centre / distance;
    }
    const float depth = reach - distance;
    // With both radii 0.5 and centres 0.8 apart, depth is 0.2: onA lies 0.8 - 0.3 = 0.5 from A's
    // centre, on its surface, and onB at 0.3, the point of B deepest inside A.
    const glm::vec3 onA = centre - normal * (b.radius - depth);
    const glm::vec3 onB = onA - normal * depth;
    // The local normal runs from A to B; it is negated so that the stored one points from B
    // towards A.
    out.Add(a.rotation * onA + a.position, a.rotation * onB + a.position, -(a.rotation * normal), depth);
    return true;
}

// Sphere B against capsule A (axis along A's y) in A's frame.
BENCH_OUT_OF_LINE bool GlmCapsuleSphere(const GlmBody& a, const GlmBody& b, GlmContacts& out)
{
    const glm::mat3 toLocal = glm::transpose(a.rotation);
    const glm::vec3 centre = toLocal * (b.position - a.position);
    const glm::vec3 motion = centre - toLocal * (b.previous - a.previous);
    (void)glm::dot(motion, motion);
    const float h = a.halfLength;
    // The point of the capsule's segment closest to the sphere. With h = 0.5, a centre at y = 0.8
    // gives 0.5 and one at 0.2 gives 0.2; from here on it is a sphere against a sphere.
    const glm::vec3 nearest(0.0f, glm::clamp(centre.y, -h, h), 0.0f);
    const glm::vec3 v = centre - nearest;
    const float reach = a.radius + b.radius;
    const float distance2 = glm::dot(v, v);
    if (distance2 > reach * reach)
        return false;
    const float distance = glm::sqrt(distance2);
    // A sphere centred on the segment gets a zero normal, which avoids dividing by zero. Both
    // contact points then fall on the sphere's centre, with the full reach as depth.
    const glm::vec3 normal = distance > 0.0f ? v / distance : glm::vec3(0.0f);
    const float depth = reach - distance;
    const glm::vec3 onA = centre - normal * (b.radius - depth);
    const glm::vec3 onB = onA - normal * depth;
    out.Add(a.rotation * onA + a.position, a.rotation * onB + a.position, -(a.rotation * normal), depth);
    return true;
}

namespace {

constexpr int kBodies = 1000;

// 1,000 bodies along a jittered line, turned at random, each tested against its next
// neighbour: about half the pairs overlap.
struct Scene {
    // The three arrays run in parallel: index i is the same body in each, which both sides of a
    // benchmark rely on.
    std::vector<std::unique_ptr<phBound>> bounds;
    std::vector<std::unique_ptr<phInst>>  instances;
    std::vector<GlmBody>                  glm;

    explicit Scene(bool capsules)
    {
        // The seed is fixed and the draws don't depend on the shape, so both kinds of scene place
        // their bodies alike.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> jitter(-0.3f, 0.3f), angle(0.0f, 6.2831853f), size(0.4f, 0.6f);
        for (int i = 0; i < kBodies; ++i) {
            const float radius = size(rng);
            // Capsules take the even indices, so a stride of 2 pairs each capsule with the sphere
            // after it.
            const bool capsule = capsules && i % 2 == 0;
            if (capsule) {
                auto bound = std::make_unique<phBoundHotdog>();
                // The length 1.0 must stay twice the halfLength of 0.5 given to the GLM body
                // below.
                bound->SetRadiusAndLength(radius, 1.0f);
                bounds.push_back(std::move(bound));
            } else {
                bounds.push_back(std::make_unique<phBoundSphere>(radius));
            }
            auto instance = std::make_unique<phInst>();
            Matrix34& m = instance->OwnMatrix();
            m.MakeRotateY(angle(rng));
            // The order in which the jitter arguments are evaluated is up to the compiler. The GLM
            // body is filled from the finished matrix, so both sides still see the same position.
            m.d.Set(static_cast<float>(i) * 1.0f + jitter(rng), jitter(rng), jitter(rng));
            GlmBody body;
            // glm::mat3 takes columns, so the matrix's a, b and c become the body axes.
            body.rotation = glm::mat3(glm::vec3(m.a.x, m.a.y, m.a.z), glm::vec3(m.b.x, m.b.y, m.b.z),
                                      glm::vec3(m.c.x, m.c.y, m.c.z));
            body.position = glm::vec3(m.d.x, m.d.y, m.d.z);
            body.previous = body.position;
            body.radius = radius;
            body.halfLength = capsule ? 0.5f : 0.0f;
            glm.push_back(body);
            instances.push_back(std::move(instance));
        }
    }
};

void BM_SphereSpherePairs(benchmark::State& state)
{
    phMaterialMgr::GetCurrent();
    Scene scene(false);
    phImpactList list;
    GlmContacts contacts;
    // Stride 1 tests bodies 0 and 1 up to 998 and 999, which makes 999 pairs.
    ComparePair(
        state, kBodies - 1,
        [&] { TestNeighbourPairs(list, scene.instances, scene.bounds, 1); },
        [&] {
            // Exposing the pointer and clobbering memory makes the compiler reload the bodies on
            // each pass instead of reusing earlier results.
            benchmark::DoNotOptimize(scene.glm.data());
            benchmark::ClobberMemory();
            for (int i = 0; i + 1 < kBodies; ++i) {
                // Add has room for 64 contacts and a pass can append hundreds, so the array is
                // emptied before each pair.
                contacts.count = 0;
                benchmark::DoNotOptimize(GlmSphereSphere(scene.glm[i], scene.glm[i + 1], contacts));
            }
            bench::Hide(contacts);
        });
}
BENCHMARK(BM_SphereSpherePairs);

void BM_CapsuleSpherePairs(benchmark::State& state)
{
    phMaterialMgr::GetCurrent();
    Scene scene(true);
    phImpactList list;
    GlmContacts contacts;
    // Stride 2 starts pairs at 0, 2, up to 998, which makes 500.
    ComparePair(
        state, kBodies / 2,
        [&] { TestNeighbourPairs(list, scene.instances, scene.bounds, 2); },
        [&] {
            benchmark::DoNotOptimize(scene.glm.data());
            benchmark::ClobberMemory();
            // The index must stay even, because GlmCapsuleSphere takes its first body as the
            // capsule.
            for (int i = 0; i + 1 < kBodies; i += 2) {
                contacts.count = 0;
                benchmark::DoNotOptimize(GlmCapsuleSphere(scene.glm[i], scene.glm[i + 1], contacts));
            }
            bench::Hide(contacts);
        });
}
BENCHMARK(BM_CapsuleSpherePairs);

void BM_ImpactAppends(benchmark::State& state)
{
    phImpactList list;
    GlmContacts contacts;
    // 64 points fill GlmContacts exactly, so the last Add of a pass returns true.
    std::vector<Vector3> points(64);
    std::vector<glm::vec3> glmPoints(64);
    for (int i = 0; i < 64; ++i) {
        points[i].Set(static_cast<float>(i), 0.5f, -1.0f);
        glmPoints[i] = glm::vec3(static_cast<float>(i), 0.5f, -1.0f);
    }
    const Vector3 normal{0.0f, 1.0f, 0.0f};
    const glm::vec3 glmNormal(0.0f, 1.0f, 0.0f);
    ComparePair(
        state, 64,
        [&] {
            benchmark::DoNotOptimize(points.data());
            benchmark::ClobberMemory();
            // Emptying the list is part of the timed work, as is setting the count to zero on the
            // GLM side.
            list.Reset();
            for (int i = 0; i < 64; ++i)
                benchmark::DoNotOptimize(list.AddImpact(points[i], points[i], normal, 0.1f, 0, i, 0));
            bench::Hide(list);
        },
        [&] {
            benchmark::DoNotOptimize(glmPoints.data());
            benchmark::ClobberMemory();
            // Without this, the second pass would write beyond the 64 entries.
            contacts.count = 0;
            for (int i = 0; i < 64; ++i)
                benchmark::DoNotOptimize(contacts.Add(glmPoints[i], glmPoints[i], glmNormal, 0.1f));
            bench::Hide(contacts);
        });
}
BENCHMARK(BM_ImpactAppends);

}   // namespace
