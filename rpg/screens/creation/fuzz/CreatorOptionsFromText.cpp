// Reads arbitrary bytes as the character creator's options object (a text object file naming
// the class), in the refusing mode, and reads every value the creator's panels use.
// Inputs up to 16 KiB: the options file with long hover texts.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/screens/creation/CharacterCreatorUiOptions.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (16u << 10)) return 0;
    CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
    std::unique_ptr<CObject> object(LoadPeerObjectFromBuffer(bytes, *CCharacterCreatorUiOptions::GetStaticClassInfo()));
    if (!object) return 0;
    const auto& options = static_cast<const CCharacterCreatorUiOptions&>(*object);
    volatile std::size_t total = static_cast<std::size_t>(options.GetMaximumTraits());
    for (const CStr* text : {&options.GetGenderHoverText(), &options.GetHeadHoverText(), &options.GetColorHoverText(),
                             &options.GetNameHoverText(), &options.GetRaceHoverText(), &options.GetSpiritHoverText(),
                             &options.GetAttributesHoverText(), &options.GetTagSkillHoverText(),
                             &options.GetTraitHoverText(), &options.GetRacialTraitHoverText()})
        total = total + static_cast<std::size_t>(text->GetLength());
    return 0;
}
