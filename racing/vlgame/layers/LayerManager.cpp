/*
 * Wraps the loading and unloading of the layers in common steps, so that logging, timing and heap
 * checks happen in one place. LoadLayer and UnloadLayer run a start step, the layer's own method
 * and a finish step; bulk unloads walk a fixed order and pass over layers that are not loaded. One
 * timing record and one heap snapshot serve all layers, so a load has to finish before the next
 * one starts, and a second snapshot replaces the first.
 */
#include "racing/vlgame/layers/LayerManager.h"

#include "racing/vlgame/services/WorldServices.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/gfx/NameTables.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/vehicle/Pivot.h"

#include "platform/win32/system/Clock.h"

namespace {

vlLayerManager* g_layerManager = nullptr;

// UnloadInOrder visits only what is listed here: a new layer index left out would stay loaded
// after UnloadAll.
constexpr int kUnloadOrder[] = {
    vlLayerManager::kRaceEditor, vlLayerManager::kCarViewer, vlLayerManager::kMovie,
    vlLayerManager::kFrontEnd,   vlLayerManager::kRace,      vlLayerManager::kConditions,
    vlLayerManager::kAmbients,   vlLayerManager::kCpvs,      vlLayerManager::kCity,
};

// Load timing: the start of the current load and what it spent reading and seeking (nothing
// adds to these yet, so they stay 0).
struct LoadTiming {
    DWORD startMs = 0;
    float readMs = 0.0f;
    float seekMs = 0.0f;
};
LoadTiming  g_timing;
std::size_t g_snapshotTop = 0;

// The race, movie, front-end and race-editor layers are watched block by block.
bool WatchesBlocks(int index)
{
    // Relies on the enum order: indices 4 to 7 pass, the car viewer at 8 does not. The leak test
    // sets its own checkpoint in SnapshotHeap, which a checkpoint per layer would disturb.
    return index >= vlLayerManager::kRace && index <= vlLayerManager::kRaceEditor && !argIsSet("leaktest");
}

void ListFonts()
{
    if (vlLayerDebug().layerDebug >= 1)
        txtDumpFontTex();
}

void ShowAvailableMemory()
{
    memMemoryAllocator* heap = memMemoryAllocator::GetCurrent();
    // A 64 MB heap with its top at 48 MB prints 16.000; without a current heap the figure is 0.
    const double remaining = heap ? double(heap->GetSize() - heap->GetTop()) : 0.0;
    coreDisplayf("Available memory: %3.3f M", remaining / 1048576.0);
}

} // namespace

void vlLayerManager::Create() { g_layerManager = new ("vlLayerManager", 1) vlLayerManager; }

void vlLayerManager::Destroy()
{
    // The destructor unloads the layers while g_layerManager is still set, so GetInstance keeps
    // answering during those unloads.
    delete g_layerManager;
    g_layerManager = nullptr;
}

vlLayerManager* vlLayerManager::GetInstance() { return g_layerManager; }

// The pointers must stand in LayerIndex order, since every access goes through m_layers[index].
vlLayerManager::vlLayerManager()
    : m_layers{&m_city, &m_cpvs, &m_conditions, &m_ambients, &m_race, &m_movie, &m_frontEnd, &m_raceEditor, &m_carViewer}
{
    vlLayerDebug() = vlLayerDebugOptions();
    argGetInt("layerDebug", 0, &vlLayerDebug().layerDebug);
    argGetInt("layerHeapSanity", 0, &vlLayerDebug().layerHeapSanity);
}

// The members then go from the car viewer down to the city.
vlLayerManager::~vlLayerManager() { UnloadAll(); }

void vlLayerManager::StartLoad(int index)
{
    g_timing.readMs = g_timing.seekMs = 0.0f;
    g_timing.startMs = GetTickCount();
    coreDisplayf("\n\nStart loading %s", m_layers[index]->GetName());
    m_layers[index]->PreLoad();
    // Set after PreLoad, so that blocks made there count as old and FinishUnload does not list
    // them.
    if (WatchesBlocks(index))
        memSetCheckpoint();
    ListFonts();
    ShowAvailableMemory();
}

void vlLayerManager::FinishLoad(int index)
{
    ShowAvailableMemory();
    // The unsigned difference survives a wrap of the tick counter: a start at 0xFFFFFFF0 and an
    // end at 0x10 give 32 ms.
    coreDisplayf("\n\nDone loading %s - %.2f+%.2fms read+seek, %dms total", m_layers[index]->GetName(),
                 double(g_timing.readMs), double(g_timing.seekMs), int(GetTickCount() - g_timing.startMs));
    ListFonts();
    gfxPruneNameTables();
    if (phArchetypeMgr::Instance)
        phArchetypeMgr::Instance->UnloadAll();
    // Pivots looked up while loading may have come from resources the layer has now let go.
    ClearPivotCache();
}

void vlLayerManager::StartUnload(int index)
{
    coreDisplayf("\n\nStart unloading %s", m_layers[index]->GetName());
    ListFonts();
}

void vlLayerManager::FinishUnload(int index)
{
    coreDisplayf("\n\nDone unloading %s", m_layers[index]->GetName());
    // Runs before the leak report, so that what it frees is not listed as left behind.
    m_layers[index]->PostUnLoad();
    ListFonts();
    if (WatchesBlocks(index))
        memReportLeaks();
}

// Does not ask whether the layer is loaded already; vlGameState::LoadRace checks that before it
// calls.
void vlLayerManager::LoadLayer(int index)
{
    StartLoad(index);
    m_layers[index]->Load();
    FinishLoad(index);
}

void vlLayerManager::UnloadLayer(int index)
{
    StartUnload(index);
    m_layers[index]->Unload();
    FinishUnload(index);
}

void vlLayerManager::UnloadAll() { UnloadInOrder(false); }
void vlLayerManager::UnloadAllButCity() { UnloadInOrder(true); }

void vlLayerManager::UnloadInOrder(bool keepCity)
{
    for (int index : kUnloadOrder) {
        if (keepCity && (index == kCity || index == kCpvs))
            continue;
        if (m_layers[index]->IsLoaded())
            UnloadLayer(index);
    }
}

void vlLayerManager::SnapshotHeap()
{
    memSetCheckpoint();
    memMemoryAllocator* heap = memMemoryAllocator::GetCurrent();
    g_snapshotTop = heap ? heap->GetTop() : 0;
}

void vlLayerManager::CheckHeap()
{
    memReportLeaks();
    memMemoryAllocator* heap = memMemoryAllocator::GetCurrent();
    const std::size_t   top = heap ? heap->GetTop() : 0;
    // Any difference counts, so a top that ended lower than the snapshot is reported too.
    if (top != g_snapshotTop)
        coreErrorf("top of heap moved! Was 0x%08zxm now 0x%08zx", g_snapshotTop, top);
}
