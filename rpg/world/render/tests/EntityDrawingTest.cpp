// How an entity fills the render lists: placement by height and sequence kind, cutting lines and
// sort keys, opacity and redraw flags, the pool, the screen rectangles and the pixel hit test.

#include "rpg/world/render/tests/DrawingTestModels.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/hue/HueRemapHolder.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/effects/RenderEffect.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/EntityHueRemap.h"
#include "rpg/world/render/EntityRenderObject.h"
#include "rpg/world/render/RenderList.h"

#include <gtest/gtest.h>

namespace {

using namespace LayerPartFlags;

// Tests install their models, make an entity, collect it into the two lists and read the resulting
// pieces back from there.
class EntityDrawing : public DrawingModels {
protected:
    void SetUp() override
    {
        DrawingModels::SetUp();
        // The pool is static and outlives a test, so each test starts by making its pieces
        // available again.
        CEntityBase::ResetRenderObjectPool();
    }

    // Collects the entity at the top level with an open clip rectangle.
    void Collect(CEntityBase& entity, std::uint32_t force = 0)
    {
        // Draw appends, so leftovers of an earlier call would spoil the counts. Emptying the lists
        // does not give the pieces back to the pool; the pool test relies on that.
        m_ground.RemoveAll();
        m_upright.RemoveAll();
        const std::int32_t noOffset[3] = {0, 0, 0};
        entity.Draw(&m_ground, &m_upright, &kEverywhere, force, noOffset);
    }
    static CEntityRenderObject& Piece(const CRenderList& list, std::uint32_t i)
    {
        // The cast is unchecked. It holds because these lists are filled by entity draws alone,
        // and callers assert the count before they index.
        return *static_cast<CEntityRenderObject*>(list.GetAt(i));
    }
    static RECT RectOf(const CRenderObjectBase& object)
    {
        RECT rect;
        object.GetScreenRect(rect);
        return rect;
    }

    static constexpr RECT kEverywhere = {-100000, -100000, 100000, 100000};
    CRenderList m_ground, m_upright;
};

// Right and bottom are exclusive, as usual for a RECT. EXPECT rather than ASSERT lets one failure
// report all four sides.
void ExpectRect(const RECT& rect, LONG left, LONG top, LONG right, LONG bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

TEST_F(EntityDrawing, HeightLiftsUprightFramesSlidesShadowsAndLeavesGroundFrames)
{
    // One chain: body, its shadow, a ground decal (the names share their first word).
    AddModel("Lamp", {{.name = "Lamp Body", .width = 4, .height = 10},
                      {.name = "Lamp Shadow", .width = 4, .height = 2, .flags = SequenceIsShadow},
                      {.name = "Lamp Decal", .width = 6, .height = 2, .flags = SequenceRenderOnGround}});
    auto lamp = Make<CEntityBase>("Lamp", 300.0f, 400.0f);
    // Height is separate from the position: the entity stays at y = 400, and each kind of sequence
    // applies the 100 in its own way.
    lamp->SetRenderingHeight(100);
    Collect(*lamp);

    ASSERT_EQ(m_upright.GetCount(), 2u);
    ASSERT_EQ(m_ground.GetCount(), 1u);
    // Left is 300 - 4/2 = 298, bottom is 400 - 100 = 300 and top is 300 - 10 = 290.
    ExpectRect(RectOf(Piece(m_upright, 0)), 298, 290, 302, 300);  // lifted by 100
    EXPECT_EQ(Piece(m_upright, 0).m_nX, 300);
    EXPECT_EQ(Piece(m_upright, 1).m_nX, 230);  // 70 left and 50 up
    EXPECT_EQ(Piece(m_upright, 1).m_nY, 350);
    EXPECT_TRUE(Piece(m_upright, 1).IsShadow());
    EXPECT_EQ(Piece(m_upright, 1).m_bApplyRenderEffects, 0);
    ExpectRect(RectOf(Piece(m_ground, 0)), 297, 398, 303, 400);  // height ignored
    // Chain indices 0, 1, 2 follow the sequences.
    EXPECT_EQ(Piece(m_upright, 0).m_nSortKey, 0 + 8 * 400);
    // The keys are 3200, 3201 and 3202. They use the entity's own y of 400, not the lifted 300 or
    // the shadow's 350, so height does not change the order. The factor 8 leaves room for chain
    // indices 0 to 7 before the next y begins.
    EXPECT_EQ(Piece(m_upright, 1).m_nSortKey, 1 + 8 * 400);
    EXPECT_EQ(Piece(m_ground, 0).m_nSortKey, 2 + 8 * 400);
}

TEST_F(EntityDrawing, CuttingLinesSplitTheFrameIntoStripsWithTheirOwnKeysAndLinks)
{
    // Cutting lines are relative to the hot spot. The frame covers x 85 to 115 around 100, so
    // lines at -5 and 5 cut it at 95 and 105.
    AddModel("Wall", {{.name = "Wall", .width = 30, .height = 10, .cuts = {{-5, 20}, {5, -10}}, .sortingYOffset = 3}});
    GetModelList().GetAt(FindModel("Wall"))->SetSortingY(7);
    auto wall = Make<CEntityBase>("Wall", 100.0f, 50.0f);
    Collect(*wall);

    ASSERT_EQ(m_upright.GetCount(), 3u);
    ExpectRect(RectOf(Piece(m_upright, 0)), 85, 40, 95, 50);
    ExpectRect(RectOf(Piece(m_upright, 1)), 95, 40, 105, 50);
    ExpectRect(RectOf(Piece(m_upright, 2)), 105, 40, 115, 50);
    // Strip 0 takes the sequence's sortingYOffset, the others the y of their cutting line. With
    // the entity's 50 and the model's 7 added, the keys are 8 * 60 = 480, 8 * 77 = 616 and 8 * 47
    // = 376.
    const std::int32_t lineY[3] = {3, 20, -10};
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Piece(m_upright, i).m_nSortKey, 8 * (lineY[i] + 50 + 7)) << i;
    // Strip 1 lies below strip 0: 0 links forwards to it; strip 2 lies above strip 1: back.
    EXPECT_EQ(Piece(m_upright, 0).m_pLink, &Piece(m_upright, 1));
    EXPECT_EQ(Piece(m_upright, 0).m_nDirection, 1);
    EXPECT_EQ(Piece(m_upright, 2).m_pLink, &Piece(m_upright, 1));
    EXPECT_EQ(Piece(m_upright, 2).m_nDirection, 0);
}

TEST_F(EntityDrawing, ForceOpacityAndStillnessDecideHowPiecesAreDrawn)
{
    AddModel("Box", {{.name = "Box"}});
    AddModel("Spinner", {{.name = "Spin", .flags = SequenceAutoAnimate, .frames = 4}});
    struct Case {
        const char* model;
        bool        visible;
        float       fade;
        std::uint32_t force;
        bool        stationary;
        float       opacity;
        bool        redraw;
        std::uint32_t pieces;
    } cases[] = {
        {"Box", true, 1.0f, 0, true, 1.0f, false, 1},      // still: baked, not redrawn
        {"Box", true, 0.99f, 0, true, 0.99f, true, 1},     // see-through pieces are redrawn
        {"Box", true, 1.0f, 0, false, 1.0f, true, 1},      // a moving entity
        {"Spinner", true, 1.0f, 0, true, 1.0f, true, 1},   // an auto-animated sequence
        {"Box", true, 0.3f, 1, true, 0.5f, true, 1},       // forced: at least half opaque
        {"Box", false, 1.0f, 1, true, 0.5f, true, 1},      // forced while hidden: exactly half
        {"Box", false, 1.0f, 0, true, 0.0f, false, 0},     // hidden: nothing
    };
    for (const Case& c : cases) {
        // CEntityAnimated keeps a removed kStationary when it is drawn, whereas a plain
        // CEntityBase gets the flag back, so the moving case needs this class.
        auto entity = Make<CEntityAnimated>(c.model);
        entity->SetFadeFactor(1, c.fade);
        // Make sets kVisible on each entity, so the hidden cases have to take it away afterwards.
        if (!c.visible)
            entity->RemoveFlags(kVisible);
        if (c.stationary)
            entity->AddFlags(kStationary);
        else
            entity->RemoveFlags(kStationary);
        Collect(*entity, c.force);
        ASSERT_EQ(m_upright.GetCount(), c.pieces) << c.model << " " << c.fade;
        // The list is empty here, so there is no piece 0 to look at.
        if (c.pieces == 0)
            continue;
        EXPECT_FLOAT_EQ(Piece(m_upright, 0).m_fOpacity, c.opacity) << c.model << " " << c.fade;
        EXPECT_EQ(Piece(m_upright, 0).RedrawsEveryFrame(), c.redraw) << c.model << " " << c.fade;
    }
}

TEST_F(EntityDrawing, ATintedEntityDrawsThroughItsHueRemapInsteadOfItsSequencesBlitType)
{
    AddModel("Box", {{.name = "Box"}});
    auto box = Make<CEntityAnimated>("Box");
    Collect(*box);
    ASSERT_EQ(m_upright.GetCount(), 1u);
    // Kept to show at the end that removing the remap brings back the very same blit type object.
    CBlitType* const own = Piece(m_upright, 0).m_pBlitType;

    auto* remap = new CHueRemapHolder;
    remap->ResetToDefaults();
    remap->m_settings.first.destHue = 200.0f;
    SetEntityHueRemap(*box, remap);
    // The blit type is read from the collected piece, so the entity is collected again after each
    // change of its remap.
    Collect(*box);
    ASSERT_EQ(m_upright.GetCount(), 1u);
    EXPECT_EQ(Piece(m_upright, 0).m_pBlitType, remap->GetRemapBlitType());

    SetEntityHueRemap(*box, nullptr);
    Collect(*box);
    EXPECT_EQ(Piece(m_upright, 0).m_pBlitType, own);
}

// An effect that counts how often it is put on and taken off.
class CCountingEffect : public CRenderEffect {
public:
    void WriteToBlock(CMessageBlock&, bool) const override {}
    void ReadFromBlock(CMessageBlock&) override {}
    // The entity is recorded as well as the count, so the test can check which part the context
    // named.
    void BeginRender(const SEntityDrawContext& context) override { ++applied, entity = context.entity; }
    void EndRender(const SEntityDrawContext&) override { ++undone; }

    int         applied = 0, undone = 0;
    CLayerPart* entity = nullptr;
};

TEST_F(EntityDrawing, RenderEffectsWrapTheDrawOfEveryPieceButShadows)
{
    AddModel("Lamp", {{.name = "Lamp Body"}, {.name = "Lamp Shadow", .flags = SequenceIsShadow}});
    auto lamp = Make<CEntityAnimated>("Lamp", 20.0f, 20.0f);
    // The test goes on reading the effect through this pointer after handing it over, so the lamp
    // has to live until the last check.
    auto* effect = new CCountingEffect;
    lamp->AddRenderEffect(effect);
    Collect(*lamp);
    ASSERT_EQ(m_upright.GetCount(), 2u);
    CFrame target;
    // The target has the frames' 16-bit depth and is large enough: an 8 by 8 frame at (20, 20)
    // covers (16, 12) to (24, 20).
    target.Create(64, 64, 16);
    // Effects run when a piece is drawn, not when it is collected. Two pieces are drawn but the
    // counters end at 1, because the shadow skips both calls.
    for (std::uint32_t i = 0; i < m_upright.GetCount(); ++i)
        m_upright.GetAt(i)->Draw(&target);
    EXPECT_EQ(effect->applied, 1);
    EXPECT_EQ(effect->undone, 1);
    EXPECT_EQ(effect->entity, lamp.get());
}

TEST_F(EntityDrawing, APlainEntityBecomesStationaryWhenFirstDrawn)
{
    AddModel("Box", {{.name = "Box"}});
    auto box = Make<CEntityBase>("Box");
    // Cleared first, so that finding the flag afterwards proves that drawing set it.
    box->RemoveFlags(kStationary);
    Collect(*box);
    EXPECT_TRUE(box->HasFlags(kStationary));
    auto walker = Make<CEntityAnimated>("Box");
    walker->RemoveFlags(kStationary);
    Collect(*walker);
    EXPECT_FALSE(walker->HasFlags(kStationary));
}

TEST_F(EntityDrawing, PiecesOutsideTheClipAreNotTakenFromThePool)
{
    AddModel("Box", {{.name = "Box"}});
    auto box = Make<CEntityBase>("Box", 10.0f, 10.0f);
    // The 8 by 8 frame at (10, 10) covers (6, 2) to (14, 10), so a clip starting at x = 14 shares
    // no pixel with it.
    const RECT besides{10 + 4, 0, 50, 50};  // the frame ends at x = 14 (exclusive)
    const std::int32_t noOffset[3] = {0, 0, 0};
    box->Draw(&m_ground, &m_upright, &besides, 0, noOffset);
    EXPECT_EQ(m_upright.GetCount(), 0u);
    // This clip shares exactly one pixel with the frame, (13, 9), and that is enough for the piece
    // to be collected. The first draw added nothing, so the lists need no emptying in between.
    const RECT touching{13, 9, 50, 50};
    box->Draw(&m_ground, &m_upright, &touching, 0, noOffset);
    EXPECT_EQ(m_upright.GetCount(), 1u);
}

TEST_F(EntityDrawing, BrokenChainsEndAFrame)
{
    // A sequence without frames draws nothing; two models that name each other in "Also
    // Render" are each drawn once.
    AddModel("Empty", {{.name = "Nothing", .frames = 0}});
    AddModel("Ping", {{.name = "Idle"}});  // "Idle" is the default "Seq./Default Sequence"
    AddModel("Pong", {{.name = "Idle", .colour = 0x001F}});
    // Both models are installed before either names the other. The two pairs close the loop from
    // Ping to Pong and back.
    for (const auto& [model, other] : {std::pair{"Ping", "Pong"}, std::pair{"Pong", "Ping"}})
        GetModelList().GetAt(FindModel(model))->SetPropertyFromText("Also Render", other, nullptr);

    auto empty = Make<CEntityBase>("Empty");
    Collect(*empty);
    EXPECT_EQ(m_upright.GetCount(), 0u);
    RECT rect;
    // Without a frame there is no rectangle. The call returns false, and rect, which was never
    // initialised, must not be read.
    EXPECT_FALSE(empty->GetScreenRect(rect, 0, nullptr));

    auto ping = Make<CEntityBase>("Ping");
    Collect(*ping);
    // One piece for each model: the chain stops when it comes back to Ping instead of going round
    // for ever.
    EXPECT_EQ(m_upright.GetCount(), 2u);
    EXPECT_TRUE(ping->GetScreenRect(rect, 5, nullptr));
}

TEST_F(EntityDrawing, ThePoolMakesThreeHundredAtOnceAndReusesThem)
{
    AddModel("Box", {{.name = "Box"}});
    auto box = Make<CEntityBase>("Box");
    // The first round makes the pool grow past its first 300. The later rounds show that a reset
    // lets pieces be used again, as the size would otherwise climb above 301.
    for (int frame = 0; frame < 3; ++frame) {
        CEntityBase::ResetRenderObjectPool();
        // The box has one sequence without cuts, so each call takes exactly one piece.
        for (int i = 0; i < 301; ++i)
            Collect(*box);
        EXPECT_EQ(CEntityBase::GetRenderObjectPoolSize(), 301u) << "300 at once, then one more";
    }
}

TEST_F(EntityDrawing, ScreenRectsByKind)
{
    // The body covers (95, 80) to (105, 100) and the mat (85, 96) to (115, 100). The polygon lists
    // x, y pairs relative to the position and repeats its first point to close; it spans y 98 to
    // 102.
    AddModel("Crate", {{.name = "Crate Body", .width = 10, .height = 20},
                       {.name = "Crate Mat", .width = 30, .height = 4, .flags = SequenceRenderOnGround}},
             {{"Bounds Poly", "-5, -2, 5, -2, 5, 2, -5, 2, -5, -2"}});
    auto crate = Make<CEntityBase>("Crate", 100.0f, 100.0f);
    RECT rect;
    // Kind 0 joins the body and the mat, kind 1 takes the ground frames alone and kind 2 the
    // upright ones alone.
    ASSERT_TRUE(crate->GetScreenRect(rect, 0, nullptr));
    ExpectRect(rect, 85, 80, 115, 100);
    ASSERT_TRUE(crate->GetScreenRect(rect, 1, nullptr));
    ExpectRect(rect, 85, 96, 115, 100);
    ASSERT_TRUE(crate->GetScreenRect(rect, 2, nullptr));
    ExpectRect(rect, 95, 80, 105, 100);
    const POINT offset{10, 20};
    ASSERT_TRUE(crate->GetScreenRect(rect, 2, &offset));
    ExpectRect(rect, 105, 100, 115, 120);
    // Kind 5 also takes in the bounds polygon, which moves the bottom from 100 to 102.
    ASSERT_TRUE(crate->GetScreenRect(rect, 5, nullptr));
    ExpectRect(rect, 85, 80, 115, 102);
    EXPECT_EQ(crate->GetCachedExtent().right, 115) << "a top-level entity keeps its extent";
    // Kind 4 is the single pixel at the entity's position, and kind 6 below is not known, so it
    // fails.
    ASSERT_TRUE(crate->GetScreenRect(rect, 4, nullptr));
    ExpectRect(rect, 100, 100, 101, 101);
    EXPECT_FALSE(crate->GetScreenRect(rect, 6, nullptr));
}

TEST_F(EntityDrawing, HitTestsFindCoveredPixelsOfTheChosenLists)
{
    AddModel("Crate", {{.name = "Crate Body", .width = 10, .height = 20},
                       {.name = "Crate Mat", .width = 30, .height = 4, .flags = SequenceRenderOnGround}},
             {{"Bounds Poly", "-5, -2, 5, -2, 5, 2, -5, 2, -5, -2"}});
    auto crate = Make<CEntityBase>("Crate", 100.0f, 100.0f);
    // The points are chosen to lie in one shape only: (100, 90) is above the mat, (86, 98) is left
    // of the body, and (100, 101) is below both frames but inside the polygon. Kinds -1 and 4 miss
    // even on a body pixel.
    struct Case {
        std::int32_t x, y;
        int          kind;
        bool         hit;
    } cases[] = {
        {100, 90, 0, true},  {100, 90, 2, true},  {100, 90, 1, false},  // body only
        {86, 98, 0, true},   {86, 98, 1, true},   {86, 98, 2, false},   // mat only
        {100, 79, 0, false}, {100, 101, 3, true}, {100, 103, 3, false}, // bounds polygon
        {100, 90, -1, false}, {100, 90, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crate->HitTest(c.x, c.y, c.kind), c.hit) << c.x << "," << c.y << " kind " << c.kind;
}

TEST_F(EntityDrawing, AChildsFullExtentIsNeverCached)
{
    AddModel("Box", {{.name = "Box"}});
    auto parent = Make<CEntityBase>("Box", 50.0f, 50.0f);
    // The parent gets a raw pointer, so the unique_ptr has to let go of the child first.
    auto* child = Make<CEntityBase>("Box", 5.0f, 0.0f).release();
    parent->AddChild(child);
    RECT rect;
    ASSERT_TRUE(child->GetScreenRect(rect, 5, nullptr));
    // Equal left and right mean that the extent is still empty, although the full rectangle was
    // just asked for. A top-level entity would have kept it.
    EXPECT_EQ(child->GetCachedExtent().right, child->GetCachedExtent().left);
    ASSERT_TRUE(parent->GetScreenRect(rect, 5, nullptr));
    // The child's position is relative to its parent: 50 + 5 = 55, so it covers x 51 to 59. Joined
    // with the parent's 46 to 54 this gives 46 to 59.
    ExpectRect(rect, 46, 42, 59, 50) ;
}

}  // namespace
