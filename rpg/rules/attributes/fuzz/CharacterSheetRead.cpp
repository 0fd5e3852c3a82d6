// Feeds the client's handler of "CNetPlayerInfoQURN::Client_ReciveCharacterData" over a local
// copy that holds a filled sheet (the baseline): the first byte chooses between the input as the
// whole body and a real change message cut to the input's length. Whatever arrives, the copy's
// arrays never hold more elements than this machine's lists allow, and reading ends with an
// answer, never with the process's exit.
// Inputs up to 64 KiB: a body of a sheet with a few hundred elements, as the size check below.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/attributes/fuzz/SheetChangeInput.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<CCharacterClientData> g_pBaseline;
std::vector<std::uint8_t>             g_Change;  // the baseline's change to a raised character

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
    g_Change = SheetChange(raised, *g_pBaseline);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!ReadSheetInput(data, size, *g_pBaseline, g_Change)) return 0;
    CheckBounds(GetLocalCharacterClientData());
    return 0;
}
