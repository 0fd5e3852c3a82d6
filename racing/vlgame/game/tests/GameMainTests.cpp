// The game's entry from the program's arguments to its return: the fixed command line, the
// start-up order with a small archive, the first request, the icon file, a sprint driven by the
// throttle to its results, and the vl2 program itself started headless.

#include "racing/vleffects/shadows/Shadow.h"
#include "racing/vleffects/tests/ShadowTestSupport.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/loading/LoadTransition.h"
#include "racing/vlgame/frontend/loading/LoadingScreen.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/game/GameMain.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/layers/LoadTimings.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/vlgame/tests/TestPhysicsCity.h"
#include "racing/vlgame/tests/ZipTestSupport.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/creature/RagdollMgr.h"
#include "racing/zel/src/file/FileDevice.h"
#include "racing/zel/src/file/LocalDevice.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/pipeline/Window.h"
#include "racing/zel/src/memory/MemoryAllocator.h"

#include "platform/direct3d9/Control.h"
#include "platform/direct3d9/Recorder.h"
#include "platform/directinput8/headless/HeadlessInput.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Clock.h"
#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/processes/Launch.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/tests/ChildProcessGuard.h"
#include "platform/win32/ui/MessageBox.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <optional>
#include <regex>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs in a scratch folder that is the game's data folder ("-path=.").
class GameMain : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        saved = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override
    {
        LoadHeadlessScript("", nullptr);
        fs::current_path(saved);
        ShellTest::TearDown();
    }
    // The program's entry with these arguments; the session closes the window after a few passes.
    int Run(std::vector<std::string> words)
    {
        EXPECT_TRUE(LoadHeadlessScript("5 close\n", nullptr));
        return Main(std::move(words));
    }
    // The program's entry with these arguments after its name, under the session already loaded.
    static int Main(std::vector<std::string> words)
    {
        words.insert(words.begin(), "vl2");
        std::vector<char*> arguments;
        for (std::string& word : words)
            arguments.push_back(word.data());
        return vlProgramMain(int(arguments.size()), arguments.data());
    }
    fs::path saved;
};

TEST_F(GameMain, StartsFromTheArchiveAndShutsDownInReverse)
{
    Write("assets_d.dat", StoredZip({{"tune/readme.txt", "packed\n"}}));
    Write("psx2icon/iconview.psi", "icon");
    // The real command line is dropped for the fixed one: no game state, no race editor.
    EXPECT_EQ(Run({"-nofe", "-raceed"}), 0);

    EXPECT_TRUE(Printed("ARGS: vl2_demo.exe -path=. -archive=assets_d.dat"));
    EXPECT_TRUE(Printed("assets_d.dat: 1 files in central directory"));
    EXPECT_FALSE(Printed("Failed to load archive"));
    EXPECT_FALSE(Printed("LogOneFile"));
    EXPECT_TRUE(Printed("vlGame:Execute - kDebugLevel 0"));
    // The studio logo comes first; without a movie player each movie ends at once and the
    // chain runs on to the legal screen and the front end.
    const size_t logo = console.find("Starting palisadeBM Movie");
    const size_t intro = console.find("Starting vl2intro Movie");
    const size_t legal = console.find("Starting Legal screen");
    EXPECT_LT(logo, intro);
    EXPECT_LT(intro, legal);
    EXPECT_NE(legal, std::string::npos);
    EXPECT_TRUE(Printed("DoEndMovie: failed to create gfxBitmap for legal"));   // no texture, still the front end
    EXPECT_STREQ(VLCONFIG.mRaceConfig.mMovie, "vl2intro.pss");
    EXPECT_STREQ(gfxGetWindowTitle(), "Velocar II");
    EXPECT_EQ(gfxGetIconResource(), 101);

    // Everything the run made is gone again.
    EXPECT_EQ(vlGame::GetInstance(), nullptr);
    EXPECT_EQ(vlLayerManager::GetInstance(), nullptr);
    EXPECT_EQ(vlGameState::GetInstance(), nullptr);
    EXPECT_EQ(gfxGetWindow(), nullptr);
    EXPECT_FALSE(gfxWindowFlags() & gfxWindowCloseRequested);
    EXPECT_EQ(memMemoryAllocator::GetCurrent(), nullptr);
}

// Stands in for the front end's menus: each time the virtual clock moves it looks at the game's
// state and, once the state it waits for is reached, changes the race and posts the next request,
// as the hub's menus would.
struct HubPlan {
    struct Step {
        int  waitFor;     // the state that must be reached first
        int  racesEntered;   // and how many race entries must have finished loading
        void (*change)(vlRaceConfig&);
        int  request;
    };
    std::vector<Step> steps;
    std::size_t       next = 0;
};
HubPlan* gHubPlan = nullptr;

void RunHubPlan()
{
    vlGameState* machine = vlGameState::GetInstance();
    if (!gHubPlan || !machine || gHubPlan->next == gHubPlan->steps.size())
        return;
    const HubPlan::Step& step = gHubPlan->steps[gHubPlan->next];
    if (machine->GetState() != step.waitFor || vlRaceLoadTimings().count != step.racesEntered)
        return;
    step.change(VLCONFIG.mRaceConfig);
    machine->PostRequest(step.request);
    ++gHubPlan->next;
}

TEST_F(GameMain, FrontEndRaceRequestsLoadTheRaceAndQuitEndsTheRun)
{
    Write("assets_d.dat", StoredZip({{"tune/readme.txt", "packed\n"},
                                     {"tune/race/no_city/race1.rac", kTestRoamRace},
                                     {"tune/race/no_city/race2.rac", kTestRoamRace}}));
    HubPlan plan;
    plan.steps = {
        {kStateFrontEnd, 0, [](vlRaceConfig& c) { c.SetRaceName("race1"); }, kRequestGame},
        {kStateGame, 1, [](vlRaceConfig& c) { c.mWeather = kWeatherCloudy; }, kRequestGameAgain},
        {kStateGame, 2, [](vlRaceConfig& c) { c.SetRaceName("race2"); }, kRequestGameAgain},
        {kStateGame, 3, [](vlRaceConfig&) {}, kRequestQuit},
    };
    vlRaceLoadTimings() = vlLoadTimings();
    gHubPlan = &plan;
    AddHeadlessClockListener(RunHubPlan);
    // The close box is only a safety net: the hub's quit request should end the run first.
    ASSERT_TRUE(LoadHeadlessScript("2000 close\n", nullptr));
    const int code = Main({});
    gHubPlan = nullptr;

    EXPECT_EQ(code, 0);
    EXPECT_EQ(plan.next, plan.steps.size());
    // The movie chain runs to the front end before any race is asked for.
    const size_t legal = console.find("Starting Legal screen");
    ASSERT_NE(legal, std::string::npos);
    EXPECT_LT(console.find("Starting palisadeBM Movie"), legal);
    EXPECT_LT(legal, console.find("Start loading city"));
    // The three movies, then the front end; the first race: every world layer in order; the
    // weather alone: all of them again; the race name alone: only the race layer. Each race
    // entry ends with its load marker.
    EXPECT_EQ(LayerLog("loading"), (std::vector<std::string>{"movie", "movie", "movie", "frontend", "city", "cpvs", "ambients", "conditions",
                                                              "race", "city", "cpvs", "ambients", "conditions",
                                                              "race", "race"}));
    std::size_t markers = 0;
    for (std::size_t at = console.find("*** END LOAD - "); at != std::string::npos;
         at = console.find("*** END LOAD - ", at + 1))
        ++markers;
    EXPECT_EQ(markers, 3u);
    EXPECT_STREQ(VLCONFIG.mLoadedRaceConfig.mRaceName, "race2");
    EXPECT_FALSE(Printed("Top of Heap does not match"));   // no layer kept or freed another's memory
    EXPECT_EQ(vlGame::GetInstance(), nullptr);
}

// What the start-up pictures test sees: a disk slow enough for the loading band to flip its
// card, and the pictures taken at three moments of the run.
struct StartUpRun {
    std::uint32_t     bandStart = 0;        // milliseconds of the first read under the band
    unsigned          framesSeen = 0;
    bool              raceAsked = false, quitAsked = false;
    Picture           legal, band, veil;
};
StartUpRun* gStartUp = nullptr;

// Each read takes 0.4 s, so that the band redraws on every one. The band
// picture is taken at its first redraw 1.3 s after the band began: its card is then near its
// full height (the sine of the phase is near 1) and shows the "now loading" side.
int SlowRead(int handle, void* buffer, int count)
{
    if (StartUpRun* run = gStartUp) {
        const bool drew = PIPE.FrameCount() != run->framesSeen;
        run->framesSeen = PIPE.FrameCount();
        if (vlLoadingScreen::IsActive()) {
            if (run->bandStart == 0)
                run->bandStart = GetTickCount();
            else if (drew && run->band.pixels.empty() && GetTickCount() - run->bandStart >= 1300)
                run->band = BackBufferPicture();
        }
        Sleep(400);
    }
    return fiLocalDevice().Read(handle, buffer, count);
}

// The legal screen while the front end waits for it, then the race asked for as the menus
// would; the veil a third of a second into the race, then the quit.
void WatchStartUp()
{
    StartUpRun*  run = gStartUp;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    if (machine->GetState() == kStateFrontEnd && vlFirstFrontEndAfterLegal() && run->legal.pixels.empty())
        run->legal = BackBufferPicture();
    if (machine->GetState() == kStateFrontEnd && !vlFirstFrontEndAfterLegal() && !run->raceAsked) {
        VLCONFIG.mRaceConfig.SetRaceName("race1");
        VLCONFIG.mRaceConfig.mCity = kCityTestPhysics;
        machine->PostRequest(kRequestGame);
        run->raceAsked = true;
    }
    const vlTransitionState& fade = vlGetTransitionState();
    if (machine->GetState() != kStateGame || !run->raceAsked)
        return;
    if (fade.active && fade.frameCounter - fade.startFrame == 10 && run->veil.pixels.empty())
        run->veil = BackBufferPicture();
    if (fade.frameCounter - fade.startFrame > 45 && !run->quitAsked) {
        machine->PostRequest(kRequestQuit);
        run->quitAsked = true;
    }
}

TEST_F(GameMain, StartUpShowsTheLegalScreenTheLoadingBandAndTheVeil)
{
    // The pictures of a small game: a red corner marks each screen's top left.
    const auto screen = [](std::uint32_t background, std::uint32_t middle) {
        return TgaPicture(640, 480, [=](int x, int y) {
            if (x < 16 && y < 16)
                return 0xFF0000u;
            return y >= 200 && y < 280 && x >= 160 && x < 480 ? middle : background;
        });
    };
    const auto card = [](std::uint32_t colour) { return TgaPicture(64, 32, [=](int, int) { return colour; }); };
    std::vector<std::pair<std::string, std::string>> files = TestPhysicsFiles();   // the race's city
    files.insert(files.end(), {{"texture_x/legal.tga", screen(0x203040, 0xE0E0E0)},
                               {"texture_x/ui_loadfrontend.tga", screen(0x406020, 0xFFFF00)},
                               {"texture_x/race1_ls.tga", screen(0x602040, 0x00FFFF)},
                               {"texture_x/ui_vl2load_logo.tga", card(0x00FF00)},
                               {"texture_x/ui_vl2load_nowloading.tga", card(0xFF8000)}});
    Write("assets_d.dat", StoredZip(files));
    d3dSelectDriver("gl");
    vlFirstFrontEndAfterLegal() = true;
    vlRaceLoadTimings() = vlLoadTimings();
    const FileDevice* saved = Stream::GetReadOnlyDevice();
    static FileDevice slow;
    slow = fiLocalDevice();
    slow.Read = SlowRead;
    StartUpRun run;
    gStartUp = &run;
    Stream::SetReadOnlyDevice(&slow);
    AddHeadlessClockListener(WatchStartUp);
    ASSERT_TRUE(LoadHeadlessScript("20000 close\n", nullptr));   // a safety net: the quit ends the run
    const int code = Main({});
    gStartUp = nullptr;
    Stream::SetReadOnlyDevice(saved);
    if (std::strcmp(d3dDriverName(), "gl") != 0)
        GTEST_SKIP() << "no OpenGL context: nothing is drawn";

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(run.quitAsked);
    EXPECT_FALSE(Printed("failed to create gfxBitmap for legal"));
    for (const auto& [name, picture] : {std::pair<const char*, const Picture*>{"legal", &run.legal},
                                        {"band", &run.band}, {"veil", &run.veil}}) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(picture->pixels.empty());
        const std::string taken = (folder / (std::string(name) + ".tga")).string();
        EXPECT_EQ(PixelsDifferingFromKept(*picture, name, taken), 0) << "taken: " << taken;
    }
}

// The race in the test city with a car shadow model: a few frames of the game, then the quit.
struct ShadowRun {
    int  gameTicks = 0;
    bool raceAsked = false, modelLoaded = false;
    int  ragdolls = 0;
};
ShadowRun* gShadowRun = nullptr;

void WatchShadowRace()
{
    ShadowRun*   run = gShadowRun;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    if (machine->GetState() == kStateFrontEnd && !run->raceAsked) {
        VLCONFIG.mRaceConfig.SetRaceName("race1");
        VLCONFIG.mRaceConfig.mCity = kCityTestPhysics;
        machine->PostRequest(kRequestGame);
        run->raceAsked = true;
    }
    if (machine->GetState() != kStateGame || vlRaceLoadTimings().count != 1)
        return;
    if (run->gameTicks == 0) {
        run->modelLoaded = vlShadow::Model(vlShadow::kCar) != nullptr;
        run->ragdolls = crRagdollMgr::GetInstance() ? crRagdollMgr::GetInstance()->RagdollCount() : -1;
        d3dGetRecorder().Start();
    }
    if (++run->gameTicks == 6)
        machine->PostRequest(kRequestQuit);
}

TEST_F(GameMain, RaceLoadsShadowModelsAndRagdollPoolAndTheCarCastsItsShadow)
{
    std::vector<std::pair<std::string, std::string>> files = TestPhysicsFiles();
    files.push_back({"model/carshadow_x.em", Box{{-1, 0, -2}, {1, 1, 2}}.EdgeModelText()});
    Write("assets_d.dat", StoredZip(files));
    d3dSelectDriver("memory");
    vlRaceLoadTimings() = vlLoadTimings();
    ShadowRun run;
    gShadowRun = &run;
    AddHeadlessClockListener(WatchShadowRace);
    ASSERT_TRUE(LoadHeadlessScript("20000 close\n", nullptr));   // a safety net: the quit ends the run
    const int code = Main({});
    gShadowRun = nullptr;
    d3dGetRecorder().Stop();

    EXPECT_EQ(code, 0);
    EXPECT_GE(run.gameTicks, 6);
    EXPECT_TRUE(run.modelLoaded);
    EXPECT_EQ(run.ragdolls, 12);   // the ambients layer's pool
    EXPECT_EQ(crRagdollMgr::GetInstance(), nullptr);
    EXPECT_EQ(vlShadow::Model(vlShadow::kCar), nullptr);   // released with the race layer
    // The car's volume darkens the picture directly: reverse subtraction, then addition.
    int subtracting = 0;
    for (const d3dCall& call : d3dGetRecorder().Calls())
        subtracting += std::strcmp(call.name, "SetRenderState") == 0 && call.args[0] == D3DRS_BLENDOP &&
                       call.args[1] == D3DBLENDOP_REVSUBTRACT;
    EXPECT_GT(subtracting, 0);
}

// The sprint driven through the program: the front end asks for the race as its menus would,
// the player holds the throttle from the start signal, and the run quits at the results.
struct SprintRun {
    bool raceAsked = false, throttle = false, quitAsked = false;
};
SprintRun* gSprintRun = nullptr;

void DriveSprint()
{
    constexpr int kGasKey = 200;   // the keyboard's default throttle key (up arrow)
    SprintRun*    run = gSprintRun;
    vlGameState*  machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    if (machine->GetState() == kStateFrontEnd && !run->raceAsked) {
        vlRaceConfig& race = VLCONFIG.mRaceConfig;
        race.mCity = kCityTestPhysics;
        race.mRaceType = kRaceCpOrdered;
        race.SetRaceName("sprint");
        machine->PostRequest(kRequestGame);
        run->raceAsked = true;
    }
    const int state = vlRaceStateNow().state;
    if (machine->GetState() != kStateGame || state < vlRaceStateDerived::kRacing || run->throttle == (state < vlRaceStateDerived::kResults))
        return;
    run->throttle = state < vlRaceStateDerived::kResults;
    di8Headless().Key(kGasKey, run->throttle);
    if (!run->throttle && !run->quitAsked) {
        machine->PostRequest(kRequestQuit);
        run->quitAsked = true;
    }
}

TEST_F(GameMain, ThrottleDrivesTheSprintThroughTheProgramToItsResults)
{
    std::vector<std::pair<std::string, std::string>> files = TestPhysicsFiles();
    // Ordered checkpoints 60 m apart straight ahead of the start, which faces +z (the crates
    // stand behind it).
    files.push_back({"tune/race/testphysics/sprint.rac",
                     "racetype cp_ordered numopponents 0 numcheckpoints 2 checkpoint 0 0 40 8 10 5 0 "
                     "checkpoint 0 0 100 8 10 5 0 PlayerPosDir 0 0 0 0 0 1 NumShortcut 0\n"});
    Write("assets_d.dat", StoredZip(files));
    di8HeadlessReset();
    SprintRun run;
    gSprintRun = &run;
    AddHeadlessClockListener(DriveSprint);
    ASSERT_TRUE(LoadHeadlessScript("20000 close\n", nullptr));   // a safety net: the quit ends the run
    const int code = Main({});
    gSprintRun = nullptr;
    di8HeadlessReset();

    EXPECT_EQ(code, 0);
    ASSERT_TRUE(run.quitAsked) << console;
    // The race state is made at start-up in state 0.
    EXPECT_EQ(RaceStatesEntered(), "Invalid Flythrough BeforeCountdown Countdown Racing FirstFinished AllFinished ShowSplashScreen "
                      "ShowAbilitySplashScreen SaveToMemCard Results ");
    for (const char* line : {"line 2: 3", "line 1: 2", "line 0: 1", "Checkpoint 0 hit by player 0",
                             "Checkpoint 1 hit by player 0", "Finish order [0]", "Result line: hud_you_win"})
        EXPECT_EQ(TimesPrinted(line), 1) << line;
    EXPECT_LT(console.find("Checkpoint 0 hit"), console.find("Checkpoint 1 hit"));
    // Driven, not placed: 100 m from a standstill take a car some seconds.
    std::smatch time;
    ASSERT_TRUE(std::regex_search(console, time, std::regex(R"(Result 1: racer 0, time (\d+):(\d\d):\d\d, winner)")));
    EXPECT_GE(std::stoi(time[1]) * 60 + std::stoi(time[2]), 3);
}

// Nothing of the game loads without its archive: the reasons are reported, then the fatal box
// names the archive and the program ends with 1. Each case runs in a child process (a death
// test), as the fatal report leaves the engine's heap behind; the child prints its log and the
// last box, and leaves with 0 only when the run ended with exit code 1.
TEST_F(GameMain, AMissingOrDamagedArchiveEndsTheProgramThroughTheFatalBox)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string archive = StoredZip({{"tune/readme.txt", "packed\n"}});
    const struct {
        const char*                what;
        std::optional<std::string> contents;
        const char*                problem;
    } cases[] = {
        {"missing", std::nullopt, "assets_d.dat: No such file, or it cannot be opened."},
        {"empty", "", "assets_d.dat: The file is empty."},
        {"random", "not an archive at all", "assets_d.dat: Central directory signature not found"},
        {"cut", archive.substr(0, archive.size() / 2), "assets_d.dat: Central directory signature not found"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        fs::remove(folder / "assets_d.dat");
        if (test.contents)
            Write("assets_d.dat", *test.contents);
        EXPECT_EXIT(
            {
                std::optional<int>        code;
                const std::optional<UINT> exit = CatchProcessExit([&] { code = Run({}); });
                const MessageBoxRecord&   box = LastMessageBox();
                std::fprintf(stderr, "%s\nbox [%s] [%s]\n", console.c_str(), box.caption.c_str(), box.text.c_str());
                std::_Exit(exit == std::optional<UINT>(1) ? 0 : 2);
            },
            ::testing::ExitedWithCode(0),
            std::string(test.problem) + ".*box \\[Fatal Error: \\] \\[Failed to load archive 'assets_d.dat'\\]");
    }
}

TEST_F(GameMain, FirstRequestFollowsTheOptions)
{
    const struct {
        const char* options;
        bool        fromConfigurator;
        int         request;
        const char* movie;   // null: left alone
    } cases[] = {
        {"-nofe -raceed", false, kRequestGame, nullptr},
        {"-carview -raceed", false, kRequestCarViewer, nullptr},
        {"-raceed -movie=x.imf", false, kRequestRaceEditor, nullptr},
        {"-movie", false, kRequestMovie, "halcyx.imf"},
        {"-skipintro -movie=intro.pss", false, kRequestMovie, "intro.pss"},
        {"-skipintro", false, kRequestFrontEnd, nullptr},
        {"", true, kRequestFrontEnd, nullptr},
        {"", false, kRequestMovie, "palisade.pss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        vlConfig::Reset();
        argFreeAll();
        argParseString((std::string("vl2 ") + c.options).c_str());
        VLCONFIG.mFromConfigurator = c.fromConfigurator;
        EXPECT_EQ(vlChooseFirstRequest(), c.request);
        EXPECT_STREQ(VLCONFIG.mRaceConfig.mMovie, c.movie ? c.movie : "");
    }
}

// Plays the player at the keyboard: each time the virtual clock moves it looks at the front end
// and, once the screen it waits for is ready, presses the next keys on the headless keyboard;
// in the main menu, with the save written, it quits.
struct SaveGamePlayer {
    KeyPresser         keys;
    SaveCreatingPlayer save;
    bool               savedAndInMenu = false;
};
SaveGamePlayer* gSavePlayer = nullptr;

void RunSaveGamePlayer()
{
    SaveGamePlayer* player = gSavePlayer;
    if (!player || player->savedAndInMenu)
        return;
    player->keys.Step();
    if (player->keys.Busy() || !player->save.Step(vlFeHUB::Get(), player->keys))
        return;
    player->savedAndInMenu = true;
    vlGameState::GetInstance()->PostRequest(kRequestQuit);
}

// The program with an empty user-data folder, played at the keyboard: Enter on the title opens
// the save-game list, Enter on its first row (create) opens the name keyboard, "ABC" typed with
// Shift and Enter write "ABC.sav", and the main menu follows.
TEST_F(GameMain, ThePlayerCreatesASaveGameUnderATypedName)
{
    // Short fades and a short least warning time keep the run short.
    const auto tune = [](const std::string& element, const std::string& fields) {
        return std::make_pair("tune/ui/640x480/en/" + element + ".ui", "type: a\nui {\n" + fields + "}\n");
    };
    Write("assets_d.dat",
          StoredZip({tune("TitleScreen", "TitleScreen.FadeOutAnimLength 0.1\n"),
                     tune("SavegameSelect", "SavegameSelect.FadeInAnimLength 0.1\nSavegameSelect.FadeInAnimDelay 0.1\n"
                                            "SavegameSelect.FadeOutAnimLength 0.1\n"),
                     tune("MemcardUI", "MemcardUI.MsgFadeDuration 0.1\nMemcardUI.AccessWarningMinDuration 0.2\n")}));
    const fs::path config = folder / "config";
    std::optional<ScopedConfigHome> configHome(config);
    di8HeadlessReset();
    vlFeHUB::FirstBuild() = true;   // a fresh program, whatever ran before in this process
    SaveGamePlayer player;
    gSavePlayer = &player;
    AddHeadlessClockListener(RunSaveGamePlayer);
    // The close box is only a safety net: the player's quit should end the run first.
    ASSERT_TRUE(LoadHeadlessScript("3000 close\n", nullptr));
    const int code = Main({});
    gSavePlayer = nullptr;
    di8HeadlessReset();
    configHome.reset();

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(player.savedAndInMenu) << "stopped at stage " << player.save.StageNumber();
    const fs::path save = config / "vl2" / "userdata" / "ABC.sav";
    ASSERT_TRUE(fs::exists(save));
    EXPECT_EQ(fs::file_size(save), 10543u);
}

#ifdef VL2_PROGRAM
// The program itself, headless, over an archive that holds only the legal picture: it shows the
// legal screen while the front end loads, then the front end's hub draws its frame (its pictures
// missing, only the perimeter's outline is seen); the session script's screenshot equals the kept
// one and the close box ends it with 0. (The legal screen's own picture is checked by the demo's
// picture run, whose slow reads keep it up.)
TEST_F(GameMain, ProgramStartsDrawsItsFrontEndAndQuitsHeadless)
{
    const std::string legal = TgaPicture(640, 480, [](int x, int y) {
        return y >= 200 && y < 280 && x >= 160 && x < 480 ? 0xE0E0E0u : 0x203040u;
    });
    Write("assets_d.dat", StoredZip({{"texture_x/legal.tga", legal}}));
    Write("session.txt", "# the front end's first frames, then the close box\n"
                         "60 screenshot " + (folder / "shot.tga").string() + "\n70 close\n");
    ::setenv("PLATFORM_SCRIPT", (folder / "session.txt").c_str(), 1);
    CStartedProgram game;
    const bool started = game.Start(std::string("\"") + VL2_PROGRAM + "\" -nofe", folder.c_str());
    ::unsetenv("PLATFORM_SCRIPT");
    ASSERT_TRUE(started);
    EXPECT_EQ(game.Finish(120000), 0u);

    const Picture shot = ReadScreenshotFile((folder / "shot.tga").string());
    ASSERT_FALSE(shot.pixels.empty()) << "the session wrote no picture";
    EXPECT_EQ(PixelsDifferingFromKept(shot, "program"), 0) << "taken: " << (folder / "shot.tga").string();
}

#endif

} // namespace
