// Feeds arbitrary blocks to the server's handler of the clients' mouse blocks, for each of the
// senders a server may see (a player with a controlled character, one without a controller, one
// without a character, none), and to the clients' handler of the server's cursor call: the first
// byte picks the handler and the sender, the rest is the block.
// Inputs up to 64 bytes: a mouse block is 9 bytes and a cursor call a few, as the size check below.
#include "rpg/ai/player/MouseDataBlock.h"
#include "rpg/ai/player/PointClickAI.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    auto* controlled = new CEntityWalking;
    controlled->ResetToDefaults();
    auto* controller = new CPointClickAI;
    controller->ResetToDefaults();
    controlled->AddAI(controller);
    auto* plain = new CEntityWalking;
    plain->ResetToDefaults();
    CLayerHolder::SetPlayers(3, {controlled, plain, nullptr});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 64) return 0;
    CMessageBlock block;
    block.WriteBytes(data + 1, static_cast<std::uint32_t>(size - 1));
    block.SetPeerInput(true);
    const std::uint32_t choice = data[0] % 5u;
    CatchProcessExit([&] {
        try {
            if (choice == 4)
                CFunctionBlockReader::Find("CMouseAnimatedCursorManagerRemoteStub::Client_ReciveNewValues")->Read(block);
            else
                ReadMouseDataFromClient(block, static_cast<std::int32_t>(choice) - 1);
        } catch (const CMessageBlock::SMalformedMessage&) {
            // A peer's malformed message is dropped whole, as the session drops it.
        }
    });
    return 0;
}
