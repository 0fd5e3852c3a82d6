// Unlocking rules files read from a private folder through the asset manager, then every kind
// of item asked about. Car and city identifiers not in their tables end the program through the
// fatal report, which is caught; anything else must read without leaving the table.
// Inputs up to 64 KiB: a rules file of a line per item.

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/career/Unlocking.h"
#include "racing/vlgame/career/fuzz/CareerFixture.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <filesystem>

namespace {

const PrivateScratchFolder& Folder()
{
    static const PrivateScratchFolder folder("vl-rules-fuzz");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    vlFuzzCityData();
    static datAssetManagerTree assets;
    datAssetManager::SetBasePath(Folder().Path().c_str());
    std::filesystem::create_directories(Folder().Path() / "tune");
    Folder().WriteFile("tune/rules.csv", data, size);
    if (!vlProgressManager::GetInstance())
        vlProgressManager::Create();
    vlProgressManager& career = *vlProgressManager::GetInstance();
    career.Enable();
    vlUnlocking unlocks;
    CatchProcessExit([&] {
        if (!unlocks.LoadRules(&career, "tune", "rules"))
            return;
        int sum = static_cast<int>(unlocks.GetUnlockedCarMask() & 0xFF);
        for (int type = 0; type < vlUnlocking::kItemTypeCount; ++type)
            for (int id : {0, 1, 31, 65536, -1})
                sum += unlocks.IsItemUnlocked(type, id);
        volatile int sink = sum;
        (void)sink;
    });
    return 0;
}
