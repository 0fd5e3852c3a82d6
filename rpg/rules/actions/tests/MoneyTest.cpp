// Money: a gold pick-up turns into money by its value and the finder's "Found Money Multiplier"
// (never worth nothing when positive), the actions that give money to every player, take it and
// test for it, and the messages each change logs for the character.
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/actions/MoneyActions.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/holder/LayerHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture whose static helpers build a character in memory, load an action from text and read the
// result back. The tests check both traces a change of money leaves: the amount in the character's
// inventory and the line in the log.
class MoneyTest : public RolePlayingDataTest {
protected:
    // A character with a profile (or none) and an inventory holding the money.
    static std::unique_ptr<CEntityBase> MakeCharacter(float money, bool profile = true)
    {
        auto character = std::make_unique<CEntityBase>();
        character->ResetToDefaults();
        if (profile) {
            auto* stats = new CAICharacterProfile;
            stats->InitializeStats(false);
            character->AddAI(stats);
        }
        auto* inventory = new CAIInventory;
        inventory->ResetToDefaults();
        inventory->SetMoney(money);
        character->AddAI(inventory);
        return character;
    }
    static float MoneyOf(CLayerPart* character) { return CAIInventory::GetFromLayerPart(character)->GetMoney(); }
    // The last line logged for player 0.
    static std::string LastLine()
    {
        // Reads the combat log, since that is where the money lines go. With 3 entries it returns
        // entry 2; with no log or no entries it returns an empty string, so a comparison fails
        // rather than reads out of range.
        const CGameCharacterEventLog* log = GetLocalEventLog();
        const std::uint32_t count = log ? log->GetCount(CGameCharacterEventLog::kCombat) : 0;
        return count ? log->GetEntry(CGameCharacterEventLog::kCombat, count - 1)->m_Description.GetCString() : "";
    }
    template <typename Action>
    static std::unique_ptr<Action> Make(const char* className, const std::string& body)
    {
        auto action = std::make_unique<Action>();
        action->ResetToDefaults();
        // EXPECT is used because the ASSERT macros need a function returning void. A body that
        // fails to load is reported, but the action is still returned and the caller still
        // executes it.
        EXPECT_TRUE(LoadText(*action, Object(className, body)));
        return action;
    }
};

TEST_F(MoneyTest, APickUpTurnsIntoWholeGoldPiecesAndLogsThem)
{
    const struct {
        float       value, multiplier, money;
        const char* line;
    } cases[] = {
        {0.4f, 1.0f, 1.0f, "Received 1 gold piece"},    // a positive find is never worth nothing
        {2.6f, 1.0f, 3.0f, "Received 3 gold pieces"},
        {2.5f, 1.0f, 2.0f, "Received 2 gold pieces"},   // halves to even
        {5.0f, 0.0f, 0.0f, "Received 0 gold pieces"},   // multiplier 0: nothing, not raised to 1
        {3.0f, 2.0f, 6.0f, "Received 6 gold pieces"},
    };
    for (const auto& c : cases) {
        // The multiplier has to be written and rescanned before the finder is made, so that each
        // row works with its own data.
        PutDerived("Found Money Multiplier", c.multiplier);
        Rescan();
        // A new finder with no money for each row makes the amount checked below the result of
        // this one pick-up.
        auto finder = MakeCharacter(0.0f);
        // The finder must be player 0, because LastLine reads that player's log.
        CLayerHolder::SetPlayers(1, {finder.get()});
        auto* gold = new CInventoryItem;
        gold->ResetToDefaults();
        ASSERT_TRUE(LoadText(*gold, Object("CInventoryItem", "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CMoneyPlugInBehavior\n"
                                                             "{\nValue=" + Constant(c.value) + "}\n}\n")));
        ASSERT_TRUE(CAIInventory::AddItemToCharacter(gold, finder.get()));
        EXPECT_EQ(CAIInventory::GetFromLayerPart(finder.get())->GetItemCount(), 0u) << "the gold item is gone";
        // Both sides are small whole numbers, which a float holds exactly, so an exact comparison
        // works here.
        EXPECT_EQ(MoneyOf(finder.get()), c.money) << c.value << " x " << c.multiplier;
        EXPECT_EQ(LastLine(), c.line) << c.value << " x " << c.multiplier;
    }
    // A finder without a profile loses the item and gets nothing.
    auto nobody = MakeCharacter(0.0f, false);
    auto* gold = new CInventoryItem;
    gold->ResetToDefaults();
    // This item leaves out "Value", as the outcome must not depend on it: without a profile the
    // money stays at 0.
    ASSERT_TRUE(LoadText(*gold, Object("CInventoryItem", "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CMoneyPlugInBehavior\n"
                                                         "{\n}\n}\n")));
    // The return value is left unchecked here; the case is about what the inventory holds
    // afterwards.
    CAIInventory::AddItemToCharacter(gold, nobody.get());
    EXPECT_EQ(CAIInventory::GetFromLayerPart(nobody.get())->GetItemCount(), 0u);
    EXPECT_EQ(MoneyOf(nobody.get()), 0.0f);
}

TEST_F(MoneyTest, TakingNeedsTheWholeSumAndTestingCompares)
{
    auto buyer = MakeCharacter(5.0f);
    CLayerHolder::SetPlayers(1, {buyer.get()});
    // Each call loads a new action and runs it on the same buyer, so the money carries over from
    // one check to the next: 5, then 4 after taking 1, then 0 after taking 4.
    auto take = [&](int value) {
        return Make<CTakeMoneyAction>("CTakeMoneyAction", "Value to take=" + std::to_string(value) + "\n")
            ->Execute(nullptr, nullptr, nullptr, buyer.get());
    };
    auto has = [&](int value) {
        return Make<CHasMoneyAction>("CHasMoneyAction", "Value to check for=" + std::to_string(value) + "\n")
            ->Execute(nullptr, nullptr, nullptr, buyer.get());
    };
    // The comparison includes equality: with 5 in hand, 5 passes and 6 does not.
    EXPECT_TRUE(has(5));
    EXPECT_FALSE(has(6));
    EXPECT_TRUE(take(1));
    EXPECT_EQ(LastLine(), "1 gold piece taken");
    EXPECT_TRUE(take(4)) << "exactly all";
    EXPECT_EQ(MoneyOf(buyer.get()), 0.0f);
    EXPECT_EQ(LastLine(), "4 gold pieces taken");
    // A refused take must change nothing: there is no partial payment and the amount does not go
    // below 0.
    EXPECT_FALSE(take(1)) << "one more";
    EXPECT_EQ(MoneyOf(buyer.get()), 0.0f);
    EXPECT_TRUE(has(0));
    // A character without an inventory: false.
    CEntityBase bare;
    // The check for 0 has just passed for a buyer with an empty purse, so a false result here can
    // only come from the missing inventory.
    bare.ResetToDefaults();
    EXPECT_FALSE(Make<CHasMoneyAction>("CHasMoneyAction", "Value to check for=0\n")
                     ->Execute(nullptr, nullptr, nullptr, &bare));
}

TEST_F(MoneyTest, EveryPlayerWithACharacterGetsTheWholeValue)
{
    // The vector owns the characters while the player list gets plain pointers to them, so it has
    // to outlive the Execute call below.
    std::vector<std::unique_ptr<CEntityBase>> players;
    for (int i = 0; i < 3; ++i) players.push_back(MakeCharacter(static_cast<float>(i)));
    players.push_back(MakeCharacter(0.0f, false));  // no profile: passed over
    // The fifth slot is null, so the action has to step over a player without a character as well
    // as one without a profile.
    CLayerHolder::SetPlayers(5, {players[0].get(), players[1].get(), players[2].get(), players[3].get(), nullptr});
    // The old class name, with its obsolete property.
    EXPECT_EQ(CClassRegistry::GetInstance().FindClass("CGiveMoneyAction"), CGiveMoneyToAllPlayersAction::GetStaticClassInfo());
    auto give = Make<CGiveMoneyToAllPlayersAction>("CGiveMoneyAction", "Give to=Everybody\nValue to give=100\n");
    // All four arguments are null: the receivers come from the player list, not from the character
    // passed in.
    EXPECT_TRUE(give->Execute(nullptr, nullptr, nullptr, nullptr));
    // Starting amounts 0, 1 and 2 become 100, 101 and 102. The different starts show that the
    // value is added to each purse, neither shared out nor written over it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MoneyOf(players[i].get()), 100.0f + static_cast<float>(i)) << i;
    EXPECT_EQ(MoneyOf(players[3].get()), 0.0f);
    EXPECT_EQ(LastLine(), "Received 100 gold pieces");
}

}  // namespace
