#pragma once
// The checks of the character file that Begin writes in the creator, shared by the test that walks
// the creator in-process and the one that drives the program through a session script: lead byte
// 1, a compressed length that ends at the file's end, a stated length that the block inflates to,
// text starting with "CSavedCharacter", and a character that reads back with the attributes
// chosen and no equipment.

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/screens/creation/CharacterFile.h"
#include "rpg/world/saves/SavedCharacter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The bytes of the game data folder's "Characters/Last Character.RPG", empty when it is missing.
inline std::string LastCharacterFileBytes(const std::filesystem::path& data)
{
    std::ifstream in(data / kCharacterFolder / (std::string(kLastCharacterName) + ".RPG"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The character that file holds, or null when the reader refuses it.
inline std::unique_ptr<CSavedCharacter> ReadLastCharacterFile(const std::filesystem::path& data)
{
    const std::string file = LastCharacterFileBytes(data);
    return ReadCharacterFile(reinterpret_cast<const std::uint8_t*>(file.data()), static_cast<std::uint32_t>(file.size()));
}

// That file, checked as above.
inline void ExpectLastCharacterFile(const std::filesystem::path& data, const std::vector<float>& attributes)
{
    const std::string file = LastCharacterFileBytes(data);
    ASSERT_GT(file.size(), 9u);
    const auto u32At = [&file](std::size_t at) {
        std::uint32_t value = 0;
        std::memcpy(&value, file.data() + at, sizeof value);
        return value;
    };
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    const auto size = static_cast<std::uint32_t>(file.size());
    EXPECT_EQ(file[0], 1);
    EXPECT_EQ(u32At(1), file.size() - 9);
    const std::string text = UnpackCharacterFile(bytes, size);
    EXPECT_EQ(text.size(), u32At(5));
    EXPECT_EQ(text.rfind("CSavedCharacter", 0), 0u) << text.substr(0, 40);
    const std::unique_ptr<CSavedCharacter> saved = ReadLastCharacterFile(data);
    ASSERT_NE(saved, nullptr);
    const CAICharacterProfile* profile = saved->GetProfile();
    ASSERT_NE(profile, nullptr);
    for (std::uint32_t i = 0; i < attributes.size(); ++i) EXPECT_EQ(profile->GetAttributeValue(i), attributes[i]) << i;
    for (std::uint32_t type = 0; type < profile->GetEquipmentSlotArrayCount(); ++type)
        EXPECT_EQ(profile->GetEquippedItem(type, 0), nullptr) << type;
}
