// Reads arbitrary bytes as the character file a joining player's machine sends the host, the way
// the host reads it (as peer data), over fixed game data (FuzzGameData.h). Nothing in the bytes
// may end the process: no report is caught here. A profile that is taken is initialised when it
// was not, begun on a character, shown on the character sheet the host fills for the player
// each frame, and every value queried.
// Inputs up to 1 MiB: the largest character file the host accepts.
#include "rpg/content/AICharacterProfile.h"
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/fuzz/ProfileQueries.h"
#include "rpg/core/files/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/rules/CharacterClientData.h"
#include "rpg/world/SavedCharacter.h"
#include "rpg/world/entities/EntityBase.h"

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
    if (size > (1u << 20)) return 0;
    CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
    std::unique_ptr<CObject> file(LoadPeerObjectFromBuffer(bytes, *CSavedCharacter::GetStaticClassInfo()));
    if (!file) return 0;
    CAICharacterProfile* profile = static_cast<CSavedCharacter&>(*file).TakeProfile();
    if (!profile) return 0;
    std::unique_ptr<CEntityBase> character(new CEntityBase);
    character->ResetToDefaults();
    character->AddAI(profile);  // the character's from now on; begins it
    CCharacterClientData sheet;
    sheet.FillFromCharacter(*profile, character.get());
    QueryEveryProfileValue(*profile);
    return 0;
}
