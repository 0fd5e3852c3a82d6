// Feeds arbitrary bytes to the readers of a conversation's remote calls as the payload of one
// block: the first byte picks the reader (the client's "OpenClientSideDialog",
// "PlayClientSideVO", "CloseDialogWindow" and the speech balloon's "Client_DisplayBalloon", the
// server's "HandleResponseFromClient"), the rest is the body. Fixed game data (FuzzGameData.h)
// holds one tree with two nodes; a body naming a node the tree lacks opens or shows nothing; a
// body cut short or naming a tree past the list is rejected as malformed (what ends the sender's
// session).
// Inputs up to 128 bytes.
#include "rpg/content/dialog/DialogTree.h"
#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>

namespace {

const char* const kCalls[] = {"CDialogTreeDisplay::OpenClientSideDialog", "CDialogTreeDisplay::PlayClientSideVO",
                              "CDialogTreeDisplay::CloseDialogWindow",
                              "CDisplayDialogBalloonAction::Client_DisplayBalloon"};
constexpr std::uint32_t kResponsePick = 4;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("dialog-blocks");
    fuzz_game_data::Put("Resources/Town/Smith.DialogTree",
                        "CDialogTree\n{\nName=Smith\n"
                        "------------------------------------------------------------\n"
                        "Node=CDialogNode\n{\nNode ID=Hello\nText=Hello\n}\n"
                        "------------------------------------------------------------\n"
                        "Node=CDialogNode\n{\nNode ID=Bye\nText=Bye\n}\n}\n");
    fuzz_game_data::Put("Resources/Dialog Tree Display Options.txt", "CDialogTreeDisplayOptions\n{\n}\n");
    CQURNLayerHolder::RegisterResourceFolders();
    SetGameNetworkState(true, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 128) return 0;
    CatchProcessExit([&] {
        CMessageBlock block;
        block.WriteBytes(data + 1, static_cast<std::uint32_t>(size - 1));
        block.SetPeerInput(true);
        const std::uint32_t pick = data[0] % 5u;
        try {
            if (pick == kResponsePick) {
                CDialogTreeDisplay::HandleResponseFromClient(block);
                return;
            }
            CFunctionBlockReader* call = CFunctionBlockReader::Find(kCalls[pick]);
            if (!call) std::abort();
            call->Read(block);
        } catch (const CMessageBlock::SMalformedMessage&) {
        }
    });
    return 0;
}
