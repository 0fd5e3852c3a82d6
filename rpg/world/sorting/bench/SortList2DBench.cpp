// The map's sort grid against the plain alternatives (Boost.Geometry's R-tree is not installed
// on the build machines, so the box and radius references are a brute-force scan over every
// part, with the same rectangle calls the grid makes):
//   - 10^5 box queries and 10^5 radius walks over 2,000 parts on a 4096 x 4096 map;
//   - name look-ups against a std::unordered_multimap keyed by the folded name;
//   - one UpdateParts step over 5,000 parts against the 1/30 s a frame's update may take.
// Each counter is the reference's time over ours (above 1: the grid is faster).
#include "bench/PairTimer.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A part covering 8 to 80 pixels each way from its position.
class CBenchPart : public CSimpleLayerPart {
    DECLARE_CLASS_INFO(CBenchPart)

public:
    ~CBenchPart() override { DestroyOwnFields(); }
    // Always succeeds, so every part has a sorting rectangle. Rectangles are half-open: a part at
    // (100, 50) of size 8 gives {100, 50, 108, 58} and covers columns 100 to 107. kPosition gives
    // a single unit square, and every other kind, sorting and bounds alike, gives the full square.
    bool GetScreenRect(RECT& out, int kind, const POINT*) const override
    {
        const LONG x = GetXInt(), y = GetYInt();
        out = kind == RectKind::kPosition ? RECT{x, y, x + 1, y + 1} : RECT{x, y, x + m_nSize, y + m_nSize};
        return true;
    }
    bool HitTest(std::int32_t, std::int32_t, int) const override { return false; }

    // A plain field: writing it re-files nothing, so it has to be set before the part is added to
    // a map.
    std::int32_t m_nSize = 8;
};

}  // namespace

IMPLEMENT_CLASS_INFO(CBenchPart, CSimpleLayerPart, 1.0f)
void CBenchPart::RegisterProperties(CClassInfo&) {}

namespace {

constexpr int kMapSize = 4096;
constexpr int kQueries = 100000;

// Whether a part's rectangle meets a search area, whose right and bottom edges belong to it.
bool Overlaps(const RECT& part, const RECT& area)
{
    // The + 1 turns the area's closed right and bottom edges into half-open ones like the part's.
    // With area.right = 100, a part whose left is 100 passes (100 < 101) and one whose left is 101
    // does not. The strict comparison also rejects an empty part rectangle.
    return std::max(part.left, area.left) < std::min(part.right, area.right + 1) &&
           std::max(part.top, area.top) < std::min(part.bottom, area.bottom + 1);
}

// Lower-cases the text, drops leading and trailing spaces and shrinks each inner run of spaces to
// one: "  GUARD  17 " becomes "guard 17". The text must not be null; an empty or all-space one
// gives an empty string.
std::string Folded(const char* text)
{
    std::string out;
    for (; *text; ++text)
        if (*text != ' ' || (!out.empty() && out.back() != ' '))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The vector only borrows the parts filed in the map, so its pointers are good only while the map
// keeps those parts.
struct SWorld {
    CLayer                   map;
    std::vector<CLayerPart*> parts;

    explicit SWorld(int count)
    {
        map.SetSize(kMapSize - 1, kMapSize - 1);
        // A fixed seed with plain remainders, as the standard fixes the engine's number sequence
        // but not the results of its distributions.
        std::mt19937 random(42);
        for (int i = 0; i < count; ++i) {
            auto* part = new CBenchPart;
            part->ResetToDefaults();
            // 8 + (0 to 72) gives sizes 8 to 80. Size, position and name are all set before
            // AddLayerPart, so the part is filed with its final rectangle and name.
            part->m_nSize = 8 + static_cast<int>(random() % 73);
            part->SetPosition(static_cast<float>(random() % kMapSize), static_cast<float>(random() % kMapSize));
            // Names repeat every 500 parts: a world of 2000 has four parts of each name, one of
            // 5000 has ten.
            part->SetName(("Guard " + std::to_string(i % 500)).c_str());
            map.AddLayerPart(part);
            parts.push_back(part);
        }
    }
};

std::vector<RECT> QueryBoxes()
{
    std::mt19937 random(7);
    std::vector<RECT> boxes(kQueries);
    for (RECT& box : boxes) {
        // Sides run from 32 to 255, so a box may reach past the map's edge, up to 4095 + 255 =
        // 4350.
        const LONG x = random() % kMapSize, y = random() % kMapSize, size = 32 + random() % 224;
        box = {x, y, x + size, y + size};
    }
    return boxes;
}

void BM_BoxQueries(benchmark::State& state)
{
    SWorld world(2000);
    std::vector<RECT> boxes = QueryBoxes();
    benchmark::DoNotOptimize(boxes.data());
    CObjectList found;
    std::vector<CLayerPart*> scanned;
    // Room for every part up front, so the timed scan never has to grow the vector.
    scanned.reserve(2000);
    std::size_t total = 0, reference = 0;
    ReportSpeedRatio(
        state, "brute_force_over_grid",
        [&] {
            for (const RECT& box : boxes) {
                world.map.GetSortList().AreaQuery(found, &box, RectKind::kBounds, 0, 0, 0);
                total += found.GetCount();
            }
            benchmark::ClobberMemory();
        },
        [&] {
            for (const RECT& box : boxes) {
                scanned.clear();
                for (CLayerPart* part : world.parts) {
                    RECT sorting, own;
                    // For these parts both kinds give the same rectangle, so the second test
                    // changes the cost of the scan and not its result.
                    if (part->GetScreenRect(sorting, RectKind::kSorting, nullptr) && Overlaps(sorting, box) &&
                        part->GetScreenRect(own, RectKind::kBounds, nullptr) && Overlaps(own, box))
                        scanned.push_back(part);
                }
                reference += scanned.size();
            }
            benchmark::ClobberMemory();
        });
    bench::Hide(total);
    bench::Hide(reference);
    // Compares the hits summed over all runs, not which parts were found; it holds only if both
    // lambdas ran equally often.
    state.counters["same_answers"] = total == reference;
}
BENCHMARK(BM_BoxQueries)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_RadiusQueries(benchmark::State& state)
{
    SWorld world(2000);
    std::vector<RECT> boxes = QueryBoxes();
    benchmark::DoNotOptimize(boxes.data());
    std::size_t total = 0, reference = 0;
    ReportSpeedRatio(
        state, "brute_force_over_grid",
        [&] {
            for (const RECT& box : boxes) {
                const SFloatPoint centre{static_cast<float>(box.left), static_cast<float>(box.top)};
                // The callback captures nothing, as it must convert to a plain function pointer;
                // the counter travels through the argument pointer instead. Each box is reused as
                // a circle: its top left corner is the centre and its width the radius.
                world.map.GetSortList().RadiusWalk(
                    [](CLayerPart*, float, void* count) { ++*static_cast<std::size_t*>(count); }, &total, centre,
                    nullptr, static_cast<float>(box.right - box.left), kMapVerticalScale, RectKind::kPosition, 0, 0,
                    0, false, nullptr);
            }
            benchmark::ClobberMemory();
        },
        [&] {
            for (const RECT& box : boxes) {
                const float cx = static_cast<float>(box.left), cy = static_cast<float>(box.top);
                const float r = static_cast<float>(box.right - box.left);
                // Rounded outwards so that a fractional edge cuts nothing off. A part must pass
                // this box as well as the distance test below.
                const RECT area{static_cast<LONG>(std::floor(cx - r)), static_cast<LONG>(std::floor(cy - r * kMapVerticalScale)),
                                static_cast<LONG>(std::ceil(cx + r)), static_cast<LONG>(std::ceil(cy + r * kMapVerticalScale))};
                for (CLayerPart* part : world.parts) {
                    RECT sorting, own;
                    if (!part->GetScreenRect(sorting, RectKind::kSorting, nullptr) || !Overlaps(sorting, area) ||
                        !part->GetScreenRect(own, RectKind::kPosition, nullptr) || !Overlaps(own, area))
                        continue;
                    SFloatPoint p;
                    part->GetMapPosition(p);
                    const float dx = p.x - cx, dy = (p.y - cy) * kMapVerticalScale;
                    // Compares squares, which spares a square root, and adds 1 or 0. A part
                    // exactly on the circle counts: with r = 50, dx = 30 and dy = 40, 900 + 1600
                    // equals 2500.
                    reference += dx * dx + dy * dy <= r * r;
                }
            }
            benchmark::ClobberMemory();
        });
    bench::Hide(total);
    state.counters["same_answers"] = total == reference;
}
BENCHMARK(BM_RadiusQueries)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_NameQueries(benchmark::State& state)
{
    SWorld world(2000);
    std::unordered_multimap<std::string, CLayerPart*> byName;
    for (CLayerPart* part : world.parts) byName.emplace(Folded(part->GetName()), part);
    std::vector<std::string> names;
    std::mt19937 random(3);
    // Numbers run to 599 but parts stop at "Guard 499", so about one look-up in six finds nothing.
    // The capitals and extra spaces make a match depend on folding.
    for (int i = 0; i < 2000; ++i) names.push_back("  GUARD  " + std::to_string(random() % 600) + " ");
    benchmark::DoNotOptimize(names.data());
    CObjectList found;
    std::size_t total = 0, reference = 0;
    ReportSpeedRatio(
        state, "multimap_over_grid",
        [&] {
            for (const std::string& name : names) {
                world.map.GetSortList().NameQuery(found, name.c_str(), 0, 0, 0);
                total += found.GetCount();
            }
            benchmark::ClobberMemory();
        },
        [&] {
            for (const std::string& name : names) {
                // The query name is folded inside the timed loop, while the map's keys were folded
                // before timing began.
                auto range = byName.equal_range(Folded(name.c_str()));
                // Reading the stored pointer makes the walk visit each match rather than just take
                // the range.
                for (auto it = range.first; it != range.second; ++it) reference += it->second != nullptr;
            }
            benchmark::ClobberMemory();
        });
    bench::Hide(total);
    state.counters["same_answers"] = total == reference;
}
BENCHMARK(BM_NameQueries)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_UpdatePartsAgainstAFrame(benchmark::State& state)
{
    SWorld world(5000);
    CObjectList all;
    for (CLayerPart* part : world.parts) all.Append(part);
    double seconds = 0;
    int steps = 0;
    for (auto _ : state) {
        // Timed by hand because the counter below needs the mean seconds of a step.
        const auto start = std::chrono::steady_clock::now();
        world.map.GetSortList().UpdateParts(all, 1.0f / 30);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++steps;
        benchmark::ClobberMemory();
    }
    // How many such steps fit in the 1/30 s of one update.
    state.counters["frame_over_step"] = seconds > 0 ? (1.0 / 30) / (seconds / steps) : 0;
}
BENCHMARK(BM_UpdatePartsAgainstAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
