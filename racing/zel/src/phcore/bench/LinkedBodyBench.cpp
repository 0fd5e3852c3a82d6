// Twelve ragdoll-sized linked bodies of ten links each (a chain of ball and elbow joints hanging
// from a tumbling body), integrated and their links updated once per frame, against the 1/60 s
// frame: the counter share_of_frame is the time of one frame of all twelve over 16.7 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/phcore/bodies/LinkedBody.h"

namespace {

constexpr int   kBodies = 12;
constexpr int   kLinks = 10;
constexpr float kStep = 1.0f / 60.0f;

// The set is declared first so that it is destroyed last, after the body that was given a pointer
// to it.
struct Ragdoll {
    std::unique_ptr<phLinkSet> set = std::make_unique<phLinkSet>(kLinks, kLinks);
    phLinkedBody               body;
};

std::vector<std::unique_ptr<Ragdoll>> MakeRagdolls()
{
    Matrix34 identity;
    identity.Identity();
    std::vector<std::unique_ptr<Ragdoll>> ragdolls;
    for (int r = 0; r < kBodies; ++r) {
        auto ragdoll = std::make_unique<Ragdoll>();
        // Even links get ball joints and odd ones elbows, five of each. The last argument is the
        // parent link: i - 1 chains the links, and the first gets -1, which stands for the body
        // itself.
        for (int i = 0; i < kLinks; ++i) {
            const Vector3 offset{0.0f, -0.3f, 0.0f};
            if (i % 2 == 0)
                ragdoll->set->CreateBallJoint(i, i, 1.0f, identity, identity, offset, 1, 0.5f, 1, 0.5f, i - 1);
            else
                ragdoll->set->CreateElbowJoint(i, i, 0.8f, 0.4f, 0.2f, offset, 1, 0.5f, 1, 0.5f, i - 1);
        }
        ragdoll->body.SetMass(70.0f, 10.0f, 5.0f, 10.0f);
        ragdoll->body.AllocLinks(kLinks);
        ragdoll->body.AttachLinks(ragdoll->set.get());
        // The spin about x is 0, 0.5 or 1 depending on r, so the twelve bodies do not all tumble
        // alike.
        ragdoll->body.SetAngularVelocity({0.5f * static_cast<float>(r % 3), 1.0f, 0.3f});
        ragdoll->body.SetVelocity({1.0f, 4.0f, 0.0f});
        ragdolls.push_back(std::move(ragdoll));
    }
    return ragdolls;
}

void Frame(std::vector<std::unique_ptr<Ragdoll>>& ragdolls)
{
    for (auto& ragdoll : ragdolls) {
        phLinkedBody& body = ragdoll->body;
        body.AddForce({0.0f, -9.8f * body.GetMass(), 0.0f});
        body.Update(kStep);
        // Runs after the body's step and from the parent end outwards, so link i - 1 has been
        // updated before link i reads its parent's pose.
        for (int i = 0; i < kLinks; ++i) {
            const phLink& link = body.GetLink(i);
            Vector3 lever, anchor;
            link.current.q.Transform(Vector3{0.0f, -0.3f, 0.0f}, lever);
            link.parentWorld->Transform(link.local.p, anchor);
            // The last argument is the distance fallen from rest in one frame, g * t^2 / 2, about
            // 0.00136 at 1/60 s.
            ragdoll->set->GetJoint(i)->Update(body.GetLinks(), kStep, anchor, body.GetAngVelocity(), lever,
                                              0.5f * 9.8f * kStep * kStep);
        }
    }
}

void TwelveTenLinkBodiesAgainstTheFrame(benchmark::State& state)
{
    // Built once, outside the timing; the motion carries on from one iteration to the next.
    auto ragdolls = MakeRagdolls();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Frame(ragdolls);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::ClobberMemory();
    }
    const double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["frame_us"] = perFrame * 1e6;
    // A frame of 167 microseconds gives a share of about 0.01.
    state.counters["share_of_frame"] = perFrame / kStep;
}
BENCHMARK(TwelveTenLinkBodiesAgainstTheFrame)->Unit(benchmark::kMicrosecond);

}   // namespace
