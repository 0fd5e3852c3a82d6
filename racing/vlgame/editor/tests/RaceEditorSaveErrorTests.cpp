// The race editor after a save that failed: its prompt retries, leaves without the race or goes
// back to the commands, and nothing that needed the saved race goes on without it.

#include "racing/vlgame/editor/tests/RaceEditorTestSupport.h"

#include "racing/vlgame/config/Config.h"

#include <filesystem>

namespace {

constexpr int kE = 18;
constexpr int kUp = vlKey::kUp, kDown = vlKey::kDown, kEnter = vlKey::kEnter;

class RaceEditorSaveError : public RaceEditorTest {
protected:
    // A race of three checkpoints, named, whose race file cannot be written: a folder stands in
    // its place.
    vlRaceEditor& Blocked()
    {
        vlRaceSlots() = vlRaceSlotTable();
        vlRaceSlots().SelectCurrent(0);
        vlRaceEditor& e = Build(3, 2);
        e.BuildMenus();
        Place({0, 1, 2});
        EXPECT_TRUE(e.RenameRace("MINE"));
        std::filesystem::create_directories(UserFile(vlRaceEditor::kRaceFile));
        return e;
    }
    void Unblock() { std::filesystem::remove(UserFile(vlRaceEditor::kRaceFile)); }
};

TEST_F(RaceEditorSaveError, LeavingWithoutTheRaceFileOpensThePromptWhoseChoicesAct)
{
    struct Case {
        const char*      name;
        bool             unblock;
        std::vector<int> keys;   // on the prompt
        int              mode, checkpoints;
        bool             written;
    };
    const Case cases[] = {
        {"retry", true, {kEnter}, vlRaceEditor::kModeSaveError, 0, true},
        {"retry while it still fails", false, {kEnter}, vlRaceEditor::kModeSaveError, 3, false},
        {"leave without the race", false, {kDown, kEnter}, vlRaceEditor::kModeSaveError, 0, false},
        {"cancel", false, {kUp, kEnter}, vlRaceEditor::kModeCommand, 3, false},
    };
    for (const Case& c : cases) {
        vlRaceEditor& e = Blocked();
        Press({kE, kUp, kEnter, kUp, kEnter});   // "exit", "yes"
        ASSERT_EQ(e.CurrentMode(), vlRaceEditor::kModeSaveError) << c.name;
        EXPECT_STREQ(e.MessageText(), "IO_GenericSaveError");
        EXPECT_EQ(e.SaveErrorChoice(), 0);
        if (c.unblock)
            Unblock();
        for (const int key : c.keys)
            Press({key});
        EXPECT_EQ(vlRaceEditor::GetNumCheckpoints(), c.checkpoints) << c.name;
        EXPECT_EQ(std::filesystem::is_regular_file(UserFile(vlRaceEditor::kRaceFile)), c.written) << c.name;
        if (c.mode == vlRaceEditor::kModeCommand) {
            EXPECT_EQ(e.CurrentMode(), c.mode) << c.name;
            EXPECT_EQ(e.Step(), vlRaceEditor::kStepMenu);
        }
        Unblock();
    }
}

TEST_F(RaceEditorSaveError, TheTestRaceWaitsForItsRaceFile)
{
    vlRaceEditor& e = Blocked();
    VLCONFIG.mRaceConfig.mCustomRace = 0;
    Press({kE, kDown, kDown, kDown, kDown, kEnter, kEnter});   // the test race with its car
    ASSERT_EQ(e.CurrentMode(), vlRaceEditor::kModeSaveError);
    EXPECT_EQ(VLCONFIG.mRaceConfig.mCustomRace, 0);
    EXPECT_EQ(vlRaceEditor::GetNumCheckpoints(), 3);
    Unblock();
    Press({kEnter});
    EXPECT_EQ(VLCONFIG.mRaceConfig.mCustomRace, 1);
    EXPECT_FALSE(ReadUserFile(vlRaceEditor::kRaceFile).empty());
}

} // namespace
