/*
 * Checks character files from both ends: saving a profile and loading it back through the data
 * folder, and reading hand-made bytes directly from memory. A file is either plain object text or
 * a block made of a lead byte 1, two 32-bit lengths and the compressed text. The helpers build
 * such blocks with true or false lengths, so each refusal can be traced to one altered detail.
 */
#include "rpg/screens/creation/CharacterFile.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/files/devices/CompressionHelper.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/text/StringList.h"
#include "rpg/world/saves/SavedCharacter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class CharacterFile : public DataFolderTest {};


// Reads a little-endian 32-bit number, whatever the byte order of the machine.
std::uint32_t U32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // The highest byte goes in first: 01 02 00 00 gives 0x00000201, or 513. The cast to an
    // unsigned byte keeps a char above 0x7F from being sign-extended over the other bits.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

std::unique_ptr<CSavedCharacter> Read(const std::string& bytes)
{
    return ReadCharacterFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
}

// A compressed block of the text whose stated lengths may lie.
std::string Block(const std::string& text, std::int64_t packedDelta = 0, std::int64_t unpackedDelta = 0)
{
    // CompressBuffer allocates the result and hands it over through this pointer; it is released
    // below once the block holds a copy.
    std::uint8_t* packed = nullptr;
    const std::uint32_t size = CompressBuffer(packed, text.data(), static_cast<std::uint32_t>(text.size()), 6);
    std::string block(1, '\1');
    // The packed length comes first, then the unpacked one, each lowest byte first. The deltas
    // change only the stated numbers; the compressed bytes stay intact.
    for (std::uint32_t value : {static_cast<std::uint32_t>(size + packedDelta),
                                static_cast<std::uint32_t>(text.size() + unpackedDelta)})
        for (int i = 0; i < 4; ++i) block.push_back(static_cast<char>(value >> (8 * i)));
    block.append(reinterpret_cast<char*>(packed), size);
    ::operator delete(packed);
    return block;
}

// The smallest character used here: a saved character whose profile sets nothing but a name.
const char kPlainCharacter[] = "CSavedCharacter\r\n{\r\n\tCharacter Profile=CAICharacterProfile\r\n\t{\r\n"
                               "\t\tQURN/User Assigned Name=Aldo\r\n\t}\r\n}\r\n";

}  // namespace

TEST_F(CharacterFile, WrittenFileIsACompressedBlockThatReadsBackAsTheSameCharacter)
{
    CAICharacterProfile profile;
    profile.ResetToDefaults();
    profile.SetUserAssignedName("Aldo");
    profile.SetGender(1);
    const CStr path = MakeCharacterFilePath(kLastCharacterName);
    EXPECT_STREQ(path.GetCString(), "Characters/Last Character.RPG");
    ASSERT_TRUE(SaveCharacterFile(profile, path.GetCString()));  // the folder is made

    const std::string bytes = Get(m_root / "Data" / "Characters" / "Last Character.RPG");
    // The header takes 9 bytes: the lead byte and two lengths of 4 bytes each.
    ASSERT_GT(bytes.size(), 9u);
    EXPECT_EQ(bytes[0], '\1');
    // The packed length at offset 1 covers everything after the header, so nothing may trail the
    // compressed text.
    EXPECT_EQ(U32At(bytes, 1), bytes.size() - 9);
    const std::string text = UnpackCharacterFile(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                 static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(text.size(), U32At(bytes, 5));
    // rfind with position 0 matches only at the start, so this asks whether the text begins with
    // the class name.
    EXPECT_EQ(text.rfind("CSavedCharacter", 0), 0u);
    EXPECT_EQ(text.find("Event Log"), std::string::npos);

    std::unique_ptr<CSavedCharacter> back = LoadCharacterFile(path.GetCString());
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->GetProfile()->GetUserAssignedName().GetCString(), "Aldo");
    EXPECT_EQ(back->GetProfile()->GetGender(), 1u);

    // A second character replaces the first.
    profile.SetUserAssignedName("Bera");
    ASSERT_TRUE(SaveCharacterFile(profile, path.GetCString()));
    // The temporary character lives until the end of the full expression, long enough for the name
    // to be compared.
    EXPECT_STREQ(LoadCharacterFile(path.GetCString())->GetProfile()->GetUserAssignedName().GetCString(), "Bera");
}

TEST_F(CharacterFile, PlainTextStartingWithTheClassNameReadsLikeABlock)
{
    for (const std::string& bytes : {std::string(kPlainCharacter), Block(kPlainCharacter)}) {
        std::unique_ptr<CSavedCharacter> saved = Read(bytes);
        ASSERT_NE(saved, nullptr);
        EXPECT_STREQ(saved->GetProfile()->GetUserAssignedName().GetCString(), "Aldo");
    }
}

TEST_F(CharacterFile, LyingDamagedOrForeignFilesAreRefused)
{
    // The truncated cases are cut from this block. Its last use below shows that it reads well
    // whole, so the cuts are what gets them refused.
    const std::string good = Block(kPlainCharacter);
    // Adding the cap to the text's length puts the stated size above the cap for any text that
    // isn't empty. The last case gives its length, 10, because a zero byte inside it would end a
    // plain C string.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"compressed length past the end", Block(kPlainCharacter, 1)},
        {"compressed length short", Block(kPlainCharacter, -4)},
        {"uncompressed length too large", Block(kPlainCharacter, 0, 1)},
        {"uncompressed length past the cap", Block(kPlainCharacter, 0, kMaxCharacterFileBytes)},
        {"truncated", good.substr(0, good.size() - 3)},
        {"header only", good.substr(0, 9)},
        {"lead byte alone", std::string(1, '\1')},
        {"empty", std::string()},
        {"foreign root", "CAICharacterProfile\r\n{\r\n}\r\n"},
        {"no profile", "CSavedCharacter\r\n{\r\n\tDamage=2\r\n}\r\n"},
        {"unknown property", "CSavedCharacter\r\n{\r\n\tGold=5\r\n}\r\n"},
        {"unknown class", "CNoSuchClass\r\n{\r\n}\r\n"},
        {"not text", std::string("\x02\xff\x00garbage", 10)},
    };
    // The case's description goes into the message, since the loop would otherwise not tell which
    // input was accepted.
    for (const auto& c : cases) EXPECT_EQ(Read(c.bytes), nullptr) << c.what;
    EXPECT_NE(Read(good), nullptr);
}

TEST_F(CharacterFile, ListingGivesBareNamesOfTheFolder)
{
    // Mira is plain text and the other character a compressed block, so both kinds sit in the
    // folder beside a file with a foreign extension.
    Put(m_root / "Data" / "Characters" / "Mira.RPG", kPlainCharacter);
    Put(m_root / "Data" / "Characters" / "notes.txt", "not a character");
    CAICharacterProfile profile;
    profile.ResetToDefaults();
    ASSERT_TRUE(SaveCharacterFile(profile, MakeCharacterFilePath(kLastCharacterName).GetCString()));
    CStringList names;
    ListCharacterFiles(names);
    // Two names from three files: notes.txt is left out, and the others come without folder or
    // extension.
    ASSERT_EQ(names.GetCount(), 2u);
    EXPECT_TRUE(names.Contains("Mira"));
    EXPECT_TRUE(names.Contains("Last Character"));
    // A missing file gives null, just as a damaged one does.
    EXPECT_EQ(LoadCharacterFile(MakeCharacterFilePath("Nobody").GetCString()), nullptr);
}
