// The race's "globalIconParams" tune from the input: the icon colours and flash rates are read
// and must come out finite, the rates within their range. Malformed numbers end in the parser's
// caught fatal report.
// Inputs up to 4 KiB: sixteen colours and two rates.

#include "racing/vlcar/icons/IconGlobal.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/vehicle/fuzz/FuzzCarFiles.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
bool Finite(const Vector4& c) { return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(c.w); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture         console;
    static datAssetManagerTree assets;
    FuzzServeCarFiles({{"tune/vehicle/globalIconParams.vlIconGlobal",
                        "type: a\nvlIconGlobal {\n" + std::string(reinterpret_cast<const char*>(data), size) + "\n}\n"}});
    CatchProcessExit([] {
        const vlIconGlobal& icons = *vlIconGlobal::Create();
        bool                ok = Finite(icons.m_flagFlashColor) && icons.m_flagFlashRate >= 0.0f &&
                  icons.m_flagFlashRate <= 1000.0f && icons.m_flagImmuneFlashRate >= 0.0f && icons.m_flagImmuneFlashRate <= 1000.0f;
        for (int i = 0; i < vlIconGlobal::kColours; ++i)
            ok = ok && Finite(icons.laserStart[i]) && Finite(icons.laserEnd[i]) && Finite(icons.icon[i]);
        if (!ok)
            std::abort();
    });
    vlIconGlobal::Destroy();
    return 0;
}
