// The landscape AI on a map's terrain: the rate and the carried fraction, the three stop rules,
// the limits, the oval's points and a shape larger than the terrain.

#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/entities/ai/LandscapeAI.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

// Thirty steps make one second. The default rate of 40 then gives 1.33 units a step, which is why
// a fraction has to be carried.
constexpr float kStep = 1.0f / 30.0f;

// A 640 x 640 map (11 x 11 points, all at 0) with a part at (320, 320), point (5, 5).
class LandscapeAITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points lie 64 pixels apart, with one on either edge: 640 / 64 + 1 = 11, and the part at
        // 320 sits on point 320 / 64 = 5.
        ASSERT_TRUE(m_map.SetSize(640, 640));
        m_part = new CSimpleLayerPart;
        m_part->ResetToDefaults();
        m_part->SetPosition(320.0f, 320.0f);
        m_map.AddLayerPart(m_part);
    }

    // Adds to the AIs already on the part. An earlier one keeps moving points for as long as its
    // own rate is above 0.
    CLandscapeAI* Attach(const std::string& lines)
    {
        auto* ai = new CLandscapeAI;
        EXPECT_TRUE(LoadText(*ai, "CLandscapeAI\r\n{\r\n" + lines + "}\r\n"));
        m_part->AddAI(ai);
        return ai;
    }

    CPlasmaTileMap& Terrain() { return *m_map.GetSaveData().GetTerrain(); }
    std::uint32_t   At(std::uint32_t column, std::uint32_t row) { return Terrain().GetElevation(column, row); }
    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i) m_part->UpdateAIs(kStep);
    }

    CLayer            m_map;
    CSimpleLayerPart* m_part = nullptr;
};

TEST_F(LandscapeAITest, ARateOfFortyMovesAboutFortyUnitsASecondInWholeSteps)
{
    CLandscapeAI* ai = Attach("");
    std::uint32_t previous = At(5, 5);
    for (int step = 0; step < 30; ++step) {
        Run(1);
        // Steps of 1.33 units move the point by 1, 1 and then 2 as the fraction adds up. The
        // subtraction is unsigned, so a point that sank would wrap to a huge value and fail too.
        EXPECT_LE(At(5, 5) - previous, 2u) << "step " << step;
        previous = At(5, 5);
    }
    // 30 steps of 1.33 make 40, but rounding may leave the last unit in the leftover, so 39 passes
    // as well.
    EXPECT_GE(At(5, 5), 39u);
    EXPECT_LE(At(5, 5), 40u);
    EXPECT_GE(ai->GetLeftoverError(), 0.0f);
    EXPECT_LT(ai->GetLeftoverError(), 1.0f);
    EXPECT_EQ(At(4, 5), 0u) << "outside the 32 x 32 rectangle";
    EXPECT_EQ(At(6, 6), 0u);
}

TEST_F(LandscapeAITest, StopRules)
{
    // Points (5, 5) and (6, 5): a 100 x 10 rectangle from x = 270 to 370.
    const std::string shape = "\tWidth=100\r\n\tHeight=10\r\n\tTarget Elevation=10\r\n\tChange Rate=60\r\n";
    // The neighbour starts at the target, so the very first step meets the "any point" rule.
    Terrain().SetElevation(6, 5, 10);
    CLandscapeAI* any = Attach(shape);
    Run(1);
    EXPECT_EQ(any->GetChangeRate(), 0.0f) << "one point is at the target";
    EXPECT_GT(At(5, 5), 0u) << "the step still moves the others";

    // Point (5, 5) stands at 2 after the first AI's step. Four more steps of 2 bring it to 10, and
    // the next one changes nothing and ends the loop; the limit of 100 guards against a rate that
    // never drops.
    CLandscapeAI* all = Attach(shape + "\tStop When=All Points Reach Target\r\n");
    int steps = 0;
    while (all->GetChangeRate() > 0.0f && steps < 100) Run(1), ++steps;
    EXPECT_EQ(At(5, 5), 10u);
    EXPECT_EQ(all->GetChangeRate(), 0.0f) << "a step that changed nothing stopped it";

    // The shape text already holds a target of 10; the later line replaces it. Going from 10 to 20
    // takes five steps of 2, as does the way back from 30, so ten steps suffice.
    CLandscapeAI* never = Attach(shape + "\tStop When=Never\r\n\tTarget Elevation=20\r\n");
    all->SetPropertyFromText("Change Rate", "0", nullptr);
    Run(10);
    EXPECT_EQ(At(5, 5), 20u);
    Terrain().SetElevation(5, 5, 30);
    Run(10);
    EXPECT_EQ(At(5, 5), 20u) << "pulled back";
    EXPECT_GT(never->GetChangeRate(), 0.0f);
}

TEST_F(LandscapeAITest, PointsOutsideTheLimitsNeverMoveNorCount)
{
    // 200 lies above both the limit and the default target of 127, so without the limit this point
    // would be pulled down.
    Terrain().SetElevation(5, 5, 200);
    CLandscapeAI* ai = Attach("\tDo Not Modify If GreaterThan=150\r\n\tStop When=All Points Reach Target\r\n");
    Run(1);
    EXPECT_EQ(At(5, 5), 200u);
    EXPECT_EQ(ai->GetChangeRate(), 0.0f) << "nothing changed";
}

TEST_F(LandscapeAITest, AnOvalCoversItsPointsAndAHugeShapeStaysOnTheTerrain)
{
    // Width 128, height 64: dx^2 + (2 dy)^2 <= 96^2.
    Attach("\tShape=Oval\r\n\tWidth=128\r\n\tHeight=64\r\n\tStop When=Never\r\n");
    Run(1);
    std::set<std::pair<std::uint32_t, std::uint32_t>> moved;
    for (std::uint32_t row = 0; row < 11; ++row)
        for (std::uint32_t column = 0; column < 11; ++column)
            if (At(column, row) != 0) moved.insert({column, row});
    // One column away, 64^2 = 4096 is within 96^2 = 9216; two columns away, 128^2 = 16384 is not.
    // One row away, (2 * 64)^2 = 16384 is outside too.
    EXPECT_EQ(moved, (std::set<std::pair<std::uint32_t, std::uint32_t>>{{4, 5}, {5, 5}, {6, 5}}));

    Attach("\tWidth=99999\r\n\tHeight=99999\r\n\tStop When=Never\r\n");
    Run(1);
    // The oval's AI is still running but does not reach the corners, so their change comes from
    // the huge shape.
    EXPECT_NE(At(10, 10), 0u) << "the whole terrain, clamped";
    EXPECT_NE(At(0, 0), 0u);
}

}  // namespace
