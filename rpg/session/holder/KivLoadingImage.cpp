// The picture shown while a map loads: the map's own, else its folder's, else the engine's
// default.
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/session/holder/KivLayerHolder.h"

#include <cstring>
#include <string>

namespace {

constexpr char kLevelExtension[] = ".kiv";

// Null for a name not in the list lets the caller move on to its next choice.
CFrame* FindFrame(const std::string& name)
{
    CFrameList&         frames = GetFrameList();
    const std::uint32_t index = frames.FindIndexByName(name.c_str(), 0);
    return index != kNoIndex && index < frames.GetCount() ? frames.GetAt(index) : nullptr;
}

}  // namespace

CFrame* CKivLayerHolder::GetLoadingImage(const char* mapName)
{
    if (mapName) {
        // "Caves/Deep.kiv" shows "Deep", else "Caves".
        std::string own(GetFileNamePart(mapName));
        const std::size_t extension = std::strlen(kLevelExtension);
        // The size test comes first because the subtraction would wrap for a name shorter than the
        // extension. The match is case-sensitive, so "Deep.KIV" keeps its ending.
        if (own.size() >= extension && own.compare(own.size() - extension, extension, kLevelExtension) == 0)
            own.resize(own.size() - extension);
        if (CFrame* picture = FindFrame(own)) return picture;
        // The first slash counts, not the last: "World/Caves/Deep.kiv" falls back to "World",
        // never to "Caves".
        if (const char* slash = std::strchr(mapName, '/')) {
            if (CFrame* picture = FindFrame(std::string(mapName, slash))) return picture;
        }
    }
    // A null name also ends here and is passed on as null.
    return CLayerHolder::GetLoadingImage(mapName);
}
