/*
 * Tests how a Granny file is opened by folder and name, from disk and from a mounted archive, and
 * how a failure ends the program. A small derived class supplies the file extension, and a
 * generated one-bone clip supplies the contents. The reader callback is global to the Granny
 * runtime, so the fixture installs the game's reader for each test and puts the former one back
 * afterwards.
 */
#include "rpg/models/granny/GrannyFile.h"

#include "platform/granny/GlbWriter.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include "rpg/core/bench/StoredZipWriter.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/tests/DataFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Open joins folder, name and this suffix: "Resources/Models3D" and "Walk01" become
// "Resources/Models3D/Walk01.ANIMATION.GR2".
class CTestAnimationFile : public CGrannyFile {
public:
    const char* GetFileName() const override { return "ANIMATION.GR2"; }
    CClassInfo* GetClassInfo() const override { return CGrannyFile::GetStaticClassInfo(); }
};

// Runs in a scratch data folder "Data", with the game reader installed.
class GrannyFileTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        std::filesystem::create_directories("Data/Resources/Models3D");
        // Saved before it is replaced, both for TearDown and for the test that compares the two
        // readers.
        m_reader = GrannyGetDefaultFileReaderOpenCallback();
        GrannySetDefaultFileReaderOpenCallback(&CGrannyFile::OpenGameFileReader);
    }
    void TearDown() override
    {
        GrannySetDefaultFileReaderOpenCallback(m_reader);
        DataFolderTest::TearDown();
    }
    // Takes a path relative to "Data", the same form that Open uses. The temporary stream closes
    // on return, so the file can be opened at once.
    static void Write(const char* path, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(std::string("Data/") + path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    granny_open_file_reader_callback m_reader = nullptr;
};

std::vector<std::uint8_t> Walk01()
{
    GlbWriter writer;
    const float origin[3] = {0, 0, 0};
    writer.AddNode("Bip01", origin);
    // Two keys, at 0 and 1 seconds, move the bone from the origin to Y -10. No skin is added,
    // which is why the opened file reports one animation and no model.
    writer.AddTranslationAnimation("Walk01", 0, {0.0f, 1.0f}, {0, 0, 0, 0, -10, 0});
    return writer.Write();
}

TEST_F(GrannyFileTest, OpensAnAnimationByFolderAndName)
{
    Write("Resources/Models3D/Walk01.ANIMATION.GR2", Walk01());

    CTestAnimationFile file;
    EXPECT_STREQ(file.m_ShortName.GetCString(), "undefined");
    EXPECT_TRUE(file.Open("Resources/Models3D", "Walk01"));
    EXPECT_STREQ(file.GetShortName().GetCString(), "Walk01");
    EXPECT_STREQ(GetLastGrannyFileOpened().GetCString(), "Resources/Models3D/Walk01.ANIMATION.GR2");
    EXPECT_EQ(file.GetAnimationCount(), 1);
    EXPECT_EQ(file.GetModelCount(), 0);
    file.FreeSections();
}

TEST_F(GrannyFileTest, OpensFromAMountedArchiveOnlyThroughTheGameReader)
{
    const std::vector<std::uint8_t> bytes = Walk01();
    // The clip exists only inside the archive, with no loose copy on disk, so success here shows
    // that the game's reader was used.
    WriteStoredZip("Data/Resources.zip", {{"Models3D/Walk01.ANIMATION.GR2", std::string(bytes.begin(), bytes.end())}});
    UnmountAll();
    MountArchives("Data", true, false);
    CTestAnimationFile file;
    EXPECT_TRUE(file.Open("Resources/Models3D", "Walk01"));
    EXPECT_EQ(file.GetAnimationCount(), 1);

    GrannySetDefaultFileReaderOpenCallback(m_reader);  // the runtime's own reader sees the disk only
    CTestAnimationFile direct;
    // A failed open doesn't return to its caller but exits the process with -1, which the helper
    // catches.
    EXPECT_EQ(CatchProcessExit([&] { direct.Open("Resources/Models3D", "Walk01"); }), static_cast<UINT>(-1));
}

TEST_F(GrannyFileTest, FaultsEndTheProgramWithTheWrapperBox)
{
    // The eight bytes are a GLB signature and version 2, cut off before the length field. The file
    // can therefore be opened, and the fault arises while its contents are read.
    Write("Resources/Models3D/Broken.ANIMATION.GR2", {'g', 'l', 'T', 'F', 2, 0, 0, 0});
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"Missing", "Unable to open Granny file:\n\n    Resources/Models3D/Missing.ANIMATION.GR2"},
        {"Broken", "Granny (not the wrapper) generated the following message:\n\n"},
    };
    for (const Case& test : cases) {
        CTestAnimationFile file;
        EXPECT_EQ(CatchProcessExit([&] { file.Open("Resources/Models3D", test.name); }), static_cast<UINT>(-1));
        EXPECT_EQ(LastMessageBox().caption.find("Granny Wrapper Error") != std::string::npos, true) << test.name;
        // Searching backwards from position 0 can match only at the start, so this tests a prefix
        // and leaves the rest of the message free.
        EXPECT_EQ(LastMessageBox().text.rfind(test.text, 0), 0u) << LastMessageBox().text;
    }
    // Relies on "Broken" being the last case, since the box still holds the message of the latest
    // failure.
    EXPECT_NE(LastMessageBox().text.find("The last granny file opened was:\n\n    "
                                         "Resources/Models3D/Broken.ANIMATION.GR2"),
              std::string::npos);
}

}  // namespace
