/*
 * Sets up the map benchmarks: a process-wide scratch folder to work in, and map files filled with
 * parts from a fixed random seed, so repeated runs of one build get the same layout.
 */
#include "rpg/world/map/bench/MapBenchPart.h"

#include "rpg/world/map/Layer.h"

#include "platform/win32/Backend.h"
#include "platform/win32/files/private/PrivateScratchFolder.h"

#include <random>

IMPLEMENT_CLASS_INFO(CMapBenchPart, CSimpleLayerPart, 1.0f)
void CMapBenchPart::RegisterProperties(CClassInfo&) {}

void EnterMapBenchFolder()
{
    static const PrivateScratchFolder folder("rpg-map-bench");
    static const bool entered = [] {
        SelectBackend("headless");
        std::filesystem::current_path(folder.Path());
        return true;
    }();
    (void)entered;
}

bool WriteBenchMap(const char* path, const char* name, int size, int parts)
{
    CLayer map;
    map.SetSize(size, size);
    map.SetName(name);
    std::mt19937 random(7);
    // Keeps each square inside the map: for size 4096 the highest place is 4055, whose square ends
    // at 4095. The size must be at least 41.
    std::uniform_int_distribution<int> place(0, size - CMapBenchPart::kSize - 1);
    for (int i = 0; i < parts; ++i) {
        auto* part = new CMapBenchPart;
        part->ResetToDefaults();
        part->SetPosition(static_cast<float>(place(random)), static_cast<float>(place(random)));
        map.AddLayerPart(part);
    }
    return map.SaveToFile(path, true);
}
