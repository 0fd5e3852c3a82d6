// Reads arbitrary bytes as a character file, a race or a skill with the text object reader, over
// fixed game data (FuzzGameData.h). The first byte chooses what the bytes are read as and how a
// profile is set up. A profile that loads is initialised and every value is queried, also for
// indexes past its lists, and it may then live a few frames on a character (its damage queue,
// vitals and switches at work); a race must come out padded to the attribute list. Fatal reports of
// bad data end the run of one input, never the fuzzer.
// Inputs up to 64 KiB: a character file, as the size check below.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/profile/fuzz/ProfileQueries.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/character/Race.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void ReadOne(std::uint8_t choice, const std::uint8_t* data, std::size_t size)
{
    CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
    std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
    if (!object) return;
    if (object->IsKindOf(CAICharacterProfile::GetStaticClassInfo())) {
        auto& profile = static_cast<CAICharacterProfile&>(*object);
        if (choice & 2) profile.InitializeStats((choice & 4) != 0);
        QueryEveryProfileValue(profile);
        if (choice & 8) {
            CEntityWalking character;
            character.ResetToDefaults();
            character.AddAI(static_cast<CAICharacterProfile*>(object.release()));  // the character's now
            for (const float seconds : {0.5f, 6.0f, 6.0f}) profile.Update(&character, seconds);
        }
    } else if (object->IsKindOf(CRace::GetStaticClassInfo())) {
        if (static_cast<CRace&>(*object).GetAttributeCount() < GetCharacterAttributeList().GetCount()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("profile-from-text");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 16)) return 0;
    CatchProcessExit([&] { ReadOne(data[0], data + 1, size - 1); });
    return 0;
}
