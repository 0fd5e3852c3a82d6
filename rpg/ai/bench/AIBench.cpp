// The AI subsystem against its budgets and plain alternatives:
//   - one frame step (both passes and the AI update) of 2,000 parts, each running a series of
//     three waits, against the 1/30 s a frame's update may take;
//   - one message to each of 1,000 parts of 10 message-handler AIs, against 1/30 s;
//   - 2,000 closest-target searches among 2,000 entities through the map's sort grid, against a
//     brute-force scan of the same entities with the same tests;
//   - the colour histogram of a 1024 x 1024 24-bit image, against a memcpy of its pixels.
// Ratio counters are the reference's time over ours; "frame_over_step" is how many such steps
// fit in 1/30 s.
#include "bench/PairTimer.h"
#include "rpg/ai/base/control/HandleMessageAI.h"
#include "rpg/ai/base/control/SeriesAI.h"
#include "rpg/ai/base/control/WaitAI.h"
#include "rpg/ai/bench/FrameBudget.h"
#include "rpg/ai/paths/ClosestTargetBehavior.h"
#include "rpg/ai/support/ColorHistogram.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// An entity that needs no model: position and facing are plain members, and the screen rectangle
// is a 16 x 16 box around the whole-pixel position, whatever the view arguments. At (100.7, 50.2)
// it runs from (92, 42) to (108, 58).
class CBenchEntity : public CEntityAnimated {
    DECLARE_CLASS_INFO(CBenchEntity)

public:
    ~CBenchEntity() override { DestroyOwnFields(); }
    bool GetScreenRect(RECT& out, int, const POINT*) const override
    {
        out = {GetXInt() - 8, GetYInt() - 8, GetXInt() + 8, GetYInt() + 8};
        return true;
    }
    void  SetPosition(float x, float y) override { m_position = {x, y}; }
    void  GetPosition(SFloatPoint& out) const override { out = m_position; }
    float GetX() const override { return m_position.x; }
    float GetY() const override { return m_position.y; }
    std::int32_t GetXInt() const override { return static_cast<std::int32_t>(m_position.x); }
    std::int32_t GetYInt() const override { return static_cast<std::int32_t>(m_position.y); }
    float GetFacingAngle() const override { return m_fFacing; }

    SFloatPoint m_position;
    float       m_fFacing = 0.0f;
};

}  // namespace

IMPLEMENT_CLASS_INFO(CBenchEntity, CEntityAnimated, 1.0f)
void CBenchEntity::RegisterProperties(CClassInfo&) {}

namespace {

using PartList = std::vector<std::unique_ptr<CSimpleLayerPart>>;

// Reaches the series' sub-AIs through the property named AIs: AppendElement adds a slot and
// returns its address, and the pointer is then written there. The lookup by name runs on the first
// call only, as its result is kept in a static.
void AppendSubAI(CSeriesAI& series, CLayerPartAI* ai)
{
    static const auto* list = static_cast<const CArrayProperty*>(CSeriesAI::GetStaticClassInfo()->FindProperty("AIs"));
    *static_cast<CObject**>(list->AppendElement(&series)) = ai;
}

void BM_StepOfSeriesAIs(benchmark::State& state)
{
    PartList parts;
    for (int i = 0; i < 2000; ++i) {
        auto part = std::make_unique<CSimpleLayerPart>();
        part->ResetToDefaults();
        auto* series = new CSeriesAI;
        series->ResetToDefaults();
        // Repeating keeps each series at work for as many steps as the benchmark runs; a series
        // that finished would leave the later steps with less to do.
        series->m_nWhenDone = CSeriesAI::kRepeatSeries;
        // Lengths run from 0.05 to 0.35 s and differ between neighbouring parts, so the waits do
        // not all end in the same step. Part 5 gets 0.30, 0.35 and 0.05 s.
        for (int j = 0; j < 3; ++j) AppendSubAI(*series, new CWaitAI(0.05f * static_cast<float>(1 + (i + j) % 7), nullptr, false, true));
        part->AddAI(series);
        parts.push_back(std::move(part));
    }
    float timeStep = 1.0f / 30;
    bench::Hide(timeStep);
    ReportAgainstFrame(state, [&] {
        // Three separate loops, so every part has finished pass one before any starts pass two.
        for (auto& part : parts) part->RunAIPassOne(timeStep);
        for (auto& part : parts) part->RunAIPassTwo(timeStep);
        for (auto& part : parts) part->UpdateAIs(timeStep);
    });
}
BENCHMARK(BM_StepOfSeriesAIs)->Unit(benchmark::kMicrosecond);

void BM_MessagesToPartsOfTenAIs(benchmark::State& state)
{
    PartList parts;
    for (int i = 0; i < 1000; ++i) {
        auto part = std::make_unique<CSimpleLayerPart>();
        part->ResetToDefaults();
        for (int j = 0; j < 10; ++j) {
            auto* handler = new CHandleMessageAI;
            handler->ResetToDefaults();
            // Only the handler added last is given the name Target Changed; the other nine carry a
            // different one, so a part holds mostly handlers meant for another message.
            handler->m_MessageToHandle = j == 9 ? "Target Changed" : "Some Other Message";
            part->AddAI(handler);
        }
        parts.push_back(std::move(part));
    }
    CTargetChangedMessage message;
    benchmark::DoNotOptimize(&message);
    int handled = 0;
    ReportAgainstFrame(state, [&] {
        for (auto& part : parts) handled += part->HandleMessage(&message);
    });
    bench::Hide(handled);
}
BENCHMARK(BM_MessagesToPartsOfTenAIs)->Unit(benchmark::kMicrosecond);

// The closest-target rules without the grid: every part, the same flag, category, range, cone
// and self tests, the nearest kept.
CLayerPart* ScanNearest(const std::vector<CBenchEntity*>& all, CBenchEntity& seeker, float radius,
                        std::uint32_t required, std::uint32_t categories, float halfCone)
{
    SFloatPoint origin;
    seeker.GetMapPosition(origin);
    // Holds the squared distance to beat, so no square root is needed. The test against it is
    // strict: with a radius of 300, a part 180 across and 240 down gives 90000 and is refused. Of
    // two parts equally far, the earlier in the list stays.
    float       best = radius * radius;
    CLayerPart* nearest = nullptr;
    for (CBenchEntity* part : all) {
        // The required flags must all be set, while one shared bit is enough for the categories.
        if (part == &seeker || (part->GetFlags() & required) != required || !(part->GetFlags() & categories)) continue;
        SFloatPoint p;
        part->GetMapPosition(p);
        const float squared = (p.x - origin.x) * (p.x - origin.x) + (p.y - origin.y) * (p.y - origin.y);
        if (!(squared < best)) continue;
        // The angle is worked out only for parts nearer than the best so far. The remainder folds
        // the difference into half a turn either way: an angle of 0.1 against a facing of 6.2
        // gives -6.1, which becomes about 0.18.
        const float off = seeker.GetAngleToPosition(p, nullptr, 1.0f) - seeker.GetFacingAngle();
        if (std::fabs(std::remainder(off, kTwoPi)) > halfCone) continue;
        best = squared;
        nearest = part;
    }
    return nearest;
}

void BM_ClosestTargetSearch(benchmark::State& state)
{
    BuildMathTables();
    CLayer map;
    map.SetSize(4095, 4095);
    std::mt19937 random(11);
    std::vector<CBenchEntity*> all;
    for (int i = 0; i < 2000; ++i) {
        auto* entity = new CBenchEntity;
        entity->ResetToDefaults();
        entity->SetPosition(static_cast<float>(random() % 4096), static_cast<float>(random() % 4096));
        entity->m_fFacing = static_cast<float>(random() % 628) / 100.0f;
        // Every third entity, 667 of the 2,000, gets category bit 1, the one the seeker is set to
        // accept; the others get bit 2.
        entity->AddFlags(LayerPartFlags::kHasHitPoints | (i % 3 == 0 ? 1u : 2u));
        entity->SetMapRecursive(&map);
        map.AddLayerPart(entity);
        all.push_back(entity);
    }
    CEntityBehaviorStateSetClosestTarget seeker;
    seeker.ResetToDefaults();
    // The reference scan is passed the same category 1 and range 300 as literals further down, so
    // a change here has to be made there too.
    seeker.m_nValidTargets = 1;
    seeker.m_nMaxDistance = 300;
    seeker.m_fVisionCone = 120.0f;
    const std::uint32_t required = seeker.m_nRequiredFlags | LayerPartFlags::kActive;
    // ScanNearest compares the size of the offset from the facing, so a cone of 120 degrees allows
    // 60 to either side.
    const float         halfCone = seeker.GetVisionConeRadians() * 0.5f;
    benchmark::DoNotOptimize(all.data());
    std::size_t ours = 0, reference = 0;
    ReportSpeedRatio(
        state, "brute_force_over_grid",
        [&] {
            for (CBenchEntity* entity : all) {
                ours += seeker.Begin(entity);
                benchmark::DoNotOptimize(entity->GetTarget());
            }
        },
        [&] {
            for (CBenchEntity* entity : all) {
                CLayerPart* found = ScanNearest(all, *entity, 300.0f, required, 1, halfCone);
                reference += found != nullptr;
                bench::Hide(found);
            }
        });
    // Compares how many searches succeeded on each side, not which target each one chose.
    state.counters["same_answers"] = ours == reference;
    // Targets are cleared on every entity before the first delete, because an entity may be the
    // target of one that is deleted later.
    for (CBenchEntity* entity : all) entity->SetTarget(nullptr);
    for (CBenchEntity* entity : all) {
        map.RemoveLayerPart(entity);
        delete entity;
    }
}
BENCHMARK(BM_ClosestTargetSearch)->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_HistogramOfAFrame(benchmark::State& state)
{
    CFrame frame;
    frame.Create(1024, 1024, 24);
    std::mt19937 random(5);
    // The second row's offset is the row length in pixels, so any padding is counted too. With
    // rows of exactly 1024 pixels this comes to 3,145,728 bytes, the size the reference copies.
    const std::size_t bytes = std::size_t{frame.GetRowOffsets()[1]} * 1024 * 3;
    for (std::size_t i = 0; i < bytes; ++i) frame.GetPixels()[i] = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> copy(bytes);
    ColorHistogram histogram;
    benchmark::DoNotOptimize(frame.GetPixels());
    ReportSpeedRatio(
        state, "memcpy_over_histogram",
        [&] {
            // Cleared inside the timed step, so counts do not build up between runs and the
            // clearing is part of the measured time.
            histogram.Clear();
            histogram.AddFrame(frame);
            benchmark::DoNotOptimize(histogram.GetCounts());
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(copy.data(), frame.GetPixels(), bytes);
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_HistogramOfAFrame)->Unit(benchmark::kMillisecond);

}  // namespace
