/*
 * Builds archives in memory, or takes the one in the data folder, mounts them, and reads members
 * through the shared zip device. The builders write two layouts, an ordinary zip and an optimized
 * one marked "QWIB"; damaged archives are made by overwriting bytes at computed offsets. Damage to
 * an archive's structure must make mounting fail, while damage to a member's data must end the
 * program when the member is opened. The name tests work on zipNameHeap and zipNameIndex directly,
 * and the last tests queue reads with datPager::Schedule and run them with Service.
 */
#include "racing/zel/src/file/LocalDevice.h"
#include "racing/zel/src/file/Pager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/ZipFile.h"

#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(SUBSYSTEM_SOURCE_DIR) / "tests" / "data";

std::string Slurp(const fs::path& path)
{
    // Binary mode keeps the bytes as they are. A file that does not open gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Overwrites four bytes in place, low byte first, and does not grow the string, so `at + 3` must
// lie inside it. Append32 is the one that adds.
void Le32(std::string& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>(v >> (8 * i));
}

// An optimized archive with plain names: members at the given data offsets.
std::string Optimized(const std::vector<std::pair<std::string, std::string>>& members, std::uint32_t dataStart)
{
    // Layout: a header in the first 2048 bytes, one 16-byte record per member, the name heap, then
    // the data from `dataStart`. The names are copied last, so `dataStart` must lie past the heap
    // or they would overwrite data.
    std::string heap;
    std::vector<std::uint32_t> nameOffsets;
    for (auto& m : members) {
        // A record refers to its name by this offset, counted from the start of the heap. Each
        // name is stored with its terminator.
        nameOffsets.push_back(static_cast<std::uint32_t>(heap.size()));
        heap += m.first + '\0';
    }
    const auto n = static_cast<std::uint32_t>(members.size());
    std::string out(std::max<std::size_t>(dataStart, 2048 + 16 * n + heap.size()), '\0');
    std::memcpy(out.data(), "QWIB", 4);
    // The header holds the member count, the size of the record table and the size of the heap.
    Le32(out, 4, n);
    Le32(out, 8, 16 * n);
    Le32(out, 12, static_cast<std::uint32_t>(heap.size()));
    std::uint32_t data = dataStart;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::string& bytes = members[i].second;
        Le32(out, 2048 + 16 * i, nameOffsets[i]);
        Le32(out, 2048 + 16 * i + 4, data);
        // The size is written twice, as the data is stored without compression.
        Le32(out, 2048 + 16 * i + 8, static_cast<std::uint32_t>(bytes.size()));
        Le32(out, 2048 + 16 * i + 12, static_cast<std::uint32_t>(bytes.size()));
        // Grows the file when a member reaches past its end, and does not shrink it.
        out.resize(std::max<std::size_t>(out.size(), data + bytes.size()));
        std::memcpy(out.data() + data, bytes.data(), bytes.size());
        // Rounds up to the next multiple of 2048, so the next member starts on a sector: 3 bytes
        // take 2048 and 5000 take 6144. An empty member takes none.
        data += static_cast<std::uint32_t>((bytes.size() + 2047) / 2048 * 2048);
    }
    std::memcpy(out.data() + 2048 + 16 * n, heap.data(), heap.size());
    return out;
}

void Le16(std::string& out, std::uint16_t v) { out.append({char(v), char(v >> 8)}); }
void Append32(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }

// Raw deflate data (no zlib header), as a zip holds it.
std::string RawDeflate(const std::string& bytes)
{
    z_stream z{};
    // Negative window bits make zlib leave out its header and checksum.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the result can have, so the single deflate call below
    // can finish the whole stream. It needs the settings from deflateInit2, so it comes second.
    std::string out(deflateBound(&z, uLong(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // Cuts the spare room off; total_out is the number of bytes written.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A zip of the members, in the given order, with their CRC-32s: stored, or deflated.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& members, bool deflated = false)
{
    // The central directory is gathered in a second string while the members go into `zip`,
    // because it has to follow the last of them.
    std::string zip, central;
    const std::uint16_t method = deflated ? 8 : 0;
    for (auto& [name, bytes] : members) {
        // Where this member's header starts, taken before anything is added; its central record
        // needs it.
        const auto at = static_cast<std::uint32_t>(zip.size());
        const auto size = static_cast<std::uint32_t>(bytes.size());
        // The CRC is over the original bytes, also when the member is deflated.
        const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(size)));
        const std::string data = deflated ? RawDeflate(bytes) : bytes;
        const auto stored = static_cast<std::uint32_t>(data.size());
        // The local header is 30 bytes, then come the name and the data. Tests that damage a
        // member count on this.
        Append32(zip, 0x04034B50);
        Le16(zip, 10); Le16(zip, 0); Le16(zip, method); Append32(zip, 0); Append32(zip, crc);
        Append32(zip, stored); Append32(zip, size);
        Le16(zip, static_cast<std::uint16_t>(name.size())); Le16(zip, 0);
        zip += name + data;
        // A central record is 46 bytes and the name, and ends with the offset of the local header.
        Append32(central, 0x02014B50);
        Le16(central, 10); Le16(central, 10); Le16(central, 0); Le16(central, method); Append32(central, 0);
        Append32(central, crc); Append32(central, stored); Append32(central, size);
        Le16(central, static_cast<std::uint16_t>(name.size())); Le16(central, 0); Le16(central, 0);
        Le16(central, 0); Le16(central, 0); Append32(central, 0); Append32(central, at);
        central += name;
    }
    // Taken before the directory is appended, so it is the directory's own offset.
    const auto directory = static_cast<std::uint32_t>(zip.size());
    zip += central;
    // The end record is 22 bytes. With no comment after it, it is the last thing in the file, and
    // the tests find its fields by counting back from the end.
    Append32(zip, 0x06054B50);
    Le16(zip, 0); Le16(zip, 0);
    Le16(zip, static_cast<std::uint16_t>(members.size())); Le16(zip, static_cast<std::uint16_t>(members.size()));
    Append32(zip, static_cast<std::uint32_t>(central.size())); Append32(zip, directory);
    Le16(zip, 0);
    return zip;
}

// Captures the console and closes the archives after each test. Closing them also puts read-only
// opens back on the local device, so a default mount does not carry over into the next test.
class ZipTest : public ::testing::Test {
protected:
    void SetUp() override { SetConsoleCapture(&console); }
    void TearDown() override
    {
        zipFile::CloseAll();
        SetConsoleCapture(nullptr);
    }
    // Goes through Stream::Open, so it reads from whatever the read-only device is at the time.
    // The marker tells a missing member from an empty one.
    std::string ReadAll(const char* name)
    {
        Stream* s = Stream::Open(name, true);
        if (!s)
            return "<missing>";
        std::string out(s->Size(), '\0');
        s->Read(out.data(), static_cast<int>(out.size()));
        s->Close();
        return out;
    }
    std::string console;
};

TEST_F(ZipTest, MountedArchiveAnswersReadOnlyOpensWhateverTheCaseOrSeparator)
{
    auto* archive = new zipFile;
    // MountDefault also makes the archive answer Stream::Open; the tests that call Init name the
    // zip device themselves.
    ASSERT_TRUE(archive->MountDefault((kData / "archive.zip").string().c_str()));
    EXPECT_EQ(Stream::GetReadOnlyDevice(), &zipFile::GetDevice());
    const std::string big = Slurp(kData / "Big.TXT");
    EXPECT_EQ(ReadAll("data\\tune\\big.txt"), big);   // deflated
    EXPECT_EQ(ReadAll("/DATA/Tune/BIG.TXT"), big);
    const std::string small = ReadAll("Data\\SMALL.bin");   // stored
    ASSERT_EQ(small.size(), 200u);
    // Compared as unsigned, because where char is signed the value 199 would read as -57.
    EXPECT_EQ(static_cast<unsigned char>(small[199]), 199);
    EXPECT_EQ(ReadAll("data/none.txt"), "<missing>");
    zipFile::CloseAll();
    EXPECT_EQ(Stream::GetReadOnlyDevice(), &fiLocalDevice());
}

TEST_F(ZipTest, SeekingBackInADeflatedMemberGivesTheSameBytes)
{
    auto* archive = new zipFile;
    ASSERT_TRUE(archive->Init((kData / "archive.zip").string().c_str()));
    Stream* s = Stream::OpenOn("data/tune/big.txt", &zipFile::GetDevice(), true);
    ASSERT_NE(s, nullptr);
    char first[100], again[100];
    s->Seek(3000);
    s->Read(first, 100);
    // Deflated data decodes forwards, so going back from 3100 to 10 and on to 3000 must arrive at
    // the same bytes as the first pass.
    s->Seek(10);
    s->Seek(3000);
    s->Read(again, 100);
    EXPECT_EQ(std::memcmp(first, again, 100), 0);
    EXPECT_EQ(std::string(first, 100), Slurp(kData / "Big.TXT").substr(3000, 100));
    EXPECT_EQ(s->Size(), 3599);
    s->Close();
}

// Data that deflates to a few bytes has all its input taken by the first read; the rest of the
// member still comes out, in reads of any size and past seeks.
TEST_F(ZipTest, ADeflatedMemberWhoseInputIsAllTakenStillReadsToItsEnd)
{
    std::string body(18, '\0');   // a picture of one colour: its last match outlasts its input
    // With the 18 bytes before them, 3072 pixels of 4 bytes make 12306, the largest piece read
    // below.
    for (int i = 0; i < 3072; ++i)
        body += "\x40\x20\x10\xff";
    const std::string bytes = StoredZip({{"small.tga", body}}, true);
    // Makes sure the body really packs down to almost nothing; otherwise the case would not be
    // tested.
    ASSERT_LT(bytes.size(), 200u);
    zipFile archive;
    ASSERT_TRUE(archive.MountMemory("packed", bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    for (const int piece : {1, 18, 4096, 12306}) {
        SCOPED_TRACE(piece);
        Stream* s = Stream::OpenOn("small.tga", &zipFile::GetDevice(), true);
        ASSERT_NE(s, nullptr);
        std::string out;
        std::string buffer(std::size_t(piece), '\0');
        // Read returns 0 at the end. The last piece may be short, so just the `n` bytes that came
        // are added.
        for (int n; (n = s->Read(buffer.data(), piece)) > 0;)
            out.append(buffer, 0, std::size_t(n));
        EXPECT_EQ(out, body);
        // Six bytes before the end, so reads of 18 or more are cut to 6.
        s->Seek(12300);
        EXPECT_EQ(s->Read(buffer.data(), std::min(piece, 6)), std::min(piece, 6));
        EXPECT_EQ(buffer.substr(0, std::size_t(std::min(piece, 6))), body.substr(12300, std::size_t(std::min(piece, 6))));
        s->Close();
    }
    EXPECT_EQ(console.find("is damaged"), std::string::npos) << console;
}

// A damaged member is a disc that cannot be trusted: the report names the member, then the fatal
// box ends the program. Caught here, the exit leaves the open failed.
void ExpectFatalDiscError(const std::string& console, const std::optional<UINT>& exit, const std::string& report)
{
    // The value is empty when the code ran through without exiting, so this checks both that it
    // exited and that the code was 1.
    EXPECT_EQ(exit, std::optional<UINT>(1)) << console;
    EXPECT_NE(console.find(report), std::string::npos) << console;
    EXPECT_EQ(LastMessageBox().caption, "Fatal Error: ");
    EXPECT_EQ(LastMessageBox().text, "Fatal disc error");
}

// Checked on its first open, a member fails its CRC whatever its reader asks for first: the
// whole of it, a few bytes or a byte past a seek (as the string table reads its file).
TEST_F(ZipTest, AMemberThatFailsItsCrcEndsTheProgramThroughTheFatalBoxWhenOpened)
{
    const std::string body(5000, 'x');
    std::string bytes = StoredZip({{"a.txt", body}, {"b.txt", body}});
    // A member's data follows a 30-byte header and a 5-byte name. The first is hit at 35 + 4999 =
    // 5034, the second at 5035 + 35 + 10 = 5080.
    bytes[30 + 5 + 4999] = 'y';   // the last byte of the first member
    bytes[2 * (30 + 5) + 5000 + 10] = 'y';   // a byte early in the second
    zipFile archive;
    ASSERT_TRUE(archive.MountMemory("flipped", bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    // The last case asks for one undamaged byte at 4000, far from the changed one at 10. It must
    // fail all the same, because the check covers the whole member.
    const struct {
        const char* name;
        int         seek;   // before the read; -1 reads from the start
        int         read;
    } cases[] = {{"a.txt", -1, 5000}, {"b.txt", -1, 16}, {"a.txt", 1, 4999}, {"b.txt", 4000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.seek));
        console.clear();
        // Cleared for each case, so that an earlier case's box cannot satisfy the checks.
        ResetMessageBoxRecord();
        const std::optional<UINT> exit = CatchProcessExit([&] {
            // The stream is used only if the open lets the member through; the exit value is then
            // empty and the case fails.
            if (Stream* s = Stream::OpenOn(c.name, &zipFile::GetDevice(), true)) {
                std::string out(5000, '\0');
                if (c.seek >= 0)
                    s->Seek(c.seek);
                s->Read(out.data(), c.read);
                s->Close();
            }
        });
        ExpectFatalDiscError(console, exit, std::string("member '") + c.name + "' is damaged");
    }
    // An intact member passes its check and reads whole, from its start and from a seek.
    const std::string intact = StoredZip({{"c.txt", body}});
    zipFile second;
    ASSERT_TRUE(second.MountMemory("intact", intact.data(), static_cast<std::uint32_t>(intact.size())));
    console.clear();
    // A read from 1 wants 4999 bytes, so passing the check must not leave the stream anywhere but
    // where the caller put it.
    for (const int seek : {0, 1}) {
        Stream* s = Stream::OpenOn("c.txt", &zipFile::GetDevice(), true);
        ASSERT_NE(s, nullptr);
        std::string out(5000 - seek, '\0');
        s->Seek(seek);
        EXPECT_EQ(s->Read(out.data(), 5000 - seek), 5000 - seek);
        EXPECT_EQ(out, body.substr(seek));
        s->Close();
    }
    EXPECT_EQ(console.find("is damaged"), std::string::npos) << console;
}

// Compressed data that does not inflate (an invalid block type at its start, or its Huffman
// tables spoilt) is damaged as well.
TEST_F(ZipTest, ADeflatedMemberThatDoesNotInflateEndsTheProgramThroughTheFatalBox)
{
    const std::string good = Slurp(kData / "archive.zip");   // Data/Tune/Big.TXT deflated first
    // The data starts after the 30-byte header, the name and the extra field, whose lengths are
    // 16-bit values at 26 and 28. The bytes are made unsigned so that 128 or more does not count
    // as negative.
    const std::size_t data = 30 + std::uint8_t(good[26]) + 256 * std::uint8_t(good[27]) + std::uint8_t(good[28]) +
                             256 * std::uint8_t(good[29]);
    for (const std::size_t at : {data, data + 1}) {
        SCOPED_TRACE(at - data);
        // A fresh copy each time, so exactly one byte is wrong.
        std::string bytes = good;
        // In the first byte this sets both bits of the block type, a value deflate does not allow.
        // In the second it leaves the type alone and spoils what follows.
        bytes[at] = '\xFF';
        zipFile archive;
        ASSERT_TRUE(archive.MountMemory("spoilt", bytes.data(), static_cast<std::uint32_t>(bytes.size())));
        console.clear();
        ResetMessageBoxRecord();
        const std::optional<UINT> exit = CatchProcessExit([&] {
            if (Stream* s = Stream::OpenOn("data/tune/big.txt", &zipFile::GetDevice(), true))
                s->Close();
        });
        ExpectFatalDiscError(console, exit, "member 'data/tune/big.txt' is damaged (its data does not inflate");
    }
}

TEST_F(ZipTest, SeventeenthOpenMemberFails)
{
    auto* archive = new zipFile;
    ASSERT_TRUE(archive->Init((kData / "archive.zip").string().c_str()));
    std::vector<Stream*> open;
    // The same member is opened again and again: the limit counts opens, not different members.
    for (int i = 0; i < zipFile::kOpenMembers; ++i)
        open.push_back(Stream::OpenOn("data/small.bin", &zipFile::GetDevice(), true));
    // The stream pool still has room at this point, so it is the archive's own limit that refuses.
    EXPECT_EQ(Stream::OpenOn("data/small.bin", &zipFile::GetDevice(), true), nullptr);
    for (Stream* s : open) {
        ASSERT_NE(s, nullptr);
        s->Close();
    }
}

TEST_F(ZipTest, FindFilesListsTheFolder)
{
    auto* archive = new zipFile;
    ASSERT_TRUE(archive->Init((kData / "archive.zip").string().c_str()));
    std::vector<std::string> names;
    // The folder is given in another case and with a trailing backslash.
    const int count = zipFile::GetDevice().FindFiles("DATA\\", [](const char* name, int folder, void* user) {
        EXPECT_EQ(folder, 0);
        static_cast<std::vector<std::string>*>(user)->push_back(name);
    }, &names);
    EXPECT_EQ(count, 2);
    // Names come back in lower case and relative to the folder. A member deeper down is listed
    // with its remaining path rather than as a folder.
    EXPECT_EQ(names, (std::vector<std::string>{"small.bin", "tune/big.txt"}));
}

TEST_F(ZipTest, FolderRecordsAreListedAndNamesLeavingTheArchiveAreNot)
{
    const std::string bytes = StoredZip({{"Levels/", ""},
                                         {"Levels/town.kiv", "town"},
                                         {"levels/../../escape.txt", "out"},
                                         {"../up.txt", "up"}});
    zipFile archive;
    ASSERT_TRUE(archive.MountMemory("folders", bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    for (const char* folder : {"LEVELS", "", ".."}) {
        std::vector<std::string> names;
        const int count = zipFile::GetDevice().FindFiles(folder, [](const char* name, int, void* user) {
            static_cast<std::vector<std::string>*>(user)->push_back(name);
        }, &names);
        // The returned count must agree with the number of callbacks.
        EXPECT_EQ(count, static_cast<int>(names.size())) << folder;
        if (*folder == 'L') {
            // The folder's own record matches too, and with the folder taken off its name is
            // empty.
            EXPECT_EQ(names, (std::vector<std::string>{"", "town.kiv"}));
        } else if (*folder) {
            // Asking for ".." must not bring out "../up.txt".
            EXPECT_TRUE(names.empty());
        } else {
            // An empty folder means the root, so names come back whole, without the two that leave
            // the archive.
            EXPECT_EQ(names, (std::vector<std::string>{"levels/", "levels/town.kiv"}));
        }
    }
    EXPECT_GE(archive.Find("levels/"), 0);
    for (const char* hidden : {"../up.txt", "levels/../../escape.txt"}) {
        // A hidden name can neither be found nor opened, even when it is asked for exactly as it
        // was stored.
        EXPECT_EQ(archive.Find(hidden), -1) << hidden;
        EXPECT_EQ(Stream::OpenOn(hidden, &zipFile::GetDevice(), true), nullptr) << hidden;
    }
}

TEST_F(ZipTest, BrokenArchivesAreRejectedWithAWarning)
{
    const std::string good = Slurp(kData / "archive.zip");
    struct Case {
        const char* what;
        std::string bytes;
        const char* warning;
    };
    std::string comment = good;
    // The last two bytes of the end record hold the comment's length, and "hello" is 5 long. The
    // zip is well formed, but its end record is no longer the last 22 bytes, so it is refused.
    comment[comment.size() - 2] = 5;   // a comment length, and a comment
    comment += "hello";
    std::string method12 = good;
    const std::size_t central = method12.find("PK\x01\x02");
    // The method is at offset 10 of a central record; this changes the first one found.
    method12[central + 10] = 12;
    std::string manyEntries = good;
    // The end record holds the member count twice, at 8 and 10. Both are changed, so they agree
    // with each other but not with the directory.
    manyEntries[manyEntries.size() - 22 + 8] = 50;
    manyEntries[manyEntries.size() - 22 + 10] = 50;
    std::string offsetPastEnd = good;
    // Offset 16 of the end record says where the central directory starts.
    Le32(offsetPastEnd, offsetPastEnd.size() - 22 + 16, 0x7FFFFFF0);
    const Case cases[] = {
        {"comment", comment, "Central directory signature not found (zipfile comments not supported)."},
        {"method", method12, "Compression method besides store or deflate encountered."},
        {"count", manyEntries, "Central directory"},
        {"offset", offsetPastEnd, "Central directory does not fit the file."},
        {"tiny", "PK", "Central directory signature not found"},
    };
    for (const Case& c : cases) {
        // Without this, a warning from an earlier case could match.
        console.clear();
        zipFile archive;
        EXPECT_FALSE(archive.MountMemory(c.what, c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()))) << c.what;
        EXPECT_NE(console.find(c.warning), std::string::npos) << c.what << ": " << console;
    }
}

TEST_F(ZipTest, OptimizedArchivesPlainAndBroken)
{
    // The records end at 2048 + 32 and the 14 bytes of names at 2094, clear of the data at 4096.
    // The second member starts at 6144.
    const std::string bytes = Optimized({{"b.txt", "bee"}, {"A/c.TXT", "sea"}}, 4096);
    zipFile archive;
    ASSERT_TRUE(archive.MountMemory("opt", bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    EXPECT_NE(console.find("'opt' is optimized archive."), std::string::npos);
    EXPECT_EQ(ReadAll("a\\C.txt"), "<missing>");   // not the default device
    Stream* s = Stream::OpenOn("a\\C.txt", &zipFile::GetDevice(), true);
    ASSERT_NE(s, nullptr);
    char text[4] = {};
    s->Read(text, 3);
    EXPECT_STREQ(text, "sea");
    s->Close();

    std::string badHeap = bytes;
    // The first record's name offset is the first field after the 2048-byte header; the heap holds
    // just 14 bytes.
    Le32(badHeap, 2048, 100000);   // a name offset outside the heap
    zipFile broken;
    EXPECT_FALSE(broken.MountMemory("bad", badHeap.data(), static_cast<std::uint32_t>(badHeap.size())));
    std::string badCount = bytes;
    // At 16 bytes a record this count comes to exactly 0 in 32 bits, so a size check that wraps
    // would take the table for empty.
    Le32(badCount, 4, 0x40000000);
    zipFile broken2;
    EXPECT_FALSE(broken2.MountMemory("bad", badCount.data(), static_cast<std::uint32_t>(badCount.size())));
}

TEST(ZipNames, FortyNamesWithACommonFolderArePrefixCoded)
{
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("Tune\\Cars\\car" + std::to_string(100 + i) + ".veh");
    std::vector<const char*> pointers;
    for (auto& n : names)
        pointers.push_back(n.c_str());
    // Build fills in where each coded name starts.
    std::vector<std::uint32_t> offsets(40);
    zipNameHeap heap;
    std::string console;
    SetConsoleCapture(&console);
    heap.Build(pointers.data(), 40, offsets.data());
    SetConsoleCapture(nullptr);
    char out[256] = {};
    for (int i = 0; i < 40; ++i) {
        // A coded name borrows its beginning from the name already in `out`, so the names are
        // decoded in order and the buffer is kept between calls.
        ASSERT_TRUE(heap.DecodeNext(offsets[i], out));
        // The names went in with capitals and backslashes, and come out in lower case with
        // slashes.
        EXPECT_EQ(std::string(out), "tune/cars/car" + std::to_string(100 + i) + ".veh");
    }
    // Full names at 0 and 32 decode without a predecessor; prefix-coded ones do not.
    for (int i : {0, 31, 32, 33}) {
        // Takes the predecessor away. Every 32nd name is stored whole, so 0 and 32 decode and 31
        // and 33 do not.
        out[0] = '\0';
        EXPECT_EQ(heap.DecodeNext(offsets[i], out), i % 32 == 0) << i;
    }
    EXPECT_NE(console.find("Prefix compression reduces name heap to"), std::string::npos);
}

TEST(ZipNames, IndexFindsEveryNameButThoseLeavingTheRoot)
{
    struct Case {
        const char* name;
        bool        hidden;
    };
    // A name is hidden when it starts with a slash or has ".." as a whole part between slashes.
    // Two dots inside a longer part, as in "..hidden" or "dots..txt", do no harm.
    const Case cases[] = {
        {"levels/", false},         {"levels/town.kiv", false}, {"..hidden", false},
        {"dots..txt", false},       {"../up.txt", true},        {"/abs.txt", true},
        {"levels/../../x", true},   {"a/..", true},             {"levels/town.kiv", false},
    };
    std::vector<const char*> names;
    for (const Case& c : cases)
        names.push_back(c.name);
    const int count = static_cast<int>(names.size());
    std::vector<std::uint32_t> offsets(count);
    zipNameHeap heap;
    std::string console;
    SetConsoleCapture(&console);
    heap.Build(names.data(), count, offsets.data());
    SetConsoleCapture(nullptr);
    zipNameIndex index;
    ASSERT_TRUE(index.Build(heap, offsets.data(), count));
    for (int i = 0; i < count; ++i) {
        const Case& c = cases[i];
        // A hidden name keeps its place in the numbering, so the names after it are not shifted.
        EXPECT_EQ(index.Name(i) == nullptr, c.hidden) << c.name;
        // Of the two "levels/town.kiv", the first is found.
        EXPECT_EQ(index.Find(c.name), c.hidden ? -1 : i == 8 ? 1 : i) << c.name;
    }
    // The record is "levels/", and the slash is part of the name.
    EXPECT_EQ(index.Find("levels"), -1);
    EXPECT_EQ(index.Name(count), nullptr);

    // A first name that is prefix-coded has nothing to share with: the names are not indexed.
    EXPECT_FALSE(index.Build(heap, offsets.data() + 1, count - 1));
    // A failed Build leaves nothing to find, not even names from the Build before it.
    EXPECT_EQ(index.Find("levels/"), -1);
}

std::string g_paged;
// Copies as many bytes as the int behind `user` says. That int and the buffer must last until
// Service has made the call.
void Paged(void* buffer, void* user)
{
    g_paged.assign(static_cast<char*>(buffer), *static_cast<int*>(user));
}

TEST_F(ZipTest, PagerReadsArchiveMembersOnSectorBoundaries)
{
    const fs::path path = fs::temp_directory_path() / ("zel_pager_" + std::to_string(::getpid()) + ".dat");
    const std::string member(5000, 'm');
    {
        // The second member starts at 4096 + 6144 = 10240, so the last sector of the first one is
        // padded out in the file and can be read whole.
        std::ofstream(path, std::ios::binary) << Optimized({{"page.bin", member}, {"next.bin", "n"}}, 4096);
    }
    auto* archive = new zipFile;
    ASSERT_TRUE(archive->Init(path.string().c_str()));
    datPageFile file;
    ASSERT_TRUE(datPager::FindFind("/page.bin", &file, &zipFile::GetDevice()));
    // The data starts at 4096, which is 2 * 2048, and 5000 bytes need 3 sectors.
    EXPECT_EQ(file.firstSector, 2u);
    EXPECT_EQ(file.sectorCount, 3u);
    std::vector<char> buffer(3 * 2048);
    int length = 5000;
    // Sectors count from the start of the member, so 1 + 3 goes past its 3 and the request is
    // refused.
    EXPECT_FALSE(datPager::Schedule(&file, 1, 3, buffer.data(), Paged, &length));
    EXPECT_NE(console.find("Attempt to read past end of page file ignored."), std::string::npos);
    ASSERT_TRUE(datPager::Schedule(&file, 0, 3, buffer.data(), Paged, &length));
    // Service returns true while there is work left. The limit makes a pager that does not finish
    // fail the test instead of hanging it.
    for (int i = 0; i < 10 && datPager::Service(); ++i) {
    }
    EXPECT_EQ(g_paged, member);
    datPager::Reset();
    fs::remove(path);
}

TEST_F(ZipTest, PagerReadsLooseFilesAndRefusesMembersOffBoundary)
{
    const fs::path path = fs::temp_directory_path() / ("zel_loose_" + std::to_string(::getpid()) + ".bin");
    {
        std::ofstream(path, std::ios::binary) << "loose bytes";
    }
    datPageFile file;
    ASSERT_TRUE(datPager::FindFind(path.string().c_str(), &file, &fiLocalDevice()));
    // 11 bytes still take a whole sector, so the buffer is 2048 and the callback's length picks
    // out the real bytes.
    EXPECT_EQ(file.sectorCount, 1u);
    std::vector<char> buffer(2048);
    int length = 11;
    ASSERT_TRUE(datPager::Schedule(&file, 0, 1, buffer.data(), Paged, &length));
    while (datPager::Service()) {
    }
    EXPECT_EQ(g_paged, "loose bytes");
    fs::remove(path);

    auto* archive = new zipFile;
    ASSERT_TRUE(archive->Init((kData / "archive.zip").string().c_str()));
    EXPECT_FALSE(datPager::FindFind("data/small.bin", &file, &zipFile::GetDevice()));
    EXPECT_NE(console.find("zipFile::zipPaging(data/small.bin) - file not on 2k boundary"), std::string::npos);
    // The deflated member is refused as well; the message is checked for the stored one alone.
    EXPECT_FALSE(datPager::FindFind("data/tune/big.txt", &file, &zipFile::GetDevice()));
}

TEST_F(ZipTest, PagerTellsTheWaiterWhenItGivesUpOnARead)
{
    const fs::path path = fs::temp_directory_path() / ("zel_gone_" + std::to_string(::getpid()) + ".bin");
    {
        std::ofstream(path, std::ios::binary) << "soon gone";
    }
    datPageFile file;
    ASSERT_TRUE(datPager::FindFind(path.string().c_str(), &file, &fiLocalDevice()));
    // Removed after it was found, so the failure comes while the read is served and not from
    // FindFind.
    fs::remove(path);
    std::vector<char> buffer(2048);
    struct Outcome {
        int   calls = 0;
        // Starts as something other than null, so a null at the end must have come from the
        // callback.
        void* buffer = &calls;
    } outcome;
    ASSERT_TRUE(datPager::Schedule(&file, 0, 1, buffer.data(), [](void* buffer, void* user) {
        auto* o = static_cast<Outcome*>(user);
        ++o->calls;
        o->buffer = buffer;
    }, &outcome));
    // Leaves room for repeated attempts, but ends if the pager does not give up.
    for (int i = 0; i < 100 && datPager::Service(); ++i) {
    }
    EXPECT_FALSE(datPager::Service());
    // A read that is given up is still reported, once and with a null buffer, so whoever waits for
    // it is not left waiting.
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.buffer, nullptr);
    EXPECT_NE(console.find("giving up"), std::string::npos);
}

TEST_F(ZipTest, TooManyPageInsAreRefused)
{
    datPageFile file;
    // Set by hand so that sector 0 is in range. No file is needed, because nothing is served here.
    file.sectorCount = 1;
    std::vector<char> buffer(2048);
    // Service is not called, so the requests stay queued and fill the table.
    for (int i = 0; i < datPager::kRequestCount; ++i)
        ASSERT_TRUE(datPager::Schedule(&file, 0, 1, buffer.data(), nullptr, nullptr));
    EXPECT_FALSE(datPager::Schedule(&file, 0, 1, buffer.data(), nullptr, nullptr));
    EXPECT_NE(console.find("Too many pageins scheduled, expect screwage..."), std::string::npos);
    // The queued requests point at the local file and buffer, so they must be dropped before these
    // go out of scope.
    datPager::Reset();
}

} // namespace
