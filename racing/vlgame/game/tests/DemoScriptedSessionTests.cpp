// The demo in data/ played by a session script alone, as a person at the keyboard plays it: Enter
// on the title, Enter on the create row of the empty save-game list, "ABC" typed with Shift on
// the name keyboard and Enter, then Enter on the main menu, whose form starts at the demo race
// with the demo car; the race's countdown begins and the race is under way when the close box
// ends the session. Each key is tapped (down and up in one pass of the main loop). The pictures of
// the title, the save list, the typed name, the main menu and the countdown equal the kept ones.
// The test only watches: which states the race passed through, and what was raced.

#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/SessionScriptTestSupport.h"
#include "racing/vlrace/RaceState.h"

#include <map>

namespace {

// What the session reached, seen from outside.
struct SessionSeen {
    std::map<int, unsigned long> firstPassInRaceState;
    std::string                  raceName;
    int                          playerCar = -1;
};
SessionSeen* gSeen = nullptr;

void WatchTheRace()
{
    vlGameState* machine = vlGameState::GetInstance();
    if (!gSeen || !machine || machine->GetState() != kStateGame)
        return;
    gSeen->firstPassInRaceState.emplace(int(vlRaceStateNow().state), HeadlessPassCount());
    gSeen->raceName = VLCONFIG.mRaceConfig.mRaceName;
    gSeen->playerCar = VLCONFIG.mRaceConfig.mPlayers[0].mCar;
}

class DemoScriptedSession : public DemoFrontEndPictureFolder {};

TEST_F(DemoScriptedSession, KeysAloneLeadFromTheTitleThroughANewSaveToTheRace)
{
    SessionScript script(folder);
    script.At(90).Screenshot("session_title").Tap("Enter");
    script.At(450).Screenshot("session_saves").Tap("Enter");
    script.At(580).TypeShifted("ABC", 30);
    script.At(670).Screenshot("session_name").Tap("Enter");
    script.At(985).Screenshot("session_menu").Tap("Enter");
    script.At(1150).Screenshot("session_countdown");
    script.At(1300).Close();

    SessionSeen seen;
    gSeen = &seen;
    AddHeadlessClockListener(WatchTheRace);
    ASSERT_TRUE(LoadHeadlessScript(script.Text(), nullptr));
    EXPECT_EQ(Main(), 0);
    gSeen = nullptr;

    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "config" / "vl2" / "userdata" / "ABC.sav")) << console;
    EXPECT_EQ(seen.raceName, kDemoRace);
    EXPECT_EQ(seen.playerCar, vlFindName(vlCarNames, kDemoCar));
    ASSERT_TRUE(seen.firstPassInRaceState.count(vlRaceStateDerived::kCountdown)) << console;
    ASSERT_TRUE(seen.firstPassInRaceState.count(vlRaceStateDerived::kRacing)) << console;
    EXPECT_LT(seen.firstPassInRaceState[vlRaceStateDerived::kCountdown], 1150u);
    EXPECT_LT(seen.firstPassInRaceState[vlRaceStateDerived::kRacing], 1300u);
    EXPECT_EQ(script.ShotsDifferingFromKept(), "");
    EXPECT_EQ(MissingFileLines(console), "");
}

} // namespace
