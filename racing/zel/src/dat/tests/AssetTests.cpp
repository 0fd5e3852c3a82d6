/*
 * Checks how asset names become paths, how tagged chunk files are written and walked, and how
 * opened files end up in the ship list. The base path, the current asset manager, the ship list
 * and the console capture are all global, so tests that touch the disk run in a scratch folder and
 * the fixture resets the path and the capture. Opens made through an asset manager reach the ship
 * list by way of the stream open filter, which is in place between Init and Shutdown.
 */
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/Shiplist.h"
#include "racing/zel/src/dat/TagFile.h"
#include "racing/zel/src/file/Stream.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A scratch folder that the test works in; the base path points at it.
class AssetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time apart; anything left under
        // the same name is removed first.
        folder = fs::temp_directory_path() / ("zel_assets_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        SetConsoleCapture(&console);
    }
    void TearDown() override
    {
        SetConsoleCapture(nullptr);
        datAssetManager::SetBasePath("");
        fs::remove_all(folder);
    }
    void Write(const fs::path& relative, const std::string& text)
    {
        fs::create_directories((folder / relative).parent_path());
        // Binary mode keeps \r\n as written, and the temporary stream closes at the end of the
        // statement, so the bytes can be read back at once.
        std::ofstream(folder / relative, std::ios::binary) << text;
    }
    std::string Read(const fs::path& relative)
    {
        std::ifstream in(folder / relative, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path    folder;
    std::string console;
};

TEST(AssetManager, ThePathEachKindMakes)
{
    datAssetManager::SetBasePath("data");
    EXPECT_STREQ(datAssetManager::GetBasePath(), "data\\");
    char path[256];
    datAssetManagerTree tree;
    // The tree joins base, folder, name and extension. An absolute folder drops the base, and an
    // absolute name drops both the base and the folder.
    tree.GetFullPath(path, sizeof path, "tune", "car", "veh");
    EXPECT_STREQ(path, "data\\tune\\car.veh");
    tree.GetFullPath(path, sizeof path, "c:\\abs", "car", "veh");
    EXPECT_STREQ(path, "c:\\abs\\car.veh");
    tree.GetFullPath(path, sizeof path, "tune", "\\root\\car", "veh");
    EXPECT_STREQ(path, "\\root\\car.veh");
    datAssetManagerFlat flat;
    // The flat manager ignores the folder, while the next one puts the file in a folder named
    // after its extension.
    flat.GetFullPath(path, sizeof path, "tune", "car", "veh");
    EXPECT_STREQ(path, "data\\car.veh");
    datAssetManagerExt ext;
    ext.GetFullPath(path, sizeof path, "tune", "car", "veh");
    EXPECT_STREQ(path, "data\\veh\\car.veh");
    // Constructing a manager makes it the current one, so the last of the three is current here.
    EXPECT_EQ(datAssetManager::GetCurrent(), &ext);
    // Slashes become backslashes and a closing one is added, but an empty base stays empty; a lone
    // backslash would point at the root of the drive.
    datAssetManager::SetBasePath("a/b");
    EXPECT_STREQ(datAssetManager::GetBasePath(), "a\\b\\");
    datAssetManager::SetBasePath("");
    EXPECT_STREQ(datAssetManager::GetBasePath(), "");
}

TEST(AssetManager, ExtensionsAreAppendedOnlyWhenMissingOrDifferent)
{
    datAssetManagerFlat assets;
    // The extension is compared without regard to case, a different one is kept and the wanted one
    // added after it, and a dot in a folder name does not count as an extension.
    struct Case {
        const char *name, *extension, *path;
    } cases[] = {
        {"car.veh", "veh", "car.veh"}, {"car.VEH", "veh", "car.VEH"}, {"car.old", "veh", "car.old.veh"},
        {"car", "veh", "car.veh"},     {"car.old", "", "car.old"},     {"dir.x\\car", "veh", "dir.x\\car.veh"},
    };
    for (const Case& c : cases) {
        char out[256];
        assets.AppendExtension(out, sizeof out, c.name, c.extension);
        EXPECT_STREQ(out, c.path) << c.name;
    }
    EXPECT_TRUE(assets.IsRelative("tune\\x"));
    // A null name counts as relative, while a drive letter makes a name absolute even without a
    // slash after it.
    EXPECT_TRUE(assets.IsRelative(nullptr));
    EXPECT_FALSE(assets.IsRelative("/x"));
    EXPECT_FALSE(assets.IsRelative("\\x"));
    EXPECT_FALSE(assets.IsRelative("c:x"));
}

TEST_F(AssetTest, OpensAndCreatesUnderTheBasePath)
{
    Write("Tune/Car.VEH", "fast");
    datAssetManager::SetBasePath(folder.string().c_str());
    datAssetManagerTree assets;
    Stream* s = assets.Open("tune", "car", "veh");
    ASSERT_NE(s, nullptr);
    // The buffer is zeroed and at most 7 of its 8 bytes are read, so the text stays terminated.
    char text[8] = {};
    s->Read(text, 7);
    EXPECT_STREQ(text, "fast");
    s->Close();
    EXPECT_TRUE(assets.Exists("tune", "car", "veh"));
    EXPECT_FALSE(assets.Exists("tune", "bike", "veh"));
    Stream* created = assets.Create("tune", "bike", "veh");
    ASSERT_NE(created, nullptr);
    created->Close();
    EXPECT_TRUE(fs::exists(folder / "Tune" / "bike.veh"));
    // The four entries are the two files and the "." and ".." that Windows lists in a folder.
    int entries = assets.FindFiles("tune", [](const char*, int, void*) {}, nullptr, true);
    EXPECT_EQ(entries, 4);
}

TEST_F(AssetTest, TagFileChunksRoundTripAndOverrunsEndTheFile)
{
    const std::string path = (folder / "city.tsv").string();
    {
        // The inner scope ends the writer before the file is read back.
        datTagFile out;
        ASSERT_TRUE(out.Create(Stream::Create(path.c_str())));
        out.WriteChunk(7, "abcd", 4);
        out.WriteChunk(9, "xy", 2);
        out.Finish();
    }
    // Four bytes of magic, then for each chunk a 2-byte tag, a 4-byte length and the payload, low
    // byte first, and a zero tag to close: 4 + 10 + 8 + 2 = 24. The length is passed because the
    // text holds NULs, and the literal is split before abcd because a hex escape would swallow
    // those letters.
    EXPECT_EQ(Read("city.tsv"), std::string("TSV1\x07\x00\x04\x00\x00\x00" "abcd\x09\x00\x02\x00\x00\x00xy\x00\x00", 24));

    datTagFile in;
    ASSERT_TRUE(in.Open(path.c_str()));
    std::uint16_t tag;
    std::uint32_t length;
    ASSERT_TRUE(in.NextChunk(&tag, &length));   // the payload is skipped when not read
    EXPECT_EQ(tag, 7);
    ASSERT_TRUE(in.NextChunk(&tag, &length));
    EXPECT_EQ(tag, 9);
    char payload[8];
    // The read succeeds because the closing tag's two bytes follow the payload. NextChunk then
    // finds the position 2 past the chunk's end, reports it and drops the stream.
    in.GetStream()->Read(payload, 4);           // two bytes too many
    EXPECT_FALSE(in.NextChunk(&tag, &length));
    EXPECT_NE(console.find("Last tag overran by 2 bytes!  Aborting file."), std::string::npos);
    EXPECT_EQ(in.GetStream(), nullptr);

    Write("bad.tsv", "TSV2");
    datTagFile bad;
    EXPECT_FALSE(bad.Open((folder / "bad.tsv").string().c_str()));
}

TEST_F(AssetTest, ShiplistRecordsOpensBySection)
{
    Write("ship.txt", ":STARTUP\r\ntune/car.veh\r\n:MENU\r\nui/menu.bmp\r\n");
    Write("Tune/car.veh", "x");
    Write("Tune/bike.veh", "x");
    datAssetManager::SetBasePath(folder.string().c_str());
    datAssetManagerTree assets;
    // The caller owns the name heap, which has to outlive the list up to Shutdown.
    auto heap = std::make_unique<char[]>(4096);
    datShiplist::Init("ship.txt", heap.get(), 4096);
    EXPECT_NE(console.find("Shipfile name is '"), std::string::npos);
    // Section lines count as well as paths: two of each.
    EXPECT_EQ(datShiplist::LineCount(), 4);

    datShiplist::Section("STARTUP");
    Stream* s = assets.Open("tune", "bike", "veh");   // new: joins STARTUP, file rewritten
    ASSERT_NE(s, nullptr);
    s->Close();
    EXPECT_NE(console.find("Added [tune/bike.veh] to shiplist in section [STARTUP]"), std::string::npos);
    // The new path goes in at the end of its own section and not at the end of the file, and the
    // file is already rewritten at this point.
    EXPECT_EQ(Read("ship.txt"), ":STARTUP\r\ntune/car.veh\r\ntune/bike.veh\r\n:MENU\r\nui/menu.bmp\r\n");

    datShiplist::Section("MENU");
    s = assets.Open("tune", "car", "veh");            // listed in another section: a warning
    s->Close();
    EXPECT_NE(console.find("datShiplist - File 'tune/car.veh' originally in section [STARTUP] now seen in [MENU]"),
              std::string::npos);
    datShiplist::Section("RACE");
    datShiplist::Record("host0:whatever");
    // The list held five lines once bike.veh had joined, so the warning, the RACE section and the
    // host0: path have added just one between them.
    EXPECT_EQ(datShiplist::LineCount(), 6);
    datShiplist::Shutdown();
    EXPECT_EQ(Stream::GetOpenFilter(), nullptr);
}

TEST_F(AssetTest, MissingShiplistStartsWithTheStartupSection)
{
    datAssetManager::SetBasePath(folder.string().c_str());
    auto heap = std::make_unique<char[]>(256);
    // A file that cannot be found is not an error: the list begins with a single section line.
    datShiplist::Init("none.txt", heap.get(), 256);
    ASSERT_EQ(datShiplist::LineCount(), 1);
    EXPECT_STREQ(datShiplist::Line(0), ":STARTUP");
    datShiplist::Shutdown();
}

} // namespace
