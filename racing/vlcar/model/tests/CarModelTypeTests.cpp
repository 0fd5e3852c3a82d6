// The car model type: its name, its body and wheel levels filled from the models that exist,
// the right wheel of a pair reusing the left one's, and the panels' states and models.

#include "racing/vlcar/model/CarModelType.h"

#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/texture/Texture.h"

#include "racing/zel/src/gfx/model/tests/ModelTestSupport.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/gfx/texture/tests/GreyTarga.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

// Runs the car model type against small model, pivot and texture files written to a scratch
// folder, so each test decides exactly which files exist. A test first writes its files, then
// calls the load helper, and compares the model pointers the type hands out: equal pointers mean
// that one level, wheel or panel borrowed the model of another. The fixture owns the single type
// under test, so a second load replaces the first. Panel state and paint are changed on the loaded
// type itself and read back through the same lookups.
class CarModelTypeTest : public ModelTest {
protected:
    // The type goes first, while the model fixture it was loaded under is still set up. The pivots
    // are cached beyond one type, and several tests reuse the name "vp_test", so the cache is
    // emptied between tests.
    void TearDown() override
    {
        type.reset();
        ClearPivotCache();
        ModelTest::TearDown();
    }
    // A one-triangle model, with its texture when one is named.
    void Model(const std::string& name, const std::string& texture = "") const
    {
        // Three corners, one material and one rigid packet are all that is needed, since the tests
        // compare which model was loaded and not its shape.
        ModelText text;
        text.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0).Material("paint", 1, texture);
        text.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
        WriteModel(name, text.Text());
    }
    // An identity pivot "geometry/<car>_<pivot>.mtx".
    void Pivot(const std::string& car, const std::string& pivot) const
    {
        Bytes bytes;
        // Twelve floats: the three axes of the identity, then a zero position. Each is written as
        // its 32-bit pattern, because the file is binary.
        for (float v : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f})
            bytes.u32({std::bit_cast<std::uint32_t>(v)});
        std::filesystem::create_directories(scratch.Path() / "geometry");
        scratch.WriteFile("geometry/" + car + "_" + pivot + ".mtx", bytes.data(), bytes.size());
    }
    // A 2 x 2 grey Targa.
    void Texture(const std::string& name) const
    {
        const std::string tga = GreyTarga2x2();
        std::filesystem::create_directories(scratch.Path() / "texture");
        scratch.WriteFile("texture/" + name + ".tga", tga.data(), tga.size());
    }
    vlCarModelType& Load(const char* car, bool damage, bool high, bool onePiece = false)
    {
        // Assigning the new type destroys the previous one before the new files are read. A
        // reference or model pointer kept from an earlier call must not be used after this.
        type = std::make_unique<vlCarModelType>();
        type->Load("model", car, damage, high, onePiece);
        return *type;
    }
    std::unique_ptr<vlCarModelType> type;
};

TEST_F(CarModelTypeTest, NameTellsDetailAndDamage)
{
    // The arguments are car, damage, high. High detail adds "_high", its absence adds nothing, and
    // the damage part is present either way.
    EXPECT_EQ(vlCarModelType::Key("vp_test", false, true), "vp_test_high_nodmg");
    EXPECT_EQ(vlCarModelType::Key("vp_test", true, true), "vp_test_high_dmg");
    EXPECT_EQ(vlCarModelType::Key("vp_test", false, false), "vp_test_nodmg");
    EXPECT_EQ(Load("vp_test", false, true).Name(), "vp_test_high_nodmg");
}

TEST_F(CarModelTypeTest, EveryBodyLevelTakesTheOnlyBodyThereIs)
{
    // "_l" is level 2; the levels run 0 to 3 as "_h", "_m", "_l" and "_vl".
    Model("vp_test_body_l");
    for (bool high : {true, false}) {
        const vlCarModelType& loaded = Load("vp_test", true, high);
        ASSERT_NE(loaded.Body(2), nullptr);
        for (int level = 0; level < vlCarModelType::kLevels; ++level)
            EXPECT_EQ(loaded.Body(level), loaded.Body(2)) << "high " << high << " level " << level;
        // Level 4 is one past the coarsest, and it gives null like a negative level instead of the
        // nearest body.
        EXPECT_EQ(loaded.Body(4), nullptr);
        EXPECT_EQ(loaded.Body(-1), nullptr);
    }
}

TEST_F(CarModelTypeTest, BodyLevelsFillFromCoarserThenFiner)
{
    Model("vp_test_body_h");
    Model("vp_test_body_vl");
    const vlCarModelType& high = Load("vp_test", false, true);
    const gfxModel*       veryLow = high.Body(3);
    EXPECT_NE(high.Body(0), veryLow);
    // Low and medium take the very-low body first.
    EXPECT_EQ(high.Body(1), veryLow);
    EXPECT_EQ(high.Body(2), veryLow);
    // Without high detail the high body is never read.
    const vlCarModelType& low = Load("vp_test", false, false);
    // The "_h" file is still on disk here, yet level 0 ends up with the very-low body.
    EXPECT_EQ(low.Body(0), low.Body(3));
    EXPECT_EQ(low.OnePieceBody(), nullptr);
}

TEST_F(CarModelTypeTest, OnePieceBodyWithoutHighDetail)
{
    Model("vp_test_body_one_m");
    Model("vp_test_body_l");
    const vlCarModelType& loaded = Load("vp_test", false, false, true);
    EXPECT_NE(loaded.OnePieceBody(), nullptr);
    // Level 1 has no "_m" body of its own and falls back to "_l"; the one-piece body is kept apart
    // and does not fill that gap.
    EXPECT_NE(loaded.OnePieceBody(), loaded.Body(1));
}

TEST_F(CarModelTypeTest, WheelPairsShareTheLeftWheelExceptOnTwoWheelers)
{
    struct Case {
        const char* car;
        int         pivots;
        bool        shared;
    } cases[] = {{"vp_car", 4, true}, {"vp_bike", 2, false}};
    for (const Case& c : cases) {
        // Each wheel gets its own low model, so sharing on the four-wheeler comes from the pairing
        // and not from a missing file.
        for (int i = 0; i < c.pivots; ++i) {
            Pivot(c.car, "whl" + std::to_string(i));
            Model(std::string(c.car) + "_whl" + std::to_string(i) + "_l");
        }
        const vlCarModelType& loaded = Load(c.car, false, true);
        EXPECT_EQ(loaded.WheelCount(), c.pivots) << c.car;
        EXPECT_EQ(loaded.Wheel(0, 0) == loaded.Wheel(1, 0), c.shared) << c.car;
        // Every level of a wheel with only its low model is that model.
        for (int level = 0; level < vlCarModelType::kLevels; ++level)
            EXPECT_EQ(loaded.Wheel(1, level), loaded.Wheel(1, 2)) << c.car << " level " << level;
    }
}

TEST_F(CarModelTypeTest, AWheelWithoutModelsTakesNoSlot)
{
    // All four pivots exist, but only wheel 2 has a model, so the slot count follows the models
    // and not the pivots.
    for (int i = 0; i < 4; ++i)
        Pivot("vp_test", "whl" + std::to_string(i));
    Model("vp_test_whl2_m");
    const vlCarModelType& loaded = Load("vp_test", false, true);
    // Wheel 2 fills slot 0, and slot 1 reuses it.
    EXPECT_EQ(loaded.WheelCount(), 2);
    EXPECT_NE(loaded.Wheel(0, 1), nullptr);
    EXPECT_EQ(loaded.Wheel(1, 1), loaded.Wheel(0, 1));
    EXPECT_EQ(loaded.Wheel(2, 1), nullptr);
}

TEST_F(CarModelTypeTest, ExplosionKnocksOffTheFrontPanelsAndRepairRestoresThem)
{
    Model("vp_test_pnl_bmp_frt_udmg_h");
    Model("vp_test_pnl_bmp_frt_dmg_m");
    Model("vp_test_pnl_top_udmg_m");
    vlCarModelType& loaded = Load("vp_test", true, true);
    // Panel 0 is the front bumper and panel 10 the roof; the second argument is the level, 0 for
    // high and 1 for medium.
    const gfxModel* intact = loaded.GetPanelModel(0, 0);
    ASSERT_NE(intact, nullptr);
    // The missing medium model takes the high one, and the other way round.
    EXPECT_EQ(loaded.GetPanelModel(0, 1), intact);
    EXPECT_EQ(loaded.GetPanelModel(10, 0), loaded.GetPanelModel(10, 1));

    loaded.SetAllPanelsDamaged();
    EXPECT_TRUE(loaded.Exploded());
    for (int panel = 0; panel < vlCarModelType::kPanels; ++panel)
        EXPECT_EQ(loaded.PanelState(panel), panel < 4 ? vlCarModelType::kKnockedOff : vlCarModelType::kDamaged)
            << "panel " << panel;
    // A knocked-off panel still has a model, the damaged one. Only its "_dmg_m" file exists, so
    // level 0 borrows it from level 1.
    const gfxModel* damaged = loaded.GetPanelModel(0, 0);
    EXPECT_NE(damaged, nullptr);
    EXPECT_NE(damaged, intact);
    // Without its damaged model the roof shows none.
    EXPECT_EQ(loaded.GetPanelModel(10, 0), nullptr);

    loaded.RepairPanels();
    EXPECT_FALSE(loaded.Exploded());
    EXPECT_EQ(loaded.PanelState(0), vlCarModelType::kIntact);
    EXPECT_EQ(loaded.GetPanelModel(0, 0), intact);
}

TEST_F(CarModelTypeTest, DamageMaterialsDrawAfterThePaintOnlyWhileTheCarLoads)
{
    Texture("vp_scuff");
    Texture("vp_coat");
    ModelText text;
    text.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0);
    // The "_dmg" ending is on the material's name, not on its texture. The scuff comes first in
    // the file, so finding it second proves that it was moved.
    text.Material("vp_scuff_dmg", 1, "vp_scuff").Material("vp_coat", 1, "vp_coat");
    text.Packet(RigidPacket(3, 1, "tri 0 1 2\n")).Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
    WriteModel("vp_test_body_l", text.Text());
    WriteModel("vp_other", text.Text());
    // Both sides of the later check are pointers, so it compares addresses: the very same pointer
    // has to be put back, not just equal text.
    const char* const earlier = "_last";
    gfxModelDrawLastSuffix = earlier;

    const gfxModel& body = *Load("vp_test", true, true).Body(2);
    ASSERT_EQ(body.packetListCount, 2);
    EXPECT_STREQ(body.shaders[0]->texture0->name, "vp_coat");
    EXPECT_STREQ(body.shaders[1]->texture0->name, "vp_scuff");
    // The loader's own setting is back: a model loaded after the car keeps its file's order.
    EXPECT_EQ(gfxModelDrawLastSuffix, earlier);
    gfxModel* other = gfxModel::Get("vp_other");
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->shaders[0]->texture0->name, "vp_scuff");
    gfxModel::Release(other);
}

TEST_F(CarModelTypeTest, PanelsOutOfRangeOrBadStatesAreRefused)
{
    Model("vp_test_pnl_hd_udmg_h");
    vlCarModelType& loaded = Load("vp_test", false, true);
    // kPanels is one past the last panel, so the two values test both ends of the range.
    for (int panel : {-1, vlCarModelType::kPanels})
        EXPECT_EQ(loaded.GetPanelModel(panel, 0), nullptr) << panel;
    loaded.SetPanelState(3, 7);
    loaded.SetPanelState(11, 1);
    EXPECT_EQ(loaded.PanelState(3), vlCarModelType::kIntact);
    // Without damage the damaged panel looks intact.
    loaded.SetPanelState(3, vlCarModelType::kDamaged);
    EXPECT_EQ(loaded.GetPanelModel(3, 0), loaded.GetPanelModel(3, 1));
    // Two null models would also compare equal, so this shows that the hood's model was really
    // found.
    EXPECT_NE(loaded.GetPanelModel(3, 0), nullptr);
}

TEST_F(CarModelTypeTest, PaintVariantsFollowTheTextureNameWithoutItsLetter)
{
    for (const char* name : {"vp_paint-a", "vp_paint-b", "vp_paint-d", "vp_glass"})
        Texture(name);
    // The body names its second variant; the glass has no variants.
    Model("vp_test_body_l", "vp_paint-b");
    Model("vp_test_body_vl", "vp_glass");
    vlCarModelType& loaded = Load("vp_test", false, true);
    const vlCarPaint& paint = loaded.Paint();
    // The glass texture has no "-a" style ending, so it adds no entry.
    ASSERT_EQ(paint.TextureCount(), 1);
    EXPECT_EQ(paint.Name(0), "vp_paint");
    // "-c" is missing: "-d" is never read.
    EXPECT_EQ(loaded.PaintVariantCount(), 2);

    const gfxShader& shader = *loaded.Body(2)->shaders[0];
    // Copied as text, because applying a paint swaps the texture that the shader points to.
    const std::string own = shader.texture0->name;
    const struct {
        int         variant;
        // Variants count from 1, so 2 is "-b", which is also the body's own texture. 0, 3 and -1
        // lie outside the two variants and show the own texture.
        std::string shown;
    } kCases[] = {{1, "vp_paint-a"}, {2, "vp_paint-b"}, {0, own}, {3, own}, {-1, own}};
    for (const auto& c : kCases) {
        loaded.ApplyPaint(c.variant);
        EXPECT_EQ(shader.texture0->name, c.shown) << c.variant;
    }
    // Moves the body to "-a" first, so that the restore has a visible change to undo.
    loaded.ApplyPaint(1);
    loaded.RestorePaint();
    EXPECT_EQ(shader.texture0->name, own);
    EXPECT_EQ(std::string(loaded.Body(3)->shaders[0]->texture0->name), "vp_glass");
}

} // namespace
