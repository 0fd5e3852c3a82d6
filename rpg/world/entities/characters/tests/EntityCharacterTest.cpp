/*
 * Checks characters on a map and alone: who blocks whom, how aim and movement angles relate, where
 * muzzle and action offsets land, and how teams and plug-ins are packed for the network. The
 * Characters fixture builds the sine tables and a "Walker" model; Place then hands a character to
 * the map, and TearDown deletes it through the map. Tests that need no map hold their character
 * themselves. The network state and the category names are global, so the tests that change them
 * put them back.
 */
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/plugins/objects/PluginForCEntityBase.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/behaviors/EntityBehaviorTurn.h"
#include "rpg/world/entities/PositionedAction.h"
#include "rpg/world/entities/characters/EntityAnimatedUpperBody.h"
#include "rpg/world/entities/characters/EntityFlying.h"
#include "rpg/world/entities/characters/EntityStationaryCharacter.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/plugins/ModelPluginHooks.h"
#include "rpg/world/tests/EntityTestModels.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

// A character's plug-in state with one value.
class CCharacterPluginState : public CPluginForCEntityBase {
    DECLARE_CLASS_INFO(CCharacterPluginState)

public:
    ~CCharacterPluginState() override { DestroyOwnFields(); }
    float m_fCharge = 0.0f;
};

IMPLEMENT_CLASS_INFO(CCharacterPluginState, CPluginForCEntityBase, 1.0f)
void CCharacterPluginState::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CFloatProperty("Charge", MemberOffset(&CCharacterPluginState::m_fCharge), 4, 0, 0.0f,
                                        nullptr, 0.0f, 0.0f));
}

// The smallest concrete placed action.
class CPlacedTestAction : public CPositionedAction {
    DECLARE_CLASS_INFO(CPlacedTestAction)
};

IMPLEMENT_CLASS_INFO(CPlacedTestAction, CPositionedAction, 1.0f)
void CPlacedTestAction::RegisterProperties(CClassInfo&) {}

namespace {

using namespace LayerPartFlags;

class Characters : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        // The offset and angle tests read the sine and cosine tables, so these are filled before a
        // character is made.
        BuildMathTables();
        AddModel("Walker", {{"Idle", 1, 1}});
        m_map.SetSize(1024, 1024);
    }
    void TearDown() override
    {
        // The characters go before the base class tears down, while the model they were made from
        // is still set up.
        for (CLayerPart* part : m_parts) m_map.DeleteLayerPart(part);
        EntityModels::TearDown();
    }
    template <typename Character>
    Character* Place(float x, float y)
    {
        // Ownership leaves the smart pointer here; from AddLayerPart on the character is deleted
        // through m_map, and m_parts only remembers which ones to delete.
        Character* character = Make<Character>("Walker").release();
        // A box reaching 5 pixels to each side, so two characters on the same row touch when their
        // centres are 10 apart.
        const CPoly2D box = MakeBoxPolygon(-5.0f, -5.0f, 5.0f, 5.0f);
        character->SetBoundsPolygon(&box);
        character->SetFlags(kActive | kCollideable | kTriesToCollide | kVisible);
        character->SetPosition(x, y);
        m_map.AddLayerPart(character);
        m_parts.push_back(character);
        return character;
    }
    // Walks the character at 60 pixels a second to the right for the updates.
    static void WalkRight(CEntityMovable& character, int updates)
    {
        for (int i = 0; i < updates; ++i) {
            // The velocity is set again before each update, so a walker that was stopped keeps
            // pushing. One update covers 60 / 30 = 2 pixels, and 120 updates cover 240 when
            // nothing is in the way.
            character.SetVelocityXY(60.0f, 0.0f);
            character.RunAIPassOne(1.0f / 30.0f);
            character.UpdateAIs(1.0f / 30.0f);
        }
    }

    CLayer                   m_map;
    std::vector<CLayerPart*> m_parts;
};

}  // namespace

TEST_F(Characters, WalkersPassThroughEachOtherButStopAtAStationaryCharacter)
{
    auto* first = Place<CEntityWalking>(100.0f, 100.0f);
    auto* second = Place<CEntityWalking>(200.0f, 100.0f);
    WalkRight(*first, 120);
    // Unhindered the walker would reach about 340; a stop at the other's box would have left it
    // near 190.
    EXPECT_GT(first->GetX(), 210.0f) << "walked through the other walker";

    auto* guard = Place<CEntityStationaryCharacter>(200.0f, 300.0f);
    auto* third = Place<CEntityWalking>(100.0f, 300.0f);
    WalkRight(*third, 120);
    // The guard's box begins at 195 and the walker's reaches 5 ahead of its centre, so contact
    // comes at 190. The lower bound shows that it walked up to the guard and was not held back
    // earlier.
    EXPECT_LT(third->GetX(), 190.0f);
    EXPECT_GT(third->GetX(), 185.0f);
    // Neither the guard that was run into nor the walker that was passed through is pushed along.
    EXPECT_EQ(guard->GetX(), 200.0f);
    EXPECT_EQ(second->GetX(), 200.0f);
}

TEST_F(Characters, DischargeOffsetTurnsWithTheAimAndHomeIsRemembered)
{
    auto character = Make<CEntityWalking>("Walker");
    character->SetPropertyFromText("LastDischargePosX", "10", nullptr);
    character->SetAimingAngle(kHalfPi, false);
    const SFloatPoint* offset = character->GetDischargeOffset();
    // Up to the sine tables' step.
    EXPECT_NEAR(offset->x, 0.0f, 0.02f);
    // The muzzle lies 10 forward. Turned by a quarter turn that is all along y, and the map's
    // vertical scale shortens it from 10 to about 7.13, as FacingOffset computes it.
    EXPECT_NEAR(offset->y, 7.127659f, 0.001f);

    character->SetPosition(12.0f, 34.0f);
    character->RememberHomePosition();
    EXPECT_EQ(character->GetHomePosition().x, 12.0f);
    EXPECT_EQ(character->GetHomePosition().y, 34.0f);
}

TEST(CharacterTeamField, TeamsTravelClampedInTwoOrThreeBits)
{
    // Teams 0 to 2 take two bits and the others three. Out of range values are clamped to -1 and
    // 3, so 7 is read as 3 and -5 as -1.
    const struct {
        std::int32_t team;
        std::int32_t read;
        std::uint32_t bits;
    } cases[] = {{0, 0, 2}, {1, 1, 2}, {2, 2, 2}, {3, 3, 3}, {-1, -1, 3}, {7, 3, 3}, {-5, -1, 3}};
    for (const auto& c : cases) {
        CMessageBlock block;
        // Eight fields fill as many bytes as one field has bits.
        for (int i = 0; i < 8; ++i) WriteTeamField(block, c.team);
        // Three-bit fields, for example, give 8 * 3 = 24 bits, which is 3 bytes. A single field
        // would not show its width, as the size counts in bytes.
        EXPECT_EQ(block.GetSize(), c.bits) << c.team;
        EXPECT_EQ(ReadTeamField(block), c.read) << c.team;
    }
}

TEST_F(Characters, UpperBodyFacesWhereItsCharacterAims)
{
    auto* character = Place<CEntityWalking>(100.0f, 100.0f);
    auto* body = Make<CEntityAnimatedUpperBody>("Walker").release();
    character->AddChild(body);
    character->SetMovingAngle(1.0f, true);
    character->SetAimingAngle(2.0f, false);
    // The two angles are kept apart from here on, so the body's 2.0 can come only from the aim and
    // not from the movement's 1.0.
    character->SetSynchAimingAndMoving(false);
    EXPECT_FLOAT_EQ(body->GetFacingAngle(), 2.0f);
}

TEST_F(Characters, StationaryAndFlyingCharactersAimApartFromWhereTheyMove)
{
    // Only a body with an upper body may aim elsewhere than it moves.
    struct {
        CEntityAnimated* character;
        bool             upper;
    } const cases[] = {
        {Place<CEntityStationaryCharacter>(100.0f, 100.0f), true},
        {Place<CEntityFlying>(300.0f, 100.0f), true},
        {Place<CEntityWalking>(500.0f, 100.0f), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.character->HasUpperBody(), c.upper);
        // The order matters: the aim is set last, so on the walker it also overwrites the moving
        // angle with 2.0, while the other two keep 1.0.
        c.character->SetMovingAngle(1.0f, false);
        c.character->SetAimingAngle(2.0f, false);
        EXPECT_FLOAT_EQ(c.character->GetMovingAngle(), c.upper ? 1.0f : 2.0f) << c.upper;
    }
}

TEST_F(Characters, PointingTheWeaponTurnsTheMuzzleRatherThanTheCentreOntoTheTarget)
{
    auto* target = Place<CEntityWalking>(100.0f, 300.0f);
    auto* shooter = Place<CEntityStationaryCharacter>(100.0f, 100.0f);
    shooter->SetPropertyFromText("LastDischargePosX", "10", nullptr);
    // The 30 to the side is what separates the two expected aims: a muzzle straight ahead of the
    // centre would lie on nearly the same line to the target.
    shooter->SetPropertyFromText("LastDischargePosY", "30", nullptr);
    const float centre = shooter->GetAngleToPart(*target, nullptr, 1.0f);
    for (const bool weapon : {false, true}) {
        // Both passes start from the same aim, so the second can't profit from the turn of the
        // first.
        shooter->SetAimingAngle(0.0f, false);
        CEntityBehaviorTurnToTarget turn;
        turn.SetPropertyFromText("Point Weapon At Target", weapon ? "1" : "0", nullptr);
        turn.SetTarget(target);
        turn.SetMaxDistToTarget(500.0f);
        // Update returns false once the turn is over; the limit of 200 keeps a turn that never
        // ends from hanging the test.
        for (int update = 0; update < 200 && turn.Update(1.0f / 30.0f, shooter); ++update) {}
        const float aim = shooter->GetAimingAngle();
        if (!weapon) {
            EXPECT_NEAR(aim, centre, 0.05f);
            continue;
        }
        // The turn stops within its tolerance of the muzzle's line, which lies off the centre's.
        EXPECT_NEAR(aim, shooter->GetAngleToPart(*target, shooter->GetDischargeOffset(), 1.0f), 0.1f);
        // Without this check an aim at the centre could pass as well, since the two lines lie
        // close together.
        EXPECT_GT(std::abs(aim - centre), 0.1f);
    }
}

TEST_F(Characters, APluginIsHandedToTheSyncedDataOnlyInANetworkGame)
{
    auto* character = Place<CEntityWalking>(100.0f, 100.0f);
    auto* plugin = new CCharacterPluginState;
    plugin->m_fCharge = 4.5f;
    *static_cast<CObject**>(character->GetOrCreateDynamicValue(EntityPluginProperty())) = plugin;

    character->PrepareSyncedData();
    EXPECT_FALSE(character->HasSyncedData()) << "a single-player game keeps the plug-in to itself";

    SetGameNetworkState(true, true);
    character->PrepareSyncedData();
    // Switched back before the assertions, as a failing ASSERT leaves the test at once and would
    // leave the network game on for later tests.
    SetGameNetworkState(false, true);
    ASSERT_TRUE(character->HasSyncedData());
    const CObject* copy = character->GetSyncedToClientDataPackage()->GetCurrentData().FindByClass(
        CCharacterPluginState::GetStaticClassInfo());
    ASSERT_NE(copy, nullptr);
    // The package holds an object of its own with the same charge, not the character's plug-in.
    EXPECT_NE(copy, plugin);
    EXPECT_EQ(static_cast<const CCharacterPluginState*>(copy)->m_fCharge, 4.5f);
}

TEST_F(Characters, ThePlaceOfAPositionedActionTurnsWithTheActorsAim)
{
    // Eight directions: a quarter turn is one of them.
    AddModel("Turner", {{"Idle", 8, 8}});
    auto actor = Make<CEntityWalking>("Turner");
    actor->SetPosition(200.0f, 100.0f);
    CPlacedTestAction action;
    // Files may still carry the older names.
    action.SetPropertyFromText("Arm Length", "10", nullptr);
    action.SetPropertyFromText("Position/Lateral Position", "0", nullptr);
    actor->SetAimingAngle(kHalfPi, false);
    SFloatPoint place;
    // With false the place is relative to the actor, with true it is on the map: 100 + 7.127659
    // gives the y of 107.127659 below.
    action.GetPosition(*actor, place, false);
    EXPECT_NEAR(place.x, 0.0f, 0.02f);
    EXPECT_NEAR(place.y, 7.127659f, 0.001f);
    action.GetPosition(*actor, place, true);
    EXPECT_NEAR(place.x, 200.0f, 0.02f);
    EXPECT_NEAR(place.y, 107.127659f, 0.001f);
}

TEST(NamedFlags, AFlagNameIsRegisteredOnFirstUseWhileABitIsFree)
{
    CStringList& names = GetCategoryDefinitions();
    names.UnloadAll();
    const std::uint32_t actor = GetOrRegisterCategoryBit("NonInteractiveSequence Actor");
    EXPECT_EQ(actor, 1u);
    EXPECT_EQ(GetOrRegisterCategoryBit("nonInteractiveSequence actor"), actor) << "names ignore case";
    // Fifteen more names beside the first fill all sixteen entries, so the next unknown name gets
    // 0, meaning no bit.
    for (int i = 1; i < 16; ++i) names.AddItem(("Category " + std::to_string(i)).c_str());
    EXPECT_EQ(GetOrRegisterCategoryBit("One Too Many"), 0u);
    // The list is global; names left in it would take bits from later users.
    names.UnloadAll();
}
