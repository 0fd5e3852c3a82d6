/*
 * Runs OpenFileInside, DeleteFileInside and ChangeFileSize against a real folder tree on disk. The
 * fixture builds a fresh tree for each test, with links that stay in the data folder and links
 * that leave it. The tests call the functions with Windows-style paths, then look at the disk by
 * other means, since a returned null alone would not show that nothing was made or cut.
 */
#include "platform/win32/files/confined/CrtFiles.h"
#include "platform/win32/system/LastError.h"

#include "platform/win32/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A data folder "Data" inside a temporary folder that also holds a file outside it, and links
// inside the data folder that point in and out.
class CrtFilesInside : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_data = m_folder / "Data";
        fs::create_directories(m_data + "/Maps/Town");
        Write(m_folder / "Secret.txt", "secret");
        Write(m_data + "/Maps/Town/Map.TXT", "map");
        fs::create_symlink(m_folder / "Secret.txt", m_data + "/Link.txt");
        // A relative target counts from the link's own folder, so "Up" is the folder that holds
        // Data.
        fs::create_symlink("..", m_data + "/Up");
        // The target does not exist: an open that creates files through this link would make
        // Planted.txt outside.
        fs::create_symlink(m_folder / "Planted.txt", m_data + "/Dangling.txt");
        fs::create_symlink("Maps/Town/Map.TXT", m_data + "/Alias.txt");
        fs::create_symlink("Maps", m_data + "/Places");
    }

    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // Takes over the file and closes it. A null file gives empty text, so a failed open shows up
    // as a mismatch with "map" and not as a crash.
    static std::string Read(std::FILE* file)
    {
        std::string text;
        // `c` is an int so that EOF stays distinct from the byte 0xFF.
        for (int c; file && (c = std::fgetc(file)) != EOF;)
            text += static_cast<char>(c);
        if (file)
            std::fclose(file);
        return text;
    }
    // Reads without the functions under test; a missing file gives empty text.
    static std::string ReadDisk(const std::string& path)
    {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    TempFolder  m_folder;
    std::string m_data;
};

TEST_F(CrtFilesInside, OpensInsideByAnyCaseAndFollowsLinksThatStayInside)
{
    EXPECT_EQ(Read(OpenFileInside(m_data.c_str(), "maps\\TOWN/map.txt", "rb", false)), "map");
    EXPECT_EQ(Read(OpenFileInside(m_data.c_str(), "Alias.txt", "rb", false)), "map");
    EXPECT_EQ(Read(OpenFileInside(m_data.c_str(), "places/Town/Map.txt", "rb", false)), "map");
    EXPECT_EQ(Read(OpenFileInside(m_data.c_str(), "Maps/./Town/Map.txt", "rb", false)), "map");
    // A link in a subfolder may lead anywhere below the data folder, not only below its own.
    fs::create_symlink("../../Alias.txt", m_data + "/Maps/Town/Back.txt");
    // Two links in a row: Back.txt leads to Alias.txt, which leads to Maps/Town/Map.TXT.
    EXPECT_EQ(Read(OpenFileInside(m_data.c_str(), "MAPS/town/back.txt", "rb", false)), "map");

    // Neither "Saves" nor "Slot 1" exists yet; the last argument asks for both to be made.
    std::FILE* made = OpenFileInside(m_data.c_str(), "Saves/Slot 1/Game.sav", "wb", true);
    ASSERT_NE(made, nullptr);
    std::fputs("saved", made);
    std::fclose(made);
    EXPECT_EQ(ReadDisk(m_data + "/Saves/Slot 1/Game.sav"), "saved");
    EXPECT_EQ(OpenFileInside(m_data.c_str(), "Other/Game.sav", "wb", false), nullptr);  // no folders made
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(fs::exists(m_data + "/Other"));
}

TEST_F(CrtFilesInside, NothingOutsideTheFolderIsOpenedMadeOrDeleted)
{
    // With the drive dropped, "c:..\Secret.txt" is "..\Secret.txt". The "newdir" paths would leave
    // a new folder behind if folders were made before the path was refused.
    const char* escapes[] = {"/etc/hostname", "\\etc\\hostname", "c:..\\Secret.txt", "C:\\..\\newdir\\file",
                             "../Secret.txt", "Maps/../../Secret.txt", "Link.txt", "Up/Secret.txt",
                             "Up/newdir/file", "Dangling.txt", ""};
    for (const char* path : escapes) {
        EXPECT_EQ(OpenFileInside(m_data.c_str(), path, "rb", false), nullptr) << path;
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << path;
        if (path[0] == '/' || path[0] == '\\')
            continue;  // the system's own files are only ever read
        // Making folders is allowed here, so a refusal must come from where the path leads.
        for (const char* mode : {"r+b", "wb", "ab"})
            EXPECT_EQ(OpenFileInside(m_data.c_str(), path, mode, true), nullptr) << path << " " << mode;
    }
    for (const char* path : {"../Secret.txt", "Up/Secret.txt", "c:..\\Secret.txt"})
        EXPECT_FALSE(DeleteFileInside(m_data.c_str(), path)) << path;

    EXPECT_EQ(ReadDisk(m_folder / "Secret.txt"), "secret");
    EXPECT_FALSE(fs::exists(m_folder / "Planted.txt"));
    EXPECT_FALSE(fs::exists(m_folder / "newdir"));
}

TEST_F(CrtFilesInside, DeletingALinkRemovesTheLinkNotItsTarget)
{
    EXPECT_TRUE(DeleteFileInside(m_data.c_str(), "LINK.txt"));
    // is_symlink looks at the link itself, while exists would follow it to Secret.txt.
    EXPECT_FALSE(fs::is_symlink(m_data + "/Link.txt"));
    EXPECT_EQ(ReadDisk(m_folder / "Secret.txt"), "secret");
    EXPECT_TRUE(DeleteFileInside(m_data.c_str(), "Maps/Town/Map.txt"));
    EXPECT_FALSE(fs::exists(m_data + "/Maps/Town/Map.TXT"));
    EXPECT_FALSE(DeleteFileInside(m_data.c_str(), "Maps/Town/Map.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(CrtFilesInside, ChangeFileSizeCutsAndExtendsTheOpenFile)
{
    std::FILE* file = OpenFileInside(m_data.c_str(), "Maps/Town/Map.txt", "r+b", false);
    ASSERT_NE(file, nullptr);
    // "map" has 3 bytes, so 2 cuts and 10 extends. The sizes are read while the file is still
    // open, so the change must not wait for fclose.
    EXPECT_TRUE(ChangeFileSize(file, 2));
    EXPECT_EQ(fs::file_size(m_data + "/Maps/Town/Map.TXT"), 2u);
    EXPECT_TRUE(ChangeFileSize(file, 10));
    EXPECT_EQ(fs::file_size(m_data + "/Maps/Town/Map.TXT"), 10u);
    EXPECT_FALSE(ChangeFileSize(file, -1));
    std::fclose(file);
}

} // namespace
