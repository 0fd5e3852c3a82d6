// The demo in data/ played by a session script alone, as a person at the keyboard plays it: Enter
// on the title, Enter on the create row of the empty save-game list, "ABC" typed with Shift on
// the name keyboard and Enter, then Enter on the main menu, whose form starts at the demo race
// with the demo car; the race's countdown begins and the race is under way when the close box
// ends the session. Each key is tapped (down and up in one pass of the main loop). The pictures of
// the title, the save list, the typed name, the main menu and the countdown equal the kept ones,
// and each screen's key plays its sound (the front end of the demo has no music, so what the
// headless output holds after a key is that key's sound). The test only watches: what was heard,
// which states the race passed through, and what was raced. A second session goes from the main
// menu through the options, the audio settings and the controller set-up screen and back to the
// save list, and every key on the way is heard. A third types a save's name fast while the name
// keyboard fades in, which must come out whole and in capitals.

#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/SessionScriptTestSupport.h"
#include "racing/vlrace/race/RaceState.h"

#include "platform/audio/headless/HeadlessAudio.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// The front end's keys, each tapped at its pass.
struct FrontEndKey {
    const char*   screen;
    unsigned long pass;
    const char*   key = "Enter";
};
constexpr FrontEndKey kFrontEndKeys[] = {{"title", 90}, {"save list", 450}, {"name keyboard", 581}, {"main menu", 985}};
// From the main menu through the options: the main menu's first row to "Options", the options
// row through "Game" to "Audio", down its settings and up again, left to "Controller Setup",
// whose screen is opened, walked and left, and the main menu left for the save list. Each key is
// a move, a choice or a way back, and each plays a sound.
constexpr FrontEndKey kOptionsKeys[] = {
    {"main menu: right", 1000, "Right"},
    {"main menu: right again", 1040, "Right"},
    {"main menu: right to options", 1080, "Right"},
    {"main menu: down to the options row", 1120, "Down"},
    {"options: right to game", 1160, "Right"},
    {"options: right to audio", 1200, "Right"},
    {"audio: down to music", 1240, "Down"},
    {"audio: down to effects", 1280, "Down"},
    {"audio: up", 1320, "Up"},
    {"audio: up to the options row", 1360, "Up"},
    {"options: left to game", 1400, "Left"},
    {"options: left to controller set-up", 1440, "Left"},
    {"controller set-up: open", 1480, "Enter"},
    {"controller set-up: down", 1580, "Down"},
    {"controller set-up: back", 1620, "Backspace"},
    {"main menu: back", 1720, "Backspace"},
};
// Passes after a key within which its sound is heard.
constexpr unsigned long kSoundPasses = 30;

// What the session reached, seen from outside.
struct SessionSeen {
    std::map<int, unsigned long>  firstPassInRaceState;
    std::string                   raceName;
    int                           playerCar = -1;
    std::map<std::string, int>    loudestAfterKey;   // by screen: the largest sample heard
    std::size_t                   nextKey = 0;
    bool                          listening = false;
    const FrontEndKey*            keys = std::begin(kFrontEndKeys);   // what is listened to
    std::size_t                   keyCount = std::size(kFrontEndKeys);
};
SessionSeen* gSeen = nullptr;

// Clears the output just before each front-end key and reads it once its sound had time.
void ListenToTheKeys(SessionSeen& seen)
{
    if (seen.nextKey >= seen.keyCount)
        return;
    const FrontEndKey& key = seen.keys[seen.nextKey];
    const unsigned long pass = HeadlessPassCount();
    if (!seen.listening && pass + 1 >= key.pass) {
        HeadlessAudioClearCapture();
        seen.listening = true;
    } else if (seen.listening && pass >= key.pass + kSoundPasses) {
        int loudest = 0;
        for (const std::int16_t sample : HeadlessAudioCapture())
            loudest = std::max(loudest, std::abs(int(sample)));
        seen.loudestAfterKey[key.screen] = loudest;
        seen.listening = false;
        ++seen.nextKey;
    }
}

void WatchTheSession()
{
    vlGameState* machine = vlGameState::GetInstance();
    if (!gSeen || !machine)
        return;
    ListenToTheKeys(*gSeen);
    if (machine->GetState() != kStateGame)
        return;
    gSeen->firstPassInRaceState.emplace(int(vlRaceStateNow().state), HeadlessPassCount());
    gSeen->raceName = VLCONFIG.mRaceConfig.mRaceName;
    gSeen->playerCar = VLCONFIG.mRaceConfig.mPlayers[0].mCar;
}

class DemoScriptedSession : public DemoFrontEndPictureFolder {};

TEST_F(DemoScriptedSession, KeysAloneLeadFromTheTitleThroughANewSaveToTheRace)
{
    SessionScript script(folder);
    script.At(kFrontEndKeys[0].pass).Screenshot("session_title").Tap("Enter");
    script.At(kFrontEndKeys[1].pass).Screenshot("session_saves").Tap("Enter");
    script.At(kFrontEndKeys[2].pass - 1).TypeShifted("ABC", 30);
    script.At(670).Screenshot("session_name").Tap("Enter");
    script.At(kFrontEndKeys[3].pass).Screenshot("session_menu").Tap("Enter");
    script.At(1150).Screenshot("session_countdown");
    script.At(1300).Close();

    SessionSeen seen;
    gSeen = &seen;
    AddHeadlessClockListener(WatchTheSession);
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
    for (const FrontEndKey& key : kFrontEndKeys)
        EXPECT_GT(seen.loudestAfterKey[key.screen], 1000) << "no sound after the key on the " << key.screen;
    EXPECT_EQ(MissingFileLines(console), "");
}

TEST_F(DemoScriptedSession, EveryKeyOnTheMainMenuTheOptionsAndTheControllerSetUpPlaysASound)
{
    SessionScript script(folder);
    script.At(kFrontEndKeys[0].pass).Tap("Enter");
    script.At(kFrontEndKeys[1].pass).Tap("Enter");
    script.At(kFrontEndKeys[2].pass - 1).TypeShifted("ABC", 30);
    script.At(670).Tap("Enter");
    for (const FrontEndKey& key : kOptionsKeys)
        script.At(key.pass).Tap(key.key);
    script.At(1810).Close();

    SessionSeen seen;
    seen.keys = std::begin(kOptionsKeys);
    seen.keyCount = std::size(kOptionsKeys);
    gSeen = &seen;
    AddHeadlessClockListener(WatchTheSession);
    ASSERT_TRUE(LoadHeadlessScript(script.Text(), nullptr));
    EXPECT_EQ(Main(), 0);
    gSeen = nullptr;

    for (const FrontEndKey& key : kOptionsKeys)
        EXPECT_GT(seen.loudestAfterKey[key.screen], 1000) << "no sound after the key on the " << key.screen;
    EXPECT_TRUE(seen.firstPassInRaceState.empty()) << "a key started a race";
    EXPECT_EQ(MissingFileLines(console), "");
}

// When the name keyboard showed and when its fade-in ended, by pass.
struct NameKeyboardSeen {
    unsigned long shown = 0, faded = 0;
};
NameKeyboardSeen* gNameKeyboard = nullptr;

void WatchTheNameKeyboard()
{
    vlFeHUB* hub = gNameKeyboard ? vlFeHUB::Get() : nullptr;
    auto*    select = hub ? static_cast<vlFeSavegameSelect*>(hub->GetScreen(eSavegameSelect)) : nullptr;
    const vlFeKeyboard* keyboard = select ? select->GetKeyboard() : nullptr;
    if (!keyboard || !keyboard->IsEnabled())
        return;
    if (gNameKeyboard->shown == 0)
        gNameKeyboard->shown = HeadlessPassCount();
    if (gNameKeyboard->faded == 0 && !keyboard->IsFading())
        gNameKeyboard->faded = HeadlessPassCount();
}

// A name typed fast as the name keyboard opens, with Shift over each letter, is the save's name
// whole: the keyboard reads nothing while it fades in, and then everything typed since it showed.
TEST_F(DemoScriptedSession, ANameTypedAsTheNameKeyboardFadesInIsTheSavesNameWhole)
{
    constexpr unsigned long kNameFrom = 470;
    SessionScript script(folder);
    script.At(kFrontEndKeys[0].pass).Tap("Enter");
    script.At(kFrontEndKeys[1].pass).Tap("Enter");
    script.At(kNameFrom).TypeShifted("ABCDEF", 1);
    const unsigned long typedBy = script.Pass();
    script.At(670).Tap("Enter");
    script.At(760).Close();

    NameKeyboardSeen seen;
    gNameKeyboard = &seen;
    AddHeadlessClockListener(WatchTheNameKeyboard);
    ASSERT_TRUE(LoadHeadlessScript(script.Text(), nullptr));
    EXPECT_EQ(Main(), 0);
    gNameKeyboard = nullptr;

    // Every letter went down after the keyboard showed and before its fade-in ended.
    ASSERT_GT(seen.shown, 0u) << console;
    ASSERT_LT(seen.shown, kNameFrom);
    ASSERT_GT(seen.faded, typedBy);
    const std::filesystem::path saves = folder / "config" / "vl2" / "userdata";
    ASSERT_TRUE(std::filesystem::is_directory(saves)) << console;
    std::string savesMade;
    for (const auto& entry : std::filesystem::directory_iterator(saves))
        if (entry.path().extension() == ".sav")
            savesMade += entry.path().filename().string() + " ";
    EXPECT_EQ(savesMade, "ABCDEF.sav ");
}

} // namespace
