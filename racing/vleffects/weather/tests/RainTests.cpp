// Rain: the spawn point ahead of the camera, cover under a roof with the sound fading, rain
// zones (their bound and a zero factor), gust-free settings, and the ring of drops.

#include "racing/vleffects/tests/EffectsViewTest.h"
#include "racing/vleffects/weather/Rain.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/zel/src/phcore/level/LevelSimple.h"

#include <limits>

namespace {

// A level whose only shape is an endless roof at y = 5, when there is one; it counts probes.
class RoofLevel : public phLevelSimple {
public:
    bool TestProbe(const phProbe& probe, phIntersection& hit, const phInst*, std::uint32_t) override {
        ++probes;
        if (!roof || (probe.start.y - 5.0f) * (probe.end.y - 5.0f) > 0.0f)
            return false;
        hit.position = {probe.start.x, 5.0f, probe.start.z};
        hit.normal = {0.0f, 1.0f, 0.0f};
        return true;
    }
    bool roof = false;
    int  probes = 0;
};

class Rain : public EffectsViewTest {
protected:
    void SetUp() override
    {
        StartView(0.0f);
        VLCONFIG.mLoadedRaceConfig.mWeather = kWeatherRainy;
        phLevel::SetCurrent(&level);
        camera.Identity();   // looks along -z from the origin
        car.Identity();
        Step(30.0f);
    }
    void TearDown() override
    {
        phLevel::SetCurrent(nullptr);
        vlRain::ClearZones();
        VLCONFIG.mLoadedRaceConfig.mWeather = kWeatherClear;
        EffectsViewTest::TearDown();
    }

    RoofLevel level;
    Matrix34  camera;
    Matrix34  car;
};

} // namespace

TEST_F(Rain, DropsSpawnFurtherAheadTheFasterTheCar)
{
    vlRain rain(0);
    ASSERT_TRUE(rain.active);   // rainy weather
    const struct {
        float speed, ahead;
    } cases[] = {{0.0f, 10.0f}, {50.0f, 17.5f}, {100.0f, 25.0f}};
    for (const auto& c : cases) {
        rain.SetCarSpeed(c.speed);
        rain.UpdateView(camera, car);
        EXPECT_FLOAT_EQ(rain.SpawnCentre().z, -c.ahead) << "speed " << c.speed;
    }
    // 71 drops a frame at 30 frames a second, each spawned 10 above the centre within the square.
    EXPECT_EQ(rain.NextDrop(), (3 * 71) % vlRain::kDrops);
    const vlRain::Drop& drop = rain.GetDrop(3 * 71 - 1);
    EXPECT_LE(std::fabs(drop.position.x), 10.0f);
    EXPECT_LT(drop.velocity.y, 0.0f);
}

TEST_F(Rain, SettingsOutOfRangeTakeTheirDefaults)
{
    vlRain rain(0);
    // A camera speed limit of 0 would put the spawn point at infinity, or NaN at a standstill.
    rain.cameraVelocityMax = 0.0f;
    rain.moveForward = 1e30f;
    rain.PostLoad();
    EXPECT_FLOAT_EQ(rain.cameraVelocityMax, 100.0f);
    EXPECT_FLOAT_EQ(rain.moveForward, 15.0f);
    for (const float speed : {0.0f, 50.0f}) {
        rain.SetCarSpeed(speed);
        rain.UpdateView(camera, car);
        EXPECT_TRUE(rain.SpawnCentre().IsFinite()) << speed;
    }
    EXPECT_FLOAT_EQ(rain.SpawnCentre().z, -17.5f);
}

TEST_F(Rain, UnderARoofNothingFallsAndTheSoundFadesWithinASecond)
{
    vlRain rain(0);
    for (int frame = 0; frame < 30; ++frame)
        rain.UpdateView(camera, car);
    EXPECT_FLOAT_EQ(rain.Volume(), 0.25f);
    const int emitted = rain.NextDrop();
    const Vector3 falling = rain.GetDrop(0).position;

    level.roof = true;
    level.probes = 0;
    rain.UpdateView(camera, car);
    EXPECT_TRUE(rain.Covered());
    EXPECT_EQ(level.probes, vlRain::kCoverTries + vlRain::kGroundProbes);   // four cover tries, all hit
    EXPECT_EQ(rain.NextDrop(), emitted);
    EXPECT_NE(rain.GetDrop(0).position.y, falling.y);   // what was falling falls on
    for (int frame = 1; frame < 30; ++frame)
        rain.UpdateView(camera, car);
    EXPECT_FLOAT_EQ(rain.Volume(), 0.1f);
    EXPECT_EQ(rain.NextDrop(), emitted);
}

TEST_F(Rain, ZonesScaleEmissionAndTheirTableIsBounded)
{
    vlRain rain(0);
    ASSERT_TRUE(vlRain::AddZone({0.0f, 0.0f, 0.0f}, 50.0f, 0.0f));
    rain.Draw();   // the camera stands in the zone
    EXPECT_EQ(rain.ZoneFactor(), 0.0f);
    rain.UpdateView(camera, car);
    EXPECT_EQ(rain.NextDrop(), 0);

    vlRain::ClearZones();
    for (int i = 0; i < vlRain::kMaxZones; ++i)
        EXPECT_TRUE(vlRain::AddZone({1000.0f, 0.0f, 0.0f}, 1.0f, 0.5f));
    EXPECT_FALSE(vlRain::AddZone({0.0f, 0.0f, 0.0f}, 50.0f, 2.0f));
    EXPECT_EQ(vlRain::ZoneCount(), vlRain::kMaxZones);
    vlRain::ClearZones();
    EXPECT_FALSE(vlRain::AddZone({0.0f, 0.0f, 0.0f}, std::numeric_limits<float>::quiet_NaN(), 1.0f));
    // The last zone holding the point wins; a point on the rim is outside.
    EXPECT_TRUE(vlRain::AddZone({0.0f, 0.0f, 0.0f}, 10.0f, 0.5f));
    EXPECT_TRUE(vlRain::AddZone({5.0f, 0.0f, 0.0f}, 10.0f, 2.0f));
    EXPECT_EQ(vlRain::ZoneFactorAt({1.0f, 0.0f, 0.0f}), 2.0f);
    EXPECT_EQ(vlRain::ZoneFactorAt({-9.0f, 0.0f, 0.0f}), 0.5f);
    EXPECT_EQ(vlRain::ZoneFactorAt({15.0f, 0.0f, 0.0f}), 1.0f);
}

TEST_F(Rain, NoGustsWithAZeroRateAndNoRainWhenClear)
{
    vlRain rain(0);
    rain.gustRate = 0;
    for (int frame = 0; frame < 200; ++frame)
        rain.UpdateView(camera, car);
    EXPECT_FLOAT_EQ(rain.Wind().x, rain.windStrength);
    EXPECT_NEAR(rain.Wind().z, 0.0f, 1e-5f);
    EXPECT_TRUE(vlRain::CurrentActive());

    VLCONFIG.mLoadedRaceConfig.mWeather = kWeatherClear;
    {
        vlRain clear(1);
        EXPECT_FALSE(vlRain::CurrentActive());
    }
    EXPECT_EQ(vlRain::Current(), nullptr);
    EXPECT_FALSE(vlRain::CurrentActive());
}
