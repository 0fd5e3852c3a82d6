// The demo in data/ run through the program's entry and played at the keyboard to the main
// menu's options: on the input-device row F2 opens the row's help over the menu and F2 closes
// it; the options' "Cheat codes" item opens the code screen, where a code typed on the keyboard
// and Enter switch its cheat on; Backspace goes back to the main menu. The test reads the screens
// to know when to act next; it sets nothing in the game.

#include "racing/vlgame/frontend/Cheats.h"
#include "racing/vlgame/frontend/FeCheatCodes.h"
#include "racing/vlgame/frontend/FeHelpPopup.h"
#include "racing/vlgame/frontend/FeWidgets.h"
#include "racing/vlgame/frontend/MainMenuRows.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"

#include "platform/win32/headless/Headless.h"

#include <optional>
#include <string>

namespace {

constexpr int kLeft = 203, kRight = 205, kUp = 200, kBackKey = 14, kF2 = 0x3C;
constexpr int kOptions = 4;   // the first row's options item
constexpr int kControllerSetup = 0, kCheatCodesItem = 5;
// "toughbody": no damage.
constexpr int kTypedCode[] = {20, 24, 22, 34, 35, 48, 24, 32, 21};

enum class Stage { Save, ToInputDevices, Help, BackFromHelp, ToCheats, Typing, Typed, Done };

struct OptionsRun {
    Stage              stage = Stage::Save;
    KeyPresser         keys;
    SaveCreatingPlayer save;
    int                typed = 0;
    bool               quitAsked = false;
    // What the run saw on its way.
    std::u16string helpShown;
    float          helpLevel = -1.0f;
    bool           helpOverMenu = false;
    std::uint8_t   noDamageAfterCode = 0;
    std::uint32_t  maskAfterCode = 0;
    std::string    keyboardAfterCode = "?";
};
OptionsRun* gOptionsRun = nullptr;

const vlFeMainMenu::Rows* Rows(vlFeHUB& hub) { return static_cast<vlFeMainMenu*>(hub.GetScreen(eMainMenu))->GetRows(); }

int Toward(std::int32_t now, std::int32_t wanted) { return now == wanted ? kKeyDown : now < wanted ? kRight : kLeft; }

// The next key on the main menu towards the options item whose second value is `item`, and
// the key that goes on from it (down to its row, or Enter to open its screen).
int TowardOption(vlFeHUB& hub, int item, int onIt)
{
    const vlFeMainMenu::Rows& rows = *Rows(hub);
    const auto*               row = rows.flow->GetCurrentGroup();
    if (row == rows.first.Get())
        return Toward(hub.Selection(kMainSelectionVar), kOptions);
    if (row != rows.options.Get())
        return kUp;
    const int second = rows.options->GetSelectedEntry()->item->GetSecondValue();
    return second == item ? onIt : second < item ? kRight : kLeft;
}

void PlayOptions()
{
    OptionsRun*  run = gOptionsRun;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    run->keys.Step();
    if (run->keys.Busy())
        return;
    vlFeHUB* hub = machine->GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    switch (run->stage) {
    case Stage::Save:
        if (run->save.Step(hub, run->keys))
            run->stage = Stage::ToInputDevices;
        break;
    case Stage::ToInputDevices:
        if (ScreenReady(hub, eMainMenu)) {
            if (Rows(*hub)->flow->GetCurrentGroup() == Rows(*hub)->inputDevice.Get()) {
                run->keys.Press(kF2);
                run->stage = Stage::Help;
            } else {
                run->keys.Press(TowardOption(*hub, kControllerSetup, kKeyDown));
            }
        }
        break;
    case Stage::Help:
        if (ScreenReady(hub, eHelpPopup)) {
            const vlFeHelpPopup* popup = vlFeFindHelpPopup();
            run->helpShown = popup->GetHelpText();
            run->helpLevel = popup->GetLevel();
            run->helpOverMenu = hub->GetScreen(eMainMenu)->IsEnabled();
            run->keys.Press(kF2);
            run->stage = Stage::BackFromHelp;
        }
        break;
    case Stage::BackFromHelp:
        if (ScreenReady(hub, eMainMenu))
            run->stage = Stage::ToCheats;
        break;
    case Stage::ToCheats:
        if (ScreenReady(hub, eMainMenu)) {
            const int key = TowardOption(*hub, kCheatCodesItem, kKeyEnter);
            run->keys.Press(key);
            if (key == kKeyEnter)
                run->stage = Stage::Typing;
        }
        break;
    case Stage::Typing: {
        auto* screen = hub ? static_cast<vlFeCheatCodes*>(hub->GetScreen(eCheatCodes)) : nullptr;
        if (!ScreenReady(hub, eCheatCodes) || screen->IsKeyboardPending() || screen->GetKeyboard()->IsFading())
            break;
        if (run->typed < static_cast<int>(std::size(kTypedCode))) {
            run->keys.Press(kTypedCode[run->typed++]);
        } else {
            run->keys.Press(kKeyEnter);
            run->stage = Stage::Typed;
        }
        break;
    }
    case Stage::Typed:
        if (run->keyboardAfterCode == "?") {
            run->noDamageAfterCode = vlCheats::NoDamageSwitch;
            run->maskAfterCode = vlCheats::CheatMask;
            run->keyboardAfterCode = static_cast<vlFeCheatCodes*>(hub->GetScreen(eCheatCodes))->GetKeyboard()->GetText();
            run->keys.Press(kBackKey);
        } else if (ScreenReady(hub, eMainMenu)) {
            run->stage = Stage::Done;
        }
        break;
    case Stage::Done: break;
    }
    QuitOnceDoneOrStuck(run->stage == Stage::Done, run->keys, run->quitAsked);
}

class DemoOptions : public DemoFrontEndFolder {
protected:
    void TearDown() override
    {
        vlCheats::NoDamageSwitch = 0;
        vlCheats::CheatMask = 0;
        DemoFrontEndFolder::TearDown();
    }
};

TEST_F(DemoOptions, F2ShowsTheRowsHelpAndACodeTypedOnTheCheatScreenSwitchesItsCheatOn)
{
    OptionsRun run;
    gOptionsRun = &run;
    AddHeadlessClockListener(PlayOptions);
    // The safety net: the close box after ten minutes of the virtual clock.
    EXPECT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gOptionsRun = nullptr;

    ASSERT_EQ(run.stage, Stage::Done) << "stopped at stage " << static_cast<int>(run.stage) << " (save walk "
                                      << run.save.StageNumber() << ")\n" << console;
    // The input-device row's help, at full level over the main menu once the popup settled.
    EXPECT_EQ(run.helpShown, u"InputDevice Help");
    EXPECT_FLOAT_EQ(run.helpLevel, 1.0f);
    EXPECT_TRUE(run.helpOverMenu);
    // The typed code took effect and left the keyboard empty.
    EXPECT_EQ(run.noDamageAfterCode, 1);
    EXPECT_EQ(run.maskAfterCode, 4u);
    EXPECT_EQ(run.keyboardAfterCode, "");
    EXPECT_EQ(MissingFileLines(console), "");
}

} // namespace
