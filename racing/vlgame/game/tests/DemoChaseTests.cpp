// The demo's night chase run through the program's entry with OpenGL, step by step by the race's
// frames: from the front end's title the game is asked for the chase at midnight (the way in by
// the menus' keys is DemoChaseMenu's); the player speeds along the first street past the
// parked police car under the helicopter, then looks back. The police car pursues with its light
// bar and siren on, the helicopter flies in view with its beam and spot, and the picture looked
// back at the chase (the light bar far behind, the spot on the street, the helicopter above)
// equals the kept reference.

#include "racing/vlai/OpponentManager.h"
#include "racing/vlai/police/CopController.h"
#include "racing/vlai/police/CopHeli.h"
#include "racing/vlaudio/vehicle/SirenSound.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameMain.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

#include "platform/direct3d9/Control.h"
#include "platform/directinput8/headless/HeadlessInput.h"

#include <cstring>

namespace {

namespace fs = std::filesystem;

constexpr int kGasKey = 200, kLookBackKey = 82;
// The player's speed along the street while it passes the police car: above 60 mph, an offence.
constexpr float kSpeed = 30.0f;
// Racing frames: held at speed up to kFastFrames, looking back from kLookBack, the picture at
// kPictureFrame, the end at kLastFrame.
constexpr int kFastFrames = 150, kLookBack = 150, kPictureFrame = 240, kLastFrame = 250;

struct ChaseRun {
    bool    asked = false, quitAsked = false;
    int     racingFrames = 0;
    int     policeState = aiCopController::kInactive;
    bool    lightsOn = false, sirenOn = false, helicopterShown = false;
    Picture picture;
};
ChaseRun* gChase = nullptr;

aiOpponent* Police()
{
    aiOpponentManager* opponents = aiOpponentManager::GetInstance();
    return opponents && opponents->Count() == 1 ? &opponents->Opponent(0) : nullptr;
}

// Once the front end shows its title screen: the race configuration the front end would make
// for the demo race with the demo car, but naming the chase at midnight, and the game asked for
// it, as the front end's launch does; true once asked.
bool AskForTheChase()
{
    vlFeHUB*          hub = vlFeHUB::Get();
    const vlCityData* cities = vlCityData::GetInstance();
    int               sprint = -1;
    if (!hub || hub->GetCurrentScreen() != eTitleScreen || hub->IsTransitionRunning() || !cities ||
        !cities->LookupRace(kCityLosAngeles, kDemoRace, &sprint))
        return false;
    vlRaceConfig& race = VLCONFIG.mRaceConfig;
    race.SetCityRace(kCityLosAngeles, sprint);
    race.SetRaceName(kDemoChaseRace);
    race.mTimeOfDay = kTodMidnight;
    race.mNumPlayers = race.mNumViews = 1;
    race.mLayout = kLayoutSingle;
    race.mPlayers[0].mCar = race.mPlayers[0].mChosenCar = vlFindName(vlCarNames, kDemoCar);
    race.mPlayers[0].mSettingsSlot = 0;
    race.mPlayers[0].mView = race.mPlayers[0].mController = race.mPlayers[0].mLocalController = 0;
    VLCONFIG.mGameMode = kModeArcade;
    vlGameState::GetInstance()->PostRequest(kRequestGame);
    return true;
}

void Look(ChaseRun& run)
{
    aiOpponent* police = Police();
    if (!police || !police->HasCar())
        return;
    run.policeState = static_cast<const aiCopController*>(police->Controller())->PoliceState();
    run.lightsOn = police->GetCar()->GetCarModel()->copLightsOn;
    const vlSirenSound* siren = police->GetCar()->GetCarAudio()->GetSiren();
    run.sirenOn = siren && siren->active;
    aiOpponentManager* opponents = aiOpponentManager::GetInstance();
    run.helicopterShown = opponents->HelicopterCount() == 1 && opponents->Helicopter(0).Looks().Shown();
}

void WatchChase()
{
    ChaseRun*    run = gChase;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    if (machine->GetState() == kStateFrontEnd) {
        if (!run->asked && !vlFirstFrontEndAfterLegal())
            run->asked = AskForTheChase();
        return;
    }
    vlPlayer* player = vlGetPlayer(0);
    if (machine->GetState() != kStateGame || vlRaceStateNow().state != vlRaceStateDerived::kRacing || !player ||
        run->quitAsked)
        return;
    ++run->racingFrames;
    di8Headless().Key(kGasKey, true);
    di8Headless().Key(kLookBackKey, run->racingFrames >= kLookBack);
    if (run->racingFrames <= kFastFrames) {
        const Matrix34& car = player->GetMatrix();
        player->GetCar()->GetCarSim()->GetBody()->SetVelocity(car.c * -kSpeed);
    }
    Look(*run);
    if (run->racingFrames == kPictureFrame)
        run->picture = BackBufferPicture();
    if (run->racingFrames >= kLastFrame) {
        di8Headless().Key(kGasKey, false);
        di8Headless().Key(kLookBackKey, false);
        machine->PostRequest(kRequestQuit);
        run->quitAsked = true;
    }
}

class DemoChase : public DemoGameFolder {};

TEST_F(DemoChase, AtNightThePoliceCarChasesWithItsLightBarUnderTheHelicoptersBeam)
{
    d3dSelectDriver("gl");
    ChaseRun run;
    gChase = &run;
    AddHeadlessClockListener(WatchChase);
    ASSERT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gChase = nullptr;
    ASSERT_TRUE(run.asked) << "the front end never showed its title";
    ASSERT_EQ(run.racingFrames, kLastFrame) << "the chase never ran its frames";
    ASSERT_EQ(std::strcmp(VLCONFIG.mLoadedRaceConfig.mRaceName, kDemoChaseRace), 0) << "another race was loaded";
    EXPECT_EQ(MissingFileLines(console), "");
    EXPECT_NE(console.find(kDemoChaseRace), std::string::npos);

    // The police car saw the speeding player and pursues it, lights flashing and siren on; the
    // helicopter flies with its beam.
    EXPECT_GE(run.policeState, aiCopController::kFarPursuit);
    EXPECT_LE(run.policeState, aiCopController::kAttacking);
    EXPECT_TRUE(run.lightsOn);
    EXPECT_TRUE(run.sirenOn);
    EXPECT_TRUE(run.helicopterShown);
    if (std::strcmp(d3dDriverName(), "gl") != 0)
        GTEST_SKIP() << "no OpenGL context: nothing is drawn";
    ASSERT_FALSE(run.picture.pixels.empty());
    // As with the crash's pictures, cars' edges may differ with the maths library's routines.
    const fs::path taken = fs::temp_directory_path() / ("demo_chase_" + std::to_string(::getpid()) + ".tga");
    EXPECT_LE(PixelsDifferingFromKept(run.picture, "demo_chase", taken.string()),
              run.picture.width * run.picture.height / 100)
        << "taken: " << taken;
}

} // namespace
