#include "rpg/models/granny/GrannyFile.h"

#include "platform/granny/GlbWriter.h"
#include "platform/win32/system/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class CTestAnimationFile : public CGrannyFile {
public:
    const char* GetFileName() const override { return "ANIMATION.GR2"; }
    CClassInfo* GetClassInfo() const override { return CGrannyFile::GetStaticClassInfo(); }
};

// Runs in a scratch data root holding Resources/Models3D, with the game reader installed.
class GrannyFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        m_folder = m_previous / (std::string("granny-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder / "Resources/Models3D");
        std::filesystem::current_path(m_folder);
        m_reader = GrannyGetDefaultFileReaderOpenCallback();
        GrannySetDefaultFileReaderOpenCallback(&CGrannyFile::OpenGameFileReader);
    }
    void TearDown() override
    {
        GrannySetDefaultFileReaderOpenCallback(m_reader);
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }
    static void Write(const char* path, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path            m_previous, m_folder;
    granny_open_file_reader_callback m_reader = nullptr;
};

TEST_F(GrannyFileTest, OpensAnAnimationByFolderAndName)
{
    GlbWriter writer;
    const float origin[3] = {0, 0, 0};
    writer.AddNode("Bip01", origin);
    writer.AddTranslationAnimation("Walk01", 0, {0.0f, 1.0f}, {0, 0, 0, 0, -10, 0});
    Write("Resources/Models3D/Walk01.ANIMATION.GR2", writer.Write());

    CTestAnimationFile file;
    EXPECT_STREQ(file.m_ShortName.GetCString(), "undefined");
    EXPECT_TRUE(file.Open("Resources/Models3D", "Walk01"));
    EXPECT_STREQ(file.GetShortName().GetCString(), "Walk01");
    EXPECT_STREQ(GetLastGrannyFileOpened().GetCString(), "Resources/Models3D/Walk01.ANIMATION.GR2");
    EXPECT_EQ(file.GetAnimationCount(), 1);
    EXPECT_EQ(file.GetModelCount(), 0);
    file.FreeSections();
}

TEST_F(GrannyFileTest, FaultsEndTheProgramWithTheWrapperBox)
{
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
        EXPECT_EQ(LastMessageBox().text.rfind(test.text, 0), 0u) << LastMessageBox().text;
    }
    EXPECT_NE(LastMessageBox().text.find("The last granny file opened was:\n\n    "
                                         "Resources/Models3D/Broken.ANIMATION.GR2"),
              std::string::npos);
}

}  // namespace
