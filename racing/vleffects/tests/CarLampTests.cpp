// A car's two lamps from the player factory: tuned by the settings all cars share and then by
// the car's own "vlSpotlight" file, placed at the car's "hlight0" and "hlight1" locators with the
// shared cone (a lamp without a locator stays at the car's origin, without a cone), their cones
// enabled; the first lamp's cone, queued with the car's matrix, draws its layers from the
// locator.

#include "racing/vleffects/tests/GameCarEffectsTest.h"

#include "racing/vlcar/model/CarModel.h"
#include "racing/vleffects/EffectsContent.h"
#include "racing/vleffects/lights/Spotlight.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

namespace {

class CarLamps : public GameCarEffectsTest {
protected:
    void SetUp() override
    {
        GameCarEffectsTest::SetUp();
        ASSERT_TRUE(vlWriteEffectsContent(folder.string()));
        m_extension = gfxModelExtension;
        gfxModelExtension = "xmod";
        VLCONFIG.mLoadedRaceConfig.mNumPlayers = 1;
    }
    void TearDown() override
    {
        vlSpotlight::DrawQueuedCones();
        gfxModelExtension = m_extension;
        GameCarEffectsTest::TearDown();
    }

    static void ExpectAt(const Vector3& actual, const Vector3& expected)
    {
        EXPECT_FLOAT_EQ(actual.x, expected.x);
        EXPECT_FLOAT_EQ(actual.y, expected.y);
        EXPECT_FLOAT_EQ(actual.z, expected.z);
    }

private:
    const char* m_extension = nullptr;
};

TEST_F(CarLamps, LampsSitAtTheHeadlightLocatorsWithTheCarsSettingsAndTheSharedCone)
{
    const Vector3 locator{-0.7f, 0.6f, -2.2f};
    WriteFile("geometry/vp_test_hlight0.mtx", PivotBytes(locator));
    // Over the shared settings: the car's own intensity and aim.
    WriteFile("tune/vehicle/vp_test.vlSpotlight", "type: a\nvlSpotlight {\ncolorg 0.8\nm_aimTweak 0.1\n}\n");
    vlCar&       car = BuildCar();
    vlCarModel&  model = *car.GetCarModel();
    vlSpotlight& lamp = model.Headlight(0);

    ExpectAt(lamp.LocalFrame().d, locator);
    ExpectAt(lamp.LocalFrame().a, {1.0f, 0.0f, 0.0f});
    ASSERT_NE(lamp.ConeModel(), nullptr);
    EXPECT_EQ(lamp.ConeLayers(), vlSpotlight::kConeLayers);
    EXPECT_FLOAT_EQ(lamp.Settings().colorg, 0.8f);
    EXPECT_FLOAT_EQ(lamp.Settings().aimTweak.x, 0.1f);
    EXPECT_FLOAT_EQ(lamp.Settings().yscale, 0.6f);   // the shared file's

    // No "hlight1": the second lamp keeps the car's origin and has no cone to draw.
    const vlSpotlight& second = model.Headlight(1);
    ExpectAt(second.LocalFrame().d, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(second.ConeModel(), nullptr);
    EXPECT_FLOAT_EQ(second.Settings().colorg, 0.8f);   // the same car's file

    // The first lamp's cone: four layers, each drawn from both faces.
    const gfxModel& cone = *lamp.ConeModel();
    const int       once = Draws([&] { cone.Draw(cone.shaders); });
    ASSERT_GT(once, 0);
    lamp.QueueCone(*car.GetMatrix(), 0);
    model.Headlight(1).QueueCone(*car.GetMatrix(), 0);
    EXPECT_EQ(Draws([] { vlSpotlight::DrawQueuedCones(); }), 2 * vlSpotlight::kConeLayers * once);
}

TEST_F(CarLamps, WithoutTheCarsOwnFileTheSharedSettingsStay)
{
    vlCar&             car = BuildCar();
    const vlSpotlight& lamp = car.GetCarModel()->Headlight(0);
    EXPECT_FLOAT_EQ(lamp.Settings().colorg, 0.35f);
    EXPECT_FLOAT_EQ(lamp.Settings().aimTweak.x, 0.05f);
    EXPECT_FLOAT_EQ(lamp.Settings().falloff, 0.95f);
    EXPECT_EQ(lamp.ConeModel(), nullptr);   // the test car has no locators
}

} // namespace
