// Feeds messages to the client's side of the synced-data call as a peer's data, through the real
// block dispatch: a run of messages on one stream, each prefixed here by a 16-bit length. A
// received array may name any class and property; whatever arrives, reading ends with an answer,
// never with the process's exit, and the client records stay whole.
// Inputs up to 64 KiB: a few messages, as the size check below.
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CBlockReader* readers[] = {CFunctionBlockReader::Find("CSyncedToClientDataPackage::Client_ReciveDataChanges")};
    if (!readers[0]) std::abort();
    CMessageBlock block;
    block.BuildReaderList(2, readers, 1);
    while (size >= 2) {
        const std::size_t length = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
        if (!ReadPeerMessage(block, data + 2, static_cast<std::uint32_t>(length)))
            break;  // the peer would be dropped here
        data += 2 + length;
        size -= 2 + length;
    }
    for (const auto& record : CSyncedToClientDataPackage::GetClientPackageMap())
        if (record->GetDataArray().size() != record->GetCurrentData().GetCount()) std::abort();
    CSyncedToClientDataPackage::ClearClientPackages();
    return 0;
}
