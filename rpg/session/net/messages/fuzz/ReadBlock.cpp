// Feeds received messages to the block dispatch as a peer's data, with every reader this program
// registers: the first byte picks the side that reads (even: the server, which reads what clients
// send; odd: a client, which reads what the server sends), then a run of messages on one stream
// follows, each prefixed here by a 16-bit length. A message that is refused ends the input, as
// the peer would be dropped there; anything else (a crash, a sanitizer report, the process's
// exit) is a fault.
// Inputs up to 64 KiB: a run of messages, as the size check below.
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include "platform/win32/Backend.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The two sides' incoming blocks over the whole registry, made once: building a list sorts the
// registry, which would cost more than reading most inputs.
CMessageBlock& IncomingBlock(bool client)
{
    static CMessageBlock* blocks[2] = {};
    CMessageBlock*& block = blocks[client ? 1 : 0];
    if (!block) {
        block = new CMessageBlock;
        block->BuildReaderList(client ? CFunctionBlockReader::kClientCallKind : CFunctionBlockReader::kServerCallKind);
    }
    return *block;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    CMessageBlock& block = IncomingBlock((data[0] & 1) != 0);
    block.ResetListTables();  // every input is a new connection
    ++data;
    --size;
    while (size >= 2) {
        const std::size_t length = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
        if (!ReadPeerMessage(block, data + 2, static_cast<std::uint32_t>(length)))
            break;  // the peer would be dropped here
        if (block.GetReadPosition() > block.GetSize())
            std::abort();
        data += 2 + length;
        size -= 2 + length;
    }
    return 0;
}
