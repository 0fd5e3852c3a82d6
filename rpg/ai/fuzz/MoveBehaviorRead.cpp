// Reads arbitrary bytes as a text object file of a move-to-position behaviour (its path, leg,
// indexes and flags as hostile as the bytes make them) and runs it for a walker on a small map
// with a way-point graph: some updates, a new walk, more updates, a stop. Nothing it reads may
// crash the walk or leave a point list that the map's cache does not hold. Fatal reports of bad
// data end the run of one input, never the fuzzer.
// Inputs up to 16 KiB: one behaviour's text form.
#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/PathPointListListCache.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    BuildMathTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 14)) return 0;
    CatchProcessExit([&] {
        CFileBuf                 bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
        std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
        auto*                    move = dynamic_cast<CEntityBehaviorMoveToPos*>(object.get());
        if (!move) return;
        CLayer map;
        map.SetSize(256, 256);
        CLineCollisionQuery query;
        query.SetPathTest();
        map.GetSaveData().GetPathData()->Build(map, 20.0f, 39.8f, query);
        auto* walker = new CEntityWalking;
        walker->ResetToDefaults();
        walker->SetPosition(100.0f, 100.0f);
        map.AddLayerPart(walker);
        const auto check = [&] {
            if (move->GetPath().HasPath() && !map.GetSaveData().GetActivePaths()->Holds(move->GetPath().GetList()))
                std::abort();
        };
        move->Begin(walker);
        for (int step = 0; step < 8; ++step) move->Update(1.0f / 30.0f, walker);
        check();
        move->MoveTo(walker, {200.0f, 180.0f}, 1.0f, false, 0.0f, 1.0f);
        for (int step = 0; step < 8; ++step) move->Update(1.0f / 30.0f, walker);
        check();
        move->Stop();
        object.reset();
    });
    return 0;
}
