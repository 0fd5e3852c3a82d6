// Feeds arbitrary bytes to the client's handler of "CGameCharacterEventLog::Client_AddEvent" as
// the payload of one block, over fixed game data with its dialogue font (FuzzGameData.h). No
// list of the client's log may ever hold more than 60 lines.
// Inputs up to 4 KiB: a type, a line of text and a source, as the size check below.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("client-add-event");
    SetGameNetworkState(true, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096) return 0;
    CatchProcessExit([&] {
        CMessageBlock block;
        block.WriteBytes(data, static_cast<std::uint32_t>(size));
        HandleClientAddEvent(block);
        const CGameCharacterEventLog* log = GetLocalEventLog();
        for (std::uint32_t list = 0; list < CGameCharacterEventLog::kListCount; ++list)
            if (log->GetCount(static_cast<CGameCharacterEventLog::EList>(list)) > CGameCharacterEventLog::kMaxEntries)
                std::abort();
    });
    return 0;
}
