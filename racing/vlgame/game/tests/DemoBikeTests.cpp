// The demo's motorcycle chosen and ridden as a player would: with the save games switched off the
// title leads to the main menu, whose form is walked by the arrow keys to the demo race and the
// bike (the car row lists it by its name, choosable), and Enter starts the race. Under way the
// up arrow opens the throttle; above 5 m/s the weight-transfer key (left Shift) with the lean-up
// key (W) lifts the front wheel: the bike's gyro reports the wheelie, its stunt counter counts it
// and the player's camera turns to its wheelie view. Shift and W released, the front wheel comes
// down, the wheelie ends (state 99) and the bike is level (state 0) with the front wheel on the
// ground. Another run draws with OpenGL and keeps the picture mid-wheelie.

#include "racing/vlcar/Car.h"
#include "racing/vlcar/rider/Character.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/loading/LoadTransition.h"
#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlrace/cameras/ChaseCS.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/vehicle/sim/Gyro.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include "platform/direct3d9/Control.h"
#include "platform/win32/headless/Headless.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int   kLeanUpKey = 17;             // W: the keyboard's default lean forward
constexpr float kWheelieSpeed = 6.0f;        // m/s at which the rider pulls the wheelie
constexpr int   kWheelieFrames = 30;         // frames held with the front wheel up
constexpr int   kPictureFrame = 29;          // the frame of those the picture shows
constexpr int   kRideFrameLimit = 60 * 30;   // racing frames after which the run gives up

enum class Stage { Title, Menu, Launch, Accelerate, Wheelie, Release, Done };

struct BikeRun {
    Stage      stage = Stage::Title;
    KeyPresser keys;
    bool       quitAsked = false;
    int        race = -1;
    unsigned   lastFrame = 0;
    bool       takePicture = false;
    // What the menu showed on the car row once it held the bike.
    std::string bikeRowText;
    bool        bikeRowDisabled = true;
    // The race that loaded.
    int  playerCar = -1, wheels = 0;
    bool rider = false;
    // The ride: racing frames, the speed at which the keys went down, the wheelie's frames with
    // the front wheel up and what the gyro and the camera showed then, and the pitch states after
    // the release in the order they came with whether the front wheel touched at each.
    int               racingFrames = 0;
    float             pullSpeed = 0.0f;
    int               frontUpFrames = 0, wheelieCameraFrames = 0, stuntCountFrames = 0;
    std::vector<int>  releaseStates;
    std::vector<bool> releaseFrontDown;
    Picture           midWheelie;
};
BikeRun* gBikeRun = nullptr;

std::string Narrow(const std::uint16_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += *text < 128 ? char(*text) : '?';
    return out;
}

void HoldKeys(bool gas, bool lean)
{
    di8Headless().Key(ScriptedDriver::kGasKey, gas);
    di8Headless().Key(kKeyShift, lean);
    di8Headless().Key(kLeanUpKey, lean);
}

// One racing frame of the ride.
void Ride(BikeRun& run, vlPlayer& player)
{
    vlCar&         bike = *player.GetCar();
    vlCarSim&      sim = *bike.GetCarSim();
    const vehGyro* gyro = bike.GetGyro();
    const bool     frontDown = sim.GetNumWheels() > 0 && sim.GetWheel(0).HasContact();
    const int      pitch = gyro ? gyro->PitchState() : 0;
    ++run.racingFrames;
    switch (run.stage) {
    case Stage::Accelerate:
        HoldKeys(true, false);
        if (sim.GetSpeed() > kWheelieSpeed) {
            run.pullSpeed = sim.GetSpeed();
            HoldKeys(true, true);
            run.stage = Stage::Wheelie;
        }
        break;
    case Stage::Wheelie:
        if (pitch == 1 && !frontDown) {
            ++run.frontUpFrames;
            run.stuntCountFrames += gyro->WheelieCount() > 0;
            run.wheelieCameraFrames += player.GetCamera()->Cinematic().GetSituation() == vlSituationChaseCS::kWheelie;
            if (run.takePicture && run.frontUpFrames == kPictureFrame)
                run.midWheelie = BackBufferPicture();
        }
        if (run.frontUpFrames >= kWheelieFrames) {
            HoldKeys(true, false);
            run.stage = Stage::Release;
        }
        break;
    case Stage::Release:
        if (run.releaseStates.empty() || run.releaseStates.back() != pitch) {
            run.releaseStates.push_back(pitch);
            run.releaseFrontDown.push_back(frontDown);
        }
        if (pitch == 0) {
            HoldKeys(false, false);
            run.stage = Stage::Done;
        }
        break;
    default: break;
    }
    if (run.racingFrames > kRideFrameLimit && run.stage != Stage::Done) {
        HoldKeys(false, false);
        run.stage = Stage::Done;
    }
}

void PlayBike()
{
    BikeRun*     run = gBikeRun;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine || PIPE.FrameCount() == run->lastFrame)
        return;
    run->lastFrame = PIPE.FrameCount();
    run->keys.Step();
    vlFeHUB* hub = machine->GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    if (run->keys.Busy())
        return;
    const int bike = vlFindName(vlCarNames, kDemoBike);
    switch (run->stage) {
    case Stage::Title:
        if (!vlFirstFrontEndAfterLegal() && ScreenReady(hub, eTitleScreen)) {
            vlConfig::SetCommandLine((std::string(kVlCommandLine) + " -nosave").c_str());
            run->keys.Press(kKeyEnter);
            run->stage = Stage::Menu;
        }
        break;
    case Stage::Menu:
        if (ScreenReady(hub, eMainMenu)) {
            if (run->race < 0 && vlCityData::GetInstance())
                vlCityData::GetInstance()->LookupRace(kCityLosAngeles, kDemoRace, &run->race);
            auto*                     menu = dynamic_cast<vlFeMainMenu*>(hub->GetScreen(eMainMenu));
            const vlFeMainMenu::Rows& rows = *menu->GetRows();
            if (rows.flow->GetCurrentGroup() == rows.arcadeVehicles.Get() && hub->Selection(kVehiclePlayer1Var) == bike)
                if (const vlUiFlowControl::Item* item = rows.arcadeVehicles->FindItemByValue(bike)) {
                    run->bikeRowText = Narrow(item->GetName());
                    run->bikeRowDisabled = item->IsDisabled();
                }
            const int key = NextKeyTowardArcadeRace(*hub, rows, run->race, bike);
            run->keys.Press(key);
            if (key == kKeyEnter)
                run->stage = Stage::Launch;
        }
        break;
    case Stage::Launch:
        if (machine->GetState() == kStateGame && vlRaceStateNow().state == vlRaceStateDerived::kRacing &&
            !vlGetTransitionState().active && vlGetPlayer(0)) {
            vlCar* car = vlGetPlayer(0)->GetCar();
            run->playerCar = VLCONFIG.mRaceConfig.mPlayers[0].mCar;
            run->wheels = car->GetCarSim()->GetNumWheels();
            run->rider = dynamic_cast<vlCharacter*>(car->GetDriver()) != nullptr;
            run->stage = Stage::Accelerate;
        }
        break;
    case Stage::Accelerate:
    case Stage::Wheelie:
    case Stage::Release:
        if (machine->GetState() == kStateGame && vlGetPlayer(0))
            Ride(*run, *vlGetPlayer(0));
        break;
    case Stage::Done: break;
    }
    QuitOnceDoneOrStuck(run->stage == Stage::Done, run->keys, run->quitAsked);
}

class DemoBike : public DemoFrontEndFolder {
protected:
    int Run(BikeRun& run)
    {
        // The safety net: the close box after ten minutes of the virtual clock. Without a script
        // the session would idle in real time: no run then.
        if (!LoadHeadlessScript("36000 close\n", nullptr)) {
            ADD_FAILURE() << "the safety net's script does not load";
            return -1;
        }
        gBikeRun = &run;
        AddHeadlessClockListener(PlayBike);
        const int code = Main();
        gBikeRun = nullptr;
        return code;
    }
    static fs::path PictureFolder(int pid) { return fs::temp_directory_path() / ("vl2bike_picture_" + std::to_string(pid)); }
    // The picture run in the child process: the program drawn with OpenGL; the picture goes to the
    // folder named after the parent process. Ends the process.
    void PictureRunChild()
    {
        d3dSelectDriver("gl");
        BikeRun run;
        run.takePicture = true;
        Run(run);
        if (std::strcmp(d3dDriverName(), "gl") == 0 && !run.midWheelie.pixels.empty())
            WritePicture((PictureFolder(::getppid()) / "bike_wheelie.tga").string(), run.midWheelie);
        // The test body ran up to here in this child too: its own folder goes.
        fs::remove_all(PictureFolder(::getpid()));
        std::_Exit(0);
    }
};

TEST_F(DemoBike, ChosenOnTheMainMenuItRacesAndTheWeightTransferKeysLiftAndLowerItsFrontWheel)
{
    BikeRun run;
    EXPECT_EQ(Run(run), 0);
    ASSERT_EQ(run.stage, Stage::Done) << "stopped at stage " << static_cast<int>(run.stage) << "\n" << console;
    // The car row listed the bike by its name, choosable, and the race loaded with it.
    EXPECT_NE(run.bikeRowText.find("Demo bike"), std::string::npos) << run.bikeRowText;
    EXPECT_FALSE(run.bikeRowDisabled);
    EXPECT_EQ(run.playerCar, vlFindName(vlCarNames, kDemoBike));
    EXPECT_TRUE(vlConfig::IsBike(run.playerCar));
    EXPECT_EQ(run.wheels, 2);
    EXPECT_TRUE(run.rider);
    EXPECT_EQ(MissingFileLines(console), "");
    // The wheelie: pulled above 5 m/s, held with the front wheel up, counted and filmed.
    EXPECT_GT(run.pullSpeed, 5.0f);
    ASSERT_EQ(run.frontUpFrames, kWheelieFrames) << "racing frames: " << run.racingFrames;
    EXPECT_EQ(run.stuntCountFrames, kWheelieFrames);
    // The camera reads the gyro before the frame's vehicle update: it turns a frame later.
    EXPECT_GE(run.wheelieCameraFrames, kWheelieFrames - 1);
    // Released: the wheelie ends and the bike comes level with its front wheel down.
    EXPECT_EQ(run.releaseStates, (std::vector<int>{1, 99, 0}));
    ASSERT_EQ(run.releaseFrontDown.size(), 3u);
    EXPECT_TRUE(run.releaseFrontDown[1]);
    EXPECT_TRUE(run.releaseFrontDown[2]);
}

// The picture mid-wheelie with OpenGL against the kept one. The run is a fresh start of the
// program in a child process of its own (a death test re-running this test).
TEST_F(DemoBike, PictureMidWheelieMatchesTheKeptOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path shared = PictureFolder(::getpid());
    fs::remove_all(shared);
    fs::create_directories(shared);
    ASSERT_EXIT(PictureRunChild(), ::testing::ExitedWithCode(0), "");
    const fs::path taken = shared / "bike_wheelie.tga";
    if (!fs::exists(taken))
        GTEST_SKIP() << "no OpenGL context: nothing is drawn";
    const Picture picture = ReadScreenshotFile(taken.string());
    ASSERT_FALSE(picture.pixels.empty());
    // Where the bike stands mid-wheelie rests on the last bits of the maths library, which picks
    // its routines by processor: the picture may differ along the edges, never by the bike
    // missing or moved.
    EXPECT_LE(PixelsDifferingFromKept(picture, "demo_bike_wheelie"), picture.width * picture.height / 100)
        << "taken: " << taken;
    fs::remove_all(shared);
}

} // namespace
