#include "rpg/world/map/bench/MapBenchPart.h"

#include "platform/win32/Backend.h"
#include "platform/win32/files/PrivateScratchFolder.h"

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
