// Layers and the layer manager over a small heap of their own: the leak check after an unload,
// the manager's load and unload steps with their logs and block listings, the bulk unloads,
// the heap snapshot and the leak-test cycle.

#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/memory/MemoryAllocator.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Layers = vlLayerManager;

// A layer whose load runs a piece of test code.
class TestLayer : public vlLayer {
public:
    explicit TestLayer(const char* name) : m_name(name) {}
    const char* GetName() const override { return m_name; }
    void        Load() override
    {
        if (onLoad)
            onLoad();
        vlLayer::Load();
    }
    std::function<void()> onLoad;

private:
    const char* m_name;
};

class LayerManager : public ShellTest {
protected:
    static constexpr std::size_t kHeapSize = 1 << 20;
    static constexpr std::size_t kBlock = 256;   // above the small-block pools

    void SetUp() override
    {
        ShellTest::SetUp();
        gfxStartTextures();   // as the game's start does, before any layer loads
        gfxStartModels();
        heap.Init(region->bytes, kHeapSize, true, false);
        memMemoryAllocator::SetCurrent(&heap);
    }
    void TearDown() override
    {
        vlLayerManager::Destroy();
        HashTable::KillAll();   // as when the engine heap goes: what the layers left in the tables
        memMemoryAllocator::SetCurrent(nullptr);
        gfxStopTextures();
        ShellTest::TearDown();
    }
    void* Allocate() { return heap.Allocate(kBlock, 0, "leaky.cpp", 7); }
    // A full cycle of one layer with the manager's checks: before the load, the load, the
    // unload and the check after it.
    void Cycle(vlLayer& layer)
    {
        layer.PreLoad();
        layer.Load();
        layer.Unload();
        layer.PostUnLoad();
    }
    vlLayerManager& Manager()
    {
        if (!vlLayerManager::GetInstance())
            vlLayerManager::Create();
        return *vlLayerManager::GetInstance();
    }
    // The layer names in the order of the lines that begin with `prefix`.
    std::vector<std::string> Logged(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (size_t at = console.find(prefix); at != std::string::npos; at = console.find(prefix, at + 1)) {
            const size_t start = at + prefix.size();
            names.push_back(console.substr(start, console.find_first_of("{\n", start) - start));
        }
        return names;
    }

    struct alignas(16) Region {
        std::uint8_t bytes[kHeapSize];
    };
    std::unique_ptr<Region> region = std::make_unique<Region>();
    memMemoryAllocator      heap;
};

TEST_F(LayerManager, UnloadReportsTheMemoryALayerKept)
{
    // kFreesTop: the block at the heap's top before the load is freed while the layer is loaded,
    // which lowers the top without the layer keeping anything.
    enum Leak { kNone, kAtTop, kBelowTop, kFreesTop };
    const struct {
        Leak        leak;
        const char* name;
        const char* options;
        const char* message;   // empty: no report
        bool        fatal;
    } cases[] = {
        {kNone, "race", "-assertOnLeak", "", false},
        {kFreesTop, "race", "-assertOnLeak", "", false},
        {kAtTop, "race", "", "Top of Heap does not match prior to layer\n                               loading. 0x", false},
        {kBelowTop, "race", "", "free memory does not match free memory prior\nto layer loading (", false},
        {kBelowTop, "race", "", " bytes -- 0.25K difference)\nThis may be due", false},   // the hole's 256 bytes
        {kAtTop, "race", "-noleakcheck", "", false},
        {kAtTop, "race", "-assertOnLeakNotFE", "Heap Memory Leaks detected", true},
        {kBelowTop, "frontend", "-assertOnLeakNotFE", "free memory does not match free memory prior", false},
        {kBelowTop, "frontend", "-assertOnLeak", "Heap Memory Leaks detected", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.options << " leak " << c.leak);
        heap.Init(region->bytes, kHeapSize, true, false);
        argFreeAll();
        argParseString((std::string("vl2 ") + c.options).c_str());
        console.clear();
        // A hole below the top that a block made during the load can fill, and a block that
        // keeps the heap's top above it.
        void* hole = Allocate();
        void* above = Allocate();
        heap.Free(hole, 0);
        TestLayer layer(c.name);
        void*     kept = nullptr;
        layer.onLoad = [&] {
            if (c.leak == kFreesTop) {
                heap.Free(above, 0);
                above = nullptr;
            } else if (c.leak != kNone)
                kept = c.leak == kAtTop ? heap.Allocate(20000, 0, "leaky.cpp", 7) : Allocate();
        };
        const auto exit = CatchProcessExit([&] { Cycle(layer); });
        EXPECT_EQ(exit.has_value(), c.fatal);
        if (*c.message) {
            EXPECT_TRUE(Printed(c.message)) << console;
        } else {
            EXPECT_FALSE(Printed("PostUnLoad")) << console;
        }
        if (c.leak == kAtTop && !c.fatal && !argIsSet("noleakcheck")) {
            EXPECT_TRUE(Printed("leaky.cpp"));   // the blocks above the old top are listed
        }
        if (kept)
            heap.Free(kept, 0);
        if (above)
            heap.Free(above, 0);
    }
}

TEST_F(LayerManager, LockedHeapReusesNothingBelowTheLayersStart)
{
    argParseString("vl2 -lockheap");
    void* hole = Allocate();
    void* above = Allocate();
    heap.Free(hole, 0);
    TestLayer layer("race");
    void*     made = nullptr;
    layer.onLoad = [&] { made = Allocate(); };
    layer.PreLoad();
    EXPECT_TRUE(Printed("Setting the heap water mark to 0x"));
    layer.Load();
    EXPECT_GT(made, above);   // not in the hole
    heap.Free(made, 0);
    layer.Unload();
    layer.PostUnLoad();
    EXPECT_EQ(heap.GetReuseFloor(), nullptr);
    EXPECT_EQ(Allocate(), hole);
}

TEST_F(LayerManager, StepsLogEachLoadAndListTheBlocksOfTheWatchedLayers)
{
    const struct {
        int         index;
        const char* options;
        bool        listsBlocks;
        bool        heapCheck;
        bool        fonts;
    } cases[] = {
        {Layers::kRace, "", true, true, true},
        {Layers::kRaceEditor, "-layerDebug=0", true, true, false},
        {Layers::kCarViewer, "", false, true, true},
        {Layers::kCity, "-layerHeapSanity=0", false, false, true},
        {Layers::kMovie, "-leaktest", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        argFreeAll();
        argParseString((std::string("vl2 ") + c.options).c_str());
        vlLayerManager::Destroy();
        console.clear();
        Manager().LoadLayer(c.index);
        Manager().UnloadLayer(c.index);
        const std::string name = Manager().GetLayer(c.index)->GetName();
        EXPECT_TRUE(Printed("Start loading " + name));
        EXPECT_TRUE(Printed("Available memory: "));
        EXPECT_TRUE(Printed("Done loading " + name + " - 0.00+0.00ms read+seek, "));
        EXPECT_TRUE(Printed("Start unloading " + name));
        EXPECT_TRUE(Printed("Done unloading " + name));
        EXPECT_EQ(Printed("Number of leaks"), c.listsBlocks);
        EXPECT_EQ(Printed("vlLayer:Unload - heap sanity check"), c.heapCheck);
        EXPECT_EQ(Printed("Font list is empty"), c.fonts);
        EXPECT_FALSE(Printed("PostUnLoad")) << console;
    }
}

TEST_F(LayerManager, BulkUnloadsFollowTheUnloadOrder)
{
    for (int i = 0; i < Layers::kCount; ++i)
        Manager().LoadLayer(i);
    console.clear();
    Manager().UnloadAllButCity();
    EXPECT_EQ(Logged("Start unloading "), (std::vector<std::string>{"race editor", "carviewer", "movie", "frontend",
                                                                   "race", "conditions", "ambients"}));
    EXPECT_TRUE(Manager().IsLoaded(Layers::kCity));
    EXPECT_TRUE(Manager().IsLoaded(Layers::kCpvs));

    console.clear();
    vlLayerManager::Destroy();   // unloads what is left
    EXPECT_EQ(Logged("Start unloading "), (std::vector<std::string>{"cpvs", "city"}));
}

TEST_F(LayerManager, OnlyTheCityAndTheVisibilityDataReload)
{
    Manager().GetLayer(Layers::kCpvs)->Reload();
    Manager().GetLayer(Layers::kCity)->Reload();
    EXPECT_FALSE(Printed("not implemented"));
    Manager().GetLayer(Layers::kRace)->Reload();
    EXPECT_TRUE(Printed("vlLayer::Reload() - not implemented"));
}

TEST_F(LayerManager, HeapCheckReportsAMovedTop)
{
    Manager().SnapshotHeap();
    Manager().CheckHeap();
    EXPECT_FALSE(Printed("top of heap moved"));
    const std::size_t before = heap.GetTop();
    void*             block = Allocate();
    Manager().CheckHeap();
    char message[80];
    std::snprintf(message, sizeof message, "top of heap moved! Was 0x%08zxm now 0x%08zx", before, before + kBlock + 16);
    EXPECT_TRUE(Printed(message));
    EXPECT_TRUE(Printed("leaky.cpp"));
    heap.Free(block, 0);
}

TEST_F(LayerManager, LeakTestCyclesTheLayersAroundTheMeasuredOneAndEnds)
{
    const struct {
        const char*              options;
        std::vector<std::string> loads;
        const char*              checkedAfter;   // the unload after which the heap is checked
    } cases[] = {
        {"", {"city", "cpvs", "ambients", "conditions", "race"}, "Done unloading city"},
        {"-lt_unload=race", {"city", "cpvs", "ambients", "conditions", "race"}, "Done unloading race"},
        {"-lt_unload=cpvs -lt_stopatambients", {"city", "cpvs", "ambients"}, "Done unloading cpvs"},
        {"-lt_unload=banana -lt_stopatcity", {"city"}, "Done unloading city"},
        {"-lt_stopatfe", {"frontend"}, "Done unloading frontend"},
        {"-lt_stopatfe -nofe -lt_stopatconditions", {"city", "cpvs", "ambients", "conditions"}, "Done unloading city"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        argFreeAll();
        argParseString((std::string("vl2 -leaktest ") + c.options).c_str());
        Manager().LoadLayer(Layers::kFrontEnd);
        console.clear();
        EXPECT_EQ(CatchProcessExit([&] { Manager().RunLeakTest(); }), std::optional<UINT>(0));
        EXPECT_EQ(Logged("Start loading "), c.loads);
        EXPECT_EQ(Logged("Start unloading ").size(), c.loads.size() + 1);   // the front end first
        // The only block listing is the heap check's, right after the measured layer's unload.
        const size_t listing = console.find("Number of leaks");
        ASSERT_NE(listing, std::string::npos);
        EXPECT_EQ(console.find("Number of leaks", listing + 1), std::string::npos);
        const size_t unloaded = console.rfind(c.checkedAfter);
        ASSERT_NE(unloaded, std::string::npos);
        EXPECT_GT(listing, unloaded);
        EXPECT_LT(listing, console.find("Start unloading", unloaded));
        EXPECT_EQ(Printed("unknown -lt_unload option specified, banana, using 'city'"),
                  std::string(c.options).find("banana") != std::string::npos);
    }
}

TEST_F(LayerManager, ResourceFilesAreOpenedForTheShiplist)
{
    Write("track.rsc", "resources");
    vlLayer::LogResourceForShiplist("track");
    EXPECT_FALSE(Printed("track.rsc) failed"));
    EXPECT_TRUE(Printed("Warning: vlLayer::LogResourceForShiplist(track.rnt) failed"));
}

} // namespace
