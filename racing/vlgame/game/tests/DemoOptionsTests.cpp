// The demo in data/ run through the program's entry and played at the keyboard to the main
// menu's options: on the input-device row F2 opens the row's help over the menu and F2 closes
// it; the options' "Cheat codes" item opens the code screen, where a code typed on the keyboard
// and Enter switch its cheat on; Backspace goes back to the main menu. Then "Controller setup"
// opens the controller configuration, where Enter and a key pressed while the screen waits bind
// the highlighted control, and Backspace (after the unmapped-controls question, when asked) saves
// the device's ".map" file and goes back. Last, "Language" opens the language screen, where Down
// and Enter choose "Deutsch": the options hold language 3 and the front end comes back in German.
// The test reads the screens to know when to act next; it sets nothing in the game.
// A second walk reads what the player is shown on the way to the controller configuration and
// on it: every hint names its key, and the video rows and the list's controls and inputs read
// as words, not as their string-table keys.
// Drawn with OpenGL, the controller configuration and the credits' second page equal the kept
// pictures, and no row of the controller configuration's list is drawn where its hints are.

#include "racing/vlgame/career/UserData.h"
#include "racing/vlgame/frontend/hub/FeHelpPopup.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/options/Cheats.h"
#include "racing/vlgame/frontend/options/FeCheatCodes.h"
#include "racing/vlgame/frontend/options/FeControllerConfig.h"
#include "racing/vlgame/frontend/options/FeGameCredits.h"
#include "racing/vlgame/frontend/title/FeLanguageSelect.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"

#include "racing/uikit/widgets/ButtonText.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/demo/text/StandInText.h"
#include "racing/zel/src/ui/Text.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"

#include "platform/direct3d9/Control.h"
#include "platform/win32/headless/Headless.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "racing/vlrace/input/Control.h"

namespace {

constexpr int kBackKey = 14, kF2 = 0x3C;
constexpr int kOptions = 4;   // the first row's options item
constexpr int kControllerSetup = 0, kCreditsItem = 4, kCheatCodesItem = 5, kLanguageItem = 6;
constexpr int kGermanRow = 1;   // the language list: English, Deutsch, ...
// "toughbody": no damage.
constexpr int kTypedCode[] = {20, 24, 22, 34, 35, 48, 24, 32, 21};
constexpr int kBoundKey = 47;   // V

enum class Stage { Save, ToInputDevices, Help, BackFromHelp, ToCheats, Typing, Typed, ToControllerSetup, Mapping,
                   Waiting, Bound, Leaving, ToLanguage, Choosing, Reloading, Done };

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
    bool           cheatSoundsInBank = false;
    int                 boundControl = -1;
    vlControl::Binding  bindingAfterKey;
    std::string         mapFileName;
    bool                inputBackOn = false;
    bool                unmappedAsked = false;
    std::int32_t        languageAfterChoice = -1;
};
OptionsRun* gOptionsRun = nullptr;

const vlFeMainMenu::Rows* Rows(vlFeHUB& hub) { return static_cast<vlFeMainMenu*>(hub.GetScreen(eMainMenu))->GetRows(); }

vlFeControllerConfig* ControllerScreen(vlFeHUB& hub)
{
    return static_cast<vlFeControllerConfig*>(hub.GetScreen(eControllerConfig));
}

int Toward(std::int32_t now, std::int32_t wanted) { return now == wanted ? kKeyDown : now < wanted ? kKeyRight : kKeyLeft; }

// The next key on the main menu towards the options item whose second value is `item`, and
// the key that goes on from it (down to its row, or Enter to open its screen).
int TowardOption(vlFeHUB& hub, int item, int onIt)
{
    const vlFeMainMenu::Rows& rows = *Rows(hub);
    const auto*               row = rows.flow->GetCurrentGroup();
    if (row == rows.first.Get())
        return Toward(hub.Selection(kMainSelectionVar), kOptions);
    if (row != rows.options.Get())
        return kKeyUp;
    const int second = rows.options->GetSelectedEntry()->item->GetSecondValue();
    return second == item ? onIt : second < item ? kKeyRight : kKeyLeft;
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
            const sndBankMgr* banks = sndBankMgr::GetInstance();
            run->cheatSoundsInBank = banks && banks->FindSound("ui:cheat_code_entered") &&
                                     banks->FindSound("ui:cheat_code_wrong");
            run->keys.Press(kBackKey);
        } else if (ScreenReady(hub, eMainMenu)) {
            run->stage = Stage::ToControllerSetup;
        }
        break;
    case Stage::ToControllerSetup:
        if (ScreenReady(hub, eMainMenu)) {
            const int key = TowardOption(*hub, kControllerSetup, kKeyEnter);
            run->keys.Press(key);
            if (key == kKeyEnter)
                run->stage = Stage::Mapping;
        }
        break;
    case Stage::Mapping:
        // The screen takes keys a moment after it lists the controls.
        if (ScreenReady(hub, eControllerConfig) && ControllerScreen(*hub)->GetState() == vlFeControllerConfig::kBrowsing &&
            ControllerScreen(*hub)->GetInput()->IsEnabled()) {
            run->boundControl = ControllerScreen(*hub)->SelectedControl();
            run->keys.Press(kKeyEnter);
            run->stage = Stage::Waiting;
        }
        break;
    case Stage::Waiting:
        if (ControllerScreen(*hub)->GetState() == vlFeControllerConfig::kWaiting) {
            run->keys.Press(kBoundKey);
            run->stage = Stage::Bound;
        }
        break;
    case Stage::Bound:
        // After a capture the screen takes keys again once its input delay has passed, and a
        // press in the frame that switches its input on counts as held before: wait a frame more.
        if (ScreenReady(hub, eControllerConfig) && ControllerScreen(*hub)->GetState() == vlFeControllerConfig::kBrowsing &&
            ControllerScreen(*hub)->GetInput()->IsEnabled()) {
            if (!run->inputBackOn) {
                run->inputBackOn = true;
                run->bindingAfterKey = vlControl::GetMap(0)[run->boundControl];
            } else {
                run->keys.Press(kBackKey);
                run->stage = Stage::Leaving;
            }
        }
        break;
    case Stage::Leaving:
        if (ScreenReady(hub, eMainMenu)) {
            char device[64];
            vlControl::GetDeviceFileName(device, sizeof device);
            run->mapFileName = std::string(device) + ".map";
            run->stage = Stage::ToLanguage;
        } else if (hub && ControllerScreen(*hub)->GetState() == vlFeControllerConfig::kConfirmUnmapped &&
                   ControllerScreen(*hub)->GetBox()->CanTakeInput()) {
            // The question opens on "Cancel"; the first answer leaves anyway.
            run->unmappedAsked = true;
            run->keys.Press(ControllerScreen(*hub)->GetBox()->GetList()->GetCursorRow() == 0 ? kKeyEnter : kKeyUp);
        }
        break;
    case Stage::ToLanguage:
        if (ScreenReady(hub, eMainMenu)) {
            const int key = TowardOption(*hub, kLanguageItem, kKeyEnter);
            run->keys.Press(key);
            if (key == kKeyEnter)
                run->stage = Stage::Choosing;
        }
        break;
    case Stage::Choosing:
        if (ScreenReady(hub, eLanguageSelect)) {
            const int row = static_cast<vlFeLanguageSelect*>(hub->GetScreen(eLanguageSelect))->GetList()->GetCursorRow();
            run->keys.Press(row == kGermanRow ? kKeyEnter : kKeyDown);
            if (row == kGermanRow)
                run->stage = Stage::Reloading;
        }
        break;
    case Stage::Reloading:
        // The front end built again over the German strings.
        if (ScreenReady(hub, eMainMenu) && vlFeLookup("CM_Options") == u"Optionen") {
            run->languageAfterChoice = VLCONFIG.mLanguage;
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
        VLCONFIG.mLanguage = 0;
        DemoFrontEndFolder::TearDown();
    }
};

TEST_F(DemoOptions, F2ShowsHelpACodeSwitchesItsCheatAKeyIsBoundAndSavedAndDeutschReloadsInGerman)
{
    OptionsRun run;
    gOptionsRun = &run;
    AddHeadlessClockListener(PlayOptions);
    // The safety net: the close box after ten minutes of the virtual clock.
    ASSERT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gOptionsRun = nullptr;

    ASSERT_EQ(run.stage, Stage::Done) << "stopped at stage " << static_cast<int>(run.stage) << " (save walk "
                                      << run.save.StageNumber() << ", unmapped asked " << run.unmappedAsked << ", device kind " << vlControl::SelectedDeviceKind()
                                      << ", control " << run.boundControl << " bound to "
                                      << (run.boundControl >= 0 ? vlControl::GetMap(0)[run.boundControl].kind : -1) << ","
                                      << (run.boundControl >= 0 ? vlControl::GetMap(0)[run.boundControl].code : -1)
                                      << ")\n" << console;
    // The input-device row's help, at full level over the main menu once the popup settled.
    EXPECT_EQ(run.helpShown, u"InputDevice Help");
    EXPECT_FLOAT_EQ(run.helpLevel, 1.0f);
    EXPECT_TRUE(run.helpOverMenu);
    // The typed code took effect and left the keyboard empty.
    EXPECT_EQ(run.noDamageAfterCode, 1);
    EXPECT_EQ(run.maskAfterCode, 4u);
    EXPECT_EQ(run.keyboardAfterCode, "");
    EXPECT_TRUE(run.cheatSoundsInBank);
    // The key pressed while the controller configuration waited is bound to the highlighted
    // control, and the ".map" file written on the way back holds it.
    ASSERT_GE(run.boundControl, 0);
    EXPECT_EQ(run.bindingAfterKey, (vlControl::Binding{ioKindKey, kBoundKey}));
    std::vector<std::uint8_t> map;
    ASSERT_TRUE(vlReadUserFile(run.mapFileName.c_str(), map, 65536)) << run.mapFileName;
    const std::string text(map.begin(), map.end());
    const std::string name = vlControl::ActionName(run.boundControl);
    // In the keyboard table, map0, which the file writes before map1.
    const std::size_t line = text.find("    " + name + "_DVC 0\n    " + name + "_KEY 47\n");
    EXPECT_NE(line, std::string::npos) << text;
    EXPECT_LT(line, text.find("  map1 {")) << text;
    EXPECT_EQ(run.languageAfterChoice, 3);
    EXPECT_EQ(MissingFileLines(console), "");
}

// The walk to the controller configuration, reading the hints of every screen on the way.
enum class TextStage { Save, ToControllerSetup, Controls, Done };

struct TextRun {
    TextStage          stage = TextStage::Save;
    KeyPresser         keys;
    SaveCreatingPlayer save;
    bool               quitAsked = false;
    std::set<std::string> hints;   // every text the bottom hints showed
    // The video rows' texts with the key each is made from, and the controller list's cells
    // with the name of the control or input each shows.
    std::vector<std::pair<std::string, std::string>> videoRows, controlCells;
};
TextRun* gTextRun = nullptr;

std::string Narrow(const std::uint16_t* text)
{
    std::string narrow;
    for (; text && *text; ++text)
        narrow += *text < 128 ? static_cast<char>(*text) : '?';
    return narrow;
}

// The hints at the bottom corners: accept, back and the two above them.
void ReadHints(const vlFeHUB& hub, std::set<std::string>& hints)
{
    for (int button = 0; button < 4; ++button)
        if (const std::string hint = Narrow(hub.GetPerimeter()->GetButton(button)->GetPendingLabel()); !hint.empty())
            hints.insert(hint);
}

void ReadVideoRows(vlFeHUB& hub, TextRun& run)
{
    const vlFeMainMenu::Rows& rows = *Rows(hub);
    const std::pair<const vlFeMainMenu::Rows::GroupRef*, const char*> effects[] = {
        {&rows.fullScreenEffects, "fullscreen"}, {&rows.shadows, "shadows"}, {&rows.reflections, "reflections"},
        {&rows.environmentMapping, "envmapping"}};
    for (const auto& [row, effect] : effects)
        for (int i = 0; i < (*row)->GetEntryCount(); ++i)
            run.videoRows.emplace_back(Narrow((*row)->GetEntry(i)->item->GetName()),
                                       std::string("CM_fx_") + effect + (i == 0 ? "_off" : "_on"));
    for (int i = 0; i < rows.resolution->GetEntryCount(); ++i)
        run.videoRows.emplace_back(Narrow(rows.resolution->GetEntry(i)->item->GetName()), "CM_ResolutionSelection");
}

void ReadControlCells(const vlFeControllerConfig& screen, TextRun& run)
{
    const vlFeHeadedListMenu& list = *screen.GetList();
    for (int row = 0; row < list.GetShownRowCount(); ++row) {
        std::uint32_t control = 0, unused = 0;
        ASSERT_TRUE(list.GetRowIds(row, &control, &unused));
        const int action = static_cast<int>(control);
        const char* names[] = {vlControl::ActionName(action), vlControl::GetBindingName(0, action),
                               vlControl::GetBindingName(1, action)};
        for (int column = 1; column <= 3; ++column)
            run.controlCells.emplace_back(Narrow(list.GetCellText(row, column)), names[column - 1] ? names[column - 1] : "");
    }
}

void ReadTexts()
{
    TextRun*     run = gTextRun;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    vlFeHUB* hub = machine->GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    if (hub && hub->GetPerimeter())
        ReadHints(*hub, run->hints);
    run->keys.Step();
    if (run->keys.Busy())
        return;
    switch (run->stage) {
    case TextStage::Save:
        // The program shows the title and the save list on its first run in a process; a later
        // run starts on the main menu.
        if (ScreenReady(hub, eMainMenu) || run->save.Step(hub, run->keys))
            run->stage = TextStage::ToControllerSetup;
        break;
    case TextStage::ToControllerSetup:
        if (ScreenReady(hub, eMainMenu)) {
            if (run->videoRows.empty())
                ReadVideoRows(*hub, *run);
            const int key = TowardOption(*hub, kControllerSetup, kKeyEnter);
            run->keys.Press(key);
            if (key == kKeyEnter)
                run->stage = TextStage::Controls;
        }
        break;
    case TextStage::Controls:
        // Once the screen takes keys its hints are up; the next frame reads them.
        if (ScreenReady(hub, eControllerConfig) && ControllerScreen(*hub)->GetState() == vlFeControllerConfig::kBrowsing &&
            ControllerScreen(*hub)->GetInput()->IsEnabled()) {
            ReadControlCells(*ControllerScreen(*hub), *run);
            run->stage = TextStage::Done;
        }
        break;
    case TextStage::Done: break;
    }
    QuitOnceDoneOrStuck(run->stage == TextStage::Done, run->keys, run->quitAsked);
}

TEST_F(DemoOptions, EveryHintNamesItsKeyAndTheVideoRowsAndTheControlsListReadAsWords)
{
    TextRun run;
    gTextRun = &run;
    AddHeadlessClockListener(ReadTexts);
    ASSERT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gTextRun = nullptr;
    ASSERT_EQ(run.stage, TextStage::Done) << "stopped at stage " << static_cast<int>(run.stage) << " (save walk "
                                          << run.save.StageNumber() << ")\n" << console;

    // "Enter: start", "Backspace: back", "F2: help": the key, a colon, what it does.
    ASSERT_FALSE(run.hints.empty());
    for (const std::string& hint : run.hints) {
        const std::size_t colon = hint.find(": ");
        EXPECT_TRUE(colon != std::string::npos && colon > 0 && hint.find(' ') > colon) << hint;
    }
    ASSERT_FALSE(run.videoRows.empty());
    for (const auto& [text, key] : run.videoRows) {
        EXPECT_EQ(text.find(vlDemoStandInText(key)), std::string::npos) << text;
        EXPECT_EQ(text.find(key), std::string::npos) << text;
    }
    // Each control's name and each input's name (one-letter names stay as they are): no key,
    // no stand-in, no '_'.
    ASSERT_FALSE(run.controlCells.empty());
    for (const auto& [text, name] : run.controlCells) {
        EXPECT_EQ(text.find('_'), std::string::npos) << text;
        if (name.size() > 1) {
            EXPECT_NE(text, name);
        }
        EXPECT_FALSE(!text.empty() && std::islower(static_cast<unsigned char>(text[0]))) << text;
    }
    EXPECT_EQ(MissingFileLines(console), "");
}

// The walk to the two pictures: the controller configuration, Backspace (leaving anyway when
// asked), the credits, Enter to their second page.
enum class PictureStage { Save, ToControllerSetup, Controls, LeavingControls, ToCredits, Credits, SecondPage, Done };

struct PictureRun {
    PictureStage       stage = PictureStage::Save;
    KeyPresser         keys;
    SaveCreatingPlayer save;
    bool               quitAsked = false;
    unsigned           since = 0;   // the frame the current wait began
    bool               waiting = false;
    Picture            controls, credits;
    int                creditsPage = 0;
    // Where the controller configuration's hints begin, where its list's columns begin and the
    // colour of its rows.
    int                hintsTop = 0, listLeft = 0;
    std::uint32_t      rowColour = 0;
};
PictureRun* gPictureRun = nullptr;

// Frames a screen is shown, once it takes keys, before its picture.
constexpr int kSettleFrames = 30;

bool Waited(PictureRun& run, int frames)
{
    if (!run.waiting) {
        run.waiting = true;
        run.since = PIPE.FrameCount();
    }
    if (PIPE.FrameCount() - run.since < unsigned(frames))
        return false;
    run.waiting = false;
    return true;
}

void NoteHintsAndList(const vlFeHUB& hub, const vlFeControllerConfig& screen, PictureRun& run)
{
    run.hintsTop = 480;
    for (int button = 0; button < 4; ++button)
        if (const vlUiButtonText* hint = hub.GetPerimeter()->GetButton(button); !Narrow(hint->GetPendingLabel()).empty())
            run.hintsTop = std::min(run.hintsTop, hint->GetText()->GetY());
    const vlFeHeadedListMenu& list = *screen.GetList();
    run.listLeft = list.GetX();
    float colour[4];
    list.RowColor(colour, 0, -1, 1.0f, 1.0f);   // no row's: the colour of a row away from the cursor
    for (int c = 0; c < 3; ++c)
        run.rowColour = run.rowColour << 8 | static_cast<std::uint32_t>(std::clamp(colour[c], 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Pixels of the picture in the row colour from the hints' top down, right of where the list's
// columns begin. The rows are drawn slightly translucent, so their ink lies within 24 steps of
// the row colour on each channel; the backdrop's colours lie further away.
int RowInkUnderHints(const PictureRun& run)
{
    int ink = 0;
    for (int y = run.hintsTop; y < run.controls.height; ++y)
        for (int x = std::max(run.listLeft, 0); x < run.controls.width; ++x) {
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(static_cast<int>((run.controls.At(x, y) >> shift & 0xFF)) -
                                        static_cast<int>((run.rowColour >> shift & 0xFF))) <= 24;
            ink += near;
        }
    return ink;
}

void TakeOptionPictures()
{
    PictureRun*  run = gPictureRun;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    run->keys.Step();
    if (run->keys.Busy())
        return;
    vlFeHUB* hub = machine->GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    switch (run->stage) {
    case PictureStage::Save:
        if (run->save.Step(hub, run->keys))
            run->stage = PictureStage::ToControllerSetup;
        break;
    case PictureStage::ToControllerSetup:
    case PictureStage::ToCredits:
        if (ScreenReady(hub, eMainMenu)) {
            const bool controls = run->stage == PictureStage::ToControllerSetup;
            const int  key = TowardOption(*hub, controls ? kControllerSetup : kCreditsItem, kKeyEnter);
            run->keys.Press(key);
            if (key == kKeyEnter)
                run->stage = controls ? PictureStage::Controls : PictureStage::Credits;
        }
        break;
    case PictureStage::Controls:
        if (ScreenReady(hub, eControllerConfig) && ControllerScreen(*hub)->GetState() == vlFeControllerConfig::kBrowsing &&
            ControllerScreen(*hub)->GetInput()->IsEnabled() && Waited(*run, kSettleFrames)) {
            run->controls = BackBufferPicture();
            NoteHintsAndList(*hub, *ControllerScreen(*hub), *run);
            run->keys.Press(kBackKey);
            run->stage = PictureStage::LeavingControls;
        }
        break;
    case PictureStage::LeavingControls:
        if (ScreenReady(hub, eMainMenu)) {
            run->stage = PictureStage::ToCredits;
        } else if (hub && ControllerScreen(*hub)->GetState() == vlFeControllerConfig::kConfirmUnmapped &&
                   ControllerScreen(*hub)->GetBox()->CanTakeInput()) {
            run->keys.Press(ControllerScreen(*hub)->GetBox()->GetList()->GetCursorRow() == 0 ? kKeyEnter : kKeyUp);
        }
        break;
    case PictureStage::Credits:
        if (ScreenReady(hub, eGameCredits) && Waited(*run, kSettleFrames)) {
            run->keys.Press(kKeyEnter);
            run->stage = PictureStage::SecondPage;
        }
        break;
    case PictureStage::SecondPage:
        if (Waited(*run, kSettleFrames)) {
            const auto* credits = static_cast<vlFeGameCredits*>(hub->GetScreen(eGameCredits));
            run->creditsPage = credits->GetPage(vlFeGameCredits::kCurrent);
            run->credits = BackBufferPicture();
            run->stage = PictureStage::Done;
        }
        break;
    case PictureStage::Done: break;
    }
    QuitOnceDoneOrStuck(run->stage == PictureStage::Done, run->keys, run->quitAsked);
}

// Drawn with OpenGL for minutes under the sanitizers: a CTest entry of its own, beside the rest.
class DemoOptionPictures : public DemoOptions {};

TEST_F(DemoOptionPictures, TheControllerConfigurationAndTheCreditsSecondPageLookAsKept)
{
    d3dSelectDriver("gl");
    PictureRun run;
    gPictureRun = &run;
    AddHeadlessClockListener(TakeOptionPictures);
    ASSERT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gPictureRun = nullptr;
    EXPECT_EQ(MissingFileLines(console), "");
    if (std::strcmp(d3dDriverName(), "gl") != 0)
        GTEST_SKIP() << "no OpenGL context: nothing is drawn";
    ASSERT_EQ(run.stage, PictureStage::Done) << "stopped at stage " << static_cast<int>(run.stage) << "\n" << console;
    EXPECT_EQ(run.creditsPage, 2);
    // The list's last row ends above the hints: it scrolls within its box.
    EXPECT_LT(run.hintsTop, 480);
    EXPECT_EQ(RowInkUnderHints(run), 0) << "hints from y " << run.hintsTop << ", row colour " << std::hex << run.rowColour;
    for (const auto& [name, picture] : {std::pair<const char*, const Picture*>{"demo_controls", &run.controls},
                                        {"demo_credits2", &run.credits}}) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(picture->pixels.empty());
        const std::string taken = (folder / (std::string(name) + ".tga")).string();
        EXPECT_EQ(PixelsDifferingFromKept(*picture, name, taken), 0) << "taken: " << taken;
    }
}

} // namespace
