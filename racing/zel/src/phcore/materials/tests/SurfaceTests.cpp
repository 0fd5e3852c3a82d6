/*
 * Checks surfaces, the materials with extra shape and effect fields, and the manager that makes
 * them from text and binary entries. phSurfaceMgr::Create sets the current manager, and loads
 * through a phMaterialMgr pointer then give phSurface objects, which is what the casts rely on. A
 * manager that already exists is kept, so a test needs a start without one to get surfaces.
 */
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/phcore/materials/SurfaceMgr.h"

#include "racing/zel/src/phcore/tests/MaterialTestSupport.h"

#include "platform/win32/system/processes/Process.h"

#include <gtest/gtest.h>

namespace {

using SurfaceTest = MaterialFixture;

// The saved text is compared with this string as a whole, so the double blanks between paired
// values and the blank before each line end matter.
const char kFullEntry[] = "type: BASE\nmtl road {\n\telasticity: 0.300000 \n\tfriction: 0.900000 \n"
                          "\teffect: 2 \n\tsound: 4 \n\tdrag: 0.100000 \n\twidth: 2.000000 \n"
                          "\theight: 0.500000 \n\tdepth: 0.250000 \n\tptxindex: 1  7 \n"
                          "\tptxthreshold: 0.300000  0.600000 \n\tSndFx: 12 \n}\n";

// Leaves elasticity and friction out, so it also fits surfaces whose entry or record has set those
// two.
void ExpectSurfaceDefaults(const phSurface& s)
{
    EXPECT_EQ(s.Effect(), -1);
    EXPECT_EQ(s.Sound(), -1);
    EXPECT_EQ(s.drag, 0.0f);
    EXPECT_EQ(s.width, 1.0f);
    EXPECT_EQ(s.height, 0.0f);
    EXPECT_EQ(s.depth, 0.0f);
    EXPECT_EQ(s.ptxIndex[0], -1);
    EXPECT_EQ(s.ptxIndex[1], -1);
    EXPECT_EQ(s.ptxThreshold[0], 0.25f);
    EXPECT_EQ(s.ptxThreshold[1], 0.5f);
    EXPECT_EQ(s.sndFx, 0);
}

TEST_F(SurfaceTest, DefaultsOfASurface)
{
    phSurface surface;
    EXPECT_EQ(surface.Kind(), 2);
    EXPECT_STREQ(surface.Name(), "default");
    EXPECT_FLOAT_EQ(surface.Elasticity(), 0.5f);
    EXPECT_FLOAT_EQ(surface.Friction(), 1.0f);
    ExpectSurfaceDefaults(surface);
}

TEST_F(SurfaceTest, FullEntryLoadsThroughTheManagerAndSavesBackEqual)
{
    phSurfaceMgr::Create(100);
    auto* road = static_cast<phSurface*>(phMaterialMgr::Current()->Load(Input(kFullEntry)));
    ASSERT_EQ(road->Kind(), 2);
    EXPECT_EQ(road->Sound(), 4);
    EXPECT_FLOAT_EQ(road->width, 2.0f);
    EXPECT_EQ(road->ptxIndex[1], 7);
    EXPECT_FLOAT_EQ(road->ptxThreshold[0], 0.3f);
    EXPECT_EQ(road->sndFx, 12);
    EXPECT_EQ(SaveText(*road), kFullEntry);
}

TEST_F(SurfaceTest, GroupsLeftOutKeepTheirValues)
{
    // Extra keys come in groups: effect with sound, then drag to depth, then ptxindex to SndFx. An
    // entry may end after any group, and the fields of the later ones keep their constructed
    // values.
    phSurface materialOnly;
    materialOnly.Load(Input("mtl a { elasticity: 0.2 friction: 0.3 }"));
    ExpectSurfaceDefaults(materialOnly);

    phSurface shapeOnly;
    shapeOnly.Load(Input("mtl b { elasticity: 0.2 friction: 0.3 effect: 1 sound: 2 "
                         "drag: 0.5 width: 3 height: 0.1 depth: 0.2 }"));
    EXPECT_EQ(shapeOnly.depth, 0.2f);
    EXPECT_EQ(shapeOnly.ptxIndex[0], -1);
    EXPECT_EQ(shapeOnly.ptxThreshold[1], 0.5f);
    EXPECT_EQ(shapeOnly.sndFx, 0);
}

TEST_F(SurfaceTest, IncompleteGroupsAndMiscasedKeysAreFatal)
{
    // Once a group has begun it must be complete, and keys are matched with their case: sndfx is
    // not taken for SndFx, and a brace after width is an error because height is due.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"mtl c { elasticity: 1 friction: 1 effect: 1 sound: 1 drag: 1 width: 1 height: 1 depth: 1 "
         "ptxindex: 1 2 ptxthreshold: 1 1 sndfx: 3 }",
         "Expected 'SndFx:', got 'sndfx:'."},
        {"mtl c { elasticity: 1 friction: 1 effect: 1 sound: 1 drag: 1 width: 1 }",
         "Expected 'height:', got '}'."},
    };
    for (const auto& c : cases) {
        console.clear();
        phSurface surface;
        EXPECT_EQ(CatchProcessExit([&] { surface.Load(Input(c.text)); }), 1u);
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
    }
}

TEST_F(SurfaceTest, FirstDefinitionWinsExceptForTheUnderscoreDefault)
{
    phMaterialMgr* manager = phSurfaceMgr::Create(100);
    phMaterialBase* first = manager->Load(Input("mtl grass { elasticity: 0.2 friction: 0.4 }"));
    EXPECT_EQ(manager->Load(Input("mtl grass { elasticity: 0.9 friction: 0.9 }")), first);
    EXPECT_FLOAT_EQ(first->Friction(), 0.4f);

    phMaterialBase* underscore = manager->Load(
        Input("mtl _default { elasticity: 0.1 friction: 0.2 effect: 1 sound: 1 drag: 3 width: 1 height: 1 depth: 1 }"));
    EXPECT_STREQ(underscore->Name(), "_default");
    phMaterialBase* again = manager->Load(
        Input("mtl _default { elasticity: 0.6 friction: 0.7 effect: 1 sound: 1 drag: 4 width: 1 height: 1 depth: 1 }"));
    // A second _default overwrites the first object in place, so pointers handed out earlier see
    // the new values. Its name becomes default, while the manager still finds it under _default.
    EXPECT_EQ(again, underscore);
    EXPECT_STREQ(again->Name(), "default");
    EXPECT_FLOAT_EQ(again->Friction(), 0.7f);
    EXPECT_EQ(static_cast<phSurface*>(again)->drag, 4.0f);
    EXPECT_EQ(manager->Find("_default"), again);
}

TEST_F(SurfaceTest, BinaryRecordsCarryNoSurfaceFields)
{
    phMaterialMgr* manager = phSurfaceMgr::Create(100);
    // Loaded first so that values left over from road would show up in the kerb read below.
    manager->Load(Input(kFullEntry));
    phSurface source;
    source.SetName("kerb");
    source.SetFriction(0.8f);
    source.drag = 5;
    const std::string record = SaveBinary(source);
    EXPECT_EQ(record.size(), 44u);

    auto* kerb = static_cast<phSurface*>(manager->LoadBinary(BinaryInput(record)));
    ASSERT_EQ(kerb->Kind(), 2);
    EXPECT_FLOAT_EQ(kerb->Friction(), 0.8f);
    ExpectSurfaceDefaults(*kerb);
    // This manager returns the first object for a repeated binary record, where the plain one
    // makes a second. Count is therefore 3: the default, road and kerb.
    EXPECT_EQ(manager->LoadBinary(BinaryInput(record)), kerb);
    EXPECT_EQ(manager->Count(), 3);
}

TEST_F(SurfaceTest, CopyTakesSurfaceFieldsOnlyFromSurfaces)
{
    phSurface source;
    source.drag = 2;
    source.sndFx = 9;
    source.SetEffect(3);
    phSurface target;
    target.CopyFrom(source);
    EXPECT_EQ(target.drag, 2.0f);
    EXPECT_EQ(target.sndFx, 9);
    EXPECT_EQ(target.Effect(), 3);

    phMaterial material;
    material.SetFriction(0.1f);
    target.CopyFrom(material);
    EXPECT_FLOAT_EQ(target.Friction(), 0.1f);
    // A phMaterial does have an effect, so its -1 replaces the 3, while drag has no counterpart
    // there and stays.
    EXPECT_EQ(target.Effect(), -1);
    EXPECT_EQ(target.drag, 2.0f);
}

TEST_F(SurfaceTest, ManagerLifecyclePublishesTheDefaultSurface)
{
    EXPECT_EQ(phSurfaceMgr::GetDefaultSurface(), nullptr);
    phMaterialMgr* manager = phSurfaceMgr::Create(100);
    // The second call returns the existing manager, and its capacity of 10 has no say.
    EXPECT_EQ(phSurfaceMgr::Create(10), manager);
    EXPECT_EQ(phSurfaceMgr::GetCurrent(), manager);
    phSurface* fallback = phSurfaceMgr::GetDefaultSurface();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(static_cast<phMaterialBase*>(fallback), phMaterialMgr::GetDefaultMaterial());
    EXPECT_EQ(manager->Find("default"), fallback);
    phSurfaceMgr::Delete();
    EXPECT_EQ(phMaterialMgr::Current(), nullptr);
    EXPECT_EQ(phSurfaceMgr::GetDefaultSurface(), nullptr);

    // A plain manager made first stays current: materials read then are not surfaces.
    phMaterialMgr* plain = phMaterialMgr::GetInstance();
    EXPECT_EQ(phSurfaceMgr::Create(100), plain);
    EXPECT_EQ(plain->Load(Input("mtl a { elasticity: 1 friction: 1 }"))->Kind(), 0);
    EXPECT_EQ(phSurfaceMgr::GetDefaultSurface(), nullptr);
}

} // namespace
