// The race manager: the race of the configured type loads its file, reset positions and
// shortcuts and names the running race; race types outside the known ones, an empty race name
// and the editor's course without its race file do not load; placing the participants restarts every record.

#include "racing/vlrace/race/RaceManager.h"

#include "racing/vlrace/race/types/BattleRace.h"

#include "racing/vleffects/weather/ParticleFog.h"
#include "racing/vleffects/weather/Rain.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/ShellTestSupport.h"

namespace {

class RaceManagerTest : public ShellTest {
protected:
    // The manager goes first, while the shell around it still stands. Tests that have already
    // destroyed it come through here as well, so a second Destroy must do no harm. A test that
    // stops at a failed assertion is cleaned up here too.
    void TearDown() override
    {
        vlRaceManager::Destroy();
        ShellTest::TearDown();
    }
};

TEST_F(RaceManagerTest, LoadsTheConfiguredRaceAndPlacesItsParticipants)
{
    // The file gives a start time but no number of laps, so the time checked below comes from here
    // and the single lap is the default.
    Write("tune/race/losangeles/sprint.rac",
          "racetype cp_ordered RaceStartTime 30 numopponents 0 numcheckpoints 2 checkpoint 0 0 60 8 10 5 0 "
          "checkpoint 0 0 120 8 10 5 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0\n");
    vlRaceConfig& config = VLCONFIG.mRaceConfig;
    config.mCity = kCityLosAngeles;
    config.mRaceType = kRaceCpOrdered;
    config.SetRaceName("sprint");
    config.mNumPlayers = 2;
    // The second slot counts as a player but has no car. It is there to show that slots and
    // present players are different things.
    config.mPlayers[1].mCar = kNoCar;
    vlRaceManager* manager = vlRaceManager::Create();
    ASSERT_TRUE(manager->Load()) << console;
    EXPECT_EQ(vlWorldPresent().raceName, "sprint");
    // Neither the reset file nor the shortcut file was written. Both gaps are reported, yet the
    // load above succeeded, so only the race file is required here.
    EXPECT_TRUE(Printed("Could not open reset position for losangeles"));
    EXPECT_TRUE(Printed("vlRaceBase:LoadPathFindingShortcuts - file not found 'losangeles'"));
    vlRaceBase& race = *manager->GetRace();
    EXPECT_EQ(race.GetCheckpointCount(), 2);
    manager->PlaceParticipants();
    // Two player slots and no opponents. The empty slot keeps its place in the list and is marked
    // as not present instead of being left out.
    ASSERT_EQ(race.GetParticipantCount(), 2);
    EXPECT_TRUE(race.mPlayerPresent[0]);
    EXPECT_FALSE(race.mPlayerPresent[1]);
    EXPECT_FLOAT_EQ(race.GetProgress(0).remainingTime, 30.0f);
    EXPECT_EQ(race.GetProgress(0).laps, 1);
    // Destroying the manager must also clear the name of the running race, which is kept outside
    // it in the world services.
    vlRaceManager::Destroy();
    EXPECT_TRUE(vlWorldPresent().raceName.empty());
}

TEST_F(RaceManagerTest, FogAndRainZonesComeFromTheRaceWeather)
{
    // The rain entry stands between the two fog entries, so a fog's index is not its position in
    // the file: the third entry becomes fog 1.
    Write("tune/race/losangeles/foggy.rac",
          "racetype cp_ordered numopponents 0 numcheckpoints 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0 "
          "numWeatherNodes 3 "
          "Weather { Properties Fog 1 Ellipse 10 0 20 40 0 50 0 0 } "
          "Weather { Properties Rain 50 Circle 0 0 0 30 } "
          "Weather { Properties Fog 1 Ellipse -10 0 -20 20 0 20 0 0 }\n");
    vlRaceConfig& config = VLCONFIG.mRaceConfig;
    config.mCity = kCityLosAngeles;
    config.mRaceType = kRaceCpOrdered;
    config.SetRaceName("foggy");
    ASSERT_TRUE(vlRaceManager::Create()->Load()) << console;
    ASSERT_EQ(vlParticleFog::Count(), 2);
    // Both fogs hang on one common list. It exists as long as there are fogs and must be gone, not
    // just empty, after the manager is destroyed.
    ASSERT_NE(vlParticleFog::SharedList(), nullptr);
    EXPECT_EQ(vlParticleFog::SharedList()->AttachedCount(), 2);
    // The larger ellipse gets more particles. The counts 50 and 10 have the same ratio, 5 to 1, as
    // the products of the flat radii, 40 x 50 = 2000 and 20 x 20 = 400.
    EXPECT_EQ(vlParticleFog::Get(0)->ParticleCount(), 50);   // radii 40, 5, 50
    EXPECT_EQ(vlParticleFog::Get(1)->ParticleCount(), 10);
    // The centre is at z = 20, so this point is 40 away along the axis whose radius is 50. The
    // point in the next check lies 90 from the centre in x, where the radius is 40.
    EXPECT_TRUE(vlParticleFog::InsideAny({10.0f, 0.0f, 60.0f}));   // the first ellipse's far end
    EXPECT_FALSE(vlParticleFog::InsideAny({100.0f, 0.0f, 100.0f}));
    // The rain entry: half the rain within 30 of the origin.
    EXPECT_EQ(vlRain::ZoneCount(), 1);
    // The two points lie one unit to either side of the radius of 30. Outside the zone the factor
    // is 1, which leaves the rain as it is.
    EXPECT_FLOAT_EQ(vlRain::ZoneFactorAt({0.0f, 0.0f, 29.0f}), 0.5f);
    EXPECT_FLOAT_EQ(vlRain::ZoneFactorAt({0.0f, 0.0f, 31.0f}), 1.0f);
    vlRaceManager::Destroy();
    EXPECT_EQ(vlParticleFog::Count(), 0);
    EXPECT_EQ(vlParticleFog::SharedList(), nullptr);
}

TEST_F(RaceManagerTest, RacesThatCannotLoad)
{
    vlRaceConfig& config = VLCONFIG.mRaceConfig;
    config.mCity = kCityLosAngeles;
    // The first two types lie on either side of the known range, and the others have a valid type
    // but no usable file. The custom flag stands for the editor's course.
    const struct {
        int         type;
        const char* name;
        bool        custom;
    } cases[] = {{20, "sprint", false}, {-1, "sprint", false}, {kRaceCpOrdered, "", false},
                 {kRaceCpOrdered, "sprint", true}, {kRaceCpOrdered, "missing", false}};
    for (const auto& c : cases) {
        config.mRaceType = c.type;
        config.SetRaceName(c.name);
        config.mCustomRace = c.custom;
        vlRaceManager* manager = vlRaceManager::Create();
        EXPECT_FALSE(manager->Load()) << c.type << c.name;
        // The types 0 to 13 get a race object even when its file cannot be loaded. A caller
        // therefore has to go by what Load returns and not by whether there is a race.
        EXPECT_EQ(manager->GetRace() != nullptr, c.type >= 0 && c.type < 14) << c.type;
        // Called after a failed load on purpose. For the types 20 and -1 there is no race at all,
        // and the call must cope with that.
        manager->PlaceParticipants();
        EXPECT_TRUE(vlWorldPresent().raceName.empty());
    }
}

TEST_F(RaceManagerTest, FlagAndBombRacesTakeTheirSpawnAndDeliveryFromTheCheckpoints)
{
    vlRaceConfig& config = VLCONFIG.mRaceConfig;
    config.mCity = kCityLosAngeles;
    // The first checkpoint is the spawn and the second the delivery point. The last case has one
    // checkpoint, too few for both.
    const struct {
        int         type;
        const char* file;
        bool        object;   // a spawn and a delivery point to play with
    } cases[] = {
        {kRaceCaptureTheFlag, "racetype capture_the_flag numopponents 0 numcheckpoints 2 checkpoint 0 0 60 8 10 5 0 "
                              "checkpoint 0 0 120 8 10 5 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0\n", true},
        {kRaceBombTag, "racetype bomb_tag numopponents 0 numcheckpoints 2 checkpoint 0 0 60 8 10 5 0 "
                       "checkpoint 0 0 120 8 10 5 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0\n", true},
        {kRaceCaptureTheFlag, "racetype capture_the_flag numopponents 0 numcheckpoints 1 checkpoint 0 0 60 8 10 5 0 "
                              "PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0\n", false},
    };
    for (const auto& c : cases) {
        console.clear();
        Write("tune/race/losangeles/battle.rac", c.file);
        config.mRaceType = c.type;
        config.SetRaceName("battle");
        vlRaceManager* manager = vlRaceManager::Create();
        // Too few checkpoints do not make the load fail. The race runs without an object and
        // reports it once in the console.
        ASSERT_TRUE(manager->Load()) << console;
        const auto* race = dynamic_cast<const vlBattleRace*>(manager->GetRace());
        ASSERT_NE(race, nullptr) << c.type;
        EXPECT_EQ(race->IsBomb(), c.type == kRaceBombTag);
        EXPECT_EQ(race->HasObject(), c.object);
        EXPECT_EQ(Printed("vlBattleRace::Load - 1 checkpoints"), !c.object) << console;
        // The object counts as at home and without a carrier in the third case too, where there is
        // none, so HasObject has to be asked first.
        EXPECT_TRUE(race->ObjectAtHome());
        EXPECT_EQ(race->Carrier(), vlBattleRace::kNoCarrier);
        // 120 is the z of the second checkpoint. Without an object the delivery point stays at the
        // origin.
        EXPECT_FLOAT_EQ(race->DeliveryPoint().z, c.object ? 120.0f : 0.0f);
        vlRaceManager::Destroy();
    }
}

} // namespace
