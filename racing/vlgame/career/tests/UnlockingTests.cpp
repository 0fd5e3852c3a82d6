// The unlocking rules: items without rules, rules and their conditions, dropped rows, the
// switches and the car queries.

#include "racing/vlgame/tests/CareerTestSupport.h"

namespace {

// Loads small rule tables and asks what they unlock as the career moves on. A row names a kind of
// item and the item, followed by pairs of a condition and its value; all pairs of a row must hold,
// and several rows for one item are alternatives. Answers are worked out from the career at the
// moment of asking, so tests change progress and ask again without reloading. An item without a
// row is available.
int Car(const char* name) { return vlFindName(vlCarNames, name); }

// Fixture with a running career. Its Rules hides the base one and enables the career after
// loading, so that race and hookman conditions are judged against real progress.
class Unlocking : public CareerTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the career that is enabled next has to exist.
        CareerTest::SetUp();
        Career().Enable();
    }
    void Rules(const std::string& rows)
    {
        CareerTest::Rules(rows);
        Career().Enable();
    }
};

} // namespace

TEST_F(Unlocking, WithoutRulesEverythingIsAvailable)
{
    EXPECT_FALSE(Unlocks().IsLoaded());
    EXPECT_TRUE(Printed("vlUnlocking: Unable to load unlocking rules"));
    EXPECT_TRUE(Unlocks().IsVehicleUnlocked(Car("vp_viper")));
    EXPECT_TRUE(Unlocks().IsHookmanUnlocked(kCityLosAngeles, 1));
    EXPECT_TRUE(Unlocks().IsCityUnlocked(kCityQualcomm, true));
    EXPECT_TRUE(Unlocks().IsIACUnlocked(true));
    EXPECT_EQ(Unlocks().GetUnlockedCarMask(), 0xFFFFFFFFu);
    // The mask has all 32 bits set, and 31 is the highest of them.
    EXPECT_EQ(Unlocks().GetBestUnlockedCar(false), 31);
    EXPECT_EQ(Unlocks().GetBestUnlockedCar(true), 27);
}

TEST_F(Unlocking, RulesHoldWhenAllTheirConditionsDo)
{
    Rules("V,vp_viper,R,veska_2\n"
          "V,vp_puma\n"
          "V,vp_rx7,R,veska_2\n"
          "V,vp_rx7,V,vp_puma\n"
          "V,vp_m5,R,tovan_1,V,vp_viper\n"
          "H,Nobody,R,veska_2\n"
          "H,Tovan,H,Kerb\n"
          "2WD,any,HTCIO,Kerb\n"
          "TEMP_2WD,any,R,kerb_1\n");
    // Nine rows less the one for the unknown hookman.
    EXPECT_EQ(Unlocks().RuleCount(), 8);
    EXPECT_TRUE(Printed("vlUnlocking:: hookman (Nobody) to unlock does not exist, ignoring rule."));
    EXPECT_FALSE(Unlocks().IsVehicleUnlocked(Car("vp_viper")));
    EXPECT_TRUE(Unlocks().IsVehicleUnlocked(Car("vp_puma")));
    EXPECT_TRUE(Unlocks().IsVehicleUnlocked(Car("vp_rx7")));   // its second rule holds
    EXPECT_FALSE(Unlocks().IsHookmanUnlocked(kCityLosAngeles, 1));
    EXPECT_FALSE(Unlocks().Is2WDUnlocked(false));

    // Race 2 is veska_2. It opens the viper, but vp_m5 also needs tovan_1, race 4, and stays shut
    // until that is beaten too.
    Career().MarkRaceAsBeaten(kCityLosAngeles, 2);
    EXPECT_TRUE(Unlocks().IsVehicleUnlocked(Car("vp_viper")));
    EXPECT_FALSE(Unlocks().IsVehicleUnlocked(Car("vp_m5")));
    Career().MarkRaceAsBeaten(kCityLosAngeles, 4);
    EXPECT_TRUE(Unlocks().IsVehicleUnlocked(Car("vp_m5")));

    // A completed career counts its hookmen beaten, but not in the running career.
    Career().EndCareer(false);
    Career().Enable();
    EXPECT_TRUE(Unlocks().IsHookmanUnlocked(kCityLosAngeles, 1));
    // Condition H accepts a hookman beaten in a completed career, which opened Tovan above; HTCIO
    // asks about the running one, so it waits until Kerb is beaten again.
    EXPECT_FALSE(Unlocks().Is2WDUnlocked(true));
    Career().SetHookmanBeaten(kCityLosAngeles, 2);
    EXPECT_TRUE(Unlocks().Is2WDUnlocked(true));
}

TEST_F(Unlocking, SwitchesOverrideTheRules)
{
    Rules("V,vp_viper,R,veska_2\nC,qualcomm,R,veska_2\n2WD,x,R,veska_2\nTEMP_2WD,x,R,veska_2\n");
    // Shows that the rule really locks the city before the switches are turned on.
    EXPECT_FALSE(Unlocks().IsCityUnlocked(kCityQualcomm, false));
    VLCONFIG.mUnlockVehicles = 1;
    VLCONFIG.mUnlockCities = 1;
    VLCONFIG.mUnlockAbilities = 1;
    EXPECT_TRUE(Unlocks().IsVehicleUnlocked(Car("vp_viper")));
    EXPECT_TRUE(Unlocks().IsCityUnlocked(kCityQualcomm, false));
    // With true the city switch is passed over and the rule alone decides.
    EXPECT_FALSE(Unlocks().IsCityUnlocked(kCityQualcomm, true));
    EXPECT_TRUE(Unlocks().Is2WDUnlocked(true));
}

TEST_F(Unlocking, RacesAreAvailableOrCustomizableByTypeAndProgress)
{
    EXPECT_TRUE(Unlocks().IsRaceAvailable(kCityLosAngeles, 6));    // an arcade race
    EXPECT_FALSE(Unlocks().IsRaceAvailable(kCityLosAngeles, 2));   // Veska's, not beaten
    EXPECT_TRUE(Unlocks().IsRaceCustomizable(kCityLosAngeles, 6));   // capture the flag
    EXPECT_TRUE(Unlocks().IsRaceCustomizable(kCityLosAngeles, 7));   // roam
    EXPECT_FALSE(Unlocks().IsRaceCustomizable(kCityLosAngeles, 2));
    Career().MarkRaceAsBeaten(kCityLosAngeles, 2);
    EXPECT_TRUE(Unlocks().IsRaceAvailable(kCityLosAngeles, 2));
    EXPECT_TRUE(Unlocks().IsRaceCustomizable(kCityLosAngeles, 2));
    VLCONFIG.mUnlockRaces = 1;
    // Race 4 has not been beaten, so the switch alone makes it available.
    EXPECT_TRUE(Unlocks().IsRaceAvailable(kCityLosAngeles, 4));
}

TEST_F(Unlocking, BadRowsAreDroppedOrGivenTheDefaultCondition)
{
    Rules(",vp_viper\n"
          "V,\n"
          "WINGS,x\n"
          "V,vp_viper,FLY,x\n"
          "V,vp_puma,R,no_such_race\n"
          "V,vp_m5,IR,tovan_1\n");
    EXPECT_TRUE(Printed("vlUnlocking: invalid rule in row 0"));
    EXPECT_TRUE(Printed("vlUnlocking: invalid rule in row 1"));
    EXPECT_TRUE(Printed("undefined type identifier for the thing to unlock: WINGS."));
    EXPECT_TRUE(Printed("undefined type identifier for condition: >FLY<."));
    EXPECT_TRUE(Printed("race no_such_race does not exist"));
    // Rows 0, 1 and WINGS name nothing that can be unlocked and are dropped. The other three name
    // a real car and are kept, two of them with the default condition in place of the unreadable
    // one.
    EXPECT_EQ(Unlocks().RuleCount(), 3);
    // The default condition is race 0 of city 0, which the new career has beaten.
    EXPECT_TRUE(Unlocks().IsVehicleUnlocked(Car("vp_viper")));
    EXPECT_TRUE(Unlocks().IsVehicleUnlocked(Car("vp_puma")));
    EXPECT_FALSE(Unlocks().IsVehicleUnlocked(Car("vp_m5")));
    EXPECT_FALSE(Unlocks().IsAnyClass1CarUnlocked() && !Unlocks().IsAnyBikeUnlocked());

    // An unknown car is fatal, unlike an unknown hookman, whose row is skipped. It comes last
    // because the load breaks off partway.
    EXPECT_TRUE(FatalWith([&] { Rules("V,vp_hovercraft\n"); }, "vlConfig::LookupCar() failed - vp_hovercraft"));
}

TEST_F(Unlocking, RulesWaitingOnEachOtherHoldNothing)
{
    // The viper waits on itself and the two cities on each other, so following the conditions
    // would never end unless a rule already being asked about counts as not holding.
    Rules("V,vp_viper,V,vp_viper\n"
          "C,qualcomm,C,test2\n"
          "C,test2,C,qualcomm\n"
          "V,vp_puma,V,vp_viper\n"
          "V,vp_puma,R,veska_1\n");
    EXPECT_FALSE(Unlocks().IsVehicleUnlocked(Car("vp_viper")));
    EXPECT_FALSE(Unlocks().IsCityUnlocked(kCityQualcomm, true));
    // The first rule runs into the viper's loop and fails; the second needs veska_1, race 0, which
    // a new career has beaten from the start.
    EXPECT_TRUE(Unlocks().IsVehicleUnlocked(Car("vp_puma")));   // its second rule holds
}
