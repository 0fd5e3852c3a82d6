// The AI's shared tune file ("tune/ai", class "global", "default") as a modder may leave it, read
// by an opponent's tune load; the values it keeps must be finite and in their ranges, because
// every opponent's speed limits divide and take roots of them.
// Inputs up to 4 KiB: the file holds six fields.

#include "racing/vlai/Opponent.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/vehicle/fuzz/FuzzCarFiles.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (4u << 10))
        return 0;
    FuzzConsoleCapture console;
    static datAssetManagerTree assets;
    FuzzServeCarFiles({{"tune/ai/default.global", std::string(reinterpret_cast<const char*>(data), size)}});
    aiOpponent::Shared() = aiOpponent::Globals();
    // A malformed file ends the program through the fatal report; only a completed load counts.
    if (CatchProcessExit([] {
            aiOpponent opponent;
            opponent.Load();
        }).has_value())
        return 0;
    const aiOpponent::Globals& g = aiOpponent::Shared();
    for (const float v : {g.passingMargin, g.obstructionMargin, g.minTurnSpeed, g.maxTurnSpeed, g.maxLinearSpeed})
        if (!std::isfinite(v) || v < 0.0f)
            std::abort();
    if (g.maxRecursion < 0 || g.minTurnSpeed > g.maxTurnSpeed)
        std::abort();
    return 0;
}
