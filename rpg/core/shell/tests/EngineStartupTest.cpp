#include "platform/win32/headless/Headless.h"
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/sound/devices/SoundSystem.h"
#include "rpg/core/sound/music/MusicPlayer.h"
#include "rpg/core/text/LocalizedStrings.h"
#include "rpg/screens/frontend/PictureShow.h"

#include "../../../graphics2d/screen/tests/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A 4 x 4 red picture: an uncompressed 24-bit TGA image, top row first.
std::string RedPicture()
{
    std::string image("\0\0\2\0\0\0\0\0\0\0\0\0\4\0\4\0\x18\x20", 18);
    for (int i = 0; i < 16; ++i) image += std::string("\0\0\xFF", 3);
    return image;
}

class CStartedGame : public CGameBase {
public:
    CStartedGame(CPictureShow* pictureWindow, const char* const* movies)
        : CGameBase(1.0f / 90, 1.0f / 30, 1.0f / 6, pictureWindow, nullptr, movies)
    {
    }
    using CGameBase::m_bShowFrameRate;
    using CGameBase::m_bShowOverlaysInEditor;
};

// The game folder of one start-up: two configuration files that disagree (the default one and
// the one the start-up chooses), and in "Data" an intro picture and a string table.
class EngineStartup : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        LoadHeadlessScript("", nullptr);  // a virtual clock: the intro picture's wait costs no real time
        SetConfigFileName(GetDefaultConfigFileName());
        Put("Config.INI", "[Options]\r\nScreen Width=1024\r\nScreen Height=768\r\nMusic Volume=-2000\r\n"
                          "Display Frame Rate=0\r\nShow Overlays In Editor=1\r\n");
        Put("Varnhold.CFG", "[Options]\r\nScreen Width=640\r\nScreen Height=480\r\nMusic Volume=-1200\r\n"
                            "Display Frame Rate=1\r\nShow Overlays In Editor=0\r\n");
        Put("Data/Interface/Intro.tga", RedPicture());
        Put("Data/Local.txt", "ENGLISH: Continue[END]\r\nLOCALIZED: Weiter[END]\r\n");
    }
    void TearDown() override
    {
        GetLocalizedStringTable() = CLocalizedStringTable();
        SetConfigFileName(GetDefaultConfigFileName());
        UnmountAll();
        MountArchives(".", true, true);
        ASSERT_TRUE(GetSoundSystem()->Init());
        ScreenTest::TearDown();
    }

    static std::string Translated(const char* text)
    {
        CStr string(text);
        GetLocalizedStringTable().Translate(string, nullptr);
        return string.GetCString();
    }
};

// Each check below depends on one step coming after another: the settings are read from the
// chosen file, the picture is found in the mounted folder and drawn in the mode set from that
// file, and the string table comes through the mount too.
TEST_F(EngineStartup, StepsRunInOrderAndShutDownLetsTheGameGo)
{
    static const char* const movies[] = {"Intro", nullptr};
    // A link planted at the writable probe's name is cleared, never written through.
    const auto victim = std::filesystem::temp_directory_path() / ("probe-victim-" + std::to_string(::getpid()));
    std::ofstream(victim) << "outside";
    std::filesystem::create_symlink(victim, "TestSave.dat");
    CPictureShow pictures;
    {
        CStartedGame game(&pictures, movies);
        EXPECT_EQ(GetGame(), &game);
        EXPECT_STREQ(ConfigFileName, GetConfigFileName("Varnhold", true).GetCString());
        EXPECT_FALSE(FileExistsOnDisk("TestSave.dat"));  // the writable probe leaves nothing
        EXPECT_EQ(Screen().GetWidth(), 640u);
        EXPECT_EQ(Screen().GetHeight(), 480u);
        EXPECT_EQ(Screen().GetFadeLevel(), 0.0f);  // the picture in place of the movie faded out
        EXPECT_EQ(Shown(0, 0), 0u);
        EXPECT_FALSE(pictures.IsShowing());     // the show ended with the last movie
        ASSERT_NE(GetMusicPlayer(), nullptr);
        EXPECT_EQ(GetMusicPlayer()->GetMusicVolume(), -1200);
        EXPECT_EQ(game.m_bShowFrameRate, 1);
        EXPECT_EQ(game.m_bShowOverlaysInEditor, 0);
        EXPECT_EQ(Translated("Continue"), "Weiter");
    }
    EXPECT_EQ(GetGame(), nullptr);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
    std::filesystem::remove(victim);
}

TEST_F(EngineStartup, WithoutAnyIntroFileNothingIsShown)
{
    static const char* const movies[] = {"Missing", "Absent", nullptr};
    CPictureShow pictures;
    const std::uint64_t presents = DirectDrawPresentCount();
    CStartedGame game(&pictures, movies);
    EXPECT_EQ(Screen().GetWidth(), 640u);
    EXPECT_TRUE(DirectDrawPresentCount() == presents || Shown(320, 240) == 0u) << "something was shown";
    EXPECT_FALSE(pictures.IsShowing());
}

TEST_F(EngineStartup, WhatARewriteOfTheSettingsKilledMidwayLeftIsRemovedAtStart)
{
    Put("Varnhold.CFG.0123abcd.tmp", "[Options]\r\nScreen Width=");
    Put("Notes.0123abcd.tmp", "someone else's");
    static const char* const movies[] = {nullptr};
    CPictureShow pictures;
    CStartedGame game(&pictures, movies);
    EXPECT_FALSE(std::filesystem::exists("Varnhold.CFG.0123abcd.tmp"));
    EXPECT_TRUE(std::filesystem::exists("Notes.0123abcd.tmp"));
    EXPECT_EQ(Screen().GetWidth(), 640u);  // the settings themselves were read
}

} // namespace
