// The game's audio through the running game's frames: the city's sound references load with
// the city level and the game's frames update their areas; the race raises its events up to its
// results, a paused game pauses its sounds, the player's and the opponents' cars tell the speech
// of their flights, the track keys show the track on the HUD, the opponents near the player
// duck the opponent cars and covered ground muffles the ambience.

#include "racing/vlai/OpponentManager.h"
#include "racing/vlai/tests/GridCityNetwork.h"
#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlaudio/ambience/CityWalla.h"
#include "racing/vlaudio/ambience/SoundRef.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/tests/WorldTestSupport.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlgame/world/roads/GridCity.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <cstdio>
#include <string>

namespace {

class AudioInGame : public RaceInGameTest {
protected:
    // A frame with the present's after-present calls, where the game updates its audio.
    void PresentedFrame()
    {
        Frame();
        PIPE.AfterPresent().CallAll(false);
    }
};

TEST_F(AudioInGame, TheCitysSoundReferencesPlayThroughTheGamesFrames)
{
    std::string world;
    for (const auto& [path, contents] : TestPhysicsFiles())
        if (path == "city/testphysics/testphysics.world")
            world = contents;
    Write("city/testphysics/testphysics.world",
          world + "hoods: 2 east west\n"
                  "soundRefs: 2\nsound_ref fountain { bounds: 0 0 0 0 }\nsound_ref silent { bounds: 9 9 9 0 }\n");
    Write("tune/audio/playlist/hood/west.play", "num_songs: 1\nwest_crowd\n");
    Write("city/testphysics/fountain.sndDat", "MaxSounds 1 NumSounds 1 Sound1 amb:water Looped 4\n");
    EnterSprint({60});
    const vlSoundRefList& refs = vlCityLevel::GetInstance()->SoundRefs();
    ASSERT_EQ(refs.GetCount(), 2) << console;
    ASSERT_NE(refs.GetRef(0).GetArea(), nullptr);
    EXPECT_EQ(refs.GetRef(1).GetArea(), nullptr);   // no data for it
    PresentedFrame();
    // A looped area asks to start at its first update and keeps asking while it is unheard.
    EXPECT_EQ(refs.GetRef(0).GetArea()->GetFlags(), vlSoundFxArea::kStartRequested | vlSoundFxArea::kLooped);

    // The city's crowd came with the city, with the hoods' playlists.
    const vlCityWalla* walla = vlAudioManager::GetInstance()->GetCityWalla();
    ASSERT_NE(walla, nullptr);
    EXPECT_EQ(walla->GetHoodPlaylist(0), nullptr);
    ASSERT_NE(walla->GetHoodPlaylist(1), nullptr);
    EXPECT_EQ(walla->GetHoodPlaylist(1)->GetEntry(0), "west_crowd");
}

TEST_F(AudioInGame, TheRaceStateAndTheCheckpointsRaiseTheRaceEvents)
{
    for (const auto& [path, bytes] : TestCarFiles("vp_civica", {0, 1, 2, 3}))
        Write(path, bytes);
    EnterSprint({60, 120});
    const vlMusic& music = *vlAudioManager::GetInstance()->GetMusic();
    const vlRaceSpeech& speech = *vlAudioManager::GetInstance()->GetSpeech();
    FramesUntil(vlRaceStateDerived::kCountdown, 60 * 10);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kCountdown) << console;
    EXPECT_STREQ(music.GetLastEvent(), "RaceIntro");   // the cameras are over
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 10);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing);
    vlGetPlayer(0)->SetResetPosition(0.0f, 0.0f, 60.0f, 0.0f);
    vlGetPlayer(0)->Reset();
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_STREQ(music.GetLastEvent(), "PlayerCheckpoint");
    EXPECT_EQ(speech.GetLastCue(), vlRaceSpeech::kCheckpoint);
    // The last checkpoint wins the race, and the speech hears of it.
    vlGetPlayer(0)->SetResetPosition(0.0f, 0.0f, 120.0f, 0.0f);
    vlGetPlayer(0)->Reset();
    FramesUntil(vlRaceStateDerived::kAllFinished, 60);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kAllFinished) << console;
    EXPECT_EQ(speech.GetLastCue(), vlRaceSpeech::kWin);
    EXPECT_FALSE(speech.IsRaceTalkOn());
    // The race run to its end shows its results, and the speech is asked for its result line.
    FramesUntil(vlRaceStateDerived::kResults, 60 * 30);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kResults) << console;
    EXPECT_EQ(speech.GetLastCue(), vlRaceSpeech::kResult);
}

TEST_F(AudioInGame, PausingTheGameMutesItsSoundsButThePauseGroupsUntilItResumes)
{
    EnterSprint({300});
    const vlAudioManager& audio = *vlAudioManager::GetInstance();
    const auto mutedGroups = [&audio] {
        int muted = 0;
        for (int group = 0; group < vlAudioManager::kGroupCount; ++group)
            muted += audio.GetGroup(static_cast<vlAudioManager::Group>(group))->GetEffectiveVolume() == 0.0f ? 1 : 0;
        return muted;
    };
    PresentedFrame();
    ASSERT_EQ(mutedGroups(), 0);
    for (const auto& [pause, resume] : {std::pair{kRequestPause, kRequestResume},
                                        std::pair{kRequestPauseLocal, kRequestResumeLocal}}) {
        SCOPED_TRACE(pause);
        Machine().PostRequest(pause);
        Machine().ProcessRequests();
        PresentedFrame();
        EXPECT_EQ(mutedGroups(), vlAudioManager::kGroupCount - 1);
        EXPECT_GT(audio.GetGroup(vlAudioManager::kPauseGroup)->GetEffectiveVolume(), 0.0f);
        PresentedFrame();   // still paused
        EXPECT_EQ(mutedGroups(), vlAudioManager::kGroupCount - 1);
        Machine().PostRequest(resume);
        Machine().ProcessRequests();
        PresentedFrame();
        EXPECT_EQ(mutedGroups(), 0);
    }
}

TEST_F(AudioInGame, TheSpeechHearsOfAFlightAndTheHudShowsTheTrackName)
{
    for (const auto& [path, bytes] : TestCarFiles("vp_civica", {0, 1, 2, 3}))
        Write(path, bytes);
    EnterSprint({300});
    vlAudioManager&     audio = *vlAudioManager::GetInstance();
    const vlRaceSpeech& speech = *audio.GetSpeech();
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing) << console;

    // The player's car put back high above the ground: in the air, with nothing below.
    audio.Say(vlRaceSpeech::kNoCue);
    vlGetPlayer(0)->SetResetPosition(0.0f, 40.0f, 0.0f, 0.0f);
    vlGetPlayer(0)->Reset();
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(speech.GetLastCue(), vlRaceSpeech::kAir);
    EXPECT_EQ(speech.GetLastValue(), 0);

    // The track key: the player's heads-up display shows what plays now.
    const hudHud& hud = *vlGetPlayer(0)->GetHud();
    EXPECT_FALSE(hud.IsElementShown(hudHud::kTrackNameElement));
    audio.NextTrack();
    char text[hudHud::kTextSize];
    audio.GetMusic()->GetTrackText(text, sizeof text);
    EXPECT_TRUE(hud.IsElementShown(hudHud::kTrackNameElement));
    EXPECT_STREQ(hud.GetElementText(hudHud::kTrackNameElement), text);
}

TEST_F(AudioInGame, GroundThatSheltersThePlayersCarMufflesTheCrowdAndTraffic)
{
    for (const auto& [path, bytes] : TestCarFiles("vp_civica", {0, 1, 2, 3}))
        Write(path, bytes);
    EnterSprint({300});
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing) << console;
    const vlVolumeGroup& walla = *vlAudioManager::GetInstance()->GetGroup(vlAudioManager::kCityWallaGroup);
    PresentedFrame();
    EXPECT_FLOAT_EQ(walla.GetScale(), 1.0f);

    // The ground under the car becomes a covered one (shelter code 1): the car's wheel sounds
    // tell the audio manager, which muffles the ambience towards 0.25.
    const vlCarSim& sim = *vlGetPlayer(0)->GetCar()->GetCarSim();
    ASSERT_NE(sim.GetWheel(0).GetSurface(), nullptr);
    const_cast<phSurface*>(sim.GetWheel(0).GetSurface())->sndFx = 1;
    for (int frame = 0; frame < 3; ++frame)
        PresentedFrame();
    EXPECT_LT(walla.GetScale(), 0.9f);
    EXPECT_TRUE(vlGetPlayer(0)->GetCar()->GetCarAudio()->IsSheltered());
}

TEST_F(AudioInGame, FiveOpponentsNearThePlayerDuckTheOpponentCarsLikeFour)
{
    for (const auto& [path, bytes] : TestCarFiles(kTestPhysicsCar, {0, 1, 2, 3}))
        Write(path, bytes);
    const vlGridCity  grid;
    const std::string city = vlNameOf(vlCityNames, kCityTestPhysics);
    Write("city/" + city + "/" + city + ".roads", grid.Text());
    // Five opponents on a line 10 m beside the player's car, at most 19 m from it, and a sixth
    // 45 m away.
    std::string opponents;
    for (const float x : {-56.0f, -48.0f, -40.0f, -32.0f, -24.0f, 5.0f}) {
        char text[160];
        std::snprintf(text, sizeof text, "opponent { cartype %s posdir %g 0.5 -30 1 0 0 numPersonality 0 ",
                      kTestPhysicsCar, static_cast<double>(x));
        opponents += text + SquareRouteText(grid, 1) + " }\n";
    }
    Write("tune/race/" + city + "/ai.rac", "racetype cp_ordered numopponents 6 " + opponents +
                                               "numcheckpoints 1 checkpoint 0 0 -150 8 10 5 0 "
                                               "PlayerPosDir -40 0 -40 0 0 -1 NumShortcut 0\n");
    VLCONFIG.mRaceConfig.mRaceType = kRaceCpOrdered;
    VLCONFIG.mRaceConfig.SetRaceName("ai");
    EnterGame();
    ASSERT_NE(aiOpponentManager::GetInstance(), nullptr) << console;
    ASSERT_EQ(aiOpponentManager::GetInstance()->Count(), 6) << console;
    PresentedFrame();
    const vlVolumeGroup& opponentCars = *vlAudioManager::GetInstance()->GetGroup(vlAudioManager::kOpponentCarGroup);
    EXPECT_FLOAT_EQ(opponentCars.GetScale(), 1.0f - 4 * 0.23f);
}

TEST_F(AudioInGame, AnOpponentsFlightReachesTheSpeechAsTheOpponents)
{
    for (const auto& [path, bytes] : TestCarFiles(kTestPhysicsCar, {0, 1, 2, 3}))
        Write(path, bytes);
    const vlGridCity  grid;
    const std::string city = vlNameOf(vlCityNames, kCityTestPhysics);
    Write("city/" + city + "/" + city + ".roads", grid.Text());
    Write("tune/race/" + city + "/ai.rac",
          std::string("racetype cp_ordered numopponents 1 opponent { cartype ") + kTestPhysicsCar +
              " posdir -24 0.5 -30 1 0 0 numPersonality 0 " + SquareRouteText(grid, 1) +
              " }\nnumcheckpoints 1 checkpoint 0 0 -150 8 10 5 0 PlayerPosDir -40 0 -40 0 0 -1 NumShortcut 0\n");
    VLCONFIG.mRaceConfig.mRaceType = kRaceCpOrdered;
    VLCONFIG.mRaceConfig.SetRaceName("ai");
    EnterGame();
    ASSERT_NE(aiOpponentManager::GetInstance(), nullptr) << console;
    ASSERT_EQ(aiOpponentManager::GetInstance()->Count(), 1) << console;
    vlAudioManager&     audio = *vlAudioManager::GetInstance();
    const vlRaceSpeech& speech = *audio.GetSpeech();
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing) << console;

    // The opponent's car put high above the ground: the speech hears of the opponent's flight.
    audio.Say(vlRaceSpeech::kNoCue);
    const Matrix34 high{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-24, 40, -30}};
    aiOpponentManager::GetInstance()->Opponent(0).PlaceCar(high, Vector3(0.0f, 0.0f, 0.0f));
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(speech.GetLastCue(), vlRaceSpeech::kHookmanAir);
    EXPECT_EQ(speech.GetLastValue(), 0);
}

}  // namespace
