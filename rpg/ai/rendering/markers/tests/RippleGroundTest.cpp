// Ground ripples: how far the elevation moves inside, around and beyond the growing radius, the
// band and target limits, the end of a ripple, and what the client's handler accepts.
#include "rpg/ai/rendering/markers/RippleGround.h"
#include "rpg/ai/rendering/markers/RippleGroundAction.h"
#include "rpg/ai/rendering/tests/LocalMapTest.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/script/parts/DeleteAction.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Position 640, 640 is the corner of terrain cell 10, 10 in these tests: one cell is 64 pixels.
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
            // The class query returns animated entities of every kind; an AI in slot 0 of the
            // ripple class tells the ripples apart. The slot may be empty, hence the null test
            // first.
            if (part->GetAI(0) && part->GetAI(0)->IsKindOf(CAIRippleGround::GetStaticClassInfo())) found.push_back(part);
        }
        parts.Clear();
        return found;
    }
};

TEST_F(RippleGroundTest, HalfTheTimeMovesTheCentreByHalfTheRadiusAndTheRingLess)
{
    // The target is 127, so a full 64 steps from 120 would overshoot; the cell has to stop after
    // 7.
    Terrain().SetElevation(9, 10, 120);  // 7 below the target
    Terrain().SetElevation(10, 9, 200);  // above the band
    SGroundRipple ripple;
    // Elevations above 150 are left alone, so the cell at 200 keeps its value while the one at 120
    // still moves.
    ripple.modifyAtMost = 150;
    // With ratio 1 the extent is a circle, so plain distances apply: cell 11, 11 lies sqrt(64² +
    // 64²) = 90.5 pixels out, 26.5 beyond the radius of 64.
    ripple.ratio = 1.0f;
    StartGroundRipple(m_map, 640.0f, 640.0f, ripple, nullptr);
    ASSERT_EQ(Ripples().size(), 1u);
    CLayerPart& entity = *Ripples()[0];
    EXPECT_TRUE(entity.HasFlags(LayerPartFlags::kClientSideData | LayerPartFlags::kUpdatesOnClient));
    EXPECT_FALSE(entity.HasFlags(LayerPartFlags::kCollideable));
    // Half of the ripple's time takes the radius from 0 to 64, half of its final 128, and the
    // centre rises by the same 64.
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
    // The growth was a whole number of steps, so no fraction is carried to the next update.
    EXPECT_EQ(ai.m_fLeftover, 0.0f);
}

TEST_F(RippleGroundTest, ARippleAtItsRadiusRunsItsDoneActionEveryUpdate)
{
    auto* done = new CDeleteAction;
    done->ResetToDefaults();
    done->SetTargetName("$trigger");
    // Here "$trigger" stands for the ripple entity itself, so the done action marks the very part
    // that runs it.
    StartGroundRipple(m_map, 100.0f, 100.0f, SGroundRipple{}, done);
    CLayerPart& entity = *Ripples()[0];
    // One second brings the radius to its final value. The done action waits for the next update,
    // which finds the radius already reached.
    entity.UpdateAIs(1.0f);
    EXPECT_FALSE(entity.HasFlags(LayerPartFlags::kMarkedForDeletion)) << "the last growth still moves the ground";
    // Deletion only marks the part, so the entity reference can still be read on the next line.
    entity.UpdateAIs(0.1f);
    EXPECT_TRUE(entity.HasFlags(LayerPartFlags::kMarkedForDeletion));
}

// A ripple faster than one update, and one read back with odd numbers, keeps every step and
// radius within integers: the quick one moves the ground all the way at once, a damaged one
// ends.
TEST_F(RippleGroundTest, QuickOrDamagedRipplesStayWithinTheirNumbers)
{
    // An undamaged ripple grows 128 / 30 = 4.27 pixels in this update, which gives 4 whole steps;
    // the negative radius must end up with the same 4. The value 127 is the target, reached at
    // once.
    const struct {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so each row can carry its
        // own damage.
        void (*damage)(CAIRippleGround&, CLayerPart&);
        std::uint32_t centre;  // the centre cell's elevation after one update of 1/30 s
        bool          ended;
    } cases[] = {
        {"1e-30 seconds", [](CAIRippleGround& ai, CLayerPart&) { ai.m_Ripple.seconds = 1e-30f; }, 127, false},
        {"leftover 1e38", [](CAIRippleGround& ai, CLayerPart&) { ai.m_fLeftover = 1e38f; }, 127, false},
        {"radius -1e38", [](CAIRippleGround& ai, CLayerPart&) { ai.m_fRadius = -1e38f; }, 4, false},
        {"far off the map", [](CAIRippleGround&, CLayerPart& part) { part.SetPosition(1e30f, -1e30f); }, 0, false},
        {"final radius 1e30", [](CAIRippleGround& ai, CLayerPart&) { ai.m_Ripple.finalRadius = 1e30f; }, 0, true},
    };
    for (const auto& c : cases) {
        // The terrain outlives each pass, so the cell is put back to 0; otherwise a case that
        // reached 127 would spoil the next one.
        Terrain().SetElevation(10, 10, 0);
        auto* done = new CDeleteAction;
        done->ResetToDefaults();
        done->SetTargetName("$trigger");
        StartGroundRipple(m_map, 640.0f, 640.0f, SGroundRipple{}, done);
        ASSERT_EQ(Ripples().size(), 1u) << c.name;
        CLayerPart& entity = *Ripples()[0];
        auto&       ai = static_cast<CAIRippleGround&>(*entity.GetAI(0));
        // The damage goes straight into the running AI, past the checks that HandleRippleGround
        // makes on arriving settings.
        c.damage(ai, entity);
        entity.UpdateAIs(1.0f / 30.0f);
        EXPECT_EQ(Terrain().GetElevation(10, 10), c.centre) << c.name;
        EXPECT_EQ(entity.HasFlags(LayerPartFlags::kMarkedForDeletion), c.ended) << c.name;
        EXPECT_LE(ai.m_fRadius, 2.0f * ai.m_Ripple.finalRadius) << c.name;
        // Taking the ripple off the map keeps the count at one for the next pass. It comes last
        // because ai and entity refer into the deleted part.
        m_map->DeleteLayerPart(&entity);
    }
}

TEST_F(RippleGroundTest, ClientHandlerStartsOnlySoundRipples)
{
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    // Same field order as the handler reads: x, y, elevation, seconds, radius, ratio, upper limit,
    // lower limit.
    const std::uint32_t sound[8] = {bits(640.0f), bits(640.0f), 127, bits(1.0f), bits(128.0f), bits(0.7f), 255, 0};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char*   name;
        // The "short" and "sound" rows put back field 0's own value, so their bodies differ only
        // in length.
        std::uint32_t field, value;  // replaced in the sound body
        std::uint32_t bytes;
        bool          starts;
    } cases[] = {
        {"short", 0, sound[0], 31, false},         {"NaN x", 0, bits(nan), 32, false},
        {"zero ratio", 5, bits(0.0f), 32, false},  {"huge radius", 4, bits(1e30f), 32, false},
        {"elevation 256", 2, 256, 32, false},      {"infinite seconds", 3, bits(INFINITY), 32, false},
        {"sound", 0, sound[0], 32, true},
    };
    // Ripples are not removed between cases, so the one accepted body has to stay last: a refused
    // case after it would still count 1.
    for (const auto& c : cases) {
        CMessageBlock full;
        for (std::uint32_t i = 0; i < 8; ++i) full.WriteU32(i == c.field ? c.value : sound[i]);
        CMessageBlock block;
        // Copies only the first bytes of the full body. With 31 of 32 the last field is one byte
        // short, and the handler gives up on reading it.
        block.WriteBytes(full.ReadBytes(c.bytes), c.bytes);
        CRippleGroundAction::HandleRippleGround(block);
        EXPECT_EQ(Ripples().size(), c.starts ? 1u : 0u) << c.name;
    }
}

// A session whose update runs one ripple action and ends the cut scene, for a fast forward.
class CRippleSceneSession : public CTestLayerHolder {
public:
    CRippleSceneSession() : CTestLayerHolder(800, 600) {}
    void Update(float) override
    {
        // The result is kept so that the test can tell a skipped ripple from an Update that never
        // ran.
        m_bExecuted = m_pAction->Execute(m_pMap, nullptr, nullptr, nullptr);
        // The scene ends after the ripple action, so Execute still sees the fast-forward in
        // progress.
        CEndNonInteractiveSequenceAction end;
        end.Execute(nullptr, nullptr, nullptr, nullptr);
    }

    CRippleGroundAction* m_pAction = nullptr;  // borrowed
    CLayer*              m_pMap = nullptr;     // borrowed
    bool                 m_bExecuted = false;
};

// Starts from the data folder fixture rather than the local map one, because the test builds its
// own session and map.
class RippleCutSceneTest : public DataFolderTest {};

TEST_F(RippleCutSceneTest, AFastForwardedSceneStartsNoRipple)
{
    BuildMathTables();
    CRippleSceneSession session;
    auto* map = new CLayer(session.GetBackBuffer());
    map->SetSize(2048, 2048);
    session.SetPlayerLayer(map, -1);
    auto* spot = new CSimpleLayerPart;
    spot->ResetToDefaults();
    spot->SetName("Spot");
    spot->SetPosition(640.0f, 640.0f);
    map->AddLayerPart(spot);
    CRippleGroundAction action;
    action.ResetToDefaults();
    // The target is found by name, since Execute is called here with null trigger and instigator
    // parts.
    action.m_Target = "Spot";
    session.m_pAction = &action;
    session.m_pMap = map;
    // Counts all animated entities without looking at their AIs; the simple part "Spot" is not
    // one, so only ripples add to it.
    const auto ripples = [&] {
        CObjectList parts;
        map->GetSortList().ClassQuery(parts, CEntityAnimated::GetStaticClassInfo(), 0, 0, 0);
        const std::uint32_t count = parts.GetCount();
        parts.Clear();
        return count;
    };

    auto* scene = new CNonInteractiveSequence;
    scene->ResetToDefaults();
    CNonInteractiveSequence::SetActive(scene);
    // This drives the session's Update, where the action runs; m_bExecuted confirms it.
    CNonInteractiveSequence::FastForward();
    EXPECT_TRUE(session.m_bExecuted);
    EXPECT_EQ(ripples(), 0u);
    // The same action outside the fast-forward does start a ripple, so the zero above came from
    // the skip and not from an unresolved target.
    EXPECT_TRUE(action.Execute(map, nullptr, nullptr, nullptr));
    EXPECT_EQ(ripples(), 1u);
}

}  // namespace
