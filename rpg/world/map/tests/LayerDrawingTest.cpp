// Drawing a map into changed cells only, baking still pieces into the terrain's tiles, and
// picking the part under a point.

#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/screen/DirtyCellGrid.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/parts/FreeRangePoly.h"
#include "rpg/world/render/RenderList.h"
#include "rpg/world/render/tests/DrawingTestModels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace LayerPartFlags;

// A piece that records the clip rectangle of every draw.
class CRecordingPiece : public CRenderObjectBase {
public:
    // The moving flag goes into m_bRedrawEveryFrame, which is what sorts a piece: set, it is drawn
    // each frame and kept out of the tiles; clear, it counts as still and may be baked.
    CRecordingPiece(RECT rect, bool moving) : m_rect(rect) { m_bRedrawEveryFrame = moving ? 1 : 0; }
    void Draw(CFrameInterface* frame) override
    {
        RECT clip;
        // The clip is read from the target at the moment of the draw, so each entry in m_draws
        // tells which run of cells or which tile the piece was drawn for.
        frame->GetRect(&clip);
        m_draws.push_back(clip);
    }
    void DrawHighlight(CFrameInterface*, const CColor& colour) override { m_highlights.push_back(colour); }
    void GetScreenRect(RECT& out) const override { out = m_rect; }
    bool HitTest(std::int32_t, std::int32_t) const override { return false; }

    RECT                m_rect;
    std::vector<RECT>   m_draws;
    std::vector<CColor> m_highlights;
};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class CellDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_grid.SetCellSizeLog2(6, 6);
        m_grid.SetSize(512, 512);
        m_target.Create(512, 512, 16);
        // The render lists are shared by the whole process and are given bare pointers to pieces
        // on a test's stack, so they are emptied before and after each test. An entry left over
        // would be drawn by the next test.
        GetGroundRenderList().RemoveAll();
        GetUprightRenderList().RemoveAll();
    }
    void TearDown() override
    {
        GetGroundRenderList().RemoveAll();
        GetUprightRenderList().RemoveAll();
    }
    // Draws into the 7 x 7 cells of the area 0..448, one row and column short of the 8 x 8 grid.
    // With skip set no piece is drawn, even in a changed cell.
    void DrawCells(bool skip = false)
    {
        m_map.GetSaveData().DrawInChangedCells(&m_target, m_grid, RECT{0, 0, 448, 448}, skip);
    }

    CDirtyCellGrid m_grid;
    CFrame         m_target;
    CLayer         m_map;
};

TEST_F(CellDrawing, PiecesAreDrawnOncePerRunOfChangedCellsTheyMeet)
{
    CRecordingPiece wide(RECT{10, 10, 180, 40}, false);  // over cells 0, 1 and 2 of row 0
    GetUprightRenderList().Add(&wide);

    DrawCells();
    EXPECT_TRUE(wide.m_draws.empty()) << "no changed cell";

    // Cell 1 between these two stays unchanged, so the row has two separate runs. The piece spans
    // x 10..180 and meets both, hence two draws, each clipped to its own cell rather than to the
    // piece.
    const RECT first{0, 0, 64, 64}, third{128, 0, 192, 64};
    m_grid.AddDirtyRect(&first);
    m_grid.AddDirtyRect(&third);
    DrawCells();
    ASSERT_EQ(wide.m_draws.size(), 2u);
    EXPECT_TRUE(SameRect(wide.m_draws[0], first));
    EXPECT_TRUE(SameRect(wide.m_draws[1], third));

    wide.m_draws.clear();
    DrawCells(true);
    EXPECT_TRUE(wide.m_draws.empty()) << "the map draws no pieces while told to skip them";
}

TEST_F(CellDrawing, StillGroundPiecesComeOnlyFromTheTiles)
{
    CRecordingPiece stillGround(RECT{5, 5, 20, 20}, false), movingGround(RECT{5, 5, 20, 20}, true);
    CRecordingPiece stillUpright(RECT{5, 5, 20, 20}, false);
    GetGroundRenderList().Add(&stillGround);
    GetGroundRenderList().Add(&movingGround);
    GetUprightRenderList().Add(&stillUpright);
    // No rectangle is added by hand here: the moving piece alone has to mark its cell. Its
    // rectangle 5..20 lies inside cell (0, 0), so the neighbour must stay clean.
    m_map.GetSaveData().RecordMovingObjectsChanged(m_grid);
    EXPECT_TRUE(m_grid.IsCellDirty(0, 0));
    EXPECT_FALSE(m_grid.IsCellDirty(1, 0));
    DrawCells();
    // The still ground piece is already part of the tile's pixels and is not drawn a second time.
    // The still upright one is drawn although it is baked too, because the moving piece would
    // otherwise cover it.
    EXPECT_TRUE(stillGround.m_draws.empty());
    EXPECT_EQ(movingGround.m_draws.size(), 1u);
    EXPECT_EQ(stillUpright.m_draws.size(), 1u) << "upright pieces are drawn over what moves beneath them";

    // Baking: the still pieces meeting the tile, clipped to it, in map coordinates.
    CRecordingPiece elsewhere(RECT{300, 300, 310, 310}, false);
    GetUprightRenderList().Add(&elsewhere);
    // The counts start from zero here and then add up over the three bakes below: ground and
    // upright go 1 and 1, then 1 and 2, then 2 and 2.
    for (CRecordingPiece* piece : {&stillGround, &movingGround, &stillUpright})
        piece->m_draws.clear();
    CFrame tile;
    tile.Create(64, 64, 16);
    // The last argument chooses whether still ground pieces are baked along with the upright ones.
    // The call with false further down adds a draw to the upright piece only.
    m_map.DrawStillObjectsIntoTile(&tile, 0, 0, true);
    EXPECT_EQ(stillGround.m_draws.size(), 1u);
    EXPECT_EQ(stillUpright.m_draws.size(), 1u);
    EXPECT_TRUE(movingGround.m_draws.empty());
    EXPECT_TRUE(elsewhere.m_draws.empty());
    EXPECT_TRUE(SameRect(stillUpright.m_draws[0], RECT{0, 0, 64, 64}));
    EXPECT_EQ(tile.GetXOffset(), 0) << "the tile's offset is put back";

    m_map.DrawStillObjectsIntoTile(&tile, 0, 0, false);
    EXPECT_EQ(stillGround.m_draws.size(), 1u);
    EXPECT_EQ(stillUpright.m_draws.size(), 2u);
    // The counterpart of the call before it: ground pieces only, so the upright count stays at 2.
    m_map.DrawStillGroundObjectsIntoTile(&tile, 0, 0);
    EXPECT_EQ(stillGround.m_draws.size(), 2u);
    EXPECT_EQ(stillUpright.m_draws.size(), 2u);
}

TEST_F(CellDrawing, HighlightedPiecesAreMarkedInTheHighlightColourWhereverTheyAreDrawn)
{
    CRecordingPiece moving(RECT{5, 5, 20, 20}, true), still(RECT{30, 5, 40, 20}, false), plain(RECT{5, 30, 20, 40}, true);
    // The second argument repeats the piece's moving flag and the third asks for the highlight.
    // The plain piece is never prepared and so must end with no highlight.
    moving.PrepareForLists(nullptr, true, true);
    still.PrepareForLists(nullptr, false, true);
    for (CRecordingPiece* piece : {&moving, &still, &plain}) GetUprightRenderList().Add(piece);
    const RECT first{0, 0, 64, 64};
    m_grid.AddDirtyRect(&first);
    DrawCells();
    CFrame tile;
    tile.Create(64, 64, 16);
    m_map.DrawStillObjectsIntoTile(&tile, 0, 0, false);

    const CColor& highlight = GetDefaultHighlightColour();
    // The moving piece is highlighted once, by the cell draw, since baking passes it over. The
    // still one shares the changed cell and is also baked, which makes two.
    ASSERT_EQ(moving.m_highlights.size(), 1u);
    EXPECT_EQ(moving.m_highlights[0].GetBlue(), highlight.GetBlue());
    EXPECT_EQ(still.m_highlights.size(), 2u) << "over what moves, and baked into its tile";
    EXPECT_EQ(plain.m_draws.size(), 1u);
    EXPECT_TRUE(plain.m_highlights.empty());
}

// A 320 x 256 screen over a 1024 x 1024 map, its view at the top left.
class MapDrawing : public DrawingModels {
protected:
    // The sentinel differs from the three model colours, so a pixel that still holds it counts as
    // not drawn. A drawn pixel that happened to get this very value would be missed.
    static constexpr std::uint16_t kCrate = 0x8410, kWalker = 0xF800, kMat = 0x07E0, kSentinel = 0x1234;

    void SetUp() override
    {
        DrawingModels::SetUp();
        AddModel("Crate", {{.name = "Crate", .width = 20, .height = 20, .colour = kCrate}});
        AddModel("Mat", {{.name = "Mat", .width = 40, .height = 10, .colour = kMat, .flags = SequenceRenderOnGround}});
        AddModel("Walker", {{.name = "Walk", .width = 8, .height = 8, .colour = kWalker}});
        m_screen.Create(320, 256, 16);
        // The map draws into m_screen through the pointer given here, so the screen must outlive
        // it. That is why m_screen is declared before m_map.
        m_map = std::make_unique<CLayer>(&m_screen);
        ASSERT_TRUE(m_map->SetSize(1024, 1024));
        m_map->SetViewPosition(0.0f, 0.0f);
        OpenNeutralGround(*m_map);
    }
    void TearDown() override
    {
        // The map goes first, while the models that its parts were made from still exist.
        m_map.reset();
        DrawingModels::TearDown();
    }
    template <typename Entity>
    Entity* Place(const char* model, float x, float y)
    {
        // Ownership passes to the map with release(). The returned pointer is only for the test to
        // look at or move the part and must not be deleted.
        Entity* entity = Make<Entity>(model, x, y).release();
        m_map->AddLayerPart(entity);
        return entity;
    }
    std::uint16_t PixelAt(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::uint16_t>(m_screen.GetPixel(x, y));
    }
    void FillSentinel()
    {
        // Fills the picture as one run of 320 * 256 pixels, which relies on the rows following
        // each other without padding.
        auto* pixels = reinterpret_cast<std::uint16_t*>(m_screen.GetPixels());
        std::fill(pixels, pixels + 320 * 256, kSentinel);
    }
    // The rectangle around every pixel that the last draw changed; empty when none.
    RECT ChangedArea() const
    {
        // Starts inside out, so the first changed pixel sets all four sides and an untouched
        // screen leaves left greater than right. Right and bottom are exclusive: a last changed
        // column of 255 gives 256.
        RECT area{320, 256, 0, 0};
        for (std::int32_t y = 0; y < 256; ++y)
            for (std::int32_t x = 0; x < 320; ++x)
                if (PixelAt(x, y) != kSentinel)
                    area = {std::min<LONG>(area.left, x), std::min<LONG>(area.top, y),
                            std::max<LONG>(area.right, x + 1), std::max<LONG>(area.bottom, y + 1)};
        return area;
    }
    CTerrainTiles& Tiles() { return m_map->GetSaveData().GetTerrain()->GetTiles(); }

    CFrame                  m_screen;
    std::unique_ptr<CLayer> m_map;
};

TEST_F(MapDrawing, SteadyFramesRedrawOnlyTheCellsUnderWhatMoves)
{
    Place<CEntityBase>("Crate", 60.0f, 60.0f);
    CEntityAnimated* walker = Place<CEntityAnimated>("Walker", 200.0f, 150.0f);
    // Without kStationary the walker counts as moving: it is drawn every frame and never baked.
    walker->RemoveFlags(kStationary);

    m_map->Draw();
    m_map->Draw();  // the cells changed by placing the parts are drawn a second time
    EXPECT_EQ(PixelAt(60, 50), kCrate);
    EXPECT_EQ(PixelAt(200, 146), kWalker);
    EXPECT_NE(PixelAt(300, 10), kSentinel);
    // Then the ring around the view is made ahead, a few tiles a frame, until it is ready.
    std::uint32_t bakes = 0;
    // Ends after the first frame that bakes nothing. The limit of 100 keeps a count that never
    // settles from hanging the test.
    for (int frame = 0; frame < 100 && Tiles().GetBakeCount() != bakes; ++frame) {
        bakes = Tiles().GetBakeCount();
        m_map->Draw();
    }
    EXPECT_GT(bakes, 0u);

    const CPooledAllocator& allocator = *CPooledAllocator::GetInstance();
    // Both baselines are taken only now, because the frames before this still made tiles.
    const std::uint64_t allocations = allocator.GetAllocationCount();
    const std::uint32_t pooled = CEntityBase::GetRenderObjectPoolSize();
    for (int frame = 0; frame < 3; ++frame) {
        FillSentinel();
        m_map->Draw();
        const RECT changed = ChangedArea();
        // The walker's 8 x 8 image near (200, 150) lies wholly in column 3, row 2 of the 64 pixel
        // cells, which is x 192..256 and y 128..192.
        EXPECT_TRUE(SameRect(changed, RECT{192, 128, 256, 192}))
            << "only the walker's cell, frame " << frame << ": " << changed.left << "," << changed.top << ","
            << changed.right << "," << changed.bottom;
        EXPECT_EQ(PixelAt(200, 146), kWalker);
        EXPECT_EQ(Tiles().GetBakeCount(), bakes) << "the crate stays baked";
    }
    EXPECT_EQ(allocator.GetAllocationCount(), allocations) << "steady frames allocate nothing";
    EXPECT_EQ(CEntityBase::GetRenderObjectPoolSize(), pooled);

    // The walker steps into the next cell: its old cell is drawn once more, then left alone.
    walker->SetPosition(270.0f, 150.0f);
    FillSentinel();
    m_map->Draw();
    const RECT stepped = ChangedArea();
    // The old cell 192..256 must be drawn to remove the walker and the new cell 256..320 to show
    // it, which together give 192..320. The next frame needs the new cell alone.
    EXPECT_TRUE(SameRect(stepped, RECT{192, 128, 320, 192}))
        << stepped.left << "," << stepped.top << "," << stepped.right << "," << stepped.bottom;
    EXPECT_NE(PixelAt(200, 146), kWalker);
    FillSentinel();
    m_map->Draw();
    EXPECT_TRUE(SameRect(ChangedArea(), RECT{256, 128, 320, 192}));
}

TEST_F(MapDrawing, MovingPiecesAreShadedWithTheGroundTheyCross)
{
    CEntityAnimated* walker = Place<CEntityAnimated>("Walker", 200.0f, 150.0f);
    walker->RemoveFlags(kStationary);
    CPlasmaTileMap& terrain = *m_map->GetSaveData().GetTerrain();
    m_map->Draw();
    EXPECT_EQ(PixelAt(200, 146), kWalker) << "neutral light";

    // Fog of war that nothing pushed back hides what walks there.
    terrain.EnableFogOfWar();
    // The piece itself has to be darkened: it is drawn over the tile, so black ground alone would
    // leave it showing in its own colour.
    m_map->Draw();
    EXPECT_EQ(PixelAt(200, 146), 0u) << "in the fog";
    // Opened again, the walker shows; its cell is drawn from the unshaded ground.
    terrain.DisableFogOfWar();
    std::uint32_t bakes = 0;
    for (int frame = 0; frame < 100 && Tiles().GetBakeCount() != bakes; ++frame) {
        bakes = Tiles().GetBakeCount();
        m_map->Draw();
        EXPECT_EQ(PixelAt(200, 146), kWalker);
    }
    // Fails if the loop used up its 100 frames while tiles were still being made.
    EXPECT_EQ(Tiles().GetBakeCount(), bakes);
}

TEST_F(MapDrawing, AStillPartThatChangesIsBakedAgain)
{
    CEntityBase* crate = Place<CEntityBase>("Crate", 60.0f, 60.0f);
    m_map->Draw();
    const std::uint32_t bakes = Tiles().GetBakeCount();
    crate->InvalidateScreenRect();  // a still part tells the map where it was and where it is
    // The move must come between the two calls: the first reports the old place, which can no
    // longer be read from the part once its position has changed.
    crate->SetPosition(100.0f, 60.0f);
    crate->InvalidateScreenRect();
    FillSentinel();
    m_map->Draw();
    EXPECT_GT(Tiles().GetBakeCount(), bakes);
    EXPECT_EQ(PixelAt(100, 50), kCrate);
    // x 55 was inside the old image and is left of the new one, so the tile there must have been
    // baked again without the crate.
    EXPECT_NE(PixelAt(55, 50), kCrate);
}

TEST_F(MapDrawing, PickingAnswersTheTopmostPieceUnderThePoint)
{
    CEntityBase* mat = Place<CEntityBase>("Mat", 100.0f, 100.0f);
    CEntityBase* crate = Place<CEntityBase>("Crate", 100.0f, 100.0f);
    CEntityBase* hidden = Place<CEntityBase>("Crate", 300.0f, 100.0f);
    // Without kActive the part is neither drawn nor picked, though it stays in the map.
    hidden->RemoveFlags(kActive);
    auto* area = new CFreeRangePoly;
    area->ResetToDefaults();
    for (const auto& [x, y] : {std::pair{400.0f, 400.0f}, {440.0f, 400.0f}, {440.0f, 440.0f}, {400.0f, 440.0f}})
        area->GetPolygon().AddPoint(x, y);
    area->GetPolygon().Close();
    area->AddFlags(kVisible | kActive);
    m_map->AddLayerPart(area);

    // List 0 searches everything, 1 the ground pieces and 2 the upright ones. At x 85 the point is
    // on the 40 wide mat but left of the 20 wide crate, so list 0 gives the mat and list 2
    // nothing. The area around (420, 420) lies outside the 320 x 256 screen and is still found.
    struct Case {
        POINT       point;
        int         lists;
        CLayerPart* answer;
    } cases[] = {
        {{100, 95}, 0, crate},  {{100, 95}, 1, mat},      {{100, 95}, 2, crate}, {{85, 95}, 0, mat},
        {{85, 95}, 2, nullptr}, {{300, 95}, 0, nullptr},  {{420, 420}, 0, area}, {{500, 500}, 0, nullptr},
    };
    m_map->Draw();
    EXPECT_EQ(PixelAt(100, 95), kCrate);
    EXPECT_NE(PixelAt(300, 95), kCrate) << "a part that is not active is not drawn";
    for (const Case& c : cases)
        EXPECT_EQ(m_map->FindPartAt(c.point, c.lists, nullptr, 0, 0, 0), c.answer)
            << c.point.x << "," << c.point.y << " lists " << c.lists;
    // The mat under the crate is a CEntityBase as well, so excluding that class leaves nothing at
    // this point instead of giving the mat.
    EXPECT_EQ(m_map->FindPartAt(POINT{100, 95}, 0, CEntityBase::GetStaticClassInfo(), 0, 0, 0), nullptr)
        << "the excluded class is passed over";
}

}  // namespace
