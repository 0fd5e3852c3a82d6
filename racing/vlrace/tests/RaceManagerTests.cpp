// The race manager: the race of the configured type loads its file, reset positions and
// shortcuts and names the running race; race types outside the known ones, an empty race name
// and the editor's course do not load; placing the participants restarts every record.

#include "racing/vlrace/RaceManager.h"

#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/ShellTestSupport.h"

namespace {

class RaceManagerTest : public ShellTest {
protected:
    // The manager goes before the base fixture's own teardown. The first test has already
    // destroyed it by then, so Destroy must accept a call with no manager left.
    void TearDown() override
    {
        vlRaceManager::Destroy();
        ShellTest::TearDown();
    }
};

TEST_F(RaceManagerTest, LoadsTheConfiguredRaceAndPlacesItsParticipants)
{
    // The path holds the city and the race name, so it must match the configuration set below. The
    // start time of 30 and the two checkpoints are the numbers checked after loading.
    Write("tune/race/losangeles/sprint.rac",
          "racetype cp_ordered RaceStartTime 30 numopponents 0 numcheckpoints 2 checkpoint 0 0 60 8 10 5 0 "
          "checkpoint 0 0 120 8 10 5 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0\n");
    vlRaceConfig& config = VLCONFIG.mRaceConfig;
    config.mCity = kCityLosAngeles;
    config.mRaceType = kRaceCpOrdered;
    config.SetRaceName("sprint");
    config.mNumPlayers = 2;
    // The second player still counts toward the two participants, but without a car its slot is
    // marked as not present.
    config.mPlayers[1].mCar = kNoCar;
    vlRaceManager* manager = vlRaceManager::Create();
    ASSERT_TRUE(manager->Load()) << console;
    EXPECT_EQ(vlWorldPresent().raceName, "sprint");
    // Only the race file was written: missing reset positions and shortcuts are reported on the
    // console and Load still succeeds.
    EXPECT_TRUE(Printed("Could not open reset position for losangeles"));
    EXPECT_TRUE(Printed("vlRaceBase:LoadPathFindingShortcuts - file not found 'losangeles'"));
    vlRaceBase& race = *manager->GetRace();
    EXPECT_EQ(race.GetCheckpointCount(), 2);
    manager->PlaceParticipants();
    ASSERT_EQ(race.GetParticipantCount(), 2);
    EXPECT_TRUE(race.mPlayerPresent[0]);
    EXPECT_FALSE(race.mPlayerPresent[1]);
    EXPECT_FLOAT_EQ(race.GetProgress(0).remainingTime, 30.0f);
    EXPECT_EQ(race.GetProgress(0).laps, 1);
    vlRaceManager::Destroy();
    EXPECT_TRUE(vlWorldPresent().raceName.empty());
}

TEST_F(RaceManagerTest, RacesThatCannotLoad)
{
    vlRaceConfig& config = VLCONFIG.mRaceConfig;
    config.mCity = kCityLosAngeles;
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
        // Types 0 to 13 get a race object even when its loading fails, while 20 and -1 leave
        // GetRace null. PlaceParticipants is thus called both on a race that did not load and with
        // no race at all.
        EXPECT_EQ(manager->GetRace() != nullptr, c.type >= 0 && c.type < 14) << c.type;
        manager->PlaceParticipants();
        EXPECT_TRUE(vlWorldPresent().raceName.empty());
    }
}

} // namespace
