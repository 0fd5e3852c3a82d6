// Feeds the client's handler of "CNetPlayerInfoQURN::Client_ReciveCharacterData" over a local
// copy that holds a filled sheet (the baseline): the first byte chooses between the input as the
// whole body and a real change message cut to the input's length. Whatever arrives, the copy's
// arrays never hold more elements than this machine's lists allow, and reading ends with an
// answer, never with the process's exit.
// Inputs up to 64 KiB: a body of a sheet with a few hundred elements, as the size check below.
#include "rpg/content/AICharacterProfile.h"
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/rules/CharacterAttribute.h"
#include "rpg/rules/CharacterClientData.h"
#include "rpg/rules/CharacterPerk.h"
#include "rpg/rules/DerivedCharacterAttribute.h"
#include "rpg/rules/SkillDescription.h"
#include "rpg/session/net/MessageBlock.h"
#include "rpg/session/net/PeerMessage.h"
#include "rpg/session/net/RemoteCall.h"
#include "rpg/world/entities/EntityWalking.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<CCharacterClientData> g_pBaseline;
std::vector<std::uint8_t>             g_Change;  // the baseline's change to a raised character

const CFunctionBlockReader& SheetCall()
{
    const CFunctionBlockReader* call = CFunctionBlockReader::Find("CNetPlayerInfoQURN::Client_ReciveCharacterData");
    if (!call) std::abort();
    return *call;
}

void CheckBounds(const CCharacterClientData& sheet)
{
    const std::uint32_t perks = GetCharacterPerkList().GetCount();
    if (sheet.GetAttributesBase().GetCount() > GetCharacterAttributeList().GetCount() ||
        sheet.GetDerivedAttributesModified().GetCount() > GetDerivedCharacterAttributeList().GetCount() ||
        sheet.GetSkillCount() > GetSkillDescriptionList().GetCount() || sheet.GetAvailablePerks().GetCount() > perks ||
        sheet.GetSelectedPerks().GetCount() > perks * CCharacterClientData::kMaxSelectionsPerEntry)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("character-sheet-read");
    auto* hero = new CEntityWalking;  // kept to the end with its profile
    hero->ResetToDefaults();
    auto* profile = new CAICharacterProfile;
    profile->ResetToDefaults();
    hero->AddAI(profile);
    profile->InitializeStats(false);
    g_pBaseline = std::make_unique<CCharacterClientData>();
    g_pBaseline->FillFromCharacter(*profile, hero);
    profile->AddAttributeTemporaryModifier(1, 2.0f);
    profile->GiveExperiencePoints(500, false);
    CCharacterClientData raised;
    raised.FillFromCharacter(*profile, hero);
    CMessageBlock block;
    block.BuildReaderList(CFunctionBlockReader::kClientCallKind);
    raised.WriteToMessage(block, g_pBaseline.get());
    g_Change.assign(block.GetData(), block.GetData() + block.GetSize());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 16)) return 0;
    CCharacterClientData& local = GetLocalCharacterClientData();
    local.CopyPropertiesFrom(*g_pBaseline);
    CMessageBlock toClient;
    toClient.BuildReaderList(CFunctionBlockReader::kClientCallKind);
    if (!toClient.BeginBlock(SheetCall(), SheetCall().GetDeliveryMode())) std::abort();
    if (data[0] & 1)
        toClient.WriteBytes(data + 1, static_cast<std::uint32_t>(size - 1));
    else
        toClient.WriteBytes(g_Change.data(), static_cast<std::uint32_t>(std::min(size - 1, g_Change.size())));
    CMessageBlock atClient;
    atClient.BuildReaderList(CFunctionBlockReader::kClientCallKind);
    ReadPeerMessage(atClient, toClient.GetData(), toClient.GetSize());
    CheckBounds(local);
    return 0;
}
