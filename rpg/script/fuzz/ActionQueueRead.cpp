// Reads arbitrary bytes as a map's saved parts and action queue (text, saved-game mode, the
// items naming their subjects by identifier), resolves the references, runs the queue for a
// few updates and destroys the map. Fatal reports of bad data end the run of one input, never
// the fuzzer.
// Inputs up to 64 KiB: a map's saved parts and queue, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/world/map/Layer.h"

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
            if (map.GetSortList().LoadFromStream(stream)) map.GetActionQueue().LoadFromStream(stream);
        }
        map.GetSortList().ResolveReferences();
        map.GetActionQueue().ResolveReferences();
        for (int update = 0; update < 3; ++update) map.GetActionQueue().Update(1.0f);
    });
    return 0;
}
