// The smith's conversation on the demo town, played through QURN itself on the headless back end
// by session scripts. A ready-made hero (Corin, taken on the creator's first page) begins the
// game, and the town's first load starts "Smith": the window shows its two replies. F9 saves the
// game in the middle of that conversation; the click on the first reply's button takes the quest
// on, and "q" shows it in the quest log. A second QURN process in the same folder loads that save
// from the main menu's load window: the conversation stands open again, the very screen of the
// question, and the same click takes the quest on there too. Each step is checked by a screenshot
// against a kept picture.

#include "rpg/tests/DemoGame.h"
#include "rpg/tests/KeptScreenshot.h"
#include "rpg/tests/ScriptedProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Screen points of the demo's windows at 800 x 600.
constexpr int kCorinRowX = 37, kCorinRowY = 148;            // the creator's ready-made list
constexpr int kBeginX = 437, kBeginY = 565;                 // the creator's Begin
constexpr int kFirstReplyX = 472, kFirstReplyY = 523;       // the dialogue window's first reply, in the button bar
constexpr int kFirstSaveRowX = 100, kFirstSaveRowY = 165;   // the load window's first row
constexpr int kLoadX = 215, kLoadY = 473;                   // the load window's Load

class DemoSmithConversation : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_game = fs::temp_directory_path() / ("qurn-smith-" + std::to_string(::getpid()));
        fs::remove_all(m_game);
        ASSERT_NO_FATAL_FAILURE(CopyDemoGame(m_game));
        fs::copy_file(QURN_PROGRAM, m_game / "QURN");
    }
    void TearDown() override { fs::remove_all(m_game); }

    // Runs QURN in the game folder through the script to its end, which must close it with 0.
    void Run(const SessionScript& script) { RunScriptedProgram(script, m_game); }
    // The first reply clicked, then "q" for the quest log, shot into the file.
    static void TakeTheQuestOn(SessionScript& script, const fs::path& questLog)
    {
        script.Click(kFirstReplyX, kFirstReplyY).Wait(20).Key("Q").Wait(5).Screenshot(questLog);
    }

    fs::path m_game;
};

TEST_F(DemoSmithConversation, TheFirstReplyTakesTheQuestOnAndAGameSavedMidConversationReloadsInAFreshProcess)
{
    const fs::path asked = m_game / "asked.tga", taken = m_game / "taken.tga";
    SessionScript first(150);
    first.Key("S").Wait(20).Click(kCorinRowX, kCorinRowY).Click(kBeginX, kBeginY).Wait(20).Screenshot(asked);
    first.Key("F9").Wait(5);
    TakeTheQuestOn(first, taken);
    ASSERT_NO_FATAL_FAILURE(Run(first.Close()));
    ExpectScreenshotMatches(asked, "SmithAsksScreen.tga");
    ExpectScreenshotMatches(taken, "SmithQuestLogScreen.tga");
    ASSERT_TRUE(fs::exists(m_game / "Data" / "SaveGames" / "QuickSave.sav"));

    const fs::path reloaded = m_game / "reloaded.tga", takenAgain = m_game / "taken-again.tga";
    SessionScript second(150);
    second.Key("L").Wait(5).Click(kFirstSaveRowX, kFirstSaveRowY).Click(kLoadX, kLoadY).Wait(20).Screenshot(reloaded);
    TakeTheQuestOn(second, takenAgain);
    ASSERT_NO_FATAL_FAILURE(Run(second.Close()));
    // The same question; the stat bar's mana has regenerated for the time between the first
    // screen and the save, so the reloaded screen has its own reference.
    ExpectScreenshotMatches(reloaded, "SmithAsksReloadedScreen.tga");
    ExpectScreenshotMatches(takenAgain, "SmithQuestLogReloadedScreen.tga");
}

}  // namespace
