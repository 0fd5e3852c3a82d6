// Posting an event to 1,000 handlers against a plain vector of std::function observers bound to
// their objects (the dispatch a signal library does; Boost.Signals2 is not among the tree's packages), finding
// elements by name in a 5,000-element root against a std::unordered_map looked up by views (both
// pairs timed side by side, with the control), and drawing a 200-element screen into the text
// recorder, reported against a 1/60 s frame.

#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/text/GfxText.h"
#include "racing/zel/src/text/tests/TextTestSupport.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Group.h"
#include "racing/zel/src/ui/Text.h"

namespace {

class Counter : public uiWidget {
public:
    explicit Counter(const char* name) : uiWidget(name, nullptr, true, true) {}
    void HandleEvent(uiWidget*, std::uint32_t, uiEventData*) override { ++count; }
    std::int64_t count = 0;
};

// Both sides in every iteration (PairTimer.h): ours_ns and ref_ns per post of 1,000 handlers,
// ours_over_ref and the control.
void BM_PostTo1000Handlers(benchmark::State& state)
{
    uiRef<uiBase>               root(new uiBase);
    uiRef<Counter>              sender(new Counter("Sender"));
    // Each observer is bound to its own separately allocated element, as a signal's slots are
    // bound to the objects that connect them: both sides call a virtual handler on 1,000 objects
    // spread over the heap. A target and an observed element are made one after the other, so
    // that neither side's elements lie closer together than the other's.
    std::vector<uiRef<Counter>>                     targets;
    std::vector<uiRef<Counter>>                     observed;
    std::vector<std::function<void(std::uint32_t)>> observers;
    for (int i = 0; i < 1000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "T%d", i);
        targets.emplace_back(new Counter(name));
        sender->AddEventHandlerForElement(targets.back().Get(), 0xC0001234, &uiWidget::StandardHandler);
        std::snprintf(name, sizeof name, "O%d", i);
        observed.emplace_back(new Counter(name));
        // Bound through the element's base class, as our handler table reaches its targets: the
        // handler stays a virtual call (through Counter* GCC turned it into an inlined increment).
        observers.emplace_back([element = static_cast<uiWidget*>(observed.back().Get())](std::uint32_t id) {
            element->HandleEvent(nullptr, id, nullptr);
        });
    }
    // Each timed call makes kPosts posts, so that reading the clock (a system call here, about as
    // long as one plain post) weighs little beside either side.
    constexpr int kPosts = 16;
    ComparePair(
        state, kPosts,
        [&] {
            for (int post = 0; post < kPosts; ++post)
                sender->PostEvent(0xC0001234);
        },
        [&] {
            for (int post = 0; post < kPosts; ++post)
                for (auto& observer : observers)
                    observer(0xC0001234);
        });
    bench::Hide(targets.back()->count);
    bench::Hide(observed.back()->count);
}
BENCHMARK(BM_PostTo1000Handlers);

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i)
    {
        char name[32];   // formatted, not concatenated: GCC 12 warns about std::string's operator+
        std::snprintf(name, sizeof name, "Screen_Element_%d", i * 7919 % 5000);
        names.emplace_back(name);
    }
    return names;
}

// The reference's names: hashed as views, so that a look-up by a view allocates nothing.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Each side looks all 5,000 names up once an iteration, from the same C strings, the reference in
// a std::unordered_map of strings looked up by views (no string made per look-up): ours_ns and
// ref_ns per look-up, ours_over_ref and the control. Before timing, one pass of each must find
// every name.
void BM_RootFindChild5000(benchmark::State& state)
{
    coreSetOutputMask(0);
    uiRef<uiBase>               root(new uiBase);
    const std::vector<std::string> names = Names();
    std::vector<uiRef<Counter>> elements;
    for (const std::string& name : names)
        elements.emplace_back(new Counter(name.c_str()));
    std::unordered_map<std::string, void*, NameHash, std::equal_to<>> map;
    for (const std::string& name : names)
        map.emplace(name, nullptr);
    std::size_t ours = 0, reference = 0;
    for (const std::string& name : names) {
        ours += root->FindChild(name.c_str()) ? 1 : 0;
        reference += map.find(std::string_view(name.c_str())) != map.end() ? 1 : 0;
    }
    if (ours != names.size() || reference != names.size()) {
        state.SkipWithError("a name was not found");
        return;
    }
    ComparePair(
        state, static_cast<double>(names.size()),
        [&] {
            for (const std::string& name : names)
                benchmark::DoNotOptimize(root->FindChild(name.c_str()));
        },
        [&] {
            for (const std::string& name : names)
                benchmark::DoNotOptimize(map.find(std::string_view(name.c_str())));
        });
}
BENCHMARK(BM_RootFindChild5000);

class TextScreen : public uiGroup {
public:
    TextScreen() : uiGroup("Bench", 0) {}
    void BuildContents() override
    {
        for (int i = 0; i < 200; ++i) {
            auto* text = new uiDynamicText(10 + i % 20 * 30, 10 + i / 20 * 40, i, "Lap 1 of 3", 16);
            text->SetFont(0);
            text->SetShadowEnabled(i % 2 == 0);
        }
    }
    void UnbuildContents() override {}
};

void BM_Draw200ElementScreen(benchmark::State& state)
{
    coreSetOutputMask(0);
    std::vector<TestGlyph> glyphs;
    for (std::uint32_t c = 32; c < 127; ++c)
        glyphs.push_back({c, 0, 0, 8, 12, 0, 0});
    FontFile(1.02f, 16, 1, 6, glyphs, {static_cast<std::uint32_t>(glyphs.size())}).Save("arial12.fonttex");
    uiRef<uiBase>     root(new uiBase);
    uiRef<TextScreen> screen(new TextScreen);
    root->Update();
    for (auto _ : state) {
        gfxRecorded().draws.clear();
        root->Update();
        root->DoRendering();
    }
    // The share of a 1/60 s frame that one update and draw takes (printed with an SI prefix:
    // "6m" is 0.006 of a frame).
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    screen->Destroy();
}
BENCHMARK(BM_Draw200ElementScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
