/*
 * Checks how characters collide, aim, remember their places and send their team. The fixture sets
 * up the sine tables, a "Walker" model and a map; Place puts a character with a small box on that
 * map, and WalkRight moves one through repeated updates. Characters that were placed are deleted
 * through the map, the others by the test that made them.
 */
#include "rpg/core/maths/MathTables.h"
#include "rpg/session/net/MessageBlock.h"
#include "rpg/world/Layer.h"
#include "rpg/world/entities/EntityAnimatedUpperBody.h"
#include "rpg/world/entities/EntityFlying.h"
#include "rpg/world/entities/EntityStationaryCharacter.h"
#include "rpg/world/entities/EntityWalking.h"
#include "rpg/world/tests/EntityTestModels.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

namespace {

using namespace LayerPartFlags;

class Characters : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        BuildMathTables();
        AddModel("Walker", {{"Idle", 1, 1}});
        m_map.SetSize(1024, 1024);
    }
    void TearDown() override
    {
        // Deleting through the map takes each character off it as well; the base class's teardown
        // has to wait until they are gone.
        for (CLayerPart* part : m_parts) m_map.DeleteLayerPart(part);
        EntityModels::TearDown();
    }
    template <typename Character>
    Character* Place(float x, float y)
    {
        Character* character = Make<Character>("Walker").release();
        const CPoly2D box = MakeBoxPolygon(-5.0f, -5.0f, 5.0f, 5.0f);
        // The box is given to the model, which is shared, so each Place sets the same shape again.
        character->SetBoundsPolygon(&box);
        // A character has to be collideable to be run into and to try to collide itself before it
        // stops at another.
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
            // Given anew each time, because a collision may have ended the movement. At 1/30
            // second an update moves 2 pixels.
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
    // 120 updates are 240 pixels, far beyond the other walker at 200.
    EXPECT_GT(first->GetX(), 210.0f) << "walked through the other walker";

    auto* guard = Place<CEntityStationaryCharacter>(200.0f, 300.0f);
    auto* third = Place<CEntityWalking>(100.0f, 300.0f);
    WalkRight(*third, 120);
    EXPECT_LT(third->GetX(), 190.0f);
    // The boxes meet at x = 200 - 5 - 5 = 190; the window of 5 pixels below that allows for the
    // step in which the walker stops.
    EXPECT_GT(third->GetX(), 185.0f);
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
    // A quarter turn moves the 10 forward onto the y axis, where the vertical scale of about 0.713
    // leaves 7.13.
    EXPECT_NEAR(offset->y, 7.127659f, 0.001f);

    character->SetPosition(12.0f, 34.0f);
    character->RememberHomePosition();
    EXPECT_EQ(character->GetHomePosition().x, 12.0f);
    EXPECT_EQ(character->GetHomePosition().y, 34.0f);
}

TEST(CharacterTeamField, TeamsTravelClampedInTwoOrThreeBits)
{
    const struct {
        std::int32_t team;
        std::int32_t read;
        // Expected width of one field: two bits while the team is 0 to 2, three otherwise.
        std::uint32_t bits;
    } cases[] = {{0, 0, 2}, {1, 1, 2}, {2, 2, 2}, {3, 3, 3}, {-1, -1, 3}, {7, 3, 3}, {-5, -1, 3}};
    for (const auto& c : cases) {
        CMessageBlock block;
        // Eight fields fill as many bytes as one field has bits.
        for (int i = 0; i < 8; ++i) WriteTeamField(block, c.team);
        EXPECT_EQ(block.GetSize(), c.bits) << c.team;
        // Only the first of the eight equal fields is read back; values beyond -1 to 3 return as
        // the nearer limit.
        EXPECT_EQ(ReadTeamField(block), c.read) << c.team;
    }
}

TEST_F(Characters, UpperBodyFacesWhereItsCharacterAims)
{
    auto* character = Place<CEntityWalking>(100.0f, 100.0f);
    auto* body = Make<CEntityAnimatedUpperBody>("Walker").release();
    // The body takes its facing from the character it is a child of, so it is added before the
    // angles are read.
    character->AddChild(body);
    character->SetMovingAngle(1.0f, true);
    character->SetAimingAngle(2.0f, false);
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
        // Moving first, aiming second: a walker has no upper body, so its movement follows the
        // later aim to 2.0.
        c.character->SetMovingAngle(1.0f, false);
        c.character->SetAimingAngle(2.0f, false);
        EXPECT_FLOAT_EQ(c.character->GetMovingAngle(), c.upper ? 1.0f : 2.0f) << c.upper;
    }
}
