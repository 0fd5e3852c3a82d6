// The compressed object block, the private temporary files and the property that carries a
// temporary file's contents through text and binary object streams.
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/session/swap/CompressedObjectBlock.h"
#include "rpg/session/swap/SwappedLayerFilenameMapping.h"
#include "rpg/session/swap/TempFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks how a swapped-out map's bytes travel: as a compressed block in a stream, in a temporary
// file, and inside the property of a mapping that owns such a file. The small helpers turn text
// into bytes and blocks and read files back, so that the tests can compare whole contents. Good
// data is written first and then altered at known offsets to see what a reader refuses. A
// temporary file belongs to the char pointer field that names it, so the tests copy a name before
// they delete or replace its file.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string FileContents(const char* path)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadTempFile(path, bytes, 1u << 20)) << path;
    return {bytes.begin(), bytes.end()};
}

// lstat does not follow links, so a link left at the path counts as existing even if its target is
// gone.
bool Exists(const char* path)
{
    struct stat info {};
    return ::lstat(path, &info) == 0;
}

std::string BlockOf(const std::string& text)
{
    const std::vector<std::uint8_t> block = ToCompressedObjectBlock(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                                    static_cast<std::uint32_t>(text.size()));
    return {block.begin(), block.end()};
}

// Gives the kind of result, the data in out, and in positionAfter where the reader left the
// stream. The callback reports success even for a damaged block, because the verdict is carried by
// the return value.
EObjectBlock ReadBlock(const std::string& bytes, std::vector<std::uint8_t>& out, int& positionAfter)
{
    EObjectBlock result = EObjectBlock::kAbsent;
    ReadFromMemory(bytes, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        result = ReadCompressedObjectBlock(stream, out);
        positionAfter = stream.GetPosition();
        return true;
    });
    return result;
}

TEST(CompressedObjectBlockTest, WrittenBlocksReadBackAndDamagedOnesAreRefused)
{
    const std::string text(3000, 'x');
    const std::string written = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        EXPECT_TRUE(WriteCompressedObjectBlock(stream, text.data(), static_cast<std::uint32_t>(text.size())));
    });
    ASSERT_EQ(written.substr(0, 4), std::string("\xE9\x03\x00\x00", 4));
    // The stream writer and the in-memory builder must agree byte for byte, since blocks made by
    // either are read by the same reader.
    EXPECT_EQ(written, BlockOf(text));

    // The layout is the tag at 0, n (compressed bytes) at 4, m (inflated bytes) at 8 and the data
    // at 12, low byte first. Here m is 3000, stored as B8 0B 00 00, so one more in byte 8 makes it
    // 3001 and one less 2999.
    std::string tooLong = written;  // m one more than the data inflates to
    tooLong[8] = static_cast<char>(tooLong[8] + 1);
    std::string tooShort = written;  // the data inflates past m
    tooShort[8] = static_cast<char>(tooShort[8] - 1);
    std::string damaged = written;
    // Byte 20 lies in the compressed data, eight bytes after its start.
    damaged[20] = static_cast<char>(damaged[20] ^ 0x5A);
    std::string lyingCount = written;  // n past the end of the stream
    // Setting the second byte of n makes it at least 0x7F00, or 32512, far more than the few bytes
    // that 3000 equal letters compress to.
    lyingCount[5] = static_cast<char>(0x7F);
    std::string hugeSize = written;  // m far beyond what n bytes can inflate to
    // Setting the top byte makes m 0x7F000BB8, over two thousand million bytes.
    hugeSize[11] = static_cast<char>(0x7F);
    const struct {
        const char*  name;
        std::string  bytes;
        EObjectBlock expected;
        // Where the stream must stand afterwards; -1 leaves it unchecked. A whole block is
        // consumed to its end. When there is no block the position must be 0 again, so that the
        // caller can read the same bytes as a text object.
        int          positionAfter;
    } cases[] = {
        {"whole", written, EObjectBlock::kRead, static_cast<int>(written.size())},
        {"a text object", "CThing\r\n{\r\n}\r\n", EObjectBlock::kAbsent, 0},
        {"shorter than a tag", "ab", EObjectBlock::kAbsent, 0},
        {"tag only", written.substr(0, 4), EObjectBlock::kDamaged, -1},
        {"cut in its data", written.substr(0, written.size() - 1), EObjectBlock::kDamaged, -1},
        {"m too large", tooLong, EObjectBlock::kDamaged, -1},
        {"inflates past m", tooShort, EObjectBlock::kDamaged, -1},
        {"a damaged byte", damaged, EObjectBlock::kDamaged, -1},
        {"n past the end", lyingCount, EObjectBlock::kDamaged, -1},
        {"m beyond any expansion", hugeSize, EObjectBlock::kDamaged, -1},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> out;
        int position = -1;
        EXPECT_EQ(ReadBlock(c.bytes, out, position), c.expected) << c.name;
        if (c.positionAfter >= 0) {
            EXPECT_EQ(position, c.positionAfter) << c.name;
        }
        if (c.expected == EObjectBlock::kRead) {
            EXPECT_EQ(out, Bytes(text)) << c.name;
        }
    }
}

TEST(TempFileTest, FilesAreNewPrivateAndGoWithTheirField)
{
    // The fields must start as nullptr, because NewTempFile takes a field that is set as the owner
    // of an earlier file and deletes that file.
    char* first = nullptr;
    char* second = nullptr;
    ASSERT_TRUE(NewTempFile(first));
    ASSERT_TRUE(NewTempFile(second));
    EXPECT_STRNE(first, second);
    // Strictly less, which leaves room for the terminating zero.
    EXPECT_LT(std::strlen(first), kTempFileNameSize);
    struct stat info {};
    ASSERT_EQ(::lstat(first, &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_size, 0);
    // The mask 077 covers the permission bits of the group and of others; none of them may be set.
    EXPECT_EQ(info.st_mode & 077, 0u) << "owner-only";
    const std::string folder = std::string(first).substr(0, std::string(first).rfind('/'));
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u) << "a private folder";

    // A new file for a field that has one deletes the old file and reuses the buffer.
    const std::string old = first;
    char* const buffer = first;
    ASSERT_TRUE(NewTempFile(first));
    EXPECT_EQ(first, buffer);
    EXPECT_FALSE(Exists(old.c_str()));

    const std::string path = second;
    DeleteTempFile(second);
    EXPECT_EQ(second, nullptr);
    EXPECT_FALSE(Exists(path.c_str()));
    DeleteTempFile(second);  // nothing to delete
    ::unlink(first);
    DeleteTempFile(first);  // a missing file is no error
    EXPECT_EQ(first, nullptr);
}

class TempFilePropertyTest : public ::testing::Test {
protected:
    // The caller owns the mapping returned. A failed read is reported but still gives the mapping,
    // so that its fields can be examined.
    static CSwappedLayerFilenameMapping* Read(const std::string& text, StreamMode mode = StreamMode::SavedGame)
    {
        auto* mapping = new CSwappedLayerFilenameMapping;
        EXPECT_TRUE(LoadText(*mapping, text, mode));
        return mapping;
    }
    // A mapping whose current file holds the bytes.
    static std::unique_ptr<CSwappedLayerFilenameMapping> WithFile(const std::string& bytes)
    {
        auto mapping = std::make_unique<CSwappedLayerFilenameMapping>();
        EXPECT_TRUE(NewTempFile(mapping->m_pszCurrentTempFile));
        EXPECT_TRUE(WriteTempFile(mapping->m_pszCurrentTempFile, bytes.data(), bytes.size()));
        return mapping;
    }
};

TEST_F(TempFilePropertyTest, TheTextFormCarriesTheFileIntoANewFileOfBlockForm)
{
    const std::string block = BlockOf("CLayer\r\n{\r\n}\r\n");
    const struct {
        const char* name;
        std::string contents;
        // Contents that are a block already are kept and not wrapped a second time; other
        // contents, even none, become a block on reading.
        std::string stored;  // what the read copy's file holds
    } cases[] = {
        {"a block", block, block},
        {"plain bytes", "plain\nbytes", BlockOf("plain\nbytes")},
        {"no bytes", "", BlockOf("")},
    };
    for (const auto& c : cases) {
        const auto mapping = WithFile(c.contents);
        const std::string text = WriteText(*mapping, StreamMode::File);
        // Length counts the bytes as they lie in the file: 11 for "plain\nbytes", whose line break
        // is not turned into two characters. The end marker follows the contents directly, with no
        // line break that could be taken for part of them.
        const std::string expected = "Current Temp File=TempFile\r\n\t{\r\n\t\tLength=" + std::to_string(c.contents.size()) +
                                     " bytes\r\n#### BEGIN TEMPORARY FILE ####\r\n" + c.contents +
                                     "#### END TEMPORARY FILE ####\r\n\t}\r\n";
        EXPECT_NE(text.find(expected), std::string::npos) << c.name << "\n" << text;

        const std::unique_ptr<CSwappedLayerFilenameMapping> copy(Read(text, StreamMode::File));
        ASSERT_NE(copy->m_pszCurrentTempFile, nullptr) << c.name;
        // The copy must have a file of its own, since each mapping deletes the file it names.
        EXPECT_STRNE(copy->m_pszCurrentTempFile, mapping->m_pszCurrentTempFile) << c.name;
        EXPECT_EQ(FileContents(copy->m_pszCurrentTempFile), c.stored) << c.name;
        EXPECT_EQ(copy->m_pszMissionTempFile, nullptr) << c.name;
    }
}

TEST_F(TempFilePropertyTest, EmptyFieldsDamagedLengthsCopiesAndSecondReads)
{
    // An empty field in file mode: three lines, and back as empty.
    CSwappedLayerFilenameMapping empty;
    const std::string emptyText = WriteText(empty, StreamMode::File);
    EXPECT_NE(emptyText.find("Mission Temp File=TempFile\r\n\t{\r\n\t}\r\n"), std::string::npos) << emptyText;
    const std::unique_ptr<CSwappedLayerFilenameMapping> none(Read(emptyText, StreamMode::File));
    EXPECT_EQ(none->m_pszCurrentTempFile, nullptr);

    // A length beyond the stream loses the file; the properties after it still read.
    const std::string damaged =
        "CSwappedLayerFilenameMapping\r\n{\r\nCurrent Temp File=TempFile\r\n{\r\nLength=900 bytes\r\n"
        "#### BEGIN TEMPORARY FILE ####\r\nshort#### END TEMPORARY FILE ####\r\n}\r\nHas Expired=1\r\n}\r\n";
    // The text claims 900 bytes where five stand before the end marker, and the whole text is
    // shorter than that. The field stays empty while the object itself still loads.
    const std::unique_ptr<CSwappedLayerFilenameMapping> lost(Read(damaged));
    EXPECT_EQ(lost->m_pszCurrentTempFile, nullptr);
    EXPECT_TRUE(lost->HasExpired());

    // Reading the same text twice makes two files; a copy gets none and the source keeps its own.
    const auto source = WithFile(BlockOf("state"));
    const std::string text = WriteText(*source, StreamMode::File);
    // Written in file mode and read in saved-game mode: the text form is the same for both.
    std::unique_ptr<CSwappedLayerFilenameMapping> a(Read(text)), b(Read(text));
    ASSERT_TRUE(a->HasCurrentFile() && b->HasCurrentFile());
    EXPECT_STRNE(a->m_pszCurrentTempFile, b->m_pszCurrentTempFile);
    CSwappedLayerFilenameMapping clone;
    // If the name were copied, two mappings would own one file, and the first to be destroyed
    // would delete it under the other.
    clone.CopyPropertiesFrom(*source);
    EXPECT_EQ(clone.m_pszCurrentTempFile, nullptr);
    EXPECT_EQ(FileContents(source->m_pszCurrentTempFile), BlockOf("state"));

    // Destroying the owner deletes its file.
    const std::string path = a->m_pszCurrentTempFile;
    a.reset();
    EXPECT_FALSE(Exists(path.c_str()));
}

TEST_F(TempFilePropertyTest, TheBinaryFormCarriesTheFileAndRefusesALyingSize)
{
    const auto source = WithFile("plain");
    const std::string bytes = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) { source->WriteBinary(s); });
    CSwappedLayerFilenameMapping copy;
    ASSERT_TRUE(ReadFromMemory(bytes, StreamMode::SavedGame, [&](CObjectFileStream& s) { return copy.ReadBinary(s); }));
    ASSERT_TRUE(copy.HasCurrentFile());
    EXPECT_FALSE(copy.HasMissionFile());
    // The binary form stores the plain bytes, and the reader turns them into a block just as the
    // text form does.
    EXPECT_EQ(FileContents(copy.m_pszCurrentTempFile), BlockOf("plain"));

    // The size stands right before the contents as four bytes, low byte first. Searching for both
    // together finds the size field of this file and not some other 5.
    const std::string size("\x05\x00\x00\x00", 4);
    const std::size_t at = bytes.find(size + "plain");
    ASSERT_NE(at, std::string::npos);
    std::string lying = bytes;
    // Claims 0x00100000, or 1048576 bytes. Four bytes replace four, so all that follows keeps its
    // place.
    lying.replace(at, 4, std::string("\x00\x00\x10\x00", 4));
    CSwappedLayerFilenameMapping refused;
    // Unlike the text form, which loses just the file, the binary form fails the whole read.
    EXPECT_FALSE(ReadFromMemory(lying, StreamMode::SavedGame, [&](CObjectFileStream& s) { return refused.ReadBinary(s); }));
}

}  // namespace
