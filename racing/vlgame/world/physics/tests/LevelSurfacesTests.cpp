/*
 * Tests how rain changes surfaces and how the level puts them back. One test calls
 * vlMakeSurfaceWet on single surfaces; the others run the level's sequence: SaveSurfaces fills a
 * table from the default surface and the fixed objects, MakeSurfacesWet wets what the table holds,
 * and RestoreSurfaces returns the dry values and empties it. Saving must come first, as the table
 * both picks the surfaces to wet and holds their dry state.
 */
#include "racing/vlgame/world/physics/LevelSimple.h"

#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/phcore/materials/SurfaceMgr.h"
#include "racing/zel/src/phcore/tests/LevelTestSupport.h"

#include <gtest/gtest.h>

namespace {

phSurface Dry(float friction, int sndFx, int particles)
{
    phSurface surface;
    surface.SetFriction(friction);
    surface.drag = 0.1f;
    surface.sndFx = static_cast<std::int16_t>(sndFx);
    surface.ptxIndex[0] = surface.ptxIndex[1] = static_cast<std::int16_t>(particles);
    return surface;
}

class LevelSurfaces : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        auto own = std::make_unique<vlLevelSimple>();
        // The fixture's level owns the object; game is a borrowed pointer of the derived type.
        game = own.get();
        level = std::move(own);
        InitLevel(600);
        // The manager must exist before its default surface can be fetched.
        phSurfaceMgr::Create(100);
        ASSERT_NE(phSurfaceMgr::GetDefaultSurface(), nullptr);
        *phSurfaceMgr::GetDefaultSurface() = Dry(1.0f, 0, 3);
    }
    // A fixed sphere on the surface; a fixed breakable prop carries type flag 4096.
    void AddFixed(phSurface& surface, bool fixedProp = false, float x = 0.0f)
    {
        phInst* sphere = Sphere(Vector3{x, 0.0f, 10.0f});
        sphere->GetArchetype()->GetBound()->SetMaterial(&surface);
        sphere->GetArchetype()->SetTypeFlag(vlLevelSimple::kFixedPropFlag, fixedProp);
        ASSERT_NE(level->AddFixedObject(sphere), 0xFFFF);
    }

    vlLevelSimple* game = nullptr;
};

} // namespace

TEST(WetSurface, RainTakesGripAndParticlesOffPlainSurfaces)
{
    // Grip of 1.0 falls to 0.7 and drag to 0.005 together; grip of 0.5 leaves both alone, though
    // the particles still go. Particle kind 6 survives the rain, and sound effect 4 exempts the
    // whole surface.
    const struct {
        const char* what;
        phSurface   dry;
        float       friction, drag;
        int         particles;
    } cases[] = {
        {"a grippy road", Dry(1.0f, 0, 3), 0.7f, 0.005f, -1},
        {"a slippery road keeps its grip", Dry(0.5f, 0, 3), 0.5f, 0.1f, -1},
        {"particle kind 6 stays", Dry(1.0f, 0, 6), 0.7f, 0.005f, 6},
        {"a surface with a sound effect is left", Dry(1.0f, 4, 3), 1.0f, 0.1f, 3},
    };
    for (const auto& c : cases) {
        phSurface surface = c.dry;
        vlMakeSurfaceWet(surface);
        EXPECT_FLOAT_EQ(surface.Friction(), c.friction) << c.what;
        EXPECT_FLOAT_EQ(surface.drag, c.drag) << c.what;
        EXPECT_EQ(surface.ptxIndex[0], c.particles) << c.what;
        EXPECT_EQ(surface.ptxIndex[1], c.particles) << c.what;
    }
}

TEST_F(LevelSurfaces, UnloadingTheWeatherRestoresEverySurface)
{
    phSurface road = Dry(1.0f, 0, 3), prop = Dry(1.0f, 0, 3);
    AddFixed(road);
    AddFixed(prop, true, 20.0f);

    game->SaveSurfaces();
    EXPECT_EQ(game->SavedCount(), 2) << "the default surface and the road; not the fixed prop";
    game->MakeSurfacesWet();
    EXPECT_FLOAT_EQ(road.Friction(), 0.7f);
    EXPECT_FLOAT_EQ(phSurfaceMgr::GetDefaultSurface()->Friction(), 0.7f);
    EXPECT_FLOAT_EQ(prop.Friction(), 1.0f);

    game->RestoreSurfaces();
    for (const phSurface* surface : {&road, phSurfaceMgr::GetDefaultSurface()}) {
        EXPECT_FLOAT_EQ(surface->Friction(), 1.0f);
        EXPECT_FLOAT_EQ(surface->drag, 0.1f);
        EXPECT_EQ(surface->ptxIndex[0], 3);
    }
    EXPECT_EQ(game->SavedCount(), 0);
}

TEST_F(LevelSurfaces, SurfacesPastTheTableStayDry)
{
    // The default surface and 499 walks of the road fill the table; the last road is not saved.
    phSurface road = Dry(1.0f, 0, 3), last = Dry(1.0f, 0, 3);
    for (int i = 0; i < vlLevelSimple::kMaxSavedSurfaces - 1; ++i)
        AddFixed(road);
    AddFixed(last, false, 60.0f);

    game->SaveSurfaces();
    EXPECT_EQ(game->SavedCount(), vlLevelSimple::kMaxSavedSurfaces);
    EXPECT_NE(console.find("more than 500 surfaces"), std::string::npos) << console;
    game->MakeSurfacesWet();
    // The road is in the table 499 times, yet its grip is 0.7: wetting it again takes nothing
    // further.
    EXPECT_FLOAT_EQ(road.Friction(), 0.7f);
    EXPECT_FLOAT_EQ(last.Friction(), 1.0f);
    game->RestoreSurfaces();
    // Each of the 499 entries was saved before any wetting, so all of them hold 1.0 and their
    // order cannot matter when restoring.
    EXPECT_FLOAT_EQ(road.Friction(), 1.0f);
}
