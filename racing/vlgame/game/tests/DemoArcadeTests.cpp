// The program run on an archive made from the demo's: city 0 holds a cruise, an arcade race (the
// demo's) and a battle race beside one hookman with one race, and the rules leave cars 0 to 3 and
// city 0 unlocked (car 3 is the demo car under that car's name). The save games are switched off
// as the option "nosave" on the game's command line does, added there before the title's Enter;
// the title then leads to the main menu, whose form is walked by the arrow keys to Arcade, city
// 0, the city's races, the arcade race, the default settings and car 3, and Enter starts it.

#include "racing/vlgame/career/UserData.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/loading/LoadTransition.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/ZipTestSupport.h"
#include "racing/vlrace/race/RaceState.h"

#include "platform/win32/headless/Headless.h"

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kTestCar = 3;

// The demo archive with the test city's locale and rules, and the demo car's files also under
// car 3's name.
std::string TestArchive()
{
    std::map<std::string, std::string> members;
    for (auto& [name, bytes] : DemoArchiveMembers(ReadWhole(DemoDataFolder() / "assets_d.dat")))
        members[name] = std::move(bytes);
    const std::string city = kDemoCity, demoCar = kDemoCar, testCar = vlCarNames.names[kTestCar];
    std::map<std::string, std::string> copies;
    for (const auto& [name, bytes] : members)
        if (const std::size_t at = name.find(demoCar); at != std::string::npos)
            copies[std::string(name).replace(at, demoCar.size(), testCar)] = bytes;
    members.insert(copies.begin(), copies.end());   // the car's own icon is there already

    members["tune/race/" + city + ".loc"] =
        "city " + city + " numhookmen 3\n"
        "hookman { name arcade numraces 2 roam la_cruise cp_ordered " + std::string(kDemoRace) + " }\n"
        "hookman { name battle_modes numraces 1 capture_the_flag la_flag }\n"
        "hookman { name boss numraces 1 cp_ordered boss_sprint }\n"
        "movies { nummovies 0 }\n";
    members["tune/race/" + city + ".locinf"] = "la_cruise { dusk clear x }\n" + std::string(kDemoRace) +
                                               " { dusk clear x }\nla_flag { dusk clear x }\nboss_sprint { dusk clear x }\n";
    std::string rules = "Unlocking rules of the test city\n\n\n\n\n\nItem,Name,C1,V1\nC,qualcomm,R," + std::string(kDemoRace) + "\n";
    for (int car = kTestCar + 1; car < kCarCount; ++car)
        rules += std::string("V,") + vlCarNames.names[car] + ",R," + kDemoRace + "\n";
    members["tune/unlockingrules_demo.csv"] = rules;
    return StoredZip({members.begin(), members.end()});
}

enum class Stage { Title, Menu, Launch, Done };

struct ArcadeRun {
    Stage      stage = Stage::Title;
    KeyPresser keys;
    bool       quitAsked = false;
    int        race = -1;
    // What the run saw: whether the save-game list showed, the screens once the main menu took
    // keys, the game states after the car's Enter (the request that Enter posts is taken within
    // the frame that posts it, before a frame hook runs), and the race that loaded.
    bool                      saveListShown = false;
    std::vector<std::int32_t> stackAtMenu;
    std::vector<int>          statesAfterEnter;
    bool                      racing = false;
    std::string               raceName;
    int                       playerCar = -1, gameMode = -1, timeOfDay = -1, weather = -1;
};
ArcadeRun* gArcadeRun = nullptr;

void PlayArcade()
{
    ArcadeRun*   run = gArcadeRun;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    run->keys.Step();
    vlFeHUB* hub = machine->GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    if (hub && hub->GetCurrentScreen() == eSavegameSelect)
        run->saveListShown = true;
    if (run->stage == Stage::Launch &&
        (run->statesAfterEnter.empty() || run->statesAfterEnter.back() != machine->GetState()))
        run->statesAfterEnter.push_back(machine->GetState());
    if (run->keys.Busy())
        return;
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
            if (run->stackAtMenu.empty())
                run->stackAtMenu = hub->GetStack();
            if (run->race < 0 && vlCityData::GetInstance())
                vlCityData::GetInstance()->LookupRace(kCityLosAngeles, kDemoRace, &run->race);
            auto*     menu = dynamic_cast<vlFeMainMenu*>(hub->GetScreen(eMainMenu));
            const int key = NextKeyTowardArcadeRace(*hub, *menu->GetRows(), run->race, kTestCar);
            run->keys.Press(key);
            if (key == kKeyEnter)
                run->stage = Stage::Launch;
        }
        break;
    case Stage::Launch:
        if (machine->GetState() == kStateGame && vlRaceStateNow().state == vlRaceStateDerived::kRacing &&
            !vlGetTransitionState().active) {
            const vlRaceConfig& race = VLCONFIG.mRaceConfig;
            run->racing = true;
            run->raceName = race.mRaceName;
            run->playerCar = race.mPlayers[0].mCar;
            run->gameMode = VLCONFIG.mGameMode;
            run->timeOfDay = race.mTimeOfDay;
            run->weather = race.mWeather;
            run->stage = Stage::Done;
        }
        break;
    case Stage::Done: break;
    }
    QuitOnceDoneOrStuck(run->stage == Stage::Done, run->keys, run->quitAsked);
}

class DemoArcade : public DemoFrontEndFolder {};

TEST_F(DemoArcade, WithoutSavesTheTitleLeadsToTheMainMenuAndKeysStartTheCitysArcadeRaceWithCarThree)
{
    Write("assets_d.dat", TestArchive());
    ArcadeRun run;
    gArcadeRun = &run;
    AddHeadlessClockListener(PlayArcade);
    // The safety net: the close box after ten minutes of the virtual clock.
    ASSERT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gArcadeRun = nullptr;

    ASSERT_EQ(run.stage, Stage::Done) << "stopped at stage " << static_cast<int>(run.stage) << "\n" << console;
    EXPECT_FALSE(run.saveListShown);
    EXPECT_EQ(run.stackAtMenu, (std::vector<std::int32_t>{eStackBottom, eTitleScreen, eMainMenu}));
    EXPECT_EQ(run.statesAfterEnter, (std::vector<int>{kStateFrontEnd, kStateGame}));
    EXPECT_TRUE(run.racing);
    EXPECT_EQ(run.raceName, kDemoRace);
    EXPECT_EQ(run.playerCar, kTestCar);
    EXPECT_EQ(run.gameMode, kModeArcade);
    EXPECT_EQ(run.timeOfDay, kTodDusk);
    EXPECT_EQ(run.weather, kWeatherClear);
    EXPECT_TRUE(std::filesystem::is_empty(vlUserDataFolder(true)));
}

} // namespace
