/*
 * Checks the palette tables on their way through files: saving and loading, the cache of the 8-bit
 * screen tables, palettes taken from BMP files and the start-up step that joins them. A further
 * test sends a blit type's opacity through a memory stream. The file tests run in a scratch
 * working folder because the code under test uses relative paths. The screen tables are global, so
 * tests that fill them must empty them again at their end.
 */
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blends/BlendAmplifyLightBlitType.h"
#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"
#include "rpg/graphics2d/blits/BlitType.h"
#include "rpg/graphics2d/palettes/Palette.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Empties the tables that the 8-bit set-up fills, so later tests find a 16-bit start-up.
void ClearEightBitTables()
{
    for (CPalette* table : {GetScreenPalette(), &ScreenInverseColorTable, &ScreenInverseColorTable16, &Blend20Table,
                            &Blend40Table, GetBlendAmplifyLightBlitType()->GetPaletteTable(),
                            GetBlendBlackBiasBlitType()->GetPaletteTable(),
                            GetBlendTestLightBlitType()->GetPaletteTable()})
        table->SetFormat(0);
}

// Runs a test inside a scratch folder that is the data root (the working folder).
class ScratchRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        // The running test's name is part of the folder name, so two tests of this fixture do not
        // share files.
        m_folder   = m_previous / (std::string("graphics-files-") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        std::filesystem::current_path(m_folder);
    }
    void TearDown() override
    {
        // The working folder is set back first, since Windows does not remove a folder that is
        // some process's current one.
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

    static std::uintmax_t SizeOf(const char* path) { return std::filesystem::file_size(path); }

    std::filesystem::path m_previous, m_folder;
};

bool SameTable(const CPalette& a, const CPalette& b)
{
    return !a.Differs(b);
}

}  // namespace

TEST_F(ScratchRoot, PaletteFilesHoldTheTableBytes)
{
    CPalette palette;
    MakeTestPalette(&palette);
    ASSERT_TRUE(palette.Save("game.pal", 0));
    // 256 entries of three bytes, without a header.
    EXPECT_EQ(SizeOf("game.pal"), 768u);
    CPalette loaded;
    ASSERT_TRUE(loaded.Load("game.pal", 1));
    EXPECT_TRUE(SameTable(loaded, palette));

    {
        // The inner block closes the stream, so the three bytes are on disk before the load reads
        // them.
        std::ofstream shortFile("short.pal", std::ios::binary);
        shortFile << "abc";
    }
    CPalette remap;
    ASSERT_TRUE(remap.Load("short.pal", 2));  // a short file leaves the identity behind it
    EXPECT_EQ(remap.GetData()[0], 'a');
    EXPECT_EQ(remap.GetData()[3], 3);

    CPalette missing;
    missing.SetFormat(2);
    // This marker shows whether a failed load leaves the old table in place.
    missing.GetData()[5] = 77;
    EXPECT_FALSE(missing.Load("missing.pal", 4));
    // A load that finds no file returns false but still switches the format. The new table starts
    // with identity bytes, so the marker 77 is gone and byte 5 is 5.
    EXPECT_EQ(missing.GetFormat(), 4);
    EXPECT_EQ(missing.GetData()[5], 5);
}

TEST_F(ScratchRoot, ScreenTablesAreCachedInFilesAndRebuiltForANewPalette)
{
    CPalette game;
    MakeTestPalette(&game);
    InitPaletteTables("Palettes", "GamePalette", game);
    // The sizes follow from the table formats: 32 x 32 x 32 = 32768 cells for 15-bit colours, 32 x
    // 64 x 32 = 65536 for 16-bit ones, and 256 x 256 = 65536 for a table over two indices.
    const struct {
        const char*    file;
        std::uintmax_t size;
    } files[] = {{"Cache/Palettes-GamePalette.pal", 768},   {"Cache/Palettes-InvColorTable15.pal", 32768},
                 {"Cache/Palettes-InvColorTable16.pal", 65536}, {"Cache/Palettes-Alpha20_80.pal", 65536},
                 {"Cache/Palettes-Alpha40_60.pal", 65536}, {"Cache/Palettes-BlackBias.pal", 65536},
                 {"Cache/Palettes-Blend Amplify Light.pal", 65536}, {"Cache/Palettes-Blend Test Light.pal", 65536}};
    for (const auto& f : files)
        EXPECT_EQ(SizeOf(f.file), f.size) << f.file;
    CPalette expected;
    // The screen's inverse table leaves out entry 0, so the reference is built over entries 1 to
    // 255 as well.
    expected.BuildInverseTable(game, 5, 1, 256);
    EXPECT_TRUE(SameTable(ScreenInverseColorTable, expected));
    expected.BuildBlendTable(game, 0.4f);
    EXPECT_TRUE(SameTable(Blend40Table, expected));
    // The black bias table equals a blend table with a share of 0 for the first index.
    expected.BuildBlendTable(game, 0.0f);
    EXPECT_TRUE(SameTable(*GetBlendBlackBiasBlitType()->GetPaletteTable(), expected));
    expected.BuildAmplifyLightTable(game);
    EXPECT_TRUE(SameTable(*GetBlendAmplifyLightBlitType()->GetPaletteTable(), expected));
    expected.BuildTestLightTable(game);
    EXPECT_TRUE(SameTable(*GetBlendTestLightBlitType()->GetPaletteTable(), expected));
    EXPECT_TRUE(SameTable(*GetScreenPalette(), game));

    // The same palette again: the tables come from their files as they are.
    {
        // Opening for both reading and writing keeps the rest of the file, so only its first byte
        // becomes 123 and the size stays 65536.
        std::fstream file("Cache/Palettes-Alpha40_60.pal", std::ios::binary | std::ios::in | std::ios::out);
        file.put(static_cast<char>(123));
    }
    {
        // This open empties the file, which then holds three bytes only.
        std::ofstream stale("Cache/Palettes-BlackBias.pal", std::ios::binary);
        stale << "old";
    }
    InitPaletteTables("Palettes", "GamePalette", game);
    // The two markers can only have come from the files, which shows that nothing was rebuilt and
    // that the contents of a cached table are not compared with the palette.
    EXPECT_EQ(Blend40Table.GetData()[0], 123);
    EXPECT_EQ(GetBlendBlackBiasBlitType()->GetPaletteTable()->GetData()[0], 'o');

    // Another palette: every derived file is dropped and the tables are built afresh.
    game.SetEntry(17, 1, 2, 3);
    InitPaletteTables("Palettes", "GamePalette", game);
    expected.BuildBlendTable(game, 0.4f);
    EXPECT_TRUE(SameTable(Blend40Table, expected));
    // The three-byte file has been replaced by a whole table.
    EXPECT_EQ(SizeOf("Cache/Palettes-BlackBias.pal"), 65536u);
    expected.BuildBlendTable(game, 0.0f);
    EXPECT_TRUE(SameTable(*GetBlendBlackBiasBlitType()->GetPaletteTable(), expected));
    // The palette's own cache file must be renewed too, or the next start would find a difference
    // again and rebuild everything.
    CPalette cached;
    ASSERT_TRUE(cached.Load("Cache/Palettes-GamePalette.pal", 1));
    EXPECT_TRUE(SameTable(cached, game));

    ClearEightBitTables();
}

namespace {

// An 8-bit BMP file image of the given colours (blue, green, red, reserved per entry).
std::vector<std::uint8_t> BmpImage(const CPalette& palette, std::uint16_t bitsPerPixel)
{
    // 54 bytes of headers, 256 entries of 4 bytes and 4 bytes for pixels make 1082. Header fields
    // that are not set below stay 0.
    std::vector<std::uint8_t> image(54 + 1024 + 4, 0);
    image[0]  = 'B';
    image[1]  = 'M';
    image[14] = 40;
    image[28] = static_cast<std::uint8_t>(bitsPerPixel);
    // GetEntry returns red, green and blue, so the three addresses run backwards through the
    // entry; its fourth byte stays 0.
    for (std::uint32_t i = 0; i < 256; ++i)
        palette.GetEntry(i, &image[54 + 4 * i + 2], &image[54 + 4 * i + 1], &image[54 + 4 * i]);
    return image;
}

void WriteBytes(const char* path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST_F(ScratchRoot, BmpColourTablesBecomeFramePalettes)
{
    CPalette colours;
    MakeTestPalette(&colours);
    WriteBytes("eight.bmp", BmpImage(colours, 8));
    WriteBytes("deep.bmp", BmpImage(colours, 24));
    auto image = BmpImage(colours, 8);
    // The colour table ends at byte 54 + 1024 = 1078, so a file of 600 bytes stops inside it.
    image.resize(600);
    WriteBytes("short.bmp", image);

    CFrame frame;
    // The frame has a size before the palette is loaded, so the width check below can show that
    // loading leaves it alone.
    frame.Create(3, 2, 8);
    ASSERT_TRUE(frame.LoadBmpPalette("eight.bmp"));
    ASSERT_NE(frame.GetPalette(), nullptr);
    EXPECT_TRUE(SameTable(*frame.GetPalette(), colours));
    EXPECT_EQ(frame.GetWidth(), 3u);  // pixels and size stay

    CFrame other;
    EXPECT_FALSE(other.LoadBmpPalette("deep.bmp"));
    EXPECT_FALSE(other.LoadBmpPalette("short.bmp"));  // the table would pass the end
    EXPECT_FALSE(other.LoadBmpPalette("missing.bmp"));
}

TEST_F(ScratchRoot, StartUpBuildsTheEightBitTablesFromThePaletteImage)
{
    CPalette colours;
    MakeTestPalette(&colours);
    // The image name is folder and name joined without a separator, while the cache files put a
    // hyphen between them.
    WriteBytes("PalettesGamePalette.bmp", BmpImage(colours, 8));
    {
        // The depth has to be on disk before the start-up step runs, because the 8-bit tables are
        // only built when it is 8.
        std::ofstream config("Config.INI", std::ios::binary);
        config << "[Options]\r\nScreen Bit Depth=8\r\n";
    }
    InitBlitColorTables("Palettes", "GamePalette");
    EXPECT_TRUE(SameTable(*GetScreenPalette(), colours));
    EXPECT_EQ(ScreenInverseColorTable.GetFormat(), 5);
    EXPECT_TRUE(std::filesystem::exists("Cache/Palettes-InvColorTable15.pal"));

    // Without the image the start-up step cannot go on, even though the cache files of the first
    // run are still there.
    std::filesystem::remove("PalettesGamePalette.bmp");
    ResetMessageBoxRecord();
    // The helper catches the process exit and hands back its code, so the test program itself
    // keeps running.
    const auto exitCode = CatchProcessExit([] { InitBlitColorTables("Palettes", "GamePalette"); });
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, static_cast<UINT>(-1));
    EXPECT_NE(LastMessageBox().caption.find("The executable or data file appears to have become corrupted."),
              std::string::npos);
    EXPECT_EQ(LastMessageBox().text, "FATAL ERROR!");

    ClearEightBitTables();
}

TEST(BlitTypeOpacity, SavesAndLoadsItsFourBytes)
{
    CFileStream stream;
    ASSERT_TRUE(stream.Attach(new CFileBuf, kOpenRead | kOpenWrite | kOpenCreate));
    CBlitType recorded;
    recorded.SetOpacity(0.5f);
    recorded.SaveOpacity(stream);
    EXPECT_EQ(stream.GetSize(), 4);
    // Writing left the position at the end, so the stream is rewound before each read that should
    // find data.
    stream.Seek(0);
    std::uint32_t bits = 0;
    ASSERT_TRUE(stream.ReadDword(bits));
    // The four bytes are the bit pattern of the float itself: 0.5 has sign 0, exponent field 126
    // and mantissa 0, which gives 0x3F000000.
    EXPECT_EQ(bits, 0x3F000000u);

    stream.Seek(0);
    CBlitType replayed;
    replayed.LoadOpacity(stream);
    EXPECT_EQ(replayed.GetOpacity(), 0.5f);
    // Loading also refreshes the values derived from the opacity, here the byte 128 and the level
    // 2, and not just the float.
    EXPECT_EQ(replayed.GetOpacityByte(), 128u);
    EXPECT_EQ(replayed.GetOpacityLevel(), 2u);
    replayed.LoadOpacity(stream);  // nothing left: unchanged
    EXPECT_EQ(replayed.GetOpacity(), 0.5f);
}
