// Feeds arbitrary bytes to the level-swap table as its text form (when they start with its class
// line) or binary form, then drops what no load could use and runs the table's operations on a
// session with three maps: nothing crashes, every key left stays inside "Levels/", and the
// current map stays loaded. The table's files go with it.
// Inputs up to 64 KiB: a table of a few mappings, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/ObjectReadingMode.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/session/swap/SwappedLayerFilenameMapping.h"
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/fuzz/MapFuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

CLayerHolder* g_pSession = nullptr;  // for the program's life

// The loaded map of the name, made when an earlier input flushed or expired it: a new map costs
// far more than an input's requests, so the empty maps are kept between inputs.
CLayer* EnsureMap(const char* name)
{
    for (CLayer* map : g_pSession->GetMaps())
        if (map && std::strcmp(map->GetName(), name) == 0) return map;
    auto* map = new CLayer(g_pSession->GetBackBuffer());
    map->SetSize(256, 256);
    map->SetName(name);
    g_pSession->AddLayer(map);
    return map;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    map_fuzz::Initialize();
    g_pSession = new CTestLayerHolder(800, 600);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CLayer* here = EnsureMap("Here");
    g_pSession->SetPlayerLayer(here, -1);
    EnsureMap("There");
    EnsureMap("Far");

    static const char kClassLine[] = "CSwappedLayerFilenameMappingTable";
    const bool text = size >= sizeof kClassLine - 1 && std::memcmp(data, kClassLine, sizeof kClassLine - 1) == 0;
    CSwappedLayerFilenameMappingTable table;
    table.SetSession(g_pSession, nullptr, nullptr);
    {
        CObjectFileStream in;
        in.OpenOnBuffer(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead, true);
        // As a saved game is read: faults are refused, never fatal.
        const CRefusingReadScope refusing;
        if (text)
            table.LoadFromStream(in);
        else
            table.ReadBinary(in);
    }
    table.DropUnusableMappings();
    for (std::uint32_t i = 0; i < table.GetMappingCount(); ++i) {
        CStr level;
        CSwappedLayerFilenameMappingTable::GetLevelFilePath(table.GetMapping(i)->GetKey(), level);
        if (!IsPathInsideRoot(level.GetCString()) || table.GetMapping(i)->IsInvalid()) std::abort();
    }
    // The bytes also choose the requests.
    static const char* const kNames[] = {"Here", "There", "Far", "Gone"};
    for (std::size_t i = 0; i < std::min<std::size_t>(size, 16); ++i) {
        const char* name = kNames[data[i] & 3];
        switch ((data[i] >> 2) & 7) {
        case 0: table.ExpireMap(name); break;
        case 1: table.FlushMap(name); break;
        case 2: table.AddFlushableMap(name); break;
        case 3: table.RemoveFlushableMap(name); break;
        case 4: table.DropMapChanges(name); break;
        case 5: table.FlushAllFlushableMaps(); break;
        case 6: table.RequestSnapshot(); break;
        default: table.RevertToMissionStart(); break;
        }
        CStr path;
        table.GetMapLoadPath(name, path);
        table.ProcessPendingMaps();
    }
    if (g_pSession->GetCurrentActiveLayer() != here) std::abort();
    table.DeleteAllTempFiles();
    return 0;
}
