// 3D characters drawn through their frame cache: 20 characters walking over 300 game updates
// (renders, misses, substitutions and live frames per game frame against the cache's limits,
// and the worst game frame against 1/30 s); one cache-miss render of 1 to 4 slots against
// 1/30 s; a cache hit against a std::unordered_map look-up of the same appearance key.

#include "bench/PairTimer.h"
#include "platform/granny/GlbSamples.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/plugins/GrannyPluginForCEntityBase.h"
#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"
#include "rpg/models/granny/render/GrannyFrameCache.h"
#include "rpg/models/granny/render/GrannyRenderPath.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/plugins/ModelPluginHooks.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The hero ("!None" too, so that the hero is not index 0) and its walk in a temporary data folder.
struct CharacterData {
    // The order matters: the files are written before the folder is mounted, and the lists get
    // their folder after the mount, so the look-up of the walk at the end can find its file.
    CharacterData()
    {
        // The process id in the name gives runs going on at the same time a folder each.
        root = std::filesystem::temp_directory_path() / ("granny-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Resources/Models3D");
        // The stream is a temporary that closes at the end of the statement, so a file is complete
        // on disk before the next step.
        const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
            std::ofstream(root / "Resources/Models3D" / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        };
        write("Hero.MODEL.GR2", MakeSampleHeroModel());
        write("!None.MODEL.GR2", MakeSampleHeroModel());
        write("Walk01.ANIMATION.GR2", MakeSampleWalkAnimation());
        BuildMathTables();
        SetScreenBitsPerPixel(16);
        UnmountAll();
        MountArchives(root.c_str(), true, true);
        GetGrannyModelList().SetFolder("Granny Models", "Resources|Models3D", 0);
        GetGrannyAnimationList().SetFolder("Granny Animations", "Resources|Models3D", 0);
        // The list's name for the walk leaves out the Resources folder and the .ANIMATION.GR2
        // ending. This struct never deletes the object.
        walk = GetGrannyAnimationList().GetAt(GetGrannyAnimationList().FindIndexByName("Models3D/Walk01", 0));
    }
    // Runs at program exit, as the object is the static in Data. The lists are unloaded and the
    // mounts dropped before the folder behind them is deleted.
    ~CharacterData()
    {
        GetGrannyModelList().UnloadAll();
        GetGrannyAnimationList().UnloadAll();
        UnmountAll();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    CGrannyAnimationFile* walk = nullptr;
};

// The first call builds the folder and the lists; the benchmarks after it reuse them.
CharacterData& Data()
{
    static CharacterData data;
    return data;
}

// Writes the plug-in as text and loads that. For 2 slots the render list reads Item Count=2
// followed by two Model Name=Hero lines, and the count must agree with the lines. Each slot names
// the same model, so a higher count adds more of the same work.
std::unique_ptr<CGrannyPluginForCModel> Plugin(int slots)
{
    std::string text = "CGrannyPluginForCModel\r\n{\r\nAssigned Models=Array\r\n{\r\nItem Count=1\r\n"
                       "Granny Index=Models3D/Hero\r\n}\r\nRender List=Array\r\n{\r\nItem Count=" +
                       std::to_string(slots) + "\r\n";
    for (int i = 0; i < slots; ++i) text += "Model Name=Hero\r\n";
    text += "}\r\n}\r\n";
    auto plugin = std::make_unique<CGrannyPluginForCModel>();
    LoadText(*plugin, text);
    return plugin;
}

// An entity with a plug-in of its own. The raw pointer stays good when a vector of characters
// grows, because a move hands over the entity pointer and leaves both heap objects where they are.
struct Character {
    std::unique_ptr<CEntityAnimated> entity = std::make_unique<CEntityAnimated>();
    CGrannyPluginForCEntityBase*     plugin = new CGrannyPluginForCEntityBase;  // the entity's
    Character(std::uint32_t hue)
    {
        *static_cast<CObject**>(entity->GetOrCreateDynamicValue(EntityPluginProperty())) = plugin;
        plugin->SetHueRemapper(hue);
    }
};

using Clock = std::chrono::steady_clock;

// Plays 10 seconds of game time without waiting: each update sets the test clock, renders ahead,
// purges, then asks for one frame per character.
void BM_TwentyCharactersOverThreeHundredUpdates(benchmark::State& state)
{
    CharacterData& data = Data();
    std::unique_ptr<CGrannyPluginForCModel> plugin = Plugin(1);
    float clock = 0.0f;
    // The cache is given the address of this local, so writing to clock moves its time.
    SetGrannyCacheClockForTest(&clock);
    std::uint32_t maxRendered = 0, maxMisses = 0, maxSubstitutions = 0, maxLive = 0;
    double worst = 0.0, total = 0.0, frames = 0.0;
    for (auto _ : state) {
        ResetGrannyRenderState();
        CRotationSequenceGranny sequence(data.walk, "Walk01");
        const std::uint32_t perRotation = sequence.GetFramesPerRotation();
        std::vector<Character> characters;
        for (std::uint32_t i = 0; i < 20; ++i) characters.emplace_back(i % 4);  // four appearances
        for (int update = 0; update < 300; ++update) {
            // Steps are 1/30 s of game time whatever the real speed: update 45 is at 1.5 s.
            clock = static_cast<float>(update) / 30.0f;
            // The timed span takes in the render-ahead and the purge as well as the 20 frame
            // requests; the counters are read after it ends.
            const Clock::time_point start = Clock::now();
            RenderAheadGrannyFrame();
            PurgeGrannyFrameCache();
            plugin->MakeCurrent();
            for (std::uint32_t i = 0; i < characters.size(); ++i) {
                CEntityBase::SetCurrentEntity(characters[i].entity.get());
                const std::uint32_t rotation = i % sequence.GetRotationCount();
                // Adding i puts neighbours out of step. With 10 frames per second and 16 frames
                // per rotation, character 3 at 1.5 s gets (15 + 3) % 16 = 2.
                const auto frame = static_cast<std::uint32_t>(clock * sequence.GetFramesPerSecond() + i) % perRotation;
                // Frames are numbered rotation by rotation: with 16 frames per rotation, rotation
                // 2 starts at 32.
                benchmark::DoNotOptimize(sequence.GetFrame(rotation * perRotation + frame));
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            worst = std::max(worst, seconds);
            total += seconds;
            frames += 1;
            const SGrannyCacheCounters& counters = GetGrannyCacheCounters();
            maxRendered = std::max(maxRendered, counters.rendered);
            maxMisses = std::max(maxMisses, counters.misses);
            maxSubstitutions = std::max(maxSubstitutions, counters.substitutions);
            maxLive = std::max(maxLive, counters.liveFrames);
        }
        // The characters are destroyed at the end of this iteration, so the current entity must
        // not still point at one.
        CEntityBase::SetCurrentEntity(nullptr);
    }
    // Both clock and plugin are locals, so the pointers to them are cleared here or they would
    // dangle after the return.
    SetGrannyCacheClockForTest(nullptr);
    CGrannyPluginForCModel::SetCurrent(nullptr);
    state.counters["max_renders_per_frame"] = maxRendered;
    state.counters["max_misses_per_frame"] = maxMisses;
    state.counters["max_substitutions_per_frame"] = maxSubstitutions;
    state.counters["max_live_frames"] = maxLive;
    state.counters["live_frames_over_purge_threshold"] =
        static_cast<double>(maxLive) / GetGrannyCacheSettings().purgeThreshold;
    // A value above 1 fits the budget: a mean of 10 ms gives 3.33, while a worst frame of 40 ms
    // gives 0.83 on the next line.
    state.counters["frame_budget_over_mean_frame"] = total > 0 ? (1.0 / 30.0) / (total / frames) : 0;
    state.counters["frame_budget_over_worst_frame"] = worst > 0 ? (1.0 / 30.0) / worst : 0;
}
// One iteration is enough, as it already holds 300 updates.
BENCHMARK(BM_TwentyCharactersOverThreeHundredUpdates)->Iterations(1)->Unit(benchmark::kMillisecond);

// One cache miss: every iteration asks a new sequence for frame 0, so the frame is rendered.
void BM_MissRender(benchmark::State& state)
{
    CharacterData& data = Data();
    std::unique_ptr<CGrannyPluginForCModel> plugin = Plugin(static_cast<int>(state.range(0)));
    Character character(0);
    // Kept beside the benchmark's own timer, which is also running when the sequence is destroyed
    // at the end of an iteration; seconds covers GetFrame alone.
    double seconds = 0.0, renders = 0.0;
    for (auto _ : state) {
        // Building the sequence, choosing the plug-in and entity, and rendering ahead stay out of
        // both timings.
        state.PauseTiming();
        CRotationSequenceGranny sequence(data.walk, "Walk01");
        plugin->MakeCurrent();
        CEntityBase::SetCurrentEntity(character.entity.get());
        RenderAheadGrannyFrame();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(sequence.GetFrame(0));
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        renders += 1;
    }
    CEntityBase::SetCurrentEntity(nullptr);
    CGrannyPluginForCModel::SetCurrent(nullptr);
    state.counters["frame_budget_over_render"] = seconds > 0 ? (1.0 / 30.0) / (seconds / renders) : 0;
}
// Runs once each for 1, 2, 3 and 4 slots, which reach the function through state.range(0).
BENCHMARK(BM_MissRender)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

struct KeyHash {
    // Keys that Matches accepts must hash alike, so only the first slotCount models are mixed in.
    // The scale counts to three decimals: 1.25 gives 1250, and scales that differ further down are
    // left to KeyEqual to tell apart.
    std::size_t operator()(const CGrannyFrameCacheKey& key) const
    {
        std::size_t hash = key.slotCount * 1099511628211ull ^ key.hue;
        for (std::uint32_t i = 0; i < key.slotCount; ++i) hash = (hash ^ key.models[i]) * 1099511628211ull;
        return hash ^ static_cast<std::size_t>(key.renderScale * 1000.0f);
    }
};
struct KeyEqual {
    bool operator()(const CGrannyFrameCacheKey& a, const CGrannyFrameCacheKey& b) const { return a.Matches(b); }
};

void BM_CacheHitVersusUnorderedMap(benchmark::State& state)
{
    CharacterData& data = Data();
    std::unique_ptr<CGrannyPluginForCModel> plugin = Plugin(2);
    Character character(1);
    CRotationSequenceGranny sequence(data.walk, "Walk01");
    plugin->MakeCurrent();
    CEntityBase::SetCurrentEntity(character.entity.get());
    // Puts the frame in the cache, so that the timed requests below are hits.
    CFrame* frame = sequence.GetFrame(0);
    std::unordered_map<CGrannyFrameCacheKey, std::vector<CFrame*>, KeyHash, KeyEqual> map;
    CGrannyFrameCacheKey key;
    key.Build(plugin.get(), character.plugin, GetGrannyRenderScale());
    // Holds one pointer per frame of the sequence, all to the same frame; only entry 0 is read.
    map[key] = std::vector<CFrame*>(sequence.GetFrameCount(), frame);
    ReportSpeedRatio(
        state, "map_time_over_hit", [&] { benchmark::DoNotOptimize(sequence.GetFrame(0)); },
        [&] {
            // Built anew on each pass, so the map's time includes making the key. It takes the
            // same inputs as the stored key, which is why the result of find is used without a
            // test against end.
            CGrannyFrameCacheKey probe;
            probe.Build(plugin.get(), character.plugin, GetGrannyRenderScale());
            bench::Hide(map.find(probe)->second[0]);
        });
    CEntityBase::SetCurrentEntity(nullptr);
    CGrannyPluginForCModel::SetCurrent(nullptr);
}
BENCHMARK(BM_CacheHitVersusUnorderedMap);

}  // namespace
