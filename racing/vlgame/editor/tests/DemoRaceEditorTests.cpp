// The race editor run through the program on the demo, as a player at the keyboard would: a new
// save game "ABC", the main menu's form walked at the keys to the race editor, the first city and
// its slot 0, and Enter; on the map Space on three intersections along the first street, the race options
// with no opponents, the slot's name "LA 1" rubbed out and "MYRACE" typed on the editor's
// keyboard in the command menu and the test race started once its car has shown and turned. The
// race file the editor wrote must equal the kept one byte for byte, the map with its three
// checkpoints and the keyboard showing the typed name must look as kept, and the race it starts
// must get under way on it; driven at the arrow keys through its three checkpoints in order, it
// ends with the player's result.

#include "racing/uikit/widgets/Keyboard.h"
#include "racing/vlgame/career/UserData.h"
#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/editor/RaceEditorWidgets.h"
#include "racing/vlgame/frontend/cars/FeVehicle3d.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kSpace = 57, kRight = 205, kDown = 208, kE = 18, kR = 19, kB = 48;
constexpr int kBackspace = 14, kM = 50, kY = 21, kA = 30, kC = 46;
// A key pressed with Shift held.
constexpr int kShifted = 0x100;
// Frames between the two pictures of the turning car, and how long its fade-in may take.
constexpr unsigned kCarTurnFrames = 20, kCarWaitFrames = 900;
// One blink cycle of the keyboard's caret, in frames.
constexpr unsigned kCaretCycleFrames = 61;
constexpr char     kTypedName[] = "MYRACE";

enum class Stage { Save, Launch, Edit, Race, Drive, Done };

struct EditorRun {
    Stage              stage = Stage::Save;
    KeyPresser         keys;
    SaveCreatingPlayer save;
    std::size_t        next = 0;
    bool               quitAsked = false;
    bool               editorSeen = false;
    int                checkpointsBeforeRace = -1;
    unsigned           pictureFrom = 0;
    Picture            map;   // the map with its three checkpoints
    vlRaceEditorRect   toggleButton;   // where the map's checkpoint button was drawn
    int                raceCheckpoints = -1;
    // The test race's car view: the screen as the car menu opened, then the car shown and the
    // same car some frames later, with its angles.
    Picture            carMenu, carShown, carTurned;
    float              carAngle = 0.0f, carTurnedAngle = 0.0f;
    unsigned           carFrom = 0;
    bool               carSeen = false, carChecked = false;
    // The keyboard with the name typed: of one caret blink cycle, the picture nearest the kept
    // one, since the caret's phase depends on how long keyboards were drawn before.
    Picture            keyboard, keyboardKept;
    int                keyboardDiffering = 0;
    unsigned           keyboardWait = 0, keyboardFrom = 0;
    bool               keyboardChecked = false;
    std::optional<ScriptedDriver> driver;   // through the race's checkpoints, once it is under way
    bool               finished = false;    // the player finished, and the race shows its results
};
EditorRun* gEditorRun = nullptr;

// Three checkpoints along the first street, no opponents, the name and the test race.
const std::vector<int> kEditorKeys = {kSpace, kRight, kSpace, kRight, kSpace,         // three checkpoints
                                      kR,     kDown,  kKeyEnter, kDown, kB,           // opponents 4 -> 0
                                      kE,     kDown,  kDown,  kDown,  kKeyEnter,    // "change the name"
                                      kBackspace, kBackspace, kBackspace, kBackspace,  // "LA 1" off
                                      kM | kShifted, kY | kShifted, kR | kShifted,   // "MYRACE"
                                      kA | kShifted, kC | kShifted, kE | kShifted, kKeyEnter,
                                      kDown,  kKeyEnter, kKeyEnter};              // the test race

// At the test race's car menu: false until the car view's car has faded in and turned for a
// while, its pictures taken; true at once when it does not show in time.
bool WatchCar(const vlRaceEditor& editor, EditorRun& run)
{
    const vlFeVehicle3d& cars = editor.Widgets()->Cars();
    if (run.carFrom == 0) {
        run.carMenu = BackBufferPicture();
        run.carFrom = PIPE.FrameCount();
    }
    if (!run.carSeen) {
        if (PIPE.FrameCount() - run.carFrom > kCarWaitFrames)
            return true;
        if (!cars.IsCurrentVehicleLoaded() || cars.GetFadeState() != vlUiIconBase::kIdle)
            return false;
        run.carSeen = true;
        run.carShown = BackBufferPicture();
        run.carAngle = cars.GetAngle();
        run.carFrom = PIPE.FrameCount();
        return false;
    }
    if (PIPE.FrameCount() - run.carFrom < kCarTurnFrames)
        return false;
    run.carTurned = BackBufferPicture();
    run.carTurnedAngle = cars.GetAngle();
    return true;
}

// Once the name is typed: false until the keyboard shows it, fully faded in, and then for one
// blink cycle of its caret; true at once when it does not show it in time.
bool WatchKeyboard(vlRaceEditor& editor, EditorRun& run)
{
    vlUiKeyboard& keyboard = editor.Widgets()->Keyboard();
    if (run.keyboardFrom == 0) {
        if (std::strcmp(keyboard.GetText(), kTypedName) != 0 || keyboard.IsFading())
            return ++run.keyboardWait > kCarWaitFrames;
        run.keyboardFrom = PIPE.FrameCount();
        run.keyboardKept = ReadScreenshotFile(KeptPicturePath("demo_raceeditor_keyboard"));
    }
    Picture   now = BackBufferPicture();
    const int differing = PixelsDiffering(now, run.keyboardKept);
    if (run.keyboard.pixels.empty() || differing < run.keyboardDiffering) {
        run.keyboard = std::move(now);
        run.keyboardDiffering = differing;
    }
    return PIPE.FrameCount() - run.keyboardFrom >= kCaretCycleFrames;
}

void PlayEditor()
{
    EditorRun*   run = gEditorRun;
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
            run->stage = Stage::Launch;
        break;
    case Stage::Launch:
        if (ScreenReady(hub, eMainMenu)) {
            const vlFeMainMenu::Rows& rows = *static_cast<vlFeMainMenu*>(hub->GetScreen(eMainMenu))->GetRows();
            const int key = NextKeyAlong(*hub, *rows.flow,
                                         {{rows.first.Get(), kMainSelectionVar, kFeRaceEditor},
                                          {rows.city.Get(), kCityVar, kCityLosAngeles},
                                          {rows.raceEditorSlots.Get(), kRaceEditorRaceVar, 0}});
            run->keys.Press(key);
            if (key == kKeyEnter)
                run->stage = Stage::Edit;
        }
        break;
    case Stage::Edit: {
        vlRaceEditor* editor = vlRaceEditor::GetInstance();
        if (machine->GetState() != kStateRaceEditor || !editor)
            break;
        run->editorSeen = true;
        // A player waits for the race options to slide in or out before the next key.
        if (editor->OptionsSliding())
            break;
        if (run->next == 5 && run->map.pixels.empty()) {
            run->checkpointsBeforeRace = vlRaceEditor::GetNumCheckpoints();
            // Frames enough for the map and its texts to fade in fully (5 levels of 255 a
            // frame) and the moved checkpoint to shrink back, then the map's picture.
            if (run->pictureFrom == 0)
                run->pictureFrom = PIPE.FrameCount();
            if (PIPE.FrameCount() - run->pictureFrom < 60)
                break;
            run->map = BackBufferPicture();
            run->toggleButton = editor->ButtonRect(7);
        }
        // The name's last letter typed: the keyboard's picture before Enter accepts it.
        if (run->next > 0 && kEditorKeys[run->next - 1] == (kE | kShifted) && !run->keyboardChecked) {
            if (!WatchKeyboard(*editor, *run))
                break;
            run->keyboardChecked = true;
        }
        // The last key starts the race from the car menu: its car first.
        if (run->next + 1 == kEditorKeys.size() && !run->carChecked) {
            if (!WatchCar(*editor, *run))
                break;
            run->carChecked = true;
        }
        const int key = kEditorKeys[run->next++];
        run->keys.Press(key & ~kShifted, (key & kShifted) != 0);
        if (run->next == kEditorKeys.size())
            run->stage = Stage::Race;
        break;
    }
    case Stage::Race:
        if (machine->GetState() == kStateGame && vlRaceStateNow().state == vlRaceStateDerived::kRacing) {
            const vlRaceManager* manager = vlRaceManager::GetInstance();
            const vlRaceBase*    race = manager ? manager->GetRace() : nullptr;
            run->raceCheckpoints = race ? race->GetCheckpointCount() : -1;
            std::vector<ScriptedDriver::Point> checkpoints;
            for (int c = 0; c < run->raceCheckpoints; ++c)
                checkpoints.push_back({race->GetCheckpoint(c).position.x, race->GetCheckpoint(c).position.z});
            run->driver.emplace(std::move(checkpoints));
            run->stage = Stage::Drive;
        }
        break;
    case Stage::Drive: {
        const vlRaceManager* manager = vlRaceManager::GetInstance();
        vlRaceBase*          race = manager ? manager->GetRace() : nullptr;
        const vlPlayer*      me = vlGetPlayer(0);
        if (machine->GetState() != kStateGame || !race || !me)
            break;
        if (!race->GetProgress(0).finished) {
            run->driver->Step(me->GetMatrix());
            break;
        }
        run->driver->Release();
        if (vlRaceStateNow().state == vlRaceStateDerived::kResults) {
            run->finished = true;
            run->stage = Stage::Done;
        }
        break;
    }
    case Stage::Done: break;
    }
    QuitOnceDoneOrStuck(run->stage == Stage::Done, run->keys, run->quitAsked);
}

class DemoRaceEditor : public DemoFrontEndFolder {
protected:
    void SetUp() override
    {
        DemoFrontEndFolder::SetUp();
        d3dSelectDriver("gl");
    }
};

TEST_F(DemoRaceEditor, ThreeCheckpointsNamedMyRaceAreSavedAndDrivenAsTheTestRace)
{
    EditorRun run;
    gEditorRun = &run;
    AddHeadlessClockListener(PlayEditor);
    ASSERT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gEditorRun = nullptr;

    ASSERT_TRUE(run.editorSeen) << console;
    ASSERT_EQ(run.stage, Stage::Done) << "stopped at stage " << static_cast<int>(run.stage) << " after key "
                                      << run.next << "\n" << console;
    EXPECT_EQ(run.checkpointsBeforeRace, 3);
    EXPECT_EQ(run.raceCheckpoints, 3);
    // The race driven through its checkpoints in order, to the player's result.
    EXPECT_TRUE(run.finished);
    std::size_t at = 0;
    for (int c = 0; c < 3; ++c) {
        const std::size_t hit = console.find("Checkpoint " + std::to_string(c) + " hit by player 0");
        EXPECT_TRUE(hit != std::string::npos && hit >= at) << "checkpoint " << c;
        at = hit == std::string::npos ? at : hit;
    }
    EXPECT_NE(RaceStatesEntered().find("Racing FirstFinished AllFinished"), std::string::npos) << RaceStatesEntered();
    EXPECT_NE(console.find("Result 1: racer 0, time "), std::string::npos);
    const std::string userData = vlUserDataFolder(false);
    const std::string kept = ReadWhole(std::filesystem::path(SUBSYSTEM_SOURCE_DIR) / "editor" / "tests" / "MyRaceFile.rac");
    EXPECT_EQ(ReadWhole(userData + "/myRaceFile.rac"), kept);
    EXPECT_EQ(ReadWhole(userData + "/myRaceFile.rinf"),
              "City losangeles\nTime midnight\nWeather clear\nRaceType cp_ordered\n");
    const std::string slot = ReadWhole(userData + "/ABCLA0.red");
    ASSERT_EQ(slot.size(), 222u);
    EXPECT_EQ(slot.substr(0, 7), std::string("MYRACE\0", 7));
    // The car of the test race showed and turned.
    ASSERT_TRUE(run.carSeen) << "the car view showed no car";
    EXPECT_NE(run.carAngle, run.carTurnedAngle);
    if (std::strcmp(d3dDriverName(), "gl") != 0)
        GTEST_SKIP() << "no OpenGL context: nothing is drawn";
    ASSERT_FALSE(run.map.pixels.empty());
    // The button bar keeps each drawn button's place for the mouse: a column at x = 15.
    EXPECT_EQ(run.toggleButton.x, 15.0f);
    EXPECT_GT(run.toggleButton.width, 0.0f);
    EXPECT_GT(run.toggleButton.y, 400.0f);
    const std::string taken = (folder / "demo_raceeditor.tga").string();
    EXPECT_EQ(PixelsDifferingFromKept(run.map, "demo_raceeditor", taken), 0) << "taken: " << taken;
    // The typed name shows in the keyboard's box.
    ASSERT_FALSE(run.keyboard.pixels.empty()) << "the keyboard did not show " << kTypedName;
    const std::string typed = (folder / "demo_raceeditor_keyboard.tga").string();
    EXPECT_EQ(PixelsDifferingFromKept(run.keyboard, "demo_raceeditor_keyboard", typed), 0) << "taken: " << typed;
    // The car drawn over the dim map in the editor's picture, a different view of it a moment later.
    const std::string car = (folder / "demo_raceeditor_car.tga").string();
    WritePicture(car, run.carShown);
    EXPECT_GT(PixelsDiffering(run.carMenu, run.carShown), 5000) << "taken: " << car;
    EXPECT_GT(PixelsDiffering(run.carShown, run.carTurned), 500) << "taken: " << car;
}

} // namespace
