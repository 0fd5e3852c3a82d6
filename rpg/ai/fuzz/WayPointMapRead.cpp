// Feeds arbitrary bytes to the way-point cache reader; a graph that reads must name only its
// own way points and segments, and a path search over it (between two points taken from the
// input's first bytes, for a small mover) on a map crossed by a wall, so that the search tests
// the graph's segments against it, must end. Fatal reports of bad data end the run of one
// input, never the fuzzer.
// Inputs up to 256 KiB: eight bytes of end points, then a cache of some thousand way points.
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/ai/paths/WayPointPath.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/map/PathPointListListCache.h"
#include "rpg/world/map/fuzz/MapFuzzSupport.h"
#include "rpg/world/parts/FreeRangePoly.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include "platform/win32/system/processes/Process.h"

#include <cstring>

namespace {

// A wall across the middle of the map, with gaps at both ends to walk around.
void AddWall(CLayer& map)
{
    using namespace LayerPartFlags;
    CPoly2D box;
    box.AddPoint(512.0f, 2000.0f);
    box.AddPoint(3584.0f, 2000.0f);
    box.AddPoint(3584.0f, 2096.0f);
    box.AddPoint(512.0f, 2096.0f);
    box.Close();
    auto* wall = new CFreeRangePoly;
    wall->ResetToDefaults();
    wall->SetBoundsPolygon(&box);
    wall->SetFlags(kActive | kCollideable | kStationary | kVisible);
    map.AddLayerPart(wall);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    map_fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8 || size > (1u << 18)) return 0;
    CatchProcessExit([&] {
        std::uint16_t ends[4];
        std::memcpy(ends, data, sizeof ends);
        CLayer map;
        map.SetSize(4096, 4096);
        AddWall(map);
        CWayPointMap&     graph = *map.GetSaveData().GetPathData();
        CObjectFileStream stream;
        map_fuzz::OpenOn(stream, data + 8, size - 8, true);
        const bool read = graph.ReadBinary(stream);
        stream.Close();
        if (!read) return;
        for (std::uint32_t i = 0; i < graph.GetWayPointCount(); ++i)
            for (std::uint32_t segment : graph.GetWayPoint(i)->GetSegments())
                if (segment >= graph.GetSegmentCount()) std::abort();
        for (std::uint32_t i = 0; i < graph.GetSegmentCount(); ++i)
            if (!graph.GetWayPoint(static_cast<std::uint32_t>(graph.GetSegment(i)->GetAIndex())) ||
                !graph.GetWayPoint(static_cast<std::uint32_t>(graph.GetSegment(i)->GetBIndex())))
                std::abort();

        auto* mover = new CSimpleLayerPart;
        mover->ResetToDefaults();
        mover->SetPosition(ends[0] % 4096, ends[1] % 4096);
        map.AddLayerPart(mover);
        const std::uint32_t points = graph.GetWayPointCount();
        const std::uint32_t segments = graph.GetSegmentCount();
        CWayPointPath       path;
        path.Init({static_cast<float>(ends[0] % 4096), static_cast<float>(ends[1] % 4096)},
                  {static_cast<float>(ends[2] % 4096), static_cast<float>(ends[3] % 4096)});
        CLineCollisionQuery query;
        query.SetPathTest();
        graph.FindPath(path, mover, *map.GetSaveData().GetActivePaths(), query);
        if (graph.GetWayPointCount() != points || graph.GetSegmentCount() != segments) std::abort();
        SFloatPoint next;
        if (path.HasPath()) path.GetNextPoint(next, *mover, query);
        path.Release();
    });
    return 0;
}
