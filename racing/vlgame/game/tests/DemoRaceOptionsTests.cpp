// The demo in data/ played by the session script's keys alone, up to the race options: the title,
// a new save and the main menu, where custom race settings are locked until the race is beaten.
// The options' "Cheat codes" item opens the code screen, where "paintall" typed on the keyboard and
// Enter unlock customisation; Backspace goes back, and on the arcade's form Right on the race
// settings row chooses the custom settings, and Enter on the car row opens the race options.
// Keys are decided from the screens shown (the test reads them and sets nothing) and played through
// the session script as a person's would be.

#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/tests/CheatCodeKeysTestSupport.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/LiveKeyWalkTestSupport.h"

namespace {

constexpr int kCustomSettings = 1;    // of the race settings row
// The session's bound: about three times what the walk needs.
constexpr unsigned long kSessionPasses = 60 * 60 * 3;

enum class Stage { Save, Cheat, ToArcade, ToRaceSettings, ToCar, Opening, Done };

struct OptionsWalk : LiveKeyWalk {
    explicit OptionsWalk(const std::filesystem::path& folder) : LiveKeyWalk(folder, kSessionPasses) {}
    Stage              stage = Stage::Save;
    SaveCreatingPlayer save;
    CheatCodeTyper     unlockCustomisation{"paintall"};
    // What the walk saw on its way.
    bool customLockedBeforeCode = false;
    bool customOpenAfterCode = false;
};

const vlFeMainMenu::Rows& Rows(vlFeHUB& hub) { return *static_cast<vlFeMainMenu*>(hub.GetScreen(eMainMenu))->GetRows(); }

bool CustomLocked(const vlFeMainMenu::Rows& rows)
{
    const vlUiFlowControl::Item* custom = rows.raceSettings->FindItemByValue(kCustomSettings);
    return !custom || custom->IsDisabled();
}

void WalkStage(OptionsWalk& walk)
{
    vlGameState* machine = vlGameState::GetInstance();
    vlFeHUB*     hub = machine->GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    const bool   onMenu = ScreenReady(hub, eMainMenu);
    const auto*  row = onMenu ? Rows(*hub).flow->GetCurrentGroup() : nullptr;
    switch (walk.stage) {
    case Stage::Save:
        if (walk.save.Step(hub, walk.keys)) {
            walk.customLockedBeforeCode = CustomLocked(Rows(*hub));
            walk.stage = Stage::Cheat;
        }
        break;
    case Stage::Cheat:
        if (walk.unlockCustomisation.Step(hub, walk.keys))
            walk.stage = Stage::ToArcade;
        break;
    case Stage::ToArcade:
        if (!onMenu)
            break;
        if (row != Rows(*hub).first.Get()) {
            walk.keys.Press(kKeyUp);
        } else {
            const int key = KeyToward(hub->Selection(kMainSelectionVar), kFeArcade);
            walk.keys.Press(key);
            if (key == kKeyDown)
                walk.stage = Stage::ToRaceSettings;
        }
        break;
    case Stage::ToRaceSettings:
        if (!onMenu)
            break;
        if (row != Rows(*hub).raceSettings.Get()) {
            walk.keys.Press(kKeyDown);
        } else if (vlFeVar("IsRaceCustomizedVar") != 1) {
            walk.customOpenAfterCode = !CustomLocked(Rows(*hub));
            walk.keys.Press(kKeyRight);
        } else {
            walk.keys.Press(kKeyDown);
            walk.stage = Stage::ToCar;
        }
        break;
    case Stage::ToCar:
        if (!onMenu)
            break;
        walk.keys.Press(Rows(*hub).IsVehicleRow(row) ? kKeyEnter : kKeyDown);
        if (Rows(*hub).IsVehicleRow(row))
            walk.stage = Stage::Opening;
        break;
    case Stage::Opening:
        if (ScreenReady(hub, eRaceOptions)) {
            walk.live.Close();
            walk.stage = Stage::Done;
        }
        break;
    case Stage::Done: break;
    }
}

class DemoRaceOptions : public DemoFrontEndFolder {};

TEST_F(DemoRaceOptions, ACheatCodeTypedInTheOptionsUnlocksCustomSettingsAndEnterOpensTheRaceOptions)
{
    OptionsWalk walk(folder);
    EXPECT_EQ(walk.Run(Main, [&walk] { WalkStage(walk); }), 0);

    EXPECT_TRUE(walk.customLockedBeforeCode);
    EXPECT_TRUE(walk.customOpenAfterCode);
    EXPECT_EQ(walk.stage, Stage::Done) << "stopped at stage " << static_cast<int>(walk.stage) << "\n" << console;
}

} // namespace
