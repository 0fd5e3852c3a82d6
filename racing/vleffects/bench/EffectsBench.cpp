// The effects of one race frame, updated and drawn through the memory driver: 100 engine
// particle systems of 128, 20 software systems, 1024 sparks, 8 explosions, the five chunk rings
// and the tracer ring full, and 76 tyre tracks; against a 1/60 s frame. Then the spark
// integration against the same integration written with GLM vectors, and tyre-track pushes
// against a std::deque of point pairs.
//
// Counters: frame_share is the CPU time of the whole effects frame over 1/60 s (the memory
// driver draws nothing); ours_ns, glm_ns / deque_ns per operation, their ratio and the control
// (PairTimer.h: all sides in each iteration, in rotating order; inputs passed through
// bench::Hide so that neither side is folded).

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include "racing/vleffects/bench/MemoryPipeline.h"

#include "bench/PairTimer.h"
#include "racing/vleffects/Random.h"
#include "racing/vleffects/SwPtxManager.h"
#include "racing/vleffects/impacts/Chunks.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vleffects/impacts/Sparks.h"
#include "racing/vleffects/tests/ShadowTestSupport.h"
#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/particles/BirthRule.h"
#include "racing/zel/src/particles/Particles.h"
#include "racing/zel/src/particles/PtxSystem.h"
#include "racing/zel/src/particles/Track.h"

#include "platform/direct3d9/Control.h"

#include <glm/glm.hpp>

#include <chrono>
#include <deque>
#include <memory>
#include <vector>

namespace {

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kClear[4] = {1.0f, 1.0f, 1.0f, 0.0f};

void BM_EffectsFrame(benchmark::State& state)
{
    StartMemoryPipeline();
    ShadowFiles files;
    files.Write("bench.ptx", "type: a\nptx {\nLife 1\nRate 60\nNumInitialParticles 64\n}\n");
    gfxViewport* viewport = gfxCreateViewport();
    viewport->SetWindow(0, 0, 640, 480, 0.0f, 1.0f);
    viewport->SetPerspective(60.0f, 4.0f / 3.0f, 0.1f, 1000.0f);
    datFrameTimer::Reset();
    datFrameTimer::FixedStep(60.0f, 1);
    datFrameTimer::Update();
    vlEffectsRandom().Seed(1);

    fxParticlesManager::Create();
    vlSwPtxManager::Create();
    vlChunks& chunks = *vlChunks::Create();
    vlExplosions::Init();
    asBirthRule rule;
    rule.Position.Set(0.0f, 1.0f, -20.0f);
    std::vector<std::unique_ptr<fxParticles>> engine;
    for (int i = 0; i < 100; ++i) {
        engine.push_back(std::make_unique<fxParticles>());
        engine.back()->Init(128, 1, 1);
        engine.back()->SetTexture(gfxCreateTexture(8, 8, 0), false);
        engine.back()->rule = &rule;
    }
    for (int i = 0; i < 20; ++i)
        vlSwPtxManager::GetInstance()->CreateSystem("bench", 0);
    std::vector<std::unique_ptr<fxTrack>> tracks;
    for (int i = 0; i < 76; ++i) {
        tracks.push_back(std::make_unique<fxTrack>());
        tracks.back()->Init(0.3f, 64);
    }
    Matrix34 at;
    at.Identity();
    at.d.Set(0.0f, 0.0f, -30.0f);

    double seconds = 0;
    int    frame = 0;
    for (auto _ : state) {
        // Keep every effect at its load: full systems and rings, eight explosions running.
        for (auto& system : engine)
            system->Blast(128);
        vlSparks::Spawn(vlSparks::kCount, {0, 1, -20}, {0, 5, 0}, {3, 3, 3}, kWhite, kClear, 2.0f, 0.0f, 0.3f);
        chunks.SpawnChunks(vlChunkSet::kCount * 5, 3.0f, {0, 1, -20}, {0, 10, 0}, {5, 5, 5}, 31);
        chunks.SpawnTracers(vlChunkSet::kCount, 3.0f, {0, 1, -20}, {20, 0, 0});
        while (vlExplosions::Spawn(at, 0.5f, 4.0f, 0.0f, 15)) {
        }
        for (int i = 0; i < 76; ++i)
            tracks[std::size_t(i)]->AddPoint({float(i), 0.0f, -0.5f * float(frame)}, {0, 1, 0}, fxTrackTireTexture);
        ++frame;

        const auto start = std::chrono::steady_clock::now();
        PIPE.BeginFrame();
        gfxSetViewport(viewport);
        fxBillboardBasis();
        chunks.Update(datFrameTimer::Seconds());
        vlExplosions::UpdateAll();
        fxParticlesManager::GetInstance()->UpdateAll();
        vlSwPtxManager::GetInstance()->Update();
        vlSparks::Update();
        for (auto& track : tracks)
            track->Draw();
        chunks.Draw();
        fxParticlesManager::GetInstance()->DrawAll(~0u);
        vlSwPtxManager::GetInstance()->DrawAll();
        vlExplosions::DrawAll();
        vlSparks::Draw();
        vglEndFrame();
        PIPE.EndFrame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        vlExplosions::Reset();
    }
    state.counters["frame_share"] = seconds / static_cast<double>(state.iterations()) * 60.0;
    engine.clear();
    tracks.clear();
    vlExplosions::Shutdown();
    vlChunks::Destroy();
    vlSwPtxManager::Destroy();
    fxParticlesManager::Destroy();
    viewport->Release();
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

// The reference spark step: the same gravity, drag, motion and ground bounce over the same 1024
// sparks, with GLM vectors.
struct GlmSpark {
    glm::vec3 position, velocity;
    float     elapsed, life, ground;
};

BENCH_OUT_OF_LINE int GlmSparkStep(std::vector<GlmSpark>& sparks, vlRandom& random, float dt, float d30)
{
    const glm::vec3 gravity(0.0f, -9.8f, 0.0f);
    int live = 0;
    for (GlmSpark& s : sparks) {
        s.elapsed += dt;
        if (!(s.elapsed < s.life))
            continue;
        ++live;
        s.velocity += gravity * dt;
        s.velocity -= s.velocity * 0.03f;
        s.position += s.velocity * dt;
        if (s.position.y < s.ground) {
            s.position.y = s.ground + 0.001f;
            if (s.velocity.y < 0.0f) {
                const float b = 0.4f + float(random.Next()) / 81920.0f;
                s.velocity *= glm::vec3(b * d30, -b * d30, b * d30);
            }
        }
    }
    return live;
}

void BM_SparkUpdateAgainstGlm(benchmark::State& state)
{
    datFrameTimer::Reset();
    datFrameTimer::FixedStep(60.0f, 1);
    datFrameTimer::Update();
    vlEffectsRandom().Seed(2);
    std::vector<GlmSpark> reference(vlSparks::kCount);
    vlRandom              referenceRandom(2);
    float                 step = datFrameTimer::Seconds();
    bench::Hide(step);
    // Both sides start over every 60 steps (a second of sparks with lives to 2 s).
    int steps = 0;
    const auto refill = [&] {
        vlSparks::Spawn(vlSparks::kCount, {0, 1, 0}, {0, 5, 0}, {3, 3, 3}, kWhite, kClear, 2.0f, 0.0f, 0.3f);
        for (int i = 0; i < vlSparks::kCount; ++i) {
            const vlSparkRecord& s = vlSparks::Record(i);
            reference[std::size_t(i)] = {{s.position.x, s.position.y, s.position.z},
                                         {s.velocity.x, s.velocity.y, s.velocity.z}, 0.0f, s.life, s.ground};
        }
    };
    refill();
    ComparePair(
        state, 1.0,
        [&] {
            vlSparks::Update();
            benchmark::DoNotOptimize(vlSparks::LiveCount());
            // The refill is charged to our side, so that it can only flatter the reference.
            if (++steps % 60 == 0)
                refill();
        },
        [&] { benchmark::DoNotOptimize(GlmSparkStep(reference, referenceRandom, step, step * 30.0f)); },
        "glm");
    state.counters["sparks"] = vlSparks::kCount;
}
BENCHMARK(BM_SparkUpdateAgainstGlm);

// The reference track: point pairs pushed onto a deque that drops its front at capacity.
struct DequeTrack {
    std::deque<std::pair<Vector3, Vector3>> points;
    Vector3                                 last{0, 0, 0};
};

BENCH_OUT_OF_LINE void DequePush(DequeTrack& track, const Vector3& position, const Vector3& normal, float width)
{
    const Vector3 step = position - track.last;
    if (step.Mag2() < 0.33f * 0.33f)
        return;
    Vector3 side;
    side.Cross(step, normal);
    side.Normalize();
    side.Scale(width * 1.2f);
    if (track.points.size() == 64)
        track.points.pop_front();
    track.points.emplace_back(position + side, position - side);
    track.last = position;
}

// A weaving path: every point turns, so a track grows instead of stretching its last pair.
struct Weave {
    float x = 0.0f, z = 0.0f;
    int   i = 0;
    Vector3 Next(float turn)
    {
        ++i;
        x += 0.5f;
        z += (i & 1) ? turn * 10.0f : -turn * 10.0f;
        return {x, 0.0f, z};
    }
};

void BM_TrackPushesAgainstDeque(benchmark::State& state)
{
    fxTrack    track;
    track.Init(0.3f, 64);
    DequeTrack reference;
    float      turn = 0.05f;
    bench::Hide(turn);
    // Each side walks its own copy of the path, so every push on either side gets a new point;
    // 256 pushes a run keep the clock's own cost small beside the work timed.
    constexpr int kPushes = 256;
    Weave ours, theirs;
    ComparePair(
        state, kPushes,
        [&] {
            for (int i = 0; i < kPushes; ++i)
                track.AddPoint(ours.Next(turn), {0, 1, 0}, fxTrackTireTexture);
            benchmark::DoNotOptimize(track.PointCount());
        },
        [&] {
            for (int i = 0; i < kPushes; ++i)
                DequePush(reference, theirs.Next(turn), {0, 1, 0}, 0.3f);
            benchmark::DoNotOptimize(reference.points.size());
        },
        "deque");
}
BENCHMARK(BM_TrackPushesAgainstDeque);

} // namespace
