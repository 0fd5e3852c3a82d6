// 100 skeletons of 33 bones animated each frame (a clip sampled between two frames, the pose
// written into the skeleton, the object-space matrices updated) against GLM doing the same: the
// same 16-bit angles turned into x, z, y rotations with glm::eulerAngleXZY-style products and
// carried down the same parent chain as mat4s.
//
// Counters: ours_ns and ref_ns per skeleton, ours_over_ref their ratio; frame_share is our time
// for all 100 skeletons over a 1/60 s frame.

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include "racing/zel/src/creature/Animation.h"
#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/creature/SkeletonData.h"
#include "racing/zel/src/file/Stream.h"
#include "bench/PairTimer.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSkeletons = 100;
constexpr int kBones = 33;
constexpr int kFrames = 30;

// A chain of spines with limbs: bone i hangs under bone (i - 1) / 2.
std::string SkeletonText()
{
    // Children are gathered first because the text nests them inside their parent's block. File
    // order is therefore depth first: b0, b1, b3, b7 and so on, so the loader gives b3 index 2.
    std::vector<std::vector<int>> children(kBones);
    for (int i = 1; i < kBones; ++i)
        children[static_cast<std::size_t>((i - 1) / 2)].push_back(i);
    std::string text = "version: 101\nNumBones " + std::to_string(kBones) + "\n";
    // A lambda cannot name itself, so it receives itself as an argument in order to recurse. The
    // offset is written right after the brace, the one place where Load_v101 looks for it.
    const auto write = [&](auto& self, int bone) -> void {
        text += "bone b" + std::to_string(bone) + " { offset 0 0.3 0.1 rotX rotY rotZ\n";
        for (int child : children[static_cast<std::size_t>(bone)])
            self(self, child);
        text += "}\n";
    };
    write(write, 0);
    return text;
}

// Builds a clip in memory: five 4-byte header fields, one byte, then the frames as floats. Each
// frame has 3 * 34 = 102 channels, the first three a steady ramp and the rest three angles for
// each bone, which makes 21 + 30 * 102 * 4 = 12261 bytes. The fixed seed gives the same angles on
// each run.
std::string ClipBytes()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(-1.5f, 1.5f);
    std::string bytes;
    const auto u32 = [&](std::uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    const auto f32 = [&](float v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    const int channels = 3 * (kBones + 1);
    u32(0x00696E61), u32(0), u32(kFrames), u32(static_cast<std::uint32_t>(channels)), f32(1.0f);
    bytes += '\1';
    for (int f = 0; f < kFrames; ++f)
        for (int c = 0; c < channels; ++c)
            f32(c < 3 ? 0.1f * static_cast<float>(f) : angle(random));
    return bytes;
}

// GLM's side: the same angles, sines from the library, the same row-vector products.
struct GlmSkeleton {
    std::vector<glm::mat4> local, current;
    std::vector<int>       parents;
};

BENCH_OUT_OF_LINE void GlmAnimate(GlmSkeleton& s, const std::int16_t* a, const std::int16_t* b, float t)
{
    // Maps the 16-bit range onto half a turn either way, so 16384 is a quarter turn.
    constexpr float kUnit = 3.14159265f / 32768.0f;
    for (int k = 0; k < kBones; ++k) {
        float angles[3];
        for (int c = 0; c < 3; ++c) {
            // Skips the first three channels, which hold no bone angles; bone 0 starts at channel
            // 3 and bone 32 ends at channel 101.
            const int i = 3 * (k + 1) + c;
            // Blends the raw values before scaling: 16384 and 0 at t = 0.25 give 12288, about 1.18
            // radians.
            angles[c] = (static_cast<float>(a[i]) * (1.0f - t) + static_cast<float>(b[i]) * t) * kUnit;
        }
        const float cx = std::cos(angles[0]), sx = std::sin(angles[0]);
        const float cy = std::cos(angles[1]), sy = std::sin(angles[1]);
        const float cz = std::cos(angles[2]), sz = std::sin(angles[2]);
        glm::mat4& m = s.local[static_cast<std::size_t>(k)];
        // Only the first three columns are written; the fourth keeps the identity value given at
        // setup.
        m[0] = glm::vec4(cy * cz, sz, -sy * cz, 0);
        m[1] = glm::vec4(sx * sy - cx * cy * sz, cx * cz, cx * sy * sz + sx * cy, 0);
        m[2] = glm::vec4(sx * cy * sz + cx * sy, -sx * cz, cx * cy - sx * sy * sz, 0);
    }
    s.current[0] = s.local[0];
    // A parent's number is lower than its child's, so its matrix is ready when needed. The columns
    // here hold the rows of a row-vector matrix, so parent times local equals local times parent
    // in that convention.
    for (int k = 1; k < kBones; ++k)
        s.current[static_cast<std::size_t>(k)] =
            s.current[static_cast<std::size_t>(s.parents[static_cast<std::size_t>(k)])] * s.local[static_cast<std::size_t>(k)];
}

void BM_AnimateSkeletons(benchmark::State& state)
{
    crBuildSinTable();
    std::string text = SkeletonText();
    crSkeletonData data;
    Stream* stream = Stream::OpenMemory(text.data(), static_cast<int>(text.size()), false);
    datAsciiTokenizer tokenizer("bench", stream);
    data.Load(tokenizer, "bench");
    stream->Close();
    std::string bytes = ClipBytes();
    crAnimation clip;
    stream = Stream::OpenMemory(bytes.data(), static_cast<int>(bytes.size()), false);
    clip.Load(*stream, "bench");
    stream->Close();

    // The skeletons only borrow this matrix and the bone data, so both are declared before them
    // and destroyed after them.
    Matrix34 world;
    world.Identity();
    std::vector<std::unique_ptr<crSkeleton>> skeletons;
    std::vector<GlmSkeleton>                 references(kSkeletons);
    for (int i = 0; i < kSkeletons; ++i) {
        skeletons.push_back(std::make_unique<crSkeleton>(kBones, false));
        skeletons.back()->Init(&data, &world);
        GlmSkeleton& r = references[static_cast<std::size_t>(i)];
        r.local.assign(kBones, glm::mat4(1.0f));
        r.current.assign(kBones, glm::mat4(1.0f));
        for (int k = 0; k < kBones; ++k)
            r.parents.push_back(k == 0 ? 0 : (k - 1) / 2);
    }
    // One scratch frame is enough for all skeletons, as each pose is written out before the next
    // sample is taken.
    crFrame scratch;
    scratch.Init(clip.channelCount);
    float phase = 0.0f;
    const auto ours = [&] {
        for (int i = 0; i < kSkeletons; ++i) {
            // Offsets of 0.013 spread the skeletons over the clip, up to 1.287 for the last one,
            // and fmod brings the sum back below 1.
            const crFrame* pose = clip.GetFrame(scratch, std::fmod(phase + 0.013f * static_cast<float>(i), 1.0f));
            pose->Pose(*skeletons[static_cast<std::size_t>(i)], true);
            skeletons[static_cast<std::size_t>(i)]->Update();
        }
        phase = std::fmod(phase + 0.01f, 1.0f);
    };
    const auto reference = [&] {
        for (int i = 0; i < kSkeletons; ++i) {
            const float x = static_cast<float>(kFrames) * std::fmod(phase + 0.013f * static_cast<float>(i), 1.0f);
            // The remainder keeps the index in range should rounding bring x up to kFrames. A
            // phase of 0.35 gives x near 10.5, halfway between frames 10 and 11, while frame 29
            // blends back into frame 0.
            const int   f = static_cast<int>(x) % kFrames;
            GlmAnimate(references[static_cast<std::size_t>(i)], clip.frames[f].GetValues(),
                       clip.frames[(f + 1) % kFrames].GetValues(), x - std::floor(x));
        }
        // Both lambdas capture the same phase by reference, so a call of either one moves the
        // starting point of the next.
        phase = std::fmod(phase + 0.01f, 1.0f);
    };
    const PairSeconds seconds = TimePair(state, ours, reference);
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ns"] = seconds.ours * 1e9 / (runs * kSkeletons);
    state.counters["ref_ns"] = seconds.reference * 1e9 / (runs * kSkeletons);
    state.counters["ours_over_ref"] = seconds.reference > 0 ? seconds.ours / seconds.reference : 0;
    state.counters["control"] = seconds.ControlRatio();
    // Seconds per pass over all skeletons times 60 frames a second; a pass of 0.5 ms gives 0.03.
    state.counters["frame_share"] = seconds.ours / runs * 60.0;
}
BENCHMARK(BM_AnimateSkeletons);

} // namespace
