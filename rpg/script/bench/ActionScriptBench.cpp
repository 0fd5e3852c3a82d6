// The action queue and the target-text resolver against plain alternatives:
//   - one update of a queue of 10,000 items (due times spread over 10 s, so about 33 fall due
//     in a 1/30 s step and are replaced) against a std::multimap keyed by the absolute due time;
//   - resolving "Guard#1-50#" on a map of 5,000 parts against a brute-force scan of every part's
//     name for each of the 50 names;
//   - one update of 500 touching ovals with 200 players moving among them against a brute-force
//     scan of every mover's distance for every oval.
// "ref_over_ours" is the reference's time over ours (above 1: ours is faster); "frame_over_ours"
// is 1/30 s over our time, the share of a frame's update the work takes.
#include "bench/PairTimer.h"
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/script/Action.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/targets/TargetText.h"
#include "rpg/script/triggers/TouchingTriggerAI.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// One update at 30 a second; it is both the simulated step and the numerator of every
// frame_over_ours figure.
constexpr float kStep = 1.0f / 30;

// Counts its runs; nothing else.
class CBenchAction : public CAction {
    DECLARE_CLASS_INFO(CBenchAction)
public:
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        ++s_nRuns;
        return true;
    }
    // One counter serves all instances, so runs from the queue and runs from the reference add to
    // the same total.
    static inline std::uint64_t s_nRuns = 0;
};

// A minimal concrete part: an 8 by 8 rectangle starting at its position, which no hit test ever
// finds.
class CBenchPart : public CSimpleLayerPart {
    DECLARE_CLASS_INFO(CBenchPart)
public:
    ~CBenchPart() override { DestroyOwnFields(); }
    bool GetScreenRect(RECT& out, int, const POINT*) const override
    {
        out = {GetXInt(), GetYInt(), GetXInt() + 8, GetYInt() + 8};
        return true;
    }
    bool HitTest(std::int32_t, std::int32_t, int) const override { return false; }
};

}  // namespace

IMPLEMENT_CLASS_INFO(CBenchAction, CAction, 1.0f)
void CBenchAction::RegisterProperties(CClassInfo&) {}
IMPLEMENT_CLASS_INFO(CBenchPart, CSimpleLayerPart, 1.0f)
void CBenchPart::RegisterProperties(CClassInfo&) {}

namespace {

// Both sides start from the same due times and are topped up to kItems after each step, so neither
// gets cheaper as the run goes on. The fixed seed repeats the same times on a given library.
void BM_QueueUpdate(benchmark::State& state)
{
    constexpr int   kItems = 10000;
    constexpr float kSpread = 10.0f;
    CLayer          map;
    CActionQueue&   queue = map.GetActionQueue();
    // Keys are absolute times, so a step need not touch waiting entries, whereas the queue counts
    // every item down. A multimap keeps entries whose times are equal.
    std::multimap<double, std::unique_ptr<CAction>> reference;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> due(0.0f, kSpread);
    for (int i = 0; i < kItems; ++i) {
        const float time = due(random);
        // The queue takes ownership of the action. With no target, a due item runs through
        // ExecuteWithOwner on the queue's map.
        queue.AddAction(time, nullptr, nullptr, nullptr, nullptr, new CBenchAction);
        reference.emplace(time, std::make_unique<CBenchAction>());
    }
    double now = 0.0;
    float  step = kStep;

    const auto ours = [&] {
        bench::Hide(step);
        queue.Update(step);
        // Refilling after the update gives each replacement a full kSpread to wait, which keeps
        // the due times spread out. At one step per iteration, 3000 iterations cover 100 s, so an
        // item slot turns over about ten times.
        for (std::uint32_t count = queue.GetCount(); count < kItems; ++count)
            queue.AddAction(kSpread, nullptr, nullptr, nullptr, nullptr, new CBenchAction);
        benchmark::ClobberMemory();
    };
    const auto plain = [&] {
        bench::Hide(step);
        now += step;
        int ran = 0;
        // The earliest time is at the front, so the loop stops at the first entry not yet due. The
        // entry owns its action and must be erased only after Execute returns.
        while (!reference.empty() && reference.begin()->first <= now) {
            reference.begin()->second->Execute(&map, nullptr, nullptr, nullptr);
            reference.erase(reference.begin());
            ++ran;
        }
        for (; ran > 0; --ran) reference.emplace(now + kSpread, std::make_unique<CBenchAction>());
        benchmark::ClobberMemory();
    };
    const double seconds = ReportSpeedRatio(state, "ref_over_ours", ours, plain);
    // Seconds is divided by the iteration count to get the time of one update. For example, 0.3 s
    // over 3000 iterations is 0.1 ms, and 1/30 s over that is about 333. A zero time reports 0
    // instead of dividing by it.
    state.counters["frame_over_ours"] = seconds > 0 ? kStep / (seconds / static_cast<double>(state.iterations())) : 0;
    state.counters["items"] = queue.GetCount();
}
BENCHMARK(BM_QueueUpdate)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_ResolveGuardRange(benchmark::State& state)
{
    constexpr int kParts = 5000;
    CLayer map;
    map.SetSize(4000, 4000);
    std::vector<CLayerPart*> parts;
    std::mt19937 random(11);
    for (int i = 0; i < kParts; ++i) {
        auto* part = new CBenchPart;
        part->ResetToDefaults();
        // Coordinates run from 0 to 3989, so an 8 unit rectangle ends at 3997 at the latest,
        // inside the 4000 unit map.
        part->SetPosition(static_cast<float>(random() % 3990), static_cast<float>(random() % 3990));
        // Numbers repeat after 999, so 5000 parts give each name to five of them: Guard7 goes to
        // parts 7, 1007, 2007, 3007 and 4007.
        part->SetName(("Guard" + std::to_string(i % 1000)).c_str());
        map.AddLayerPart(part);
        parts.push_back(part);
    }
    std::string text = "Guard#1-50#";
    CObjectList found;
    std::vector<CLayerPart*> plainFound;
    std::size_t oursCount = 0, plainCount = 0;

    const auto ours = [&] {
        benchmark::DoNotOptimize(text.data());
        ResolveTargetText(&map, text.c_str(), nullptr, nullptr, found);
        oursCount = found.GetCount();
        benchmark::ClobberMemory();
    };
    const auto plain = [&] {
        benchmark::DoNotOptimize(text.data());
        plainFound.clear();
        // Each pass makes 50 times 5000, or 250,000, name comparisons and collects the matches
        // grouped by name.
        for (int n = 1; n <= 50; ++n) {
            const std::string name = "Guard" + std::to_string(n);
            for (CLayerPart* part : parts)
                if (StrCompareLoose(part->GetName(), name.c_str()) == 0) plainFound.push_back(part);
        }
        plainCount = plainFound.size();
        benchmark::ClobberMemory();
    };
    const double seconds = ReportSpeedRatio(state, "ref_over_ours", ours, plain);
    state.counters["frame_over_ours"] = seconds > 0 ? kStep / (seconds / static_cast<double>(state.iterations())) : 0;
    // Reads 1 when both sides found 250 parts, which is 50 names with five parts each. Changing
    // kParts, the modulus or the range in the text means changing 250 too. The counts are
    // compared, not the parts or their order.
    state.counters["same_answers"] = oursCount == plainCount && oursCount == 250;
}
BENCHMARK(BM_ResolveGuardRange)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_TouchingOvals(benchmark::State& state)
{
    constexpr int   kOvals = 500, kMovers = 200;
    constexpr float kSide = 4000.0f;
    // The movers get this category bit below; the posts that carry the ovals do not.
    const std::uint32_t player = GetOrRegisterCategoryBit("Player");
    CLayer map;
    map.SetSize(static_cast<std::int32_t>(kSide), static_cast<std::int32_t>(kSide));
    std::mt19937 random(13);
    // Starting places keep 20 units from each edge, the same margin the movement step enforces.
    std::uniform_real_distribution<float> place(20.0f, kSide - 20.0f);
    std::vector<std::pair<CLayerPart*, CTouchingOvalTriggerAI*>> ovals;
    for (int i = 0; i < kOvals; ++i) {
        auto* post = new CBenchPart;
        post->ResetToDefaults();
        post->SetPosition(place(random), place(random));
        auto* oval = new CTouchingOvalTriggerAI;
        oval->ResetToDefaults();
        oval->m_pEnterAction = new CBenchAction;
        oval->m_pExitAction = new CBenchAction;
        post->AddAI(oval);
        map.AddLayerPart(post);
        ovals.emplace_back(post, oval);
    }
    std::vector<CLayerPart*> movers;
    for (int i = 0; i < kMovers; ++i) {
        auto* mover = new CBenchPart;
        mover->ResetToDefaults();
        mover->AddFlags(player);
        mover->SetPosition(place(random), place(random));
        map.AddLayerPart(mover);
        movers.push_back(mover);
    }
    std::vector<std::pair<float, float>> velocities;
    std::uniform_real_distribution<float> speed(-100.0f, 100.0f);
    for (int i = 0; i < kMovers; ++i) velocities.emplace_back(speed(random), speed(random));
    int update = 0;
    std::size_t touched = 0;

    const auto ours = [&] {
        // Game time advances by one step before anything moves, so the movers and the ovals see
        // the new time within the same update.
        CLayerHolder::SetGameTime(++update * kStep);
        for (int i = 0; i < kMovers; ++i) {
            const float x = movers[i]->GetX() + velocities[i].first * kStep;
            const float y = movers[i]->GetY() + velocities[i].second * kStep;
            // Each axis is checked alone, and a move past the margin is dropped for that axis
            // only. From x 3979 at 60 units a second the next x is 3981, beyond 3980, so x stays
            // while y may still change. The velocity is not reversed.
            movers[i]->SetPosition(x < 20 || x > kSide - 20 ? movers[i]->GetX() : x, y < 20 || y > kSide - 20 ? movers[i]->GetY() : y);
        }
        for (auto& [post, oval] : ovals) oval->Update(post, kStep);
        benchmark::ClobberMemory();
    };
    // The reference reads the positions the movers have at that moment and does not move them; the
    // cost of moving is counted in ours alone.
    const auto plain = [&] {
        touched = 0;
        for (auto& [post, oval] : ovals) {
            const float rx = oval->m_fXRadius, ry = rx * oval->GetYXRatio();
            for (CLayerPart* mover : movers) {
                // Dividing by the radii turns the oval into a unit circle. With radii 40 and 20,
                // an offset of (20, 10) gives 0.25 + 0.25 = 0.5 and is inside, while (40, 10)
                // gives 1.25 and is outside.
                const float dx = (mover->GetX() - post->GetX()) / rx, dy = (mover->GetY() - post->GetY()) / ry;
                // The comparison adds 0 or 1, and a mover exactly on the edge counts as touching.
                touched += dx * dx + dy * dy <= 1.0f;
            }
        }
        bench::Hide(touched);
        benchmark::ClobberMemory();
    };
    const double seconds = ReportSpeedRatio(state, "ref_over_ours", ours, plain);
    state.counters["frame_over_ours"] = seconds > 0 ? kStep / (seconds / static_cast<double>(state.iterations())) : 0;
    // The game time is static state of CLayerHolder and outlives this map, so it is put back to
    // zero for whatever runs next.
    CLayerHolder::SetGameTime(0.0);
}
BENCHMARK(BM_TouchingOvals)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
