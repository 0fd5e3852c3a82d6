// The hover and health-bar data a character's profile writes for the clients: the bar shows for
// the players' side and for whoever the players damaged, reads the hit points as a percent of
// the maximum, and knows the local player's own character.
#include "rpg/ai/rendering/ClientRenderHoverEffectAndHealthBar.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

namespace {

class HealthBarDataTest : public CombatScene {
protected:
    static const CClientRenderHoverEffectAndHealthBar* Bar(CEntityWalking* part, CAICharacterProfile* profile)
    {
        profile->UpdateSyncedData(part);
        CSyncedToClientDataArray& data = part->GetSyncedToClientDataPackage()->GetDataForWriting();
        return static_cast<const CClientRenderHoverEffectAndHealthBar*>(
            data.FindByClass(CClientRenderHoverEffectAndHealthBar::GetStaticClassInfo()));
    }
};

TEST_F(HealthBarDataTest, ThePlayersSideAndTheDamagedShowTheirHitPointsAsAPercent)
{
    m_b->TakeDamage(25.0f, 0, nullptr, true);
    const CClientRenderHoverEffectAndHealthBar* own = Bar(m_a, m_profileA);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_nHealthPercent, 100);
    EXPECT_TRUE(own->m_bIsSelf);
    const CClientRenderHoverEffectAndHealthBar* friendBar = Bar(m_b, m_profileB);
    EXPECT_EQ(friendBar->m_nHealthPercent, 75);
    EXPECT_FALSE(friendBar->m_bIsSelf);
    EXPECT_TRUE(friendBar->m_bMayShowHealthBar);
    EXPECT_STREQ(friendBar->m_DisplayName.GetCString(), "B");
    EXPECT_FALSE(Bar(m_monster, m_profileMonster)->m_bMayShowHealthBar) << "not yet damaged by a player";
    m_monster->TakeDamage(200.0f, 0, m_a, false);
    EXPECT_EQ(Bar(m_monster, m_profileMonster)->m_nHealthPercent, -1) << "no hit points left";
}

}  // namespace
