// A companion and its leader's follow message: following keeps the companion's home on the
// leader, stopping leaves it where it stands, and another leader's message or a stop while not
// following is not the companion's to handle.

#include "rpg/ai/movement/companions/CompanionManagerAI.h"
#include "rpg/content/profile/CompanionFollowMessage.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

namespace {

TEST(CompanionFollow, TheLeadersMessageSwitchesFollowingAndTheHomeFollowsOnlyWhileOn)
{
    CEntityWalking leader, stranger, companion;
    for (CEntityWalking* part : {&leader, &stranger, &companion}) part->ResetToDefaults();
    leader.SetMapPositionXY(300.0f, 200.0f);
    companion.SetMapPositionXY(100.0f, 100.0f);
    auto* manager = new CCompanionManagerAI;
    manager->ResetToDefaults();
    companion.AddAI(manager);
    manager->SetPartToFollow(&leader);
    ASSERT_TRUE(manager->IsFollowing());

    manager->Update(&companion, 0.1f);
    EXPECT_EQ(companion.GetHomePosition().x, 300.0f) << "the home goes with the leader";
    EXPECT_EQ(companion.GetHomePosition().y, 200.0f);

    CCompanionFollowMessage strangerStops(&stranger, false);
    EXPECT_FALSE(manager->HandleMessage(&companion, &strangerStops)) << "another leader's message";
    EXPECT_TRUE(manager->IsFollowing());

    CCompanionFollowMessage stop(&leader, false);
    EXPECT_TRUE(manager->HandleMessage(&companion, &stop));
    EXPECT_FALSE(manager->IsFollowing());
    EXPECT_EQ(companion.GetHomePosition().x, 100.0f) << "it stays where it stands";
    leader.SetMapPositionXY(500.0f, 200.0f);
    manager->Update(&companion, 0.1f);
    EXPECT_EQ(companion.GetHomePosition().x, 100.0f);
    EXPECT_FALSE(manager->HandleMessage(&companion, &stop)) << "stopping twice is not handled";

    CCompanionFollowMessage follow(&leader, true);
    EXPECT_TRUE(manager->HandleMessage(&companion, &follow));
    manager->Update(&companion, 0.1f);
    EXPECT_EQ(companion.GetHomePosition().x, 500.0f);
}

}  // namespace
