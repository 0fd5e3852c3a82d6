#pragma once
// Shared by the fuzz targets that load resource files: a flat asset manager, and handlers for
// the texture and model types that read every byte they are handed, so that a chunk placed or
// sized past its buffer shows under the sanitizers. Chunks of other types end in a fatal report,
// which the targets catch.

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/Resource.h"

#include <cstdint>

inline void FuzzTouchResource(const datResourceInfo& r)
{
    volatile std::uint8_t sink = 0;
    for (std::uint32_t i = 0; i < r.size; ++i)
        sink = sink ^ static_cast<const std::uint8_t*>(r.address)[i];
}

// Sets up the asset manager and the two handlers on the first call of the process.
inline void FuzzSetUpResourceHandlers()
{
    static datAssetManagerFlat assets;
    static const bool registered = [] {
        datResourceHeader::RegisterHandler(datFourCC('T', 'E', 'X', '0'), FuzzTouchResource);
        datResourceHeader::RegisterHandler(datFourCC('M', 'O', 'D', '0'), FuzzTouchResource);
        return true;
    }();
    (void)registered;
}
