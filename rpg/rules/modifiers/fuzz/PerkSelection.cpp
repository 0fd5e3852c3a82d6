// Feeds the server's handler of "CCharacterPerksWindow::Server_HandlePerkSelectionFromClient" as
// player 1's message, over two player characters with one earned perk each. Whatever arrives,
// only player 1's character can gain a perk, never more than it earned nor more ranks than the
// perk has, and reading ends with an answer, never with the process's exit.
// Inputs up to 4 KiB: a list reference and what may follow it, as the size check below.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include "platform/win32/Backend.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

CLayerHolder*        g_pGame = nullptr;  // kept to the end
CAICharacterProfile* g_pProfiles[2] = {};

const CFunctionBlockReader& PerkCall()
{
    const CFunctionBlockReader* call =
        CFunctionBlockReader::Find("CCharacterPerksWindow::Server_HandlePerkSelectionFromClient");
    if (!call) std::abort();
    return *call;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("perk-selection");
    fuzz_game_data::Put("Resources/Perks/Keen.Perk", "CCharacterPerk\n{\nNumber of ranks=2\n}\n");
    fuzz_game_data::Put("Resources/Perks/Tough.Perk", "CCharacterPerk\n{\n}\n");
    CQURNLayerHolder::RegisterResourceFolders();
    g_pGame = new CTestLayerHolder(800, 600);
    for (CAICharacterProfile*& profile : g_pProfiles) {
        auto* character = new CEntityWalking;  // kept to the end with its profile
        character->ResetToDefaults();
        profile = new CAICharacterProfile;
        profile->ResetToDefaults();
        character->AddAI(profile);
        g_pGame->GetPlayerCharacters().Add(character);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096) return 0;
    for (CAICharacterProfile* profile : g_pProfiles) {
        profile->ResetToDefaults();
        profile->AwardPerk(false);
    }
    CMessageBlock toServer;
    toServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    if (!toServer.BeginBlock(PerkCall(), PerkCall().GetDeliveryMode())) std::abort();
    toServer.WriteBytes(data, static_cast<std::uint32_t>(size));
    CMessageBlock atServer;
    atServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    g_pGame->GetSessionCallbacks().SetCurrentSender(1);
    ReadPeerMessage(atServer, toServer.GetData(), toServer.GetSize());
    const TProfileArray<std::uint32_t>& chosen = g_pProfiles[1]->GetSelectedPerks();
    if (g_pProfiles[0]->GetSelectedPerks().GetCount() != 0 || chosen.GetCount() > 1) std::abort();
    for (std::uint32_t perk : chosen)
        if (perk >= GetCharacterPerkList().GetCount()) std::abort();
    return 0;
}
