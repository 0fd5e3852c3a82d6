// Reads arbitrary bytes as the character file a joining player's machine sends the host, the way
// the host reads it (a compressed block or plain text, read as peer data), over fixed game data
// (FuzzGameData.h): lying lengths, truncated blocks, foreign roots and any lead byte. Nothing in the bytes
// may end the process: no report is caught here. A profile that is taken is initialised when it
// was not, begun on a character, shown on the character sheet the host fills for the player
// each frame, and every value queried.
// Inputs up to 1 MiB: the largest character file the host accepts.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/profile/fuzz/ProfileQueries.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/creation/CharacterFile.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/saves/SavedCharacter.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("character-file-from-peer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxCharacterFileBytes) return 0;
    std::unique_ptr<CSavedCharacter> file = ReadCharacterFile(data, static_cast<std::uint32_t>(size));
    if (!file) return 0;
    CAICharacterProfile* profile = file->TakeProfile();
    if (!profile) return 0;
    std::unique_ptr<CEntityBase> character(new CEntityBase);
    character->ResetToDefaults();
    character->AddAI(profile);  // the character's from now on; begins it
    CCharacterClientData sheet;
    sheet.FillFromCharacter(*profile, character.get());
    QueryEveryProfileValue(*profile);
    return 0;
}
