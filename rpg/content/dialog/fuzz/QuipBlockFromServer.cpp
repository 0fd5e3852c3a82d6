// Feeds arbitrary bytes to the client's reader of "CServerTellsClientToSayQuipBlockReader" as the
// payload of one block, over fixed game data (FuzzGameData.h) with two quip categories. A
// category's timers never go below 0.
// Inputs up to 64 bytes: a list index and one bit.
#include "rpg/content/dialog/QuipCategory.h"
#include "rpg/content/dialog/SayQuip.h"
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("quip-block");
    fuzz_game_data::Put("Resources/Quips/Found.Quips", "CQuipCategory\n{\nDelay Before Saying=0\n}\n");
    fuzz_game_data::Put("Resources/Quips/Hurt.Quips", "CQuipCategory\n{\nMinimum Time Between Saying=2\n}\n");
    CQURNLayerHolder::RegisterResourceFolders();
    SetGameNetworkState(true, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64) return 0;
    CatchProcessExit([&] {
        CMessageBlock block;
        block.WriteBytes(data, static_cast<std::uint32_t>(size));
        CServerTellsClientToSayQuipBlockReader::Get().Read(block);
        CQuipCategoryList& list = GetQuipCategoryList();
        UpdateQuipCategories(list, 0.5f);
        for (std::uint32_t i = 0; i < list.GetCount(); ++i)
            if (list.IsItemLoaded(i) && list.GetAt(i)->GetCoolDown() < 0.0f) std::abort();
    });
    return 0;
}
