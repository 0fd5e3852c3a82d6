// Eight motorcycle riders posed for a frame, against GLM doing the same quaternion work, and
// against a frame of 1/60 s.
// - Ours: each rider's Update on a two-wheeled test bike from the player factory moving at
//   30 mph and steering left (a lean of -0.35, between two frames of the clip), with the
//   code-made rider (33 bones, 5-frame clips): the lean's base pose sampled between two clip
//   frames and mirrored, a looping mirrored one-shot sampled between its frames and laid over the
//   base where it differs, the skeleton posed and its object-space matrices updated.
// - GLM: per rider the same steps on quaternions: for each of the 33 bones two slerps between
//   clip frames, both results mirrored (left and right swapped, the rotation reflected), the
//   one-shot laid over the base where it differs, and the matrices carried down the same parent
//   chain as mat4s.
// Both sides are out-of-line calls on data hidden from the compiler; the pair timer alternates
// their order. Counters: ours_ns and glm_ns per frame of eight riders, ours_over_glm their
// ratio, control the reference against itself, frame_share our frame over 1/60 s, lean the
// first rider's lean.

#include "racing/vlcar/bench/BenchCarField.h"
#include "racing/vlcar/rider/Character.h"
#include "racing/vlcar/rider/tests/RiderContent.h"
#include "racing/vleffects/bench/MemoryPipeline.h"
#include "racing/zel/src/creature/RagdollMgr.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/vehicle/driver/Controls.h"

#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int    kRiders = 8;
constexpr int    kBones = rider_content::kBones;
constexpr int    kClipFrames = rider_content::kFrames;
constexpr double kFrameSeconds = 1.0 / 60.0;
// The looping one-shot: one that is drawn mirrored.
constexpr int kMirroredOneShot = 9;

// The bike "whl0" in front and "whl2" behind on the middle line, and its rider.
std::vector<std::pair<std::string, std::string>> BikeAndRiderFiles(const std::string& bike)
{
    std::vector<std::pair<std::string, std::string>> files;
    rider_content::Write([&](const std::string& path, const std::string& bytes) { files.emplace_back(path, bytes); },
                         bike, 2);
    files.emplace_back("geometry/" + bike + "_whl0.mtx", PivotBytes({0.0f, kTestWheelY, -kTestWheelZ}));
    files.emplace_back("geometry/" + bike + "_whl2.mtx", PivotBytes({0.0f, kTestWheelY, kTestWheelZ}));
    return files;
}

// One rider's clips and skeleton as GLM holds them: the base and one-shot clips' frames as
// quaternions per bone, each bone's parent, offset and mirror bone.
struct GlmRider {
    std::array<std::array<glm::quat, kBones>, kClipFrames> base{}, shot{};
    std::array<int, kBones>                                parent{}, mirror{};
    std::array<glm::vec3, kBones>                          offset{};
    std::array<glm::mat4, kBones>                          world{};
    // The base pose between frames 1 and 2 (a lean of 0.35 over five frames); the one-shot
    // copies its frame on the first of each frame's updates and blends toward the next on the
    // others, as ours does.
    int                                                    baseFrame = 1, shotFrame = 2, shotUpdate = 0;
    float                                                  baseT = 0.4f;
};

// The rider skeleton's shape: root, spine under it, head and the limb pairs under the spine.
GlmRider MakeGlmRider(unsigned seed)
{
    GlmRider rider;
    std::mt19937                          random(seed);
    std::uniform_real_distribution<float> angle(-1.0f, 1.0f);
    const auto someRotation = [&] {
        return glm::normalize(glm::quat(glm::vec3(angle(random), angle(random), angle(random))));
    };
    for (int f = 0; f < kClipFrames; ++f)
        for (int b = 0; b < kBones; ++b) {
            rider.base[f][b] = someRotation();
            rider.shot[f][b] = someRotation();
        }
    for (int b = 0; b < kBones; ++b) {
        rider.parent[b] = b == 0 ? -1 : b <= 2 ? b - 1 : 1;
        // Limbs come in left/right pairs from bone 3 on.
        rider.mirror[b] = b < 3 ? b : ((b - 3) % 2 == 0 ? b + 1 : b - 1);
        rider.offset[b] = b < 3 ? glm::vec3(0.0f, 0.5f, 0.0f) : glm::vec3((b - 3) % 2 == 0 ? 0.3f : -0.3f, 0.1f, 0.0f);
    }
    return rider;
}

// A pose reflected through the rider's middle plane: left and right swapped, each rotation's
// turn about y and z reversed.
void MirrorPose(const GlmRider& rider, std::array<glm::quat, kBones>& pose)
{
    for (int b = 0; b < kBones; ++b)
        if (rider.mirror[b] > b)
            std::swap(pose[b], pose[rider.mirror[b]]);
    for (glm::quat& q : pose)
        q = glm::quat(q.w, q.x, -q.y, -q.z);
}

} // namespace

BENCH_OUT_OF_LINE void GlmPoseRiders(std::vector<GlmRider>& riders, int updatesPerFrame)
{
    std::array<glm::quat, kBones> base{}, shot{};
    for (GlmRider& rider : riders) {
        for (int b = 0; b < kBones; ++b) {
            base[b] = glm::slerp(rider.base[rider.baseFrame][b], rider.base[rider.baseFrame + 1][b], rider.baseT);
            shot[b] = rider.shotUpdate == 0 ? rider.shot[rider.shotFrame][b]
                                            : glm::slerp(rider.shot[rider.shotFrame][b], rider.shot[rider.shotFrame + 1][b],
                                                         float(rider.shotUpdate) / float(updatesPerFrame));
        }
        rider.shotUpdate = (rider.shotUpdate + 1) % updatesPerFrame;
        MirrorPose(rider, base);
        MirrorPose(rider, shot);
        for (int b = 0; b < kBones; ++b)
            if (glm::abs(glm::dot(base[b], shot[b])) < 0.9999995f)
                base[b] = shot[b];
        for (int b = 0; b < kBones; ++b) {
            const glm::mat4 local = glm::translate(glm::mat4(1.0f), rider.offset[b]) * glm::mat4_cast(base[b]);
            rider.world[b] = rider.parent[b] < 0 ? local : rider.world[rider.parent[b]] * local;
        }
    }
}

BENCH_OUT_OF_LINE void OurPoseRiders(std::vector<vlCharacter*>& riders)
{
    for (vlCharacter* rider : riders)
        rider->Update();
}

namespace {

void PoseEightRiders(benchmark::State& state)
{
    StartMemoryPipeline();
    gfxModelInitTable();
    // Counting on before the ragdoll pool makes its archetypes, as the field runs: the pool's
    // shutdown then releases what it took.
    phSetRefCounting(true);
    crRagdollMgr* ragdolls = crRagdollMgr::Create();
    ragdolls->InitTypes(5);
    ragdolls->InitRagdolls(12, true, nullptr, nullptr, 10, 9);
    {
        bench_field::CarField     field(BikeAndRiderFiles("vp_rider_bench"), "vp_rider_bench", {0, 2}, kRiders);
        std::vector<vlCharacter*> ours;
        for (int i = 0; i < kRiders; ++i) {
            field.Place(i, 40.0f * float(i % 5) - 80.0f, 40.0f * float(i / 5) - 60.0f, 30.0f);
            vlCarSim& sim = *field.Car(i).GetCarSim();
            sim.steering = -0.7f;
            sim.throttle = 0.3f;
            if (vehControls* controls = field.Car(i).GetControls())
                controls->steering = -0.7f;
            auto* rider = dynamic_cast<vlCharacter*>(field.Car(i).GetDriver());
            if (!rider) {
                state.SkipWithError("the factory gave the bike no rider");
                break;
            }
            // Lean settled, then the looping one-shot over it.
            for (int frame = 0; frame < 120; ++frame)
                rider->Update();
            rider->SetOneShot(kMirroredOneShot, vlCharacter::kLoop);
            ours.push_back(rider);
        }
        int                   updatesPerFrame = bench::Opaque(vlCharacter::UpdatesPerFrame());
        std::vector<GlmRider> glm;
        for (int i = 0; i < kRiders; ++i)
            glm.push_back(MakeGlmRider(static_cast<unsigned>(i + 1)));
        if (ours.size() == kRiders) {
            ComparePair(
                state, 1.0,
                [&] {
                    bench::Hide(ours);
                    OurPoseRiders(ours);
                },
                [&] {
                    bench::Hide(glm);
                    bench::Hide(updatesPerFrame);
                    GlmPoseRiders(glm, updatesPerFrame);
                },
                "glm");
            state.counters["frame_share"] = state.counters["ours_ns"].value * 1e-9 / kFrameSeconds;
            state.counters["lean"] = ours[0]->GetLeanValue();
            // Every rider still leant left with the mirrored one-shot running over the base.
            for (const vlCharacter* rider : ours)
                if (rider->GetLeanValue() >= 0.0f || rider->GetOneShot() != kMirroredOneShot) {
                    const std::string error = "a rider left the posing being measured: lean " +
                                              std::to_string(rider->GetLeanValue()) + ", one-shot " +
                                              std::to_string(rider->GetOneShot()) + ", state " +
                                              std::to_string(rider->GetState());
                    state.SkipWithError(error.c_str());
                    break;
                }
        }
    }
    crRagdollMgr::Destroy();
}
BENCHMARK(PoseEightRiders)->Unit(benchmark::kMicrosecond);

} // namespace
