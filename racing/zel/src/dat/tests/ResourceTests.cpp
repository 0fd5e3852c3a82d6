/*
 * Builds resource files and name indexes byte by byte and checks how they are loaded, looked up
 * and refused. A load passes each entry of a registered type to its handler, here Record, which
 * copies the payload into g_seen, and places the header in a numbered slot until Unload. A name
 * index is loaded against such a header and turns names into its addresses. Paged loads do the
 * same work later, while datPager::Service runs. Handlers, slots and the base path are global, so
 * each test unloads what it placed and the fixture clears the rest.
 */
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/file/LocalDevice.h"
#include "racing/zel/src/file/Pager.h"

#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Put32(std::string& out, std::uint32_t v)
{
    // Low byte first whatever the host: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(v >> (8 * i));
}

// A resource file with the given (type, payload) entries.
std::string ResourceFile(const std::vector<std::pair<std::uint32_t, std::string>>& entries)
{
    std::string out;
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(entries.size()));
    // Payloads start after two header words, 8 bytes an entry and the closing offset. With one
    // entry that is 8 + 8 + 4 = 20, so "tex" lies from 20 to 23.
    std::uint32_t offset = 8 + 8 * static_cast<std::uint32_t>(entries.size()) + 4;
    for (auto& e : entries) {
        Put32(out, offset);
        Put32(out, e.first);
        offset += static_cast<std::uint32_t>(e.second.size());
    }
    // An entry's size is the distance to the next offset, so the last one needs this closing
    // offset.
    Put32(out, offset);
    for (auto& e : entries)
        out += e.second;
    return out;
}

// A name index of (name, type, entry number) entries, in the order given.
struct IndexEntry {
    std::string   name;
    std::uint32_t type, entry;
};
std::string IndexFile(const std::vector<IndexEntry>& entries)
{
    std::string out, names;
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(entries.size()));
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    // Names follow a 24-byte header and 12 bytes an entry. For alpha and brick they start at 48,
    // and brick, after "alpha" and its NUL, is at 54.
    const std::uint32_t namesAt = 24 + 12 * static_cast<std::uint32_t>(entries.size());
    for (const IndexEntry& e : entries) {
        Put32(out, namesAt + static_cast<std::uint32_t>(names.size()));
        Put32(out, e.type);
        Put32(out, e.entry);
        names += e.name + '\0';
    }
    return out + names;
}

std::vector<std::string> g_seen;
void Record(const datResourceInfo& r)
{
    // The payload has no terminator, so its size is passed, and the copy stays valid after the
    // resource is unloaded.
    g_seen.push_back(std::string(static_cast<const char*>(r.address), r.size));
}

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps runs at the same time out of each other's files.
        folder = fs::temp_directory_path() / ("zel_rsc_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        datAssetManager::SetBasePath(folder.string().c_str());
        SetConsoleCapture(&console);
        g_seen.clear();
        datResourceHeader::RegisterHandler(datFourCC('T', 'E', 'X', '0'), Record);
        datResourceHeader::RegisterHandler(datFourCC('M', 'O', 'D', '0'), Record);
    }
    void TearDown() override
    {
        datResourceHeader::ClearHandlers();
        SetConsoleCapture(nullptr);
        datAssetManager::SetBasePath("");
        fs::remove_all(folder);
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    fs::path            folder;
    std::string         console;
    // Not used by name: constructing it makes it the current manager, so Load("city") looks for
    // the file directly under the base path.
    datAssetManagerFlat assets;
};

TEST_F(ResourceTest, LoadsFixesUpAndTranslates)
{
    // Type 7 has no handler and is passed over without a report, but it still takes number 2, so
    // the model is entry 3.
    Write("city.rsc", ResourceFile({{datFourCC('T', 'E', 'X', '0'), "tex"}, {7, "skip"}, {datFourCC('M', 'O', 'D', '0'), "model"}}));
    datResourceHeader* header = datResourceHeader::Load("city", 3);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"tex", "model"}));
    EXPECT_EQ(datResourceHeader::InSlot(3), header);
    // With -1 the type alone decides. Otherwise entries are numbered from 1, and 0 means no
    // resource and gives null.
    EXPECT_EQ(std::memcmp(header->Translate(-1, datFourCC('M', 'O', 'D', '0')), "model", 5), 0);
    EXPECT_EQ(std::memcmp(header->Translate(1, datFourCC('T', 'E', 'X', '0')), "tex", 3), 0);
    EXPECT_EQ(header->Translate(0, 0), nullptr);
    EXPECT_EQ(header->IndexOf(header->Translate(3, datFourCC('M', 'O', 'D', '0'))), 3);
    // Asking for an entry under the wrong type is fatal and ends the process with code 1, which is
    // caught here.
    EXPECT_EQ(CatchProcessExit([&] { header->Translate(1, datFourCC('M', 'O', 'D', '0')); }), 1u);
    EXPECT_NE(console.find("datResourceHeader::Translate(1) - Expected MOD0, got TEX0"), std::string::npos);

    // A name index: entries sorted by name, then type.
    Write("city.rnt", IndexFile({{"alpha", datFourCC('M', 'O', 'D', '0'), 3}, {"brick", datFourCC('T', 'E', 'X', '0'), 1}}));
    datResourceIndex* index = datResourceIndex::Load("city", header);
    ASSERT_NE(index, nullptr);
    // Folder, extension and case are ignored, so this finds brick. The type must match too: alpha
    // is listed only as a model and is not found as a texture.
    EXPECT_EQ(std::memcmp(datResourceIndex::Find("c:\\art\\BRICK.tex", datFourCC('T', 'E', 'X', '0')), "tex", 3), 0);
    EXPECT_EQ(datResourceIndex::Find("alpha", datFourCC('T', 'E', 'X', '0')), nullptr);
    std::uint32_t type = 0;
    EXPECT_STREQ(datResourceIndex::NameOf(header->Translate(3, datFourCC('M', 'O', 'D', '0')), &type), "alpha");
    EXPECT_EQ(type, datFourCC('M', 'O', 'D', '0'));
    // The index goes first, while the header it was loaded against still exists.
    index->Unload();
    datResourceHeader::Unload(3);
}

TEST_F(ResourceTest, AMistypedIndexEntryIsFoundAsNothing)
{
    Write("city.rsc", ResourceFile({{datFourCC('T', 'E', 'X', '0'), "tex"}, {datFourCC('M', 'O', 'D', '0'), "model"}}));
    datResourceHeader* header = datResourceHeader::Load("city", 3);
    ASSERT_NE(header, nullptr);
    // "brick" is listed as a model but names the texture (entry 1).
    Write("city.rnt", IndexFile({{"brick", datFourCC('M', 'O', 'D', '0'), 1}}));
    datResourceIndex* index = datResourceIndex::Load("city", header);
    ASSERT_NE(index, nullptr);
    // Starts as a non-null value, so that null afterwards proves that Find returned. Unlike
    // Translate, it reports the wrong type without ending the process.
    void* found = reinterpret_cast<void*>(1);
    EXPECT_FALSE(CatchProcessExit([&] { found = datResourceIndex::Find("brick", datFourCC('M', 'O', 'D', '0')); }));
    EXPECT_EQ(found, nullptr);
    EXPECT_NE(console.find("datResourceIndex - 'brick' as MOD0 names resource 1 of another type"), std::string::npos);
    index->Unload();
    datResourceHeader::Unload(3);
}

TEST_F(ResourceTest, PagedLoadsFixUpWhenTheReadCompletes)
{
    Write("paged.rsc", ResourceFile({{datFourCC('T', 'E', 'X', '0'), "paged texture"}}));
    datPageFile file;
    ASSERT_TRUE(datPager::FindFind((folder / "paged.rsc").string().c_str(), &file, &fiLocalDevice()));
    datResourceHeader* header = datResourceHeader::LoadPaged(&file, 5, nullptr);
    ASSERT_NE(header, nullptr);
    // LoadPaged only queues the read. The handlers run and the slot is filled once Service has
    // completed it.
    EXPECT_FALSE(header->IsReady());
    while (datPager::Service()) {
    }
    ASSERT_TRUE(header->IsReady());
    EXPECT_EQ(g_seen, std::vector<std::string>{"paged texture"});
    EXPECT_EQ(datResourceHeader::InSlot(5), header);
    datResourceHeader::Unload(5);
}

TEST_F(ResourceTest, PagedLoadsStayUnreadyWhenTheReadFails)
{
    Write("gone.rsc", ResourceFile({{datFourCC('T', 'E', 'X', '0'), "never read"}}));
    datPageFile file;
    ASSERT_TRUE(datPager::FindFind((folder / "gone.rsc").string().c_str(), &file, &fiLocalDevice()));
    // The file was found but is gone before its sectors are read, so the read itself fails.
    fs::remove(folder / "gone.rsc");
    // Zeroed bytes would pass for an empty resource file if taken as read.
    std::vector<std::uint8_t> bytes(file.sectorCount * datPager::kSectorSize, 0);
    datResourceHeader* header = datResourceHeader::LoadPaged(&file, 6, bytes.data());
    ASSERT_NE(header, nullptr);
    // Bounded, so that a read that keeps failing cannot hang the test.
    for (int i = 0; i < 100 && datPager::Service(); ++i) {
    }
    EXPECT_FALSE(header->IsReady());
    EXPECT_EQ(datResourceHeader::InSlot(6), nullptr);
    delete header;   // never placed in its slot, so still the caller's
}

TEST_F(ResourceTest, DamagedFilesAreRefused)
{
    std::string tooMany = ResourceFile({{datFourCC('T', 'E', 'X', '0'), "tex"}});
    // Byte 4 is the low byte of the count. A table of 100 entries would need 8 + 800 + 4 = 812
    // bytes, far more than the 23 in the file.
    tooMany[4] = 100;
    Write("many.rsc", tooMany);
    EXPECT_EQ(datResourceHeader::Load("many", 0), nullptr);
    std::string falling = ResourceFile({{datFourCC('T', 'E', 'X', '0'), "tex"}, {datFourCC('T', 'E', 'X', '0'), "x"}});
    // Byte 16 is the low byte of the second entry's offset, after the 8-byte header and the first
    // 8-byte entry. It turns 31 into 1, below the first offset of 28.
    falling[8 + 8] = 1;   // the second offset lies before the first
    Write("fall.rsc", falling);
    EXPECT_EQ(datResourceHeader::Load("fall", 0), nullptr);
    EXPECT_EQ(datResourceHeader::Load("missing", 0), nullptr);
    EXPECT_NE(console.find("Failed to open 'missing'"), std::string::npos);
    // Shorter than the header and the table's closing offset, whatever the count says.
    for (std::size_t size = 8; size < 12; ++size) {
        // Cleared each time, so that the message found below belongs to this size.
        console.clear();
        Write("short.rsc", ResourceFile({}).substr(0, size));
        EXPECT_EQ(datResourceHeader::Load("short", 0), nullptr) << size;
        EXPECT_NE(console.find("datResourceHeader - file too short"), std::string::npos) << size;
    }
    Write("unknown.rsc", ResourceFile({{datFourCC('Z', 'Z', 'Z', '0'), "?"}}));
    // A type that looks like a four-letter code but has no handler is fatal, whereas the plain
    // number 7 was passed over.
    EXPECT_EQ(CatchProcessExit([] { datResourceHeader::Load("unknown", 0); }), 1u);
    EXPECT_NE(console.find("Unknown resource ZZZ0"), std::string::npos);
}

} // namespace
