// Reads arbitrary bytes as a map's saved parts (text, saved-game mode), whose AIs may be trigger
// AIs of any kind with their actions (door, creation, state, effect and damage actions among them;
// old "Required Name", "Warp In" lines and old class names included),
// resolves the references, then runs a few updates of every part, with each part colliding
// with and asked to pass through the next. Fatal reports of bad data end the run of one input,
// never the fuzzer.
// Inputs up to 64 KiB: a map's saved parts with their triggers, as the size check below.
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CatchProcessExit([&] {
        CLayer map;
        map.SetSize(256, 200);
        {
            CObjectFileStream stream;
            stream.OpenOnBuffer(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false),
                                kOpenRead, false);
            map.GetSortList().LoadFromStream(stream);
        }
        map.GetSortList().ResolveReferences();
        CObjectList parts;
        map.FindLayerPartsInArea(parts, RECT{-100000, -100000, 100000, 100000}, 4, 0, 0, 0);
        for (int update = 0; update < 3; ++update) {
            CLayerHolder::SetGameTime(update * 0.25);
            for (std::uint32_t i = 0; i < parts.GetCount(); ++i) {
                auto* part = static_cast<CLayerPart*>(parts[i]);
                auto* next = static_cast<CLayerPart*>(parts[(i + 1) % parts.GetCount()]);
                CWasCollision_CheckIfShouldPassThrough_Message ask(next, nullptr);
                part->HandleMessage(&ask);
                CDoProcessCollision_Message hit(next, nullptr, nullptr, update == 1);
                part->HandleMessage(&hit);
                part->UpdateAIs(0.25f);
            }
        }
        CLayerHolder::SetGameTime(0.0);
    });
    return 0;
}
