// The smoke's grid: what sources write, the step's edges and speed limit, still air, tune values
// held where they are read, and a restart that runs the same course again.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "racing/uikit/frame/Smoke.h"
#include "racing/uikit/tests/MenuTestSupport.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/view/Viewport.h"

namespace {

// The smoke is created in SetUp and let go in ReleaseWidgets, so the tests begin with their own
// grid and touch it directly, through GetCell, GetSource and the tune fields. Some tests call
// SimulationStep or ApplySource by hand; others go through Frame, which also brings in the clock.
class Smoke : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        smoke = uiRef<vlUiSmoke>(new vlUiSmoke("Smoke", 0));
        // Build runs on the root once the smoke exists, so that the smoke is part of what gets
        // built.
        fixture.root->Build();
    }
    void ReleaseWidgets() override
    {
        // The reference is still held while Destroy runs and is dropped only afterwards. The null
        // check covers a set-up that stopped before the smoke was made.
        if (smoke)
            smoke->Destroy();
        smoke.Reset();
    }
    // Every cell's temperature in the current buffer; `inside` says where `value` is expected.
    template <class Inside> void ExpectTemperatures(float value, Inside inside)
    {
        // Cells outside the expected area must be exactly 0, so this check suits only a grid that
        // was zeroed just before the source was applied.
        for (int j = 0; j < vlUiSmoke::kRows; ++j)
            for (int i = 0; i < vlUiSmoke::kColumns; ++i)
                EXPECT_EQ(smoke->GetCell(i, j).T, inside(i, j) ? value : 0.0f) << "cell " << i << ", " << j;
    }

    uiRef<vlUiSmoke> smoke;
};

TEST_F(Smoke, ASourceWritesOnlyTheInteriorCellsItCovers)
{
    // The largest finite float: multiplying it by the 18 columns gives infinity, which must not
    // reach an integer cell index.
    constexpr float kHuge = std::numeric_limits<float>::max();
    // Positions are centres in fractions of the grid. In the first case x runs from 0.45 to 0.55,
    // times 18 columns 8.1 to 9.9, so columns 8 and 9; y runs from 0.05 to 0.15, times 14 rows 0.7
    // to 2.1, so rows 0 to 2, less the edge row 0. The interior is columns 1 to 16 and rows 1 to
    // 12.
    const struct {
        const char* name;
        float       x, y, width, height;
        int         firstColumn, lastColumn, firstRow, lastRow;   // empty when first > last
    } cases[] = {
        {"low in the middle: row 0 is an edge", 0.5f, 0.1f, 0.1f, 0.1f, 8, 9, 1, 2},
        {"over the left edge", 0.0f, 0.5f, 0.2f, 0.1f, 1, 1, 6, 7},
        {"wholly on the right edge column", 0.99f, 0.5f, 0.01f, 0.1f, 1, 0, 0, -1},
        {"wholly above the grid", 0.5f, 3.0f, 0.1f, 0.1f, 1, 0, 0, -1},
        {"far off the grid", kHuge, 0.5f, 0.1f, 0.1f, 1, 0, 0, -1},
        {"not a number", std::nanf(""), 0.5f, 0.1f, 0.1f, 1, 0, 0, -1},
        {"far larger than the grid", 0.5f, 0.5f, 1e30f, 1e30f, 1, 16, 1, 12},
        {"so large that its ends overflow", 0.5f, 0.5f, kHuge, kHuge, 1, 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Zeroes what the previous case wrote; without it a case that should write nothing would
        // still show the old 2.0.
        smoke->InitGrid();
        vlUiSmoke::Source source;
        source.PosX = c.x;
        source.PosY = c.y;
        source.Widht = c.width;
        source.Height = c.height;
        source.EnableTemperature = true;
        source.Temperature = 2.0f;
        // Applied directly, without a simulation step, so no diffusion or advection can spread the
        // temperature beyond the covered cells.
        smoke->ApplySource(source);
        ExpectTemperatures(2.0f, [&](int i, int j) {
            return i >= c.firstColumn && i <= c.lastColumn && j >= c.firstRow && j <= c.lastRow;
        });
    }
}

TEST_F(Smoke, WhereSourcesOverlapTheLaterOneHolds)
{
    smoke->ThermalDiffusion = 0.0f;   // still air: the step carries the temperatures unchanged
    // Both sources cover the same rectangle, columns 7 to 10 and rows 5 to 8, with temperatures 1
    // and 2. Cell 9, 7 lies inside it: 1 would mean the first source won, 3 that they were added.
    for (int n = 0; n < 2; ++n) {
        vlUiSmoke::Source& source = smoke->GetSource(n);
        source.PosX = 0.5f;
        source.PosY = 0.5f;
        source.Widht = source.Height = 0.2f;
        source.EnableTemperature = true;
        source.Temperature = static_cast<float>(n + 1);
    }
    smoke->SimulationStep();
    EXPECT_EQ(smoke->GetCell(9, 7).T, 2.0f);
}

TEST_F(Smoke, StillAirLeavesVelocitiesAtRestAndThePictureWhereItIs)
{
    // No source is switched on here, so nothing may start a flow: even a tiny rounding drift would
    // fail the exact comparisons below.
    Frames(5);
    for (int j = 0; j < vlUiSmoke::kRows; ++j)
        for (int i = 0; i < vlUiSmoke::kColumns; ++i) {
            const vlUiSmoke::Cell& cell = smoke->GetCell(i, j);
            EXPECT_EQ(cell.u, 0.0f);
            EXPECT_EQ(cell.v, 0.0f);
            // Coordinates run from 0 at the first column to 1 at the last, hence 17 intervals for
            // 18 columns, and 13 for 14 rows. A cell at rest keeps the coordinate it started with.
            EXPECT_EQ(cell.s, static_cast<float>(i) / 17.0f);
            EXPECT_EQ(cell.t, static_cast<float>(j) / 13.0f);
        }
}

TEST_F(Smoke, MaxVelocityHoldsACellsSpeedInItsDirection)
{
    smoke->NumSamples = 0;   // no pressure: the projection leaves the speed as the advection set it
    vlUiSmoke::Source& source = smoke->GetSource(0);
    // The centre of cell 5, 5. A width of 0.01 spans only 0.18 of a column and 0.14 of a row, so
    // the source stays inside that one cell.
    source.PosX = 5.5f / 18.0f;
    source.PosY = 5.5f / 14.0f;
    source.Widht = source.Height = 0.01f;
    source.EnableVelocityX = source.EnableVelocityY = true;
    source.Velocity[0] = 0.3f;
    source.Velocity[1] = 0.4f;   // a speed of 0.5
    smoke->SimulationStep();
    const vlUiSmoke::Cell& cell = smoke->GetCell(5, 5);
    // The speed of 0.5 is cut to 0.1875 by scaling both components alike: 0.3 and 0.4 become
    // 0.1125 and 0.15, which keeps the 0.6 to 0.8 direction. Clamping each component by itself
    // would turn the flow. The test sets no MaxVelocity, so the figure depends on the smoke's
    // starting value.
    EXPECT_NEAR(std::sqrt(cell.u * cell.u + cell.v * cell.v), 0.1875f, 1e-6f);
    EXPECT_NEAR(cell.u / 0.1875f, 0.6f, 0.01f);
    EXPECT_NEAR(cell.v / 0.1875f, 0.8f, 0.01f);
}

TEST_F(Smoke, TuneValuesAreHeldWhereTheyAreRead)
{
    // Source 0 gets values near the float limit with opposite signs, to show that both ends are
    // clamped; source 1 stays within the limits as a control.
    content.Tune("en", "Smoke",
                 "Smoke.NumberOfSimulationIterationsPerFrame 100000000\nSmoke.NumSamples 100000000\n"
                 "Smoke.MaxVelocity 3e38\nSmoke.Source.0.Velocity 3e38 -3e38\nSmoke.Source.0.EnableVelocityX 1\n"
                 "Smoke.Source.0.EnableVelocityY 1\nSmoke.Source.0.PosX 0.5\nSmoke.Source.0.PosY 0.5\n"
                 "Smoke.Source.1.Velocity 0.25 -0.5\n");
    smoke->LoadTune();
    // The limits are seen straight after LoadTune, before any step has run, so the getters already
    // give the held values.
    EXPECT_EQ(smoke->GetIterationsPerFrame(), vlUiSmoke::kMaxIterationsPerFrame);
    EXPECT_EQ(smoke->GetNumSamples(), vlUiSmoke::kCells);
    EXPECT_EQ(smoke->GetMaxVelocity(), vlUiSmoke::kVelocityLimit);
    // A source blows no faster than the grid's speed limit.
    EXPECT_EQ(smoke->GetSource(0).Velocity[0], vlUiSmoke::kCellSize * vlUiSmoke::kVelocityLimit);
    // The lower bound mirrors the upper one, so a negative velocity keeps its sign when it is
    // held.
    EXPECT_EQ(smoke->GetSource(0).Velocity[1], -vlUiSmoke::kCellSize * vlUiSmoke::kVelocityLimit);
    // Values inside the limits are kept as read.
    EXPECT_EQ(smoke->GetSource(1).Velocity[0], 0.25f);
    EXPECT_EQ(smoke->GetSource(1).Velocity[1], -0.5f);
    EXPECT_TRUE(Printed("vlUiSmoke: 100000000 simulation steps per frame held to 32"));
    EXPECT_TRUE(Printed("vlUiSmoke: source 0's velocity held to"));
    // One real frame with the held values: the iteration count is now 32 rather than 100000000, so
    // the frame ends, and the flow must stay finite.
    Frame();
    for (int j = 0; j < vlUiSmoke::kRows; ++j)
        for (int i = 0; i < vlUiSmoke::kColumns; ++i)
            ASSERT_TRUE(std::isfinite(smoke->GetCell(i, j).u)) << "cell " << i << ", " << j;
}

TEST_F(Smoke, NoTuneValueTurnsTheGridToInfinities)
{
    // A warm, rising source in the middle, and one tune value the step could not hold before.
    const char* const kSource = "Smoke.NumSamples 8\nSmoke.Source.0.PosX 0.5\nSmoke.Source.0.PosY 0.3\n"
                                "Smoke.Source.0.Widht 0.2\nSmoke.Source.0.Height 0.2\n"
                                "Smoke.Source.0.EnableTemperature 1\nSmoke.Source.0.Temperature 1\n"
                                "Smoke.Source.0.EnableVelocityX 1\nSmoke.Source.0.EnableVelocityY 1\n";
    // Each tune string is appended to kSource. Where a case repeats a key, such as the temperature
    // or NumSamples, it counts on the later line winning.
    const struct {
        const char* name;
        const char* tune;
    } cases[] = {
        {"a huge over-relaxation", "Smoke.Relaxation 1e30\n"},
        {"an over-relaxed sweep", "Smoke.Relaxation 1.0\n"},
        {"a huge source temperature", "Smoke.Source.0.Temperature 3e38\n"},
        {"a fast diffusion", "Smoke.ThermalDiffusion 1.0\n"},
        {"a fast viscosity", "Smoke.Viscosity 1e6\n"},
        {"a huge top temperature", "Smoke.TemperatureTop 3e38\n"},
        {"a huge buoyancy", "Smoke.ThermalBuoyancy 3e38\nSmoke.TemperatureAmbient -3e38\n"},
        {"a source faster than a cell a step", "Smoke.Source.0.Velocity 2 2\n"},
        {"everything at its limit",
         "Smoke.Relaxation -1e30\nSmoke.Viscosity 1e30\nSmoke.ThermalDiffusion 1e30\nSmoke.ThermalBuoyancy 1e30\n"
         "Smoke.MaxVelocity 1e30\nSmoke.TemperatureBottom 1e30\nSmoke.TemperatureLeft -1e30\n"
         "Smoke.Source.0.Temperature -1e30\nSmoke.Source.0.Velocity 1e30 1e30\nSmoke.NumSamples 1000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        content.Tune("en", "Smoke", std::string(kSource) + c.tune);
        smoke->LoadTune();
        // Starts the grid afresh after the new values are read, so that a case doesn't begin from
        // the flow the previous one left.
        smoke->Restart();
        // Frames far longer than the tests' own, so that a runaway shows within a few seconds.
        datClock::SetFixedFrameTime(vlUiSmoke::kLongestStep);
        // The grid is checked after each frame, not once at the end, and ASSERT stops at the first
        // bad value, so the message names the frame and cell where the runaway began.
        for (int frame = 0; frame < 40; ++frame) {
            Frame();
            for (int j = 0; j < vlUiSmoke::kRows; ++j)
                for (int i = 0; i < vlUiSmoke::kColumns; ++i) {
                    const vlUiSmoke::Cell& cell = smoke->GetCell(i, j);
                    for (float value : {cell.T, cell.u, cell.v, cell.p, cell.s, cell.t})
                        ASSERT_TRUE(std::isfinite(value)) << "frame " << frame << ", cell " << i << ", " << j;
                }
        }
        // Puts the usual frame time back before the next case loads.
        datClock::SetFixedFrameTime(kFrameTime);
    }
}

// The smoke drawn by OpenGL, one screen pixel a texel.
class SmokePicture : public Smoke {
protected:
    void SetUp() override
    {
        // Named before the base set-up, which builds the widgets.
        driver = "gl";
        Smoke::SetUp();
        smoke->DisplayWidth = vlUiSmoke::kPictureWidth;
        smoke->DisplayHeight = vlUiSmoke::kPictureHeight;
        // With a picture of 256 by 128 texels the rectangle covers texels 38 to 89 across and 44
        // to 83 down.
        vlUiSmoke::Source& source = smoke->GetSource(0);
        source.PosX = 0.25f;
        source.PosY = 0.5f;
        source.Widht = 0.2f;
        source.Height = 0.3f;
        source.EnableColor = true;
        source.Color[0] = 1.0f;
        source.Color[1] = 0.5f;
        source.Color[2] = 0.0f;
    }
    // One frame drawn on a black screen; its picture.
    std::vector<D3DCOLOR> Drawn()
    {
        // The pixels are read after the widgets have drawn and before EndFrame closes the frame.
        // The clear gives each call the same black background, so two pictures can differ only by
        // what the smoke drew.
        PIPE.BeginFrame();
        gfxSetViewport(PIPE.DefaultViewport());
        gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        Frame();
        std::vector<D3DCOLOR> pixels = Pixels();
        PIPE.EndFrame();
        return pixels;
    }
    // Rows are 640 pixels long, the width of the screen. The alpha byte is masked off, so
    // comparisons see colour only.
    static D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, int x, int y) { return pixels[std::size_t(y) * 640 + x] & 0xFFFFFF; }
};

TEST_F(SmokePicture, StillAirRedrawsThePictureUnchanged)
{
    if (!DrawsPixels())
        GTEST_SKIP() << "no OpenGL context";
    const std::vector<D3DCOLOR> first = Drawn();   // both pictures cleared, the source painted
    // With the paint switched off, the rectangle can survive only by being carried from picture to
    // picture; repainting would hide a redraw that blurs or shifts it.
    smoke->GetSource(0).EnableColor = false;
    std::vector<D3DCOLOR> later;
    for (int frame = 0; frame < 6; ++frame)   // three redraws through the mesh
        later = Drawn();
    // The source's rectangle, shown mirrored: rows 0.35 to 0.65 of the picture from its bottom.
    EXPECT_EQ(At(first, 64, 64), 0xFF7F00u);
    EXPECT_EQ(At(first, 200, 20), 0x000000u);
    for (int y = 0; y < vlUiSmoke::kPictureHeight; ++y)
        for (int x = 0; x < vlUiSmoke::kPictureWidth; ++x)
            ASSERT_EQ(At(later, x, y), At(first, x, y)) << "pixel " << x << ", " << y;
}

TEST_F(SmokePicture, ARestartedSmokeRunsTheSameCourseFrameByFrame)
{
    vlUiSmoke::Source& source = smoke->GetSource(0);
    source.EnableTemperature = true;
    source.Temperature = 1.0f;
    source.EnableVelocityX = source.EnableVelocityY = true;
    source.Velocity[0] = 0.05f;
    source.Velocity[1] = 0.1f;
    // Six frames drawn: the picture and every cell's flow and picture coordinates.
    struct Course {
        std::vector<D3DCOLOR> picture;
        std::vector<float>    grid;
    };
    // The picture is overwritten each frame, so a course holds the last of its six pictures and
    // the grid as it stands after them.
    auto run = [this] {
        Course course;
        for (int frame = 0; frame < 6; ++frame)
            course.picture = Drawn();
        for (int j = 0; j < vlUiSmoke::kRows; ++j)
            for (int i = 0; i < vlUiSmoke::kColumns; ++i) {
                const vlUiSmoke::Cell& cell = smoke->GetCell(i, j);
                course.grid.insert(course.grid.end(), {cell.T, cell.u, cell.v, cell.p, cell.s, cell.t});
            }
        return course;
    };
    const Course first = run();
    const Course later = run();   // the smoke moves on
    // The source isn't set again after this call, so the third run can match the first only if its
    // settings outlast a restart.
    smoke->Restart();
    const Course again = run();
    // Shows that the smoke really moves between runs; if it stood still, the equality below would
    // prove nothing.
    EXPECT_NE(later.grid, first.grid);
    EXPECT_EQ(again.grid, first.grid);
    // The grid comparisons stand before the skip, so they count even where nothing can be drawn.
    if (!DrawsPixels())
        GTEST_SKIP() << "no OpenGL context: the grid ran the same course, the pictures are not drawn";
    EXPECT_NE(later.picture, first.picture);
    EXPECT_EQ(again.picture, first.picture);
}

TEST_F(SmokePicture, TheTintedCopyStretchesThePictureInsideItsSourceZones)
{
    if (!DrawsPixels())
        GTEST_SKIP() << "no OpenGL context";
    smoke->SourceZoneX = 64;   // the copy shows texels 64 to 192 across, the source's right half at its left
    // Paints the source into the picture first, since the copy is taken from it in the next frame.
    Drawn();
    PIPE.BeginFrame();
    gfxSetViewport(PIPE.DefaultViewport());
    gfxClear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    const float tint[4] = {0.5f, 1.0f, 1.0f, 1.0f};
    gfxTexture* copy = smoke->GetTintedPicture(tint);
    ASSERT_NE(copy, nullptr);
    // The tint must go into a separate texture: tinting the current picture itself would carry the
    // colour change into later redraws.
    EXPECT_NE(copy, smoke->GetCurrentPicture());
    gfxSetTexture(copy);
    // Drawn one pixel a texel from the screen's corner, so screen positions below are also
    // positions in the copy.
    gfxDrawRect2D(0, 0, 256, 128, 0, 0, 256, 128, 0xFFFFFFFFu, 0);
    gfxSetTexture(nullptr);
    const std::vector<D3DCOLOR> pixels = Pixels();
    PIPE.EndFrame();
    // Texels 38 to 89 of the picture are orange: 0 to 51 of the copy after the zone's 64 go.
    EXPECT_EQ(At(pixels, 20, 64), 0x7F7F00u);   // orange with its red halved
    // The 128 shown texels are stretched to 256, so pixel 20 shows texel 64 + 10 = 74, inside the
    // orange, and pixel 120 shows texel 124, beyond its end at 89.
    EXPECT_EQ(At(pixels, 120, 64), 0x000000u);
}

}  // namespace
