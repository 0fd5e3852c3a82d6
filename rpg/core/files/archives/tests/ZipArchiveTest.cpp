/*
 * Drives the zip archive class with archives built by Python and Info-ZIP, with good archives
 * patched byte by byte, and with the results of its own rewriting and appending. One archive is
 * made for the whole suite and copied to Game.zip for each test, so a test may damage or rewrite
 * that file. Content checks go through a helper that reads a whole member over a stream, and
 * through a routine that compares CRC and bytes under a respelled name. Tests that rewrite or
 * append open the file again afterwards, so they check what reached the disk and not only what the
 * open archive remembers.
 */
#include "rpg/core/files/archives/Crc32.h"
#include "rpg/core/files/archives/ZipArchive.h"
#include "rpg/core/files/devices/FileDevice.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/files/lists/FileListSink.h"
#include "rpg/core/files/lists/FileSearch.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include "rpg/core/tests/TempFolder.h"
#include "rpg/core/tests/ZipNameSink.h"
#include "rpg/core/tests/ZipTestArchives.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;

constexpr UINT kLiteral = kOpenLiteralPath;

// An empty string goes through the same three steps with size 0, which gives the expected CRC for
// Empty.dat.
std::uint32_t CrcOf(const std::string& bytes) { return Crc32End(Crc32Update(Crc32Begin(), bytes.data(), bytes.size())); }

// The whole member, read through a stream over its device; "<none>" when it does not open.
std::string ReadMember(CZipArchive& archive, const char* name, UINT flags = kOpenRead)
{
    CFileStream stream;
    // Relies on Attach refusing the null device that OpenMember returns for an unknown name. No
    // other pointer to the device is kept, so the stream has to release it.
    if (!stream.Attach(archive.OpenMember(name, flags), flags)) return "<none>";
    // Sized before the read, so a short read leaves zero bytes at the tail and shows up as a
    // difference in the caller's comparison.
    std::string bytes(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

bool WriteMember(CZipArchive& archive, const char* name, const std::string& bytes)
{
    CFileStream stream;
    if (!stream.Attach(archive.OpenMember(name, kOpenCreate | kOpenWrite), kOpenCreate | kOpenWrite)) return false;
    // Close counts toward the result because closing finishes the rewrite. It is called here only
    // after the full count was written.
    return stream.Write(bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size()) && stream.Close();
}

// FILETIME counts 100-nanosecond ticks from 1601: the seconds between 1601 and 1970 are added
// first, then the sum is scaled by ten million. A Unix time of 0 gives 116444736000000000.
std::uint64_t NowAsFileTime() { return (static_cast<std::uint64_t>(std::time(nullptr)) + 11644473600ull) * 10000000ull; }

class ZipArchiveTest : public TempFolderTest {
protected:
    // One archive made by Python serves every test; each test works on its own copy.
    static void SetUpTestSuite()
    {
        // Tests pick members by position, 0 for Readme.TXT and 1 for Maps/Town.kiv, so new entries
        // belong at the end. The set mixes the spellings Maps and maps, and holds a space in a
        // folder name, a folder that starts with a dash and a member of zero bytes.
        s_members = {{"Readme.TXT", "line one\r\nline two\r\nlast"},
                     {"Maps/Town.kiv", PatternBytes(3000, 1)},
                     {"maps/Sub Folder/Big.bin", PatternBytes(200000, 2)},
                     {"Sounds/-Old/Hit.WAV", PatternBytes(700, 3)},
                     {"Empty.dat", ""}};
        // The process id keeps test processes that run side by side from overwriting or deleting
        // each other's archive.
        s_gameZip = fs::temp_directory_path() / ("rpg-zip-game-" + std::to_string(::getpid()) + ".zip");
        if (HavePython()) MakeZipWithPython(s_gameZip, s_members);
    }
    // Also fine when Python was absent and no archive was made: removing a path that does not
    // exist just returns false.
    static void TearDownTestSuite() { fs::remove(s_gameZip); }

    void SetUp() override
    {
        TempFolderTest::SetUp();
        // A skip raised in SetUp keeps the test body from running, so no test has to ask for
        // Python itself. It must come before the copy, whose source exists only when Python does.
        if (!HavePython()) GTEST_SKIP() << "python3 with zipfile is needed to make the test archives";
        ASSERT_TRUE(fs::copy_file(s_gameZip, "Game.zip"));
        m_members = s_members;
    }

    // The same names in other letter case and with backslashes find the same members.
    static std::string OtherSpelling(std::string name)
    {
        // "Maps/Town.kiv" becomes "mAPS\tOWN.KIV". The slash is tested first; digits, spaces and
        // dashes come out of tolower unchanged.
        for (char& c : name) c = c == '/' ? '\\' : (std::islower(static_cast<unsigned char>(c)) ? char(std::toupper(c)) : char(std::tolower(c)));
        return name;
    }

    // Checks each member three ways: the CRC in the directory entry, the bytes read through a
    // stream, and a CRC computed over a bare device. The order of the members is not compared. A
    // failed ASSERT leaves only this routine; the calling test goes on.
    void ExpectEveryMember(CZipArchive& archive, const ZipMembers& members)
    {
        // Comparing the counts first catches extra entries, which the loop over the expected names
        // would not notice.
        ASSERT_EQ(archive.GetEntryCount(), members.size());
        for (const auto& [name, bytes] : members) {
            SCOPED_TRACE(name);
            const std::string spelled = OtherSpelling(name);
            CZipEntry* entry = archive.FindEntry(spelled.c_str(), nullptr);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->GetCrc32(), CrcOf(bytes));
            EXPECT_EQ(ReadMember(archive, spelled.c_str()), bytes);
            // OpenMember hands over a raw pointer that the caller must delete, hence the
            // unique_ptr.
            std::unique_ptr<CFileDevice> device(archive.OpenMember(name.c_str(), kOpenRead));
            EXPECT_EQ(CFileDevice::ComputeCrc32(device.get()), entry->GetCrc32());
        }
    }

    static ZipMembers s_members;
    static fs::path   s_gameZip;
    ZipMembers        m_members;
};

ZipMembers ZipArchiveTest::s_members;
fs::path   ZipArchiveTest::s_gameZip;

TEST_F(ZipArchiveTest, ReadsEveryMemberOfStoredArchivesMadeByOtherTools)
{
    CZipArchive archive;
    ASSERT_TRUE(archive.Open("Game.zip", false, "/", false, kLiteral));
    // A mount folder of "/" comes out as an empty prefix, so members are found by their bare
    // names.
    EXPECT_STREQ(archive.GetMountPrefix(), "");
    EXPECT_EQ(archive.GetEndSignature(), kZipEndSignature);
    ExpectEveryMember(archive, m_members);
    // "Maps/Town" is only the start of a stored name: a lookup has to match the name to its end.
    EXPECT_EQ(archive.FindEntry("Maps/Town", nullptr), nullptr);
    // The DOS date word holds years since 1980 above a four-bit month and a five-bit day. The time
    // word counts seconds in pairs, so its last 5 means 10 seconds.
    EXPECT_EQ(archive.GetFileTime("Maps/Town.kiv", 0), DosDateTimeToFileTime((24 << 9) | (6 << 5) | 1, (12 << 11) | (30 << 5) | 5));

    // The checks on the Python archive have already run by now, even though the test is reported
    // as skipped.
    if (!HaveInfoZip()) GTEST_SKIP() << "zip is not installed";
    // Info-ZIP adds an entry per folder ("Maps/", ...): they open as empty members. Without -X
    // its local headers carry longer extra fields than its central records.
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "zip -X" : "zip");
        const std::string zip = plain ? "Plain.zip" : "Info.zip";
        ASSERT_TRUE(MakeZipWithInfoZip(zip, plain ? "PlainFiles" : "InfoFiles", m_members, plain));
        CZipArchive info;
        ASSERT_TRUE(info.Open(zip.c_str(), false, "Packs/Info/", false, kLiteral));
        // Looked up one by one instead of through ExpectEveryMember, since the folder entries
        // raise the entry count and the names need the mount folder in front.
        for (const auto& [name, bytes] : m_members) {
            SCOPED_TRACE(name);
            // Mixes a lower-case prefix with forward slashes and a respelled name with
            // backslashes, so prefix and name must both match regardless of case.
            const std::string path = "packs/info/" + OtherSpelling(name);
            ASSERT_NE(info.FindEntry(path.c_str(), nullptr), nullptr);
            EXPECT_EQ(ReadMember(info, path.c_str()), bytes);
        }
        EXPECT_EQ(ReadMember(info, "Maps/Town.kiv"), "<none>");  // outside the mount folder
    }
}

TEST_F(ZipArchiveTest, MemberDevicesStayInsideTheirMember)
{
    CZipArchive archive;
    ASSERT_TRUE(archive.Open("Game.zip", false, "", false, kLiteral));
    std::unique_ptr<CFileDevice> device(archive.OpenMember("Readme.txt", kOpenRead));
    ASSERT_NE(device, nullptr);
    const int size = device->GetSize();
    // Two lines of 8 characters with CR LF make 20 bytes, and "last" adds 4. The seek to 20 below
    // therefore leaves 4 bytes to read.
    ASSERT_EQ(size, 24);

    char buffer[64];
    ASSERT_TRUE(device->Seek(20));
    EXPECT_EQ(device->Read(buffer, 64), 4);  // only up to the member's end
    EXPECT_EQ(device->Read(buffer, 64), 0);
    // Seek accepts the position just behind the last byte, while Skip refuses to land there.
    // Callers can't swap one for the other at the end of a member.
    EXPECT_TRUE(device->Seek(size));
    EXPECT_FALSE(device->Seek(size + 1));
    EXPECT_FALSE(device->Seek(-1));
    ASSERT_TRUE(device->Seek(0));
    EXPECT_FALSE(device->Skip(size));      // exactly onto the end
    // Works only if the refused Skip before it left the position at 0: 0 + 23 stays inside the 24
    // bytes, and Tell then gives 23.
    EXPECT_TRUE(device->Skip(size - 1));
    EXPECT_EQ(device->Tell(), size - 1);
    // From 23 this would land on -1.
    EXPECT_FALSE(device->Skip(-size));

    // Lines come through the shared line reader; a reader cannot write or resize its member.
    ASSERT_TRUE(device->Seek(0));
    CStr line;
    std::vector<std::string> lines;
    while (device->ReadLine(line)) lines.emplace_back(line.GetCString());
    EXPECT_EQ(lines, (std::vector<std::string>{"line one", "line two", "last"}));
    EXPECT_EQ(device->Write("x", 1), 0);
    EXPECT_FALSE(device->SetSize(100));
    EXPECT_EQ(device->GetSize(), size);

    // A device with its own stream reads the same bytes without sharing the archive's.
    std::unique_ptr<CFileDevice> own(archive.OpenMember("Maps/Town.kiv", kOpenRead | kOpenOwnStream));
    ASSERT_NE(own, nullptr);
    // Two devices are open here, but the count is 1: a device with its own stream is not counted
    // among those that share the archive's.
    EXPECT_EQ(archive.GetOpenMemberCount(), 1);
    EXPECT_EQ(CFileDevice::ComputeCrc32(own.get()), CrcOf(m_members[1].second));
}

TEST_F(ZipArchiveTest, VariantEndSignatureLoadsAndIsKept)
{
    std::string bytes = ReadBinaryFile("Game.zip");
    // Without a comment the end record is the last 22 bytes of the file and starts with its
    // signature. Only the letters PK change; the bytes 5 and 6 behind them stay.
    bytes.replace(bytes.size() - 22, 2, "QV");
    WriteBinaryFile("Game.zip", bytes);

    {
        // The scope closes the archive before the file is read back below.
        CZipArchive archive;
        ASSERT_TRUE(archive.Open("Game.zip", true, "", false, kLiteral));
        EXPECT_EQ(archive.GetEndSignature(), kZipEndSignatureQV);
        ExpectEveryMember(archive, m_members);
        ASSERT_TRUE(WriteMember(archive, "Readme.TXT", "rewritten"));
    }
    const std::string after = ReadBinaryFile("Game.zip");
    // Rewriting a member writes a new end record, which must carry the signature found on loading
    // and not fall back to the standard one.
    EXPECT_EQ(after.substr(after.size() - 22, 4), std::string("QV\x05\x06", 4));
    CZipArchive archive;
    ASSERT_TRUE(archive.Open("Game.zip", false, "", false, kLiteral));
    EXPECT_EQ(ReadMember(archive, "Readme.TXT"), "rewritten");
}

TEST_F(ZipArchiveTest, DamagedDirectoriesAreRejectedBeforeAnythingIsRead)
{
    ASSERT_TRUE(MakeZipWithPython("Two.zip", {{"A.txt", "alpha"}, {"B.txt", "bravo"}}));
    const std::string good = ReadBinaryFile("Two.zip");
    // The end record starts here, and the 32-bit offset of the central directory lies 16 bytes
    // into it. Both positions are taken from the good file and hold for each damaged copy, as the
    // damage is done to bytes with the same layout.
    const size_t end = good.size() - 22;
    std::uint32_t directory = 0;
    std::memcpy(&directory, good.data() + end + 16, 4);
    // Writes the low byte first, as zip stores its numbers: 9000 is 0x2328 and becomes 28 23.
    const auto set16 = [](std::string& s, size_t at, std::uint16_t v) { s[at] = char(v); s[at + 1] = char(v >> 8); };
    // Low half first, so 0x10000 becomes the bytes 00 00 01 00.
    const auto set32 = [&](std::string& s, size_t at, std::uint32_t v) { set16(s, at, std::uint16_t(v)); set16(s, at + 2, std::uint16_t(v >> 16)); };

    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // In the end record, offsets 8 and 10 hold the record counts, 16 the directory offset and 20
    // the comment length. In the first central record, 20 is the compressed size, 28 the name
    // length and 42 the local header offset. Offset 28 of the file itself is the extra field
    // length of the first local header.
    const Case cases[] = {
        {"comment behind the end record", [&](std::string& s) { set16(s, end + 20, 3); s += "abc"; }},
        {"count beyond what the directory holds", [&](std::string& s) { set16(s, end + 8, 9000); set16(s, end + 10, 9000); }},
        {"one record fewer than counted", [&](std::string& s) { set16(s, end + 10, 3); }},
        {"directory offset past the file", [&](std::string& s) { set32(s, end + 16, 0x7FFFFFF0); }},
        {"broken central signature", [&](std::string& s) { s[directory] = 'X'; }},
        {"name longer than the directory", [&](std::string& s) { set16(s, directory + 28, 60000); }},
        {"member data beyond the directory", [&](std::string& s) { set32(s, directory + 20, 0x10000); }},
        {"local header beyond the directory", [&](std::string& s) { set32(s, directory + 42, 0x7FFFFFFF); }},
        {"broken local signature", [&](std::string& s) { s[0] = 'X'; }},
        {"local extra field reaching into the directory", [&](std::string& s) { set16(s, 28, 60000); }},
        {"cut short", [&](std::string& s) { s.resize(10); }},
        {"empty file", [&](std::string& s) { s.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new copy, so damage never adds up from one case to the next.
        std::string bytes = good;
        c.damage(bytes);
        WriteBinaryFile("Bad.zip", bytes);
        CZipArchive archive;
        EXPECT_FALSE(archive.Open("Bad.zip", false, "", false, kLiteral));
        // A refused archive must behave like an empty one: no entries left over from a directory
        // that was read halfway, and no member to open.
        EXPECT_FALSE(archive.IsLoaded());
        EXPECT_EQ(archive.GetEntryCount(), 0u);
        EXPECT_EQ(archive.OpenMember("A.txt", kOpenRead), nullptr);
    }
}

TEST_F(ZipArchiveTest, NamesThatLeaveTheMountFolderAreNeverFound)
{
    // Four names would leave the mount folder, by a parent step, a leading slash, a drive letter,
    // or a parent step further inside. Good.txt shows that such neighbours do not spoil the rest
    // of the archive.
    ASSERT_TRUE(MakeZipWithPython("Evil.zip", {{"../Up.txt", "up"}, {"/Abs.txt", "abs"}, {"C:Drive.txt", "drive"},
                                               {"Sub/../../Up2.txt", "up2"}, {"Good.txt", "good"}}));
    CZipArchive archive;
    ASSERT_TRUE(archive.Open("Evil.zip", false, "Mods/", false, kLiteral));
    // The bad names are still counted: they are held back on lookup and search, not on loading.
    // The entry count can thus exceed the number of members that can be reached.
    EXPECT_EQ(archive.GetEntryCount(), 5u);
    // Each path is the mount folder followed by the stored name, so a plain comparison of strings
    // would find it.
    for (const char* name : {"Mods/../Up.txt", "Mods//Abs.txt", "Mods/C:Drive.txt", "Mods/Sub/../../Up2.txt"})
        EXPECT_EQ(archive.FindEntry(name, nullptr), nullptr) << name;
    EXPECT_EQ(ReadMember(archive, "Mods/Good.txt"), "good");

    // Searching must hold back the same names as lookup; otherwise a list would offer files that
    // cannot be opened.
    CFileSearchSpec spec;
    spec.SetFolderAndExtension("Mods/", "");
    spec.SetMode(CFileSearchSpec::kModeAllFolders);
    ZipNameSink list;
    archive.Search(list, spec);
    EXPECT_EQ(list.names, (std::set<std::string>{"Mods/Good.txt"}));
}

TEST_F(ZipArchiveTest, CompressedMemberEndsTheGame)
{
    ASSERT_TRUE(MakeZipWithPython("Packed.zip", {{"A.txt", std::string(500, 'a')}}, true));
    // Clears the record first, so the caption and text checked below can only come from this run.
    ResetMessageBoxRecord();
    // Open does not come back with false here: it shows the message and ends the process. The exit
    // code -1 is compared as an unsigned value, 4294967295.
    EXPECT_EQ(CatchProcessExit([] {
                  CZipArchive archive;
                  archive.Open("Packed.zip", false, "", false, kLiteral);
              }),
              static_cast<UINT>(-1));
    EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - Compressed Zip File Found");
    EXPECT_EQ(LastMessageBox().text, "Packed.zip has been created using an unsupported type of compression.  All zip "
                                     "archives must be created with compression set to none or a type of compression "
                                     "supported by the game engine.");
}

TEST_F(ZipArchiveTest, ArchiveWithoutMembersLoads)
{
    ASSERT_TRUE(MakeZipWithPython("None.zip", {}));
    CZipArchive archive;
    // Opened for writing, so the refusals below come from the missing member and not from a
    // read-only archive.
    ASSERT_TRUE(archive.Open("None.zip", true, "", false, kLiteral));
    EXPECT_EQ(archive.GetEntryCount(), 0u);
    EXPECT_EQ(archive.FindEntry("A.txt", nullptr), nullptr);
    EXPECT_EQ(archive.OpenMember("A.txt", kOpenRead), nullptr);
    bool answer = true;
    EXPECT_FALSE(archive.CanWrite("A.txt", &answer));
}

TEST_F(ZipArchiveTest, RewritingAMiddleMemberKeepsEveryOtherMember)
{
    // Larger than the 3000 bytes it replaces, so the new data does not fit into the member's old
    // place.
    const std::string fresh = PatternBytes(5000, 9);
    {
        CZipArchive archive;
        ASSERT_TRUE(archive.Open("Game.zip", true, "", false, kLiteral));
        // Both offsets are noted before the rewrite, because the entries are updated when the
        // region is closed up.
        const std::uint32_t townOffset = archive.FindEntry("Maps/Town.kiv", nullptr)->GetLocalOffset();
        const std::uint32_t bigOffset = archive.FindEntry("maps/Sub Folder/Big.bin", nullptr)->GetLocalOffset();

        // Not while another device shares the archive's stream.
        std::unique_ptr<CFileDevice> reader(archive.OpenMember("Readme.TXT", kOpenRead));
        EXPECT_EQ(archive.OpenMember("Maps/Town.kiv", kOpenCreate | kOpenWrite), nullptr);
        // The reader has to go first: as long as it shares the stream, opening a member for
        // writing gives null.
        reader.reset();

        // A reader that opens while the member is rewritten reads on after the rewrite.
        {
            CFileStream writer;
            ASSERT_TRUE(writer.Attach(archive.OpenMember("maps/town.KIV", kOpenCreate | kOpenWrite), kOpenWrite));
            reader.reset(archive.OpenMember("Readme.TXT", kOpenRead));
            ASSERT_NE(reader, nullptr);
            writer.Write(fresh.data(), static_cast<int>(fresh.size()));
            EXPECT_TRUE(writer.Close());
        }
        std::string readme(24, '\0');
        // The member behind this reader must still be readable after the data behind it has moved,
        // so the read comes only after the writer has closed.
        EXPECT_EQ(reader->Read(readme.data(), 24), 24);
        EXPECT_EQ(readme, m_members[0].second);
        reader.reset();
        // Closing the writer has already saved the directory; nothing is left for the archive's
        // own closing to write.
        EXPECT_FALSE(archive.IsDirty());
        // The member moved to the end; the ones behind it moved down by its old region.
        EXPECT_STREQ(archive.GetRow(archive.GetEntryCount() - 1).m_pszName, "Maps/Town.kiv");
        EXPECT_EQ(archive.FindEntry("maps/Sub Folder/Big.bin", nullptr)->GetLocalOffset(), townOffset);
        // Shows that Town lay before Big at the start, so the equality above means that Big really
        // moved.
        EXPECT_LT(townOffset, bigOffset);
        // Signed on both sides, since the stored time may lie slightly ahead of the current one
        // and an unsigned difference would wrap around. The limit of 60 seconds leaves room for
        // the two-second steps of DOS times.
        const std::int64_t age = static_cast<std::int64_t>(NowAsFileTime()) -
                                 static_cast<std::int64_t>(archive.GetFileTime("Maps/Town.kiv", 0));
        EXPECT_LT(std::abs(age), 60ll * 10000000ll);  // written and read in the same zone
    }

    ZipMembers expected = m_members;
    expected[1].second = fresh;
    // Moves Town from index 1 to the end and the others up by one, the order the file now has:
    // Readme, Big, Hit, Empty, Town.
    std::rotate(expected.begin() + 1, expected.begin() + 2, expected.end());
    CZipArchive archive;
    ASSERT_TRUE(archive.Open("Game.zip", false, "", false, kLiteral));
    ExpectEveryMember(archive, expected);
    EXPECT_TRUE(PythonReadsMember("Game.zip", "Maps/Town.kiv", fresh));

    // A read-only archive never rewrites.
    EXPECT_EQ(archive.OpenMember("Readme.TXT", kOpenCreate | kOpenWrite), nullptr);
    // Starts as true so that the false checked below must have been set by the call. The return
    // value tells that the member is known, the answer whether it may be written.
    bool answer = true;
    EXPECT_TRUE(archive.CanWrite("Readme.TXT", &answer));
    EXPECT_FALSE(answer);
}

// Two central records that point at one local header (a hand-made or damaged archive): rewriting
// either member must leave the other one's bytes where its record finds them.
TEST_F(ZipArchiveTest, RewritingAMemberThatSharesItsBytesKeepsTheOtherReadable)
{
    ASSERT_TRUE(MakeZipWithPython("Two.zip", {{"A.txt", "alpha"}, {"B.txt", "bravo"}}));
    std::string shared = ReadBinaryFile("Two.zip");
    std::uint32_t directory = 0;
    std::memcpy(&directory, shared.data() + shared.size() - 22 + 16, 4);
    // A central record has 46 fixed bytes followed by its name. "A.txt" adds 5 and there is
    // nothing after it, so B's record starts 51 bytes into the directory.
    const size_t secondRecord = directory + 46 + 5;
    // Both texts are five bytes long, so the size in B's record also fits A's data and B reads as
    // "alpha". The record keeps the CRC of "bravo", which is why this test compares texts and not
    // CRCs.
    std::memset(shared.data() + secondRecord + 42, 0, 4);  // B's local offset: A's header

    for (const char* rewritten : {"A.txt", "B.txt"}) {
        SCOPED_TRACE(rewritten);
        // Written anew for each round, since the round before changed the file.
        WriteBinaryFile("Shared.zip", shared);
        {
            CZipArchive archive;
            ASSERT_TRUE(archive.Open("Shared.zip", true, "", false, kLiteral));
            std::unique_ptr<CFileDevice> device(archive.OpenMember(rewritten, kOpenCreate | kOpenWrite));
            ASSERT_NE(device, nullptr);
            EXPECT_EQ(device->Write("rewritten", 9), 9);
            // Closed by hand to see the result. The device is also declared after the archive, so
            // it is destroyed before the archive it came from.
            EXPECT_TRUE(device->Close());
        }
        CZipArchive archive;
        ASSERT_TRUE(archive.Open("Shared.zip", false, "", false, kLiteral));
        EXPECT_EQ(archive.GetEntryCount(), 2u);
        const bool first = std::strcmp(rewritten, "A.txt") == 0;
        EXPECT_EQ(ReadMember(archive, "A.txt"), first ? "rewritten" : "alpha");
        EXPECT_EQ(ReadMember(archive, "B.txt"), first ? "alpha" : "rewritten");
    }
}

TEST_F(ZipArchiveTest, AppendedMembersCloseTheArchiveWithTheVariant)
{
    // The part before the semicolon names the archive on disk, the part behind it the member to
    // add.
    const auto append = [](const char* path, const std::string& bytes) {
        CFileStream stream;
        if (!stream.Open(path, kOpenWrite | kOpenCreate)) return false;
        stream.Write(bytes.data(), static_cast<int>(bytes.size()));
        // Positions start at the new member: rewinding cannot reach the members before it.
        stream.Seek(0);
        // Overwrites the first byte only, so "hello again" becomes "Jello again" with its length
        // unchanged. The stored CRC has to cover the changed byte.
        stream.Write("J", 1);
        return stream.Close();
    };
    ASSERT_TRUE(append("Game.zip;Notes/New.txt", "hello"));
    ASSERT_TRUE(append("Game.zip;notes/new.TXT", "hello again"));  // replaces the first one

    const std::string bytes = ReadBinaryFile("Game.zip");
    // The archive came from Python with the standard signature, so it is appending that puts the
    // variant there.
    EXPECT_EQ(bytes.substr(bytes.size() - 22, 4), std::string("QV\x05\x06", 4));
    CZipArchive archive;
    ASSERT_TRUE(archive.Open("Game.zip", false, "", false, kLiteral));
    ZipMembers expected = m_members;
    // One entry more than before, though two were appended: the names differ only in case, so the
    // second took the place of the first and its spelling is the one kept.
    expected.emplace_back("notes/new.TXT", "Jello again");
    ExpectEveryMember(archive, expected);

    // With the standard signature, other tools read it too: every CRC and the new bytes check.
    std::string standard = bytes;
    standard.replace(standard.size() - 22, 2, "PK");
    WriteBinaryFile("Standard.zip", standard);
    EXPECT_TRUE(PythonReadsMember("Standard.zip", "notes/new.TXT", "Jello again"));

    CFileStream refused;
    // Covers a parent step, an empty member name, a leading slash and an archive that does not
    // exist; appending does not create one.
    for (const char* path : {"Game.zip;../Up.txt", "Game.zip;", "Game.zip;/Abs.txt", "Missing.zip;A.txt"})
        EXPECT_FALSE(refused.Open(path, kOpenWrite | kOpenCreate)) << path;
    WriteBinaryFile("Plain.txt", "not an archive at all, but long enough to hold an end record");
    EXPECT_FALSE(refused.Open("Plain.txt;A.txt", kOpenWrite | kOpenCreate));
    // The refusal must come before anything is written or cut off, as the file belongs to someone
    // else.
    EXPECT_EQ(ReadBinaryFile("Plain.txt"), "not an archive at all, but long enough to hold an end record");
}

TEST_F(ZipArchiveTest, SearchListsFilesAndFoldersByMode)
{
    ASSERT_TRUE(MakeZipWithPython("Music.zip", {{"Theme.ogg", "t"}, {"Sub/Loop.OGG", "l"}, {"Sub/Deep/Far.ogg", "f"},
                                                {"-Old/Gone.ogg", "g"}, {"Sub/-Dash.ogg", "d"}, {"Notes.txt", "n"}}));
    CZipArchive archive;
    // With deferred loading, true says nothing yet about the directory; it is read when the first
    // search needs it.
    ASSERT_TRUE(archive.Open("Music.zip", false, "Music/Songs/", true, kLiteral));
    EXPECT_FALSE(archive.IsLoaded());  // deferred until first use

    struct Case {
        const char*              folder;
        bool                     folders;
        std::int32_t             mode;
        bool                     namesOnly;
        const char*              extension;
        std::set<std::string>    expected;
    };
    // The expected sets show the modes: 0 enters each folder, 1 goes down too but leaves out
    // folders that start with a dash, and 2 stays on one level. The file -Dash.ogg is listed under
    // mode 1, so the dash matters for folders only. Searching "music/", above the mount folder,
    // still reaches the members at the top of the archive.
    const Case cases[] = {
        {"Music/Songs/", false, 1, false, "ogg",
         {"Music/Songs/Theme.ogg", "Music/Songs/Sub/Loop.OGG", "Music/Songs/Sub/Deep/Far.ogg", "Music/Songs/Sub/-Dash.ogg"}},
        {"Music/Songs/", false, 0, true, "OGG", {"Theme.ogg", "Loop.OGG", "Far.ogg", "Gone.ogg", "-Dash.ogg"}},
        {"music/", false, 2, false, "txt", {"Music/Songs/Notes.txt"}},
        {"Music/Songs/Sub/", false, 1, true, "", {"Loop.OGG", "Far.ogg", "-Dash.ogg"}},
        {"Music/Songs/", true, 2, false, "", {"Music/Songs/Sub", "Music/Songs/-Old"}},
        {"Music/Songs/", true, 0, true, "", {"Sub", "Deep", "-Old"}},
        {"Music/Other/", false, 0, false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        CFileSearchSpec spec;
        // The extension of a case is used only when files are searched.
        if (c.folders)
            spec.SetFolder(c.folder, false);
        else
            spec.SetFolderAndExtension(c.folder, c.extension);
        spec.SetMode(c.mode);
        spec.SetNamesOnly(c.namesOnly);
        ZipNameSink list;
        archive.Search(list, spec);
        EXPECT_EQ(list.names, c.expected);
    }
    EXPECT_TRUE(archive.IsLoaded());

    // A member listed by the last scan opens with the listed-only flag; one the list already
    // held (from disk) does not.
    CFileSearchSpec spec;
    spec.SetFolderAndExtension("Music/Songs/", "ogg");
    ZipNameSink list;
    // Stands for a file already found on disk, spelled in another case. The list then turns down
    // the archive's Theme.ogg, and that member is not marked as listed.
    list.names.insert("music/songs/theme.OGG");
    archive.Search(list, spec);
    // Earlier searches in this test did list Theme.ogg, so each search must clear the marks of the
    // one before.
    EXPECT_EQ(archive.OpenMember("Music/Songs/Theme.ogg", kOpenRead | kOpenListedOnly), nullptr);
    std::unique_ptr<CFileDevice> listed(archive.OpenMember("Music/Songs/Sub/Loop.ogg", kOpenRead | kOpenListedOnly));
    EXPECT_NE(listed, nullptr);
}

} // namespace
