// The demo's front end played at the keyboard with OpenGL, from an empty user-data folder: Enter
// on the title lists the save games, Enter on the create row and "ABC" typed on the name keyboard
// make the save and open the main menu, Down walks it to the car row, where the demo car turns on
// its turntable, and Enter there with custom race settings opens the race options. The
// save-game list, the main menu on its car row and the race options equal the kept pictures.

#include "racing/uikit/AsyncIo.h"
#include "racing/vlgame/frontend/FeVehicle3d.h"
#include "racing/vlgame/frontend/MainMenu.h"
#include "racing/vlgame/frontend/MainMenuRows.h"
#include "racing/vlgame/frontend/RaceOptions.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/zel/src/gfx/Pipeline.h"

#include "platform/direct3d9/Control.h"

#include <cstdlib>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Frames the car row is shown before its picture: the car has paged in, faded in and turned.
constexpr int kCarRowFrames = 240;
// Frames each of the other screens is shown, once it takes input, before its picture.
constexpr int kSettleFrames = 30;
constexpr int kMenuSteps = 24;   // Down presses allowed on the way to the car row

// What the player has done and seen.
struct MenuPlayer {
    SaveCreatingPlayer save;
    KeyPresser         keys;
    int                step = 0;
    int                menuSteps = 0;
    unsigned           since = 0;   // the frame the current wait began
    bool               waiting = false;
    Picture            saves, carRow, raceOptions;
    bool               carShown = false;   // the car row's car loaded and wholly faded in at its picture
};
MenuPlayer* gPlayer = nullptr;

// True once `frames` frames have passed since the wait began (which the first call begins).
bool Waited(MenuPlayer& player, int frames)
{
    if (!player.waiting) {
        player.waiting = true;
        player.since = PIPE.FrameCount();
    }
    if (PIPE.FrameCount() - player.since < unsigned(frames))
        return false;
    player.waiting = false;
    return true;
}

// One step of the walk down the main menu (its default race settings), until the car row; true
// there.
bool WalkToTheCarRow(MenuPlayer& player, vlFeMainMenu& menu)
{
    const vlFeMainMenu::Rows& rows = *menu.GetRows();
    const vlUiFlowControl::SelectionGroup* row = rows.flow->GetCurrentGroup();
    if (rows.IsVehicleRow(row))
        return true;
    if (player.menuSteps++ == kMenuSteps)
        return false;
    player.keys.Press(kKeyDown);
    return false;
}

void PlayTheMenus()
{
    MenuPlayer* player = gPlayer;
    vlFeHUB*    hub = vlFeHUB::Get();
    if (!player || !hub)
        return;
    player->keys.Step();
    if (player->keys.Busy() || !player->save.Step(hub, player->keys))
        return;
    auto* menu = dynamic_cast<vlFeMainMenu*>(hub->GetScreen(eMainMenu));
    auto* options = dynamic_cast<vlFeRaceOptions*>(hub->GetScreen(eRaceOptions));
    if (!menu || !options || hub->IsTransitionRunning())
        return;
    switch (player->step) {
    case 0:   // the main menu, walked down to the car row
        if (hub->GetCurrentScreen() != eMainMenu || !menu->CanTakeInput() || !WalkToTheCarRow(*player, *menu))
            return;
        break;
    case 1:   // the car on its turntable: its picture, then Enter with custom race settings
        if (!Waited(*player, kCarRowFrames))
            return;
        player->carRow = BackBufferPicture();
        if (const vlFeVehicle3d* car = menu->GetVehicleView())
            player->carShown = car->IsCurrentVehicleLoaded() && car->GetFadeState() == vlUiIconBase::kIdle;
        vlFeSetVar("IsRaceCustomizedVar", 1);
        player->keys.Press(kKeyEnter);
        break;
    case 2:   // the race options: their picture, then the quit
        if (hub->GetCurrentScreen() != eRaceOptions || !options->CanTakeInput() || !Waited(*player, kSettleFrames))
            return;
        player->raceOptions = BackBufferPicture();
        vlGameState::GetInstance()->PostRequest(kRequestQuit);
        break;
    default: return;
    }
    ++player->step;
}

class DemoMenus : public DemoFrontEndFolder {
protected:
    void SetUp() override
    {
        DemoFrontEndFolder::SetUp();
        // The front end's paged archive of the demo car and its name index.
        for (const char* file : {"ui_asyncx.dat", "resource/vehicle/frontend_vp_escort.rnt"}) {
            fs::create_directories((folder / file).parent_path());
            fs::copy_file(DemoDataFolder() / file, folder / file);
        }
        vlFeHUB::FirstBuild() = true;
        d3dSelectDriver("gl");
    }
};

TEST_F(DemoMenus, TheSaveGameListTheCarRowAndTheRaceOptionsLookAsKept)
{
    MenuPlayer player;
    // The save games listed, the create row highlighted: their picture before the Enter.
    player.save.atSaveList = [&player](vlFeSavegameSelect&) {
        if (!Waited(player, kSettleFrames))
            return false;
        player.saves = BackBufferPicture();
        return true;
    };
    gPlayer = &player;
    AddHeadlessClockListener(PlayTheMenus);
    // The close box is only a safety net: the player's quit should end the run first.
    ASSERT_TRUE(LoadHeadlessScript("4000 close\n", nullptr));
    const int code = Main();
    gPlayer = nullptr;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(MissingFileLines(console), "");
    if (std::strcmp(d3dDriverName(), "gl") != 0)
        GTEST_SKIP() << "no OpenGL context: nothing is drawn";
    ASSERT_EQ(player.step, 3) << "the player stopped at step " << player.step << " (on the way to the main menu: "
                              << player.save.StageNumber() << ") after " << player.menuSteps
                              << " steps on the main menu";
    EXPECT_TRUE(player.carShown) << "the car row's car was not on its turntable";
    for (const auto& [name, picture] : {std::pair<const char*, const Picture*>{"demo_saves", &player.saves},
                                        {"demo_carrow", &player.carRow},
                                        {"demo_raceoptions", &player.raceOptions}}) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(picture->pixels.empty());
        const std::string taken = (folder / (std::string(name) + ".tga")).string();
        EXPECT_EQ(PixelsDifferingFromKept(*picture, name, taken), 0) << "taken: " << taken;
    }
}

} // namespace
