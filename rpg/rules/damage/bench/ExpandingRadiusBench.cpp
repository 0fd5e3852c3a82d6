// The expanding ring's walk: a ring of fire of 300 pixels with a 45 degree cone looks for its
// victims among 500 parts scattered over a 1000 x 1000 pixel field (the map's sorted areas find
// the parts within reach; none of these parts is a character, so each found one is turned away
// at once), against a brute-force loop measuring the distance and the cone angle of every one
// of the 500 points (`brute_over_ours`, above 1.0 the walk is faster; `control` the brute
// force against itself). The brute force reads its points and ring through bench::Hide; the
// pair timer alternates which side runs first. Run from a Release build.
#include "bench/PairTimer.h"
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/rules/damage/QURNDamageExpandingRadiusAI.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/Backend.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int   kParts = 500;
constexpr float kRadius = 300.0f;
constexpr float kConeDegrees = 45.0f;
constexpr float kYXRatio = 0.71276593f;
constexpr float kCentre = 1000.0f;

// A part without a model, filed on the map by a 4 x 4 box around its position.
class CBoxedPart : public CEntityWalking {
public:
    bool GetScreenRect(RECT& out, int, const POINT* offset) const override
    {
        const LONG x = GetXInt() + (offset ? offset->x : 0), y = GetYInt() + (offset ? offset->y : 0);
        out = {x - 2, y - 2, x + 2, y + 2};
        return true;
    }
};

struct SScene {
    std::unique_ptr<CLayer>       map;
    CEntityWalking*               blast = nullptr;  // the map's
    CQURNDamageExpandingRadiusAI* ring = nullptr;   // the blast's
    std::vector<SFloatPoint>      points;
};

SScene& Scene()
{
    static SScene made = [] {
        SelectBackend("headless");
        MountFuzzGameData("expanding-radius-bench");
        SScene scene;
        scene.map = std::make_unique<CLayer>();
        if (!scene.map->SetSize(2000, 2000)) std::abort();
        std::uint32_t seed = 12345;
        const auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        for (int i = 0; i < kParts; ++i) {
            auto* part = new CBoxedPart;
            part->ResetToDefaults();
            const SFloatPoint at{kCentre - 500.0f + 1000.0f * next(), kCentre - 500.0f + 1000.0f * next()};
            part->SetMapPositionXY(at.x, at.y);
            scene.map->AddLayerPart(part);
            scene.points.push_back(at);
        }
        scene.blast = new CEntityWalking;
        scene.blast->ResetToDefaults();
        scene.blast->SetMapPositionXY(kCentre, kCentre);
        scene.map->AddLayerPart(scene.blast);
        const std::string radius = fuzz_game_data::Constant("300");
        std::string text = "CQURNDamageExpandingRadiusAI\n{\nStart Radius Expression=" + radius +
                           "End Radius Expression=" + radius + "Start To End Time Expression=" +
                           fuzz_game_data::Constant("0") + "Cone Angle Expression=" + fuzz_game_data::Constant("45") +
                           "}\n";
        CFileBuf bytes(reinterpret_cast<std::uint8_t*>(text.data()), static_cast<int>(text.size()), false);
        CObject* ai = LoadObjectFromBuffer(bytes, 0, nullptr);
        if (!ai || !ai->IsKindOf(CQURNDamageExpandingRadiusAI::GetStaticClassInfo())) std::abort();
        scene.ring = static_cast<CQURNDamageExpandingRadiusAI*>(ai);
        scene.blast->AddAI(scene.ring);
        scene.ring->Begin(scene.blast);
        return scene;
    }();
    return made;
}

}  // namespace

// The points within the ring (vertical distances stretched back by the map's squash) and
// within the cone around the facing angle 0; out of line, like a call into our library.
BENCH_OUT_OF_LINE int BruteForceRing(const SFloatPoint* points, int count, SFloatPoint centre, float radius,
                                     float coneDegrees)
{
    int inside = 0;
    for (int i = 0; i < count; ++i) {
        const float dx = points[i].x - centre.x, dy = (points[i].y - centre.y) / kYXRatio;
        if (dx * dx + dy * dy > radius * radius) continue;
        float degrees = std::fabs(std::atan2(dy, dx)) * 57.29578f;
        if (degrees <= coneDegrees || degrees >= 360.0f - coneDegrees) ++inside;
    }
    return inside;
}

namespace {

void BM_RingWalkOver500Parts(benchmark::State& state)
{
    SScene& scene = Scene();
    ReportSpeedRatio(
        state, "brute_over_ours", [&] { scene.ring->Update(scene.blast, 1.0f / 30.0f); },
        [&] {
            const SFloatPoint* points = scene.points.data();
            SFloatPoint        centre{kCentre, kCentre};
            float              radius = kRadius, cone = kConeDegrees;
            bench::Hide(points);
            bench::Hide(centre);
            bench::Hide(radius);
            bench::Hide(cone);
            int inside = BruteForceRing(points, kParts, centre, radius, cone);
            bench::Hide(inside);
        });
}
BENCHMARK(BM_RingWalkOver500Parts)->Unit(benchmark::kMicrosecond);

}  // namespace
