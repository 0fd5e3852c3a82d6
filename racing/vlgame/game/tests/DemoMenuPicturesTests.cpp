// The demo's front end played at the keyboard with OpenGL, from an empty user-data folder: Enter
// on the title lists the save games, Enter on the create row and "ABC" typed on the name keyboard
// make the save and open the main menu. The career, where the car statistics show, is locked when
// the form is built and nothing in the game unlocks it yet: the player unlocks it as career
// progress would. Left highlights it and Down walks to its car row, where the demo car turns on its
// turntable beside its statistics over the drifting smoke; Up and Right go back to the arcade,
// Down walks it to its car row, and Enter there with custom race settings opens the race options.
// The car on the turntable is paged in from the front end's archive. The save-game list, the
// career's car row and the race options equal the kept pictures.

#include "racing/uikit/loader/AsyncIo.h"
#include "racing/vlgame/frontend/cars/FeVehicle3d.h"
#include "racing/vlgame/frontend/hub/Selections.h"
#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/mainmenu/RaceOptions.h"
#include "racing/vlgame/frontend/network/internet/FeHostSelectScreen.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeQuickMatchScreen.h"
#include "racing/vlgame/frontend/tests/FakeLobby.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "platform/direct3d9/Control.h"

#include <cstdlib>
#include <optional>

namespace {

// Frames the car row is shown before its picture: the car has paged in, faded in and turned.
constexpr int kCarRowFrames = 240;
// Frames each of the other screens is shown, once it takes input, before its picture.
constexpr int kSettleFrames = 30;
constexpr int kMenuSteps = 48;   // key presses allowed on the main menu

// What the player has done and seen.
struct MenuPlayer {
    SaveCreatingPlayer save;
    KeyPresser         keys;
    int                step = 0;
    int                menuSteps = 0;
    unsigned           since = 0;   // the frame the current wait began
    bool               waiting = false;
    Picture            saves, carRow, raceOptions;
    bool               carShown = false;    // the car row's car loaded and wholly faded in at its picture
    float              statsAlpha = 0.0f;   // the car statistics panel's alpha at the car row's picture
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

// Presses `key` until `reached` holds; true once it does. When the presses run out the player
// quits.
bool PressUntil(MenuPlayer& player, int key, bool reached)
{
    if (reached)
        return true;
    if (player.menuSteps++ < kMenuSteps)
        player.keys.Press(key);
    else
        vlGameState::GetInstance()->PostRequest(kRequestQuit);
    return false;
}

void UnlockTheCareer(const vlFeMainMenu::Rows& rows)
{
    for (int i = 0; i < rows.first->GetEntryCount(); ++i)
        if (vlUiFlowControl::Item* item = rows.first->GetEntry(i)->item.Get(); item->GetValue() == kFeCareer)
            item->SetDisabled(false);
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
    const vlFeMainMenu::Rows& rows = *menu->GetRows();
    const vlUiFlowControl::SelectionGroup* row = rows.flow->GetCurrentGroup();
    const bool onMenu = hub->GetCurrentScreen() == eMainMenu && menu->CanTakeInput();
    switch (player->step) {
    case 0:   // the career unlocked and highlighted on the first row
        if (!onMenu)
            return;
        UnlockTheCareer(rows);
        if (!PressUntil(*player, kKeyLeft, vlFeVar("MainSelectionVar") == kFeCareer))
            return;
        break;
    case 1:   // walked down to the career's car row
        if (!PressUntil(*player, kKeyDown, rows.IsVehicleRow(row)))
            return;
        break;
    case 2:   // the car on its turntable with its statistics: their picture
        if (!Waited(*player, kCarRowFrames))
            return;
        player->carRow = BackBufferPicture();
        if (const vlFeVehicle3d* car = menu->GetVehicleView())
            player->carShown = car->IsCurrentVehicleLoaded() && car->GetFadeState() == vlUiIconBase::kIdle;
        if (const vlFeCarStats* stats = menu->GetCarStats())
            player->statsAlpha = stats->GetAlpha();
        break;
    case 3:   // back up to the first row
        if (!PressUntil(*player, kKeyUp, row == rows.first.Get()))
            return;
        break;
    case 4:   // the arcade highlighted
        if (!PressUntil(*player, kKeyRight, vlFeVar("MainSelectionVar") == kFeArcade))
            return;
        break;
    case 5:   // walked down the arcade's default race settings to its car row
        if (!PressUntil(*player, kKeyDown, rows.IsVehicleRow(row)))
            return;
        break;
    case 6:   // Enter there with custom race settings, once the menu has settled
        if (!onMenu || !Waited(*player, kSettleFrames))
            return;
        vlFeSetVar("IsRaceCustomizedVar", 1);
        player->keys.Press(kKeyEnter);
        break;
    case 7:   // the race options: their picture, then the quit
        if (hub->GetCurrentScreen() != eRaceOptions || !options->CanTakeInput() || !Waited(*player, kSettleFrames))
            return;
        player->raceOptions = BackBufferPicture();
        vlGameState::GetInstance()->PostRequest(kRequestQuit);
        break;
    default: return;
    }
    ++player->step;
}

// The internet screens over a test lobby listing three matches, opened from the main menu of
// the network: host select's rows, then quick match's details of the first match.
struct InternetPlayer {
    SaveCreatingPlayer save;
    KeyPresser         keys;
    int                step = 0;
    unsigned           since = 0;
    bool               waiting = false;
    Picture            hostSelect, quickMatch;
};
InternetPlayer* gInternet = nullptr;

bool InternetWaited(InternetPlayer& player, int frames)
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

void ListThreeMatches()
{
    FakeLobby& lobby = *FakeLobby::Last();
    lobby.games.clear();
    const char* const hosts[] = {"HOSTA", "Night Rider", "Tokyo Drift"};
    for (int i = 0; i < 3; ++i)
        lobby.Add({{"hostname", hosts[i]}, {"numplayers", std::to_string(i + 1)}, {"maxplayers", "4"}, {"city", "0"},
                   {"type", std::to_string(i == 2 ? 4 : 0)}, {"race", "1"}, {"team", "0"}, {"tod", "2"},
                   {"weather", "0"}, {"powerups", "0"}, {"cars", std::to_string(i * 2)},
                   {"haspass", i == 1 ? "1" : "0"}}).ping = 40 + 70 * i;
}

void PlayTheInternetScreens()
{
    InternetPlayer* player = gInternet;
    vlFeHUB*        hub = vlFeHUB::Get();
    if (!player || !hub)
        return;
    player->keys.Step();
    if (player->keys.Busy() || !player->save.Step(hub, player->keys) || hub->IsTransitionRunning())
        return;
    auto* select = dynamic_cast<vlFeHostSelectScreen*>(hub->GetScreen(eHostSelect));
    auto* quick = dynamic_cast<vlFeQuickMatchScreen*>(hub->GetScreen(eQuickMatch));
    if (!select || !quick || !FakeLobby::Last())
        return;
    switch (player->step) {
    case 0:   // on the main menu: the network chosen, the lobby listing, host select asked for
        if (hub->GetCurrentScreen() != eMainMenu || !InternetWaited(*player, kSettleFrames))
            return;
        ListThreeMatches();
        vlFeSetVar("MainSelectionVar", kFeNetwork);
        hub->RequestScreen(eHostSelect);
        break;
    case 1:   // host select's rows: their picture, then quick match
        if (hub->GetCurrentScreen() != eHostSelect || !select->CanTakeInput() || !InternetWaited(*player, kSettleFrames))
            return;
        player->hostSelect = BackBufferPicture();
        hub->RequestBack();
        break;
    case 2:
        if (hub->GetCurrentScreen() != eMainMenu)
            return;
        hub->RequestScreen(eQuickMatch);
        break;
    case 3:   // the first match's details: their picture, then the quit
        if (hub->GetCurrentScreen() != eQuickMatch || !quick->CanTakeInput() || !InternetWaited(*player, kSettleFrames))
            return;
        player->quickMatch = BackBufferPicture();
        vlGameState::GetInstance()->PostRequest(kRequestQuit);
        break;
    default: return;
    }
    ++player->step;
}

class DemoMenus : public DemoFrontEndPictureFolder {};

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
    ASSERT_EQ(player.step, 8) << "the player stopped at step " << player.step << " (on the way to the main menu: "
                              << player.save.StageNumber() << ") after " << player.menuSteps
                              << " steps on the main menu";
    EXPECT_TRUE(player.carShown) << "the car row's car was not on its turntable";
    // The front end's loader paged that car in from its archive.
    EXPECT_TRUE(Printed("vlUiAsyncIo: Using asynchronous mode")) << console;
    EXPECT_TRUE(Printed(std::string("ASynchronousLoadingFixUp: vehicle asked for: ") + kDemoCar)) << console;
    EXPECT_FALSE(Printed("vlUiAsyncIo: loading all data upfront"));
    EXPECT_EQ(player.statsAlpha, 1.0f) << "the career's car row did not show the car statistics";
    for (const auto& [name, picture] : {std::pair<const char*, const Picture*>{"demo_saves", &player.saves},
                                        {"demo_carrow", &player.carRow},
                                        {"demo_raceoptions", &player.raceOptions}}) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(picture->pixels.empty());
        const std::string taken = (folder / (std::string(name) + ".tga")).string();
        EXPECT_EQ(PixelsDifferingFromKept(*picture, name, taken), 0) << "taken: " << taken;
    }
}

// In a process of its own: after the save-game walk of the test above, the same program run shows
// the host list at another point of its slide.
class DemoInternetMenus : public DemoMenus {};

TEST_F(DemoInternetMenus, HostSelectAndQuickMatchOverAListingLookAsKept)
{
    InternetPlayer player;
    gInternet = &player;
    FakeLobby::Install();
    AddHeadlessClockListener(PlayTheInternetScreens);
    ASSERT_TRUE(LoadHeadlessScript("4000 close\n", nullptr));
    const int code = Main();
    gInternet = nullptr;
    vlFeInternet::SetLobbyMaker(nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(MissingFileLines(console), "");
    if (std::strcmp(d3dDriverName(), "gl") != 0)
        GTEST_SKIP() << "no OpenGL context: nothing is drawn";
    ASSERT_EQ(player.step, 4) << "the player stopped at step " << player.step << " (on the way to the main menu: "
                              << player.save.StageNumber() << ")";
    for (const auto& [name, picture] : {std::pair<const char*, const Picture*>{"demo_hostselect", &player.hostSelect},
                                        {"demo_quickmatch", &player.quickMatch}}) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(picture->pixels.empty());
        const std::string taken = (folder / (std::string(name) + ".tga")).string();
        EXPECT_EQ(PixelsDifferingFromKept(*picture, name, taken), 0) << "taken: " << taken;
    }
}

} // namespace
