// The demo in data/ played by the session script's keys alone, up to the race options: the title,
// a new save and the main menu, where custom race settings are locked until the race is beaten.
// The options' "Cheat codes" item opens the code screen, where "paintall" typed on the keyboard and
// Enter unlock customisation; Backspace goes back, and on the arcade's form Right on the race
// settings row chooses the custom settings, and Enter on the car row opens the race options.
// Keys are decided from the screens shown (the test reads them and sets nothing) and played through
// the session script as a person's would be.

#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/options/FeCheatCodes.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/SessionScriptTestSupport.h"

#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "platform/win32/headless/Headless.h"

#include <iterator>

namespace {

constexpr int kBackKey = 0x0E;
constexpr int kOptions = 4;           // the first row's options item
constexpr int kCheatCodesItem = 5;    // of the options row
constexpr int kCustomSettings = 1;    // of the race settings row
// "paintall": customisation unlocked.
constexpr int kTypedCode[] = {0x19, 0x1E, 0x17, 0x31, 0x14, 0x1E, 0x26, 0x26};
// The session's bound: about three times what the walk needs.
constexpr unsigned long kSessionPasses = 60 * 60 * 3;

enum class Stage { Save, ToCheats, Typing, Typed, ToArcade, ToRaceSettings, ToCar, Opening, Done };

struct OptionsWalk {
    explicit OptionsWalk(const std::filesystem::path& folder) : live(folder, kSessionPasses) {}
    LiveSessionKeys    live;
    Stage              stage = Stage::Save;
    KeyPresser         keys;
    SaveCreatingPlayer save;
    unsigned           lastFrame = 0;
    int                typed = 0;
    // What the walk saw on its way.
    bool customLockedBeforeCode = false;
    bool customOpenAfterCode = false;
};
OptionsWalk* gWalk = nullptr;

void KeyThroughTheScript(int key, bool down) { gWalk->live.Key(key, down); }

const vlFeMainMenu::Rows& Rows(vlFeHUB& hub) { return *static_cast<vlFeMainMenu*>(hub.GetScreen(eMainMenu))->GetRows(); }

int Toward(std::int32_t now, std::int32_t wanted) { return now == wanted ? kKeyDown : now < wanted ? kKeyRight : kKeyLeft; }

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
            walk.stage = Stage::ToCheats;
        }
        break;
    case Stage::ToCheats:
        if (!onMenu)
            break;
        if (row == Rows(*hub).first.Get()) {
            walk.keys.Press(Toward(hub->Selection(kMainSelectionVar), kOptions));
        } else if (row != Rows(*hub).options.Get()) {
            walk.keys.Press(kKeyUp);
        } else {
            const int item = Rows(*hub).options->GetSelectedEntry()->item->GetSecondValue();
            walk.keys.Press(item == kCheatCodesItem ? kKeyEnter : item < kCheatCodesItem ? kKeyRight : kKeyLeft);
            if (item == kCheatCodesItem)
                walk.stage = Stage::Typing;
        }
        break;
    case Stage::Typing: {
        auto* screen = hub ? static_cast<vlFeCheatCodes*>(hub->GetScreen(eCheatCodes)) : nullptr;
        if (!ScreenReady(hub, eCheatCodes) || screen->IsKeyboardPending() || screen->GetKeyboard()->IsFading())
            break;
        if (walk.typed < static_cast<int>(std::size(kTypedCode))) {
            walk.keys.Press(kTypedCode[walk.typed++]);
        } else {
            walk.keys.Press(kKeyEnter);
            walk.stage = Stage::Typed;
        }
        break;
    }
    case Stage::Typed:
        if (ScreenReady(hub, eCheatCodes)) {
            walk.keys.Press(kBackKey);
            walk.stage = Stage::ToArcade;
        }
        break;
    case Stage::ToArcade:
        if (!onMenu)
            break;
        if (row != Rows(*hub).first.Get()) {
            walk.keys.Press(kKeyUp);
        } else {
            const int key = Toward(hub->Selection(kMainSelectionVar), kFeArcade);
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

// Once a drawn frame, when the keys decided on the frame before have played: the next keys.
void Walk()
{
    OptionsWalk* walk = gWalk;
    if (!walk || !vlGameState::GetInstance() || !LiveSessionKeys::Ready() || PIPE.FrameCount() == walk->lastFrame)
        return;
    walk->lastFrame = PIPE.FrameCount();
    walk->keys.Step();
    if (!walk->keys.Busy() && walk->keys.presses < 300)
        WalkStage(*walk);
    walk->live.Play();
}

class DemoRaceOptions : public DemoFrontEndFolder {};

TEST_F(DemoRaceOptions, ACheatCodeTypedInTheOptionsUnlocksCustomSettingsAndEnterOpensTheRaceOptions)
{
    OptionsWalk walk(folder);
    gWalk = &walk;
    TestKeys() = KeyThroughTheScript;
    AddHeadlessClockListener(Walk);
    ASSERT_TRUE(LoadHeadlessScript(std::to_string(kSessionPasses) + " close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gWalk = nullptr;
    TestKeys() = KeyToTheKeyboard;

    EXPECT_TRUE(walk.customLockedBeforeCode);
    EXPECT_TRUE(walk.customOpenAfterCode);
    EXPECT_EQ(walk.stage, Stage::Done) << "stopped at stage " << static_cast<int>(walk.stage) << "\n" << console;
}

} // namespace
