// Feeds the character window's calls with random and short bodies: the first byte picks the call,
// the rest is its payload. The server's select-skill, buy-skill and export handlers read it as
// player 1's message; the client's export answer as the server's, with no export awaited.
// Whatever arrives, player 0's character is unchanged, player 1 never gains skill points, no
// character file is left behind, and reading ends with an answer, never the process's exit.
// Inputs up to 4 KiB.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/screens/character/CharacterExportWindow.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace {

struct SCall {
    const char*   name;
    std::uint32_t kind;
};
constexpr SCall kCalls[] = {
    {"CCharacterSkillsWindow::Server_HandleSelectSkillMessageFromClient", CFunctionBlockReader::kServerCallKind},
    {"CCharacterSkillsWindow::Server_HandleBuySkillMessageFromClient", CFunctionBlockReader::kServerCallKind},
    {"CCharacterExportWindow::Server_HandleExportRequestFromClient", CFunctionBlockReader::kServerCallKind},
    {"CCharacterExportWindow::Client_HandleExportResultsFromServer", CFunctionBlockReader::kClientCallKind},
};

CLayerHolder*        g_pGame = nullptr;  // kept to the end
CAICharacterProfile* g_pProfiles[2] = {};

bool HasCharacterFiles()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("Characters", error)) {
        (void)entry;
        return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("character-calls");
    fuzz_game_data::Put("Resources/Skills/All Skills.Skill", "CSkillDescription\n{\nMaximum Value=5000\n}\n");
    fuzz_game_data::Put("Resources/Skills/Sword.Skill",
                        "CSkillDescription\n{\nParent Skill=All Skills\nMaximum Value=5000\n}\n");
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
    if (size < 1 || size > 4096) return 0;
    const SCall&                call = kCalls[data[0] % 4];
    const CFunctionBlockReader* reader = CFunctionBlockReader::Find(call.name);
    if (!reader) std::abort();
    for (CAICharacterProfile* profile : g_pProfiles) {
        profile->ResetToDefaults();
        profile->SetSkillPoints(3);
    }
    const std::uint32_t selected = g_pProfiles[0]->GetSelectedSkill();
    CMessageBlock       toPeer;
    toPeer.BuildReaderList(call.kind);
    if (!toPeer.BeginBlock(*reader, reader->GetDeliveryMode())) std::abort();
    toPeer.WriteBytes(data + 1, static_cast<std::uint32_t>(size - 1));
    CMessageBlock atPeer;
    atPeer.BuildReaderList(call.kind);
    g_pGame->GetSessionCallbacks().SetCurrentSender(1);
    ReadPeerMessage(atPeer, toPeer.GetData(), toPeer.GetSize());
    if (g_pProfiles[0]->GetSkillPoints() != 3 || g_pProfiles[0]->GetSelectedSkill() != selected) std::abort();
    if (g_pProfiles[1]->GetSkillPoints() > 3) std::abort();
    if (HasCharacterFiles() || CCharacterExportWindow::GetPendingExportPath().IsNotEmpty()) std::abort();
    return 0;
}
