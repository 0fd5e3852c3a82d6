/*
 * Measures what a layer takes from the current heap and gives back. PreLoad and PostUnLoad work as
 * a pair around a derived layer's Load and Unload: the first stores marks in the object, the
 * second compares the heap with them and reports any shortfall. The base Load and Unload only flip
 * the loaded flag and run the optional heap check, so a derived layer calls them last, when its
 * own work is done. The option lockheap is read at both ends and must not change in between, since
 * one end saves the reuse floor and the other restores it.
 */
#include "racing/vlgame/layers/Layer.h"

#include "racing/vlgame/config/Config.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/MemoryAllocator.h"

#include <cstring>

namespace {

vlLayerDebugOptions g_debug;

void HeapSanityCheck(const char* label)
{
    if (g_debug.layerHeapSanity <= 0)
        return;
    coreDisplayf("%s", label);
    if (memMemoryAllocator* heap = memMemoryAllocator::GetCurrent())
        heap->Check();
    coreDisplayf(" - done");
}

const std::uint8_t* TopOf(memMemoryAllocator& heap) { return heap.GetBase() + heap.GetTop(); }


// Widened to match the %llx in the messages, whatever the size of a pointer.
unsigned long long Address(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

void LogOneResource(const char* name, const char* extension)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    // A missing asset manager takes the same path as a file that does not open: one warning, and
    // the caller goes on to the next extension.
    Stream*          file = assets ? assets->Open("", name, extension) : nullptr;
    if (!file) {
        coreWarningf("vlLayer::LogResourceForShiplist(%s.%s) failed", name, extension);
        return;
    }
    file->Close();
}

} // namespace

vlLayerDebugOptions& vlLayerDebug() { return g_debug; }

void vlLayer::Load()
{
    HeapSanityCheck("vlLayer:Load - heap sanity check");
    m_loaded = true;
}

void vlLayer::Unload()
{
    m_loaded = false;
    HeapSanityCheck("vlLayer:Unload - heap sanity check");
}

void vlLayer::Reload() { coreErrorf("vlLayer::Reload() - not implemented"); }

void vlLayer::PreLoad()
{
    memMemoryAllocator* heap = memMemoryAllocator::GetCurrent();
    if (!heap)
        return;
    m_topBeforeLoad = TopOf(*heap);
    m_freeBeforeLoad = vlConfig::GetHeapFreeBytes();
    if (argIsSet("lockheap")) {
        coreDisplayf("Setting the heap water mark to 0x%08llx", Address(m_topBeforeLoad));
        m_savedWaterMark = heap->GetReuseFloor();
        heap->SetReuseFloor(m_topBeforeLoad);
    }
}

void vlLayer::PostUnLoad()
{
    memMemoryAllocator* heap = memMemoryAllocator::GetCurrent();
    if (!heap)
        return;
    const std::uint8_t* top = TopOf(*heap);
    bool                leak = false;
    // With noleakcheck the flag stays false, so the assert options below cannot end the program.
    if (!argIsSet("noleakcheck")) {
        // A top below the remembered one means memory that was live before the load was freed
        // while the layer was loaded (the game state goes before the layers at shut-down): not
        // this layer's leak.
        if (top > m_topBeforeLoad) {
            coreErrorf("vlLayer::PostUnLoad() - Top of Heap does not match prior to layer\n"
                       "                               loading. 0x%08llx vs. 0x%08llx",
                       Address(m_topBeforeLoad), Address(top));
            heap->ReportLeaksFrom(m_topBeforeLoad);
            // Reached only when the top has not risen, so it catches blocks lost in gaps below the
            // mark. With 10240 bytes free before and 8192 after, it reports 2.00K.
            leak = true;
        } else if (const std::int64_t free = vlConfig::GetHeapFreeBytes(); free < m_freeBeforeLoad) {
            coreErrorf("vlLayer::PostUnLoad() - free memory does not match free memory prior\n"
                       "to layer loading (%lld v %lld bytes -- %0.2fK difference)\n"
                       "This may be due to the network heap initializingTry running with -lockheap if no leaks are listed",
                       static_cast<long long>(m_freeBeforeLoad), static_cast<long long>(free),
                       double(m_freeBeforeLoad - free) / 1024.0);
            leak = true;
        }
    }
    if (argIsSet("lockheap")) {
        heap->ReportLeaksFrom(m_topBeforeLoad);
        heap->SetReuseFloor(m_savedWaterMark);
    }
    const bool fatal = argIsSet("assertOnLeak") || (argIsSet("assertOnLeakNotFE") && std::strcmp(GetName(), "frontend") != 0);
    // Comes last, so the reports are written and the reuse floor is restored before the program
    // stops.
    if (leak && fatal)
        coreFatalf("vlLayer::PostUnLoad() - Heap Memory Leaks detected");
}

void vlLayer::LogResourceForShiplist(const char* name)
{
    LogOneResource(name, "rsc");
    LogOneResource(name, "rnt");
}
