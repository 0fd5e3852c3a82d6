// Feeds the server's two targeting handlers as player 1's message: the first byte picks the call
// (body part or accuracy), the rest is its payload, over the four body parts. Player 0's
// character has a profile of its own. Whatever arrives, player 0's choices stay as they were,
// player 1's body part stays within the list and its accuracy within [0, 1], and reading ends
// with an answer, never with the process's exit.
// Inputs up to 4 KiB.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kCalls[] = {
    "CTargetBodyPartWindow::Server_HandleBodyPartTargetedChangeFromClient",
    "CTargetAccuracyWindow::Server_HandleAttackAccuracyChangeFromClient",
};

CLayerHolder*        g_pGame = nullptr;  // kept to the end
CAICharacterProfile* g_pProfiles[2] = {};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("targeting-calls");
    for (const char* part : {"Arms", "Head", "Legs"})
        fuzz_game_data::Put(std::string("Resources/Target Body Parts/") + part + ".TargetBodyPart",
                            "CTargetBodyPart\n{\n}\n");
    GetTargetBodyPartList().SetFolder("Target Body Parts", "Resources|Target Body Parts", 0);
    g_pGame = new CTestLayerHolder(800, 600);
    for (CAICharacterProfile*& profile : g_pProfiles) {
        auto* character = new CEntityWalking;  // kept to the end with its profile
        character->ResetToDefaults();
        character->AddAI(new CAICharacterProfile);
        profile = CAICharacterProfile::GetFromLayerPart(character);
        g_pGame->GetPlayerCharacters().Add(character);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 4096) return 0;
    const CFunctionBlockReader* call = CFunctionBlockReader::Find(kCalls[data[0] % 2]);
    if (!call) std::abort();
    SetTargetedBodyPart(*g_pProfiles[0], 1);
    SetAttackAccuracy(*g_pProfiles[0], 0.75f);
    CMessageBlock toServer;
    toServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    if (!toServer.BeginBlock(*call, call->GetDeliveryMode())) std::abort();
    toServer.WriteBytes(data + 1, static_cast<std::uint32_t>(size - 1));
    CMessageBlock atServer;
    atServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    g_pGame->GetSessionCallbacks().SetCurrentSender(1);
    CatchProcessExit([&] { ReadPeerMessage(atServer, toServer.GetData(), toServer.GetSize()); });
    if (GetTargetedBodyPartIndex(g_pProfiles[0]) != 1 || GetAttackAccuracy(*g_pProfiles[0]) != 0.75f) std::abort();
    if (GetTargetedBodyPartIndex(g_pProfiles[1]) >= GetTargetBodyPartList().GetCount()) std::abort();
    const float accuracy = GetAttackAccuracy(*g_pProfiles[1]);
    if (!(accuracy >= 0.0f && accuracy <= 1.0f)) std::abort();
    return 0;
}
