// Ground ripples: how far the elevation moves inside, around and beyond the growing radius, the
// band and target limits, the end of a ripple, and what the client's handler accepts.
#include "rpg/ai/rendering/RippleGround.h"
#include "rpg/ai/rendering/RippleGroundAction.h"
#include "rpg/ai/rendering/tests/LocalMapTest.h"
#include "rpg/core/objects/ObjectList.h"
#include "rpg/script/DeleteAction.h"
#include "rpg/session/net/MessageBlock.h"
#include "rpg/world/entities/EntityAnimated.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Finds ripples by looking through the map, so the tests see those started by a direct call and
// those started by the message handler alike.
class RippleGroundTest : public LocalMapTest {
protected:
    // The ripple entities on the map.
    std::vector<CLayerPart*> Ripples() const
    {
        CObjectList parts;
        m_map->GetSortList().ClassQuery(parts, CEntityAnimated::GetStaticClassInfo(), 0, 0, 0);
        std::vector<CLayerPart*> found;
        for (std::uint32_t i = 0; i < parts.GetCount(); ++i) {
            auto* part = static_cast<CLayerPart*>(parts[i]);
            // Other animated entities can turn up in the query too. Only AI slot 0 is looked at,
            // so a ripple counts only while its AI is the entity's first.
            if (part->GetAI(0) && part->GetAI(0)->IsKindOf(CAIRippleGround::GetStaticClassInfo())) found.push_back(part);
        }
        parts.Clear();
        return found;
    }
};

// Half a second brings the radius to 64 px, and at a ratio of 1 that growth gives 64 elevation
// steps. Points of the terrain lie 64 px apart with (10, 10) at 640, 640, so (11, 10) is exactly
// on the radius and (11, 11), 90.5 px away, is 26.5 px beyond it.
TEST_F(RippleGroundTest, HalfTheTimeMovesTheCentreByHalfTheRadiusAndTheRingLess)
{
    Terrain().SetElevation(9, 10, 120);  // 7 below the target
    Terrain().SetElevation(10, 9, 200);  // above the band
    SGroundRipple ripple;
    // The band ends between the two prepared elevations: 120 may still move, and stops at 127,
    // while 200 must stay.
    ripple.modifyAtMost = 150;
    ripple.ratio = 1.0f;
    StartGroundRipple(m_map, 640.0f, 640.0f, ripple, nullptr);
    ASSERT_EQ(Ripples().size(), 1u);
    // The vector is a temporary, but the reference is to the entity on the map and stays good
    // after this line.
    CLayerPart& entity = *Ripples()[0];
    EXPECT_TRUE(entity.HasFlags(LayerPartFlags::kClientSideData | LayerPartFlags::kUpdatesOnClient));
    EXPECT_FALSE(entity.HasFlags(LayerPartFlags::kCollideable));
    entity.UpdateAIs(0.5f);
    const auto& ai = static_cast<const CAIRippleGround&>(*entity.GetAI(0));
    EXPECT_EQ(ai.m_fRadius, 64.0f);
    const struct {
        std::uint32_t column, row, elevation;
        const char*   why;
    } cases[] = {
        {10, 10, 64, "the centre: every step"},        {11, 10, 64, "on the radius"},
        {11, 11, 46, "26.5 px into the ring: 64 - 18"}, {12, 10, 0, "in the ring but outside the box"},
        {9, 10, 127, "never past the target"},         {10, 9, 200, "outside the band"},
    };
    for (const auto& c : cases) EXPECT_EQ(Terrain().GetElevation(c.column, c.row), c.elevation) << c.why;
    EXPECT_EQ(ai.m_fLeftover, 0.0f);
}

// The first update uses up the whole growth, and only the next one, with nothing left to grow,
// runs the action. Deleting the trigger makes that visible, because the ripple's own entity is the
// one that gets marked.
TEST_F(RippleGroundTest, ARippleAtItsRadiusRunsItsDoneActionEveryUpdate)
{
    auto* done = new CDeleteAction;
    done->ResetToDefaults();
    done->SetTargetName("$trigger");
    StartGroundRipple(m_map, 100.0f, 100.0f, SGroundRipple{}, done);
    CLayerPart& entity = *Ripples()[0];
    entity.UpdateAIs(1.0f);
    EXPECT_FALSE(entity.HasFlags(LayerPartFlags::kMarkedForDeletion)) << "the last growth still moves the ground";
    entity.UpdateAIs(0.1f);
    EXPECT_TRUE(entity.HasFlags(LayerPartFlags::kMarkedForDeletion));
}

// With a radius of 128 px, half a second asks for about 6.4e31 steps. A float holds that, but
// converting it to an integer type would be undefined, so the count has to be limited first; the
// ground then stops at its target of 127.
TEST_F(RippleGroundTest, AGrowthBeyondTheIntegerRangeMovesTheGroundAllTheWay)
{
    SGroundRipple instant;
    instant.seconds = 1e-30f;  // the whole radius in far less than a step: more steps than any integer
    StartGroundRipple(m_map, 640.0f, 640.0f, instant, nullptr);
    ASSERT_EQ(Ripples().size(), 1u);
    Ripples()[0]->UpdateAIs(0.5f);
    EXPECT_EQ(Terrain().GetElevation(10, 10), 127u);
}

// A body is eight 32-bit fields, 32 bytes, with floats sent as their bit patterns. Each bad case
// spoils one field or cuts off the last byte.
TEST_F(RippleGroundTest, ClientHandlerStartsOnlySoundRipples)
{
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    const std::uint32_t sound[8] = {bits(640.0f), bits(640.0f), 127, bits(1.0f), bits(128.0f), bits(0.7f), 255, 0};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char*   name;
        std::uint32_t field, value;  // replaced in the sound body
        std::uint32_t bytes;
        bool          starts;
    } cases[] = {
        {"short", 0, sound[0], 31, false},         {"NaN x", 0, bits(nan), 32, false},
        {"zero ratio", 5, bits(0.0f), 32, false},  {"huge radius", 4, bits(1e30f), 32, false},
        {"elevation 256", 2, 256, 32, false},      {"infinite seconds", 3, bits(INFINITY), 32, false},
        {"sound", 0, sound[0], 32, true},
    };
    // The count covers the whole map and nothing is removed between cases, so the one case that
    // starts a ripple has to come last.
    for (const auto& c : cases) {
        CMessageBlock full;
        for (std::uint32_t i = 0; i < 8; ++i) full.WriteU32(i == c.field ? c.value : sound[i]);
        CMessageBlock block;
        block.WriteBytes(full.ReadBytes(c.bytes), c.bytes);
        CRippleGroundAction::HandleRippleGround(block);
        EXPECT_EQ(Ripples().size(), c.starts ? 1u : 0u) << c.name;
    }
}

}  // namespace
