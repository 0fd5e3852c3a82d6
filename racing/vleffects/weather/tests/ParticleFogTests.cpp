// Particle fog: the particle count and its bounds, the ellipsoid test, lighting from the nearest
// city light, and drawing through the shared city cull list.

#include "racing/vleffects/tests/EffectsViewTest.h"

#include "racing/vleffects/weather/ParticleFog.h"
#include "racing/vlgame/world/city/CityWorld.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

class ParticleFog : public EffectsViewTest {
protected:
    void SetUp() override
    {
        StartView(400.0f);
        vlCityLevel::Create();
    }
    void TearDown() override
    {
        // Fogs go before the city, because the cull list they share is drawn by it.
        vlParticleFog::DeleteAll();
        vlCityLevel::Destroy();
        EffectsViewTest::TearDown();
    }
    // The caller gets a plain pointer. DeleteAll in TearDown frees the fogs that are listed; a
    // test that deletes one itself must not touch it again.
    static vlParticleFog* Make(const Vector3& centre, const Vector3& radii)
    {
        auto* fog = new vlParticleFog;
        fog->Init(0, centre, radii, 0.0f);
        fog->Spawn();
        return fog;
    }
    // Sprites submitted while the city draws the fog pass.
    static int DrawnSprites()
    {
        d3dGetRecorder().Start();
        vlCityLevel::GetInstance()->DrawCullLists(vlParticleFog::kPass);
        d3dGetRecorder().Stop();
        int sprites = 0;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            if (std::strcmp(call.name, "DrawIndexedPrimitiveUP") == 0)
                sprites += int(call.args[1]) / 2;   // two triangles a sprite
        return sprites;
    }
};

TEST_F(ParticleFog, CountFollowsTheEllipseAndIsBounded)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The counts fit x * z / 40 without its sign or fraction: 20 * 20 / 40 = 10, 40 * 50 / 40 =
    // 50, and 1 / 40 gives 0. 200 * 200 / 40 would be 1000, so the cap applies. A NaN radius has
    // to end as 0 particles.
    const struct {
        Vector3 radii;
        int     count;
    } cases[] = {
        {{20.0f, 5.0f, 20.0f}, 10},   {{40.0f, 5.0f, 50.0f}, 50},
        {{-40.0f, 5.0f, 50.0f}, 50},  {{200.0f, 5.0f, 200.0f}, vlParticleFog::kMaxSprites},
        {{nan, 5.0f, 20.0f}, 0},      {{1.0f, 5.0f, 1.0f}, 0},
    };
    for (const auto& c : cases) {
        vlParticleFog* fog = Make({0.0f, 0.0f, 0.0f}, c.radii);
        EXPECT_EQ(fog->ParticleCount(), c.count) << c.radii.x << " " << c.radii.z;
        // Each case passes 5 as the y radius and reads back 10, even when x is NaN.
        EXPECT_EQ(fog->Radii().y, 10.0f);
        delete fog;
    }
}

TEST_F(ParticleFog, ParticlesFillTheEllipseAndPointsTestAgainstIt)
{
    EXPECT_FALSE(vlParticleFog::InsideAny({0.0f, 0.0f, 0.0f}));
    vlParticleFog* fog = Make({100.0f, 0.0f, 50.0f}, {40.0f, 5.0f, 20.0f});
    for (int i = 0; i < fog->ParticleCount(); ++i) {
        const vlParticleFog::Particle& p = fog->Particles()[i];
        // Over the ground ellipse, between the ground and the y radius.
        EXPECT_TRUE(fog->Contains({p.position.x, 0.0f, p.position.z})) << i;
        EXPECT_GE(p.position.y, 0.0f);
        EXPECT_LT(p.position.y, 10.0f);
        // No update has run since Spawn, so a particle still stands at its home.
        EXPECT_EQ(p.position.x, p.home.x);
        EXPECT_EQ(fog->Sprite(i).size, 7.5f);
    }
    // The heading turns the set-up angle 0 by a quarter turn: x radius 40 lies along z.
    EXPECT_TRUE(fog->Contains({100.0f, 0.0f, 90.0f}));
    EXPECT_FALSE(fog->Contains({100.0f, 0.0f, 90.5f}));
    EXPECT_TRUE(fog->Contains({100.0f, 10.0f, 50.0f}));   // the y radius is 10, not 5
    // Across x the reach is now the z radius of 20: 140 is 40 from the centre and outside, while
    // 80 below is exactly 20 away and inside, so the rim belongs to the fog.
    EXPECT_FALSE(fog->Contains({140.0f, 0.0f, 50.0f}));
    EXPECT_TRUE(vlParticleFog::InsideAny({80.0f, 0.0f, 50.0f}));
    EXPECT_FALSE(vlParticleFog::InsideAny({0.0f, 0.0f, 0.0f}));
}

TEST_F(ParticleFog, NearestCityLightColoursTheSprites)
{
    vlParticleFog* fog = Make({0.0f, 0.0f, 0.0f}, {20.0f, 5.0f, 20.0f});
    vlParticleFog::UpdateAllLighting();
    // Alpha 0x33 is 51, or 0.2 of 255; each colour byte 0x3F is 63, which is 0.25 * 255 = 63.75
    // cut to a whole number.
    EXPECT_EQ(fog->Sprite(0).colour, 0x333F3F3Fu);   // no light: the base light only

    // Lights are placed relative to this particle, so their distances hold wherever it spawned.
    const Vector3 p = fog->Particles()[0].position;
    vlCityLevel::GetInstance()->AddLight({p + Vector3{0.0f, 15.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    vlCityLevel::GetInstance()->AddLight({p + Vector3{0.0f, 29.0f, 0.0f}, {1.0f, 0.0f, 0.0f}});
    vlParticleFog::UpdateAllLighting();
    // The white light 15 away adds 0.5 to the base 0.25, which fits a linear fall to nothing at
    // 30. The red light 29 away must add nothing, or the first channel would pass 0.75.
    EXPECT_NEAR(fog->Particles()[0].colour[0], 0.75f, 1e-5f);
    EXPECT_NEAR(fog->Particles()[0].colour[2], 0.75f, 1e-5f);
    EXPECT_EQ(fog->Sprite(0).colour >> 24, 0x33u);

    vlCityLevel::GetInstance()->ClearLights();
    // At exactly 30 the light no longer counts, so the sprite is back to the base colour.
    vlCityLevel::GetInstance()->AddLight({p + Vector3{30.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    fog->UpdateLighting();
    EXPECT_EQ(fog->Sprite(0).colour, 0x333F3F3Fu);
}

TEST_F(ParticleFog, FogsDrawThroughOneSharedCullList)
{
    // A list already on the fog pass must neither pass for the shared one nor lose its place at
    // the head when the first fog creates that.
    vlCullList earlier(3, vlParticleFog::kPass, 10.0f);
    EXPECT_EQ(vlParticleFog::SharedList(), nullptr);
    Make({0.0f, 0.0f, 0.0f}, {20.0f, 5.0f, 20.0f});      // 10 particles
    Make({0.0f, 0.0f, 0.0f}, {60.0f, 5.0f, 60.0f});      // 90 particles, 50 drawn
    vlCullList* shared = vlParticleFog::SharedList();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->SortKey(), 7);
    EXPECT_EQ(shared->AttachedCount(), 2);
    EXPECT_EQ(vlCityLevel::GetInstance()->FirstCullList(), &earlier);

    EXPECT_EQ(DrawnSprites(), 10 + vlParticleFog::kDrawnSprites);
    // One switch silences both fogs while they stay attached, so turning it back on needs no new
    // set-up.
    shared->enabled = false;
    EXPECT_EQ(DrawnSprites(), 0);
    shared->enabled = true;

    vlParticleFog::DeleteAll();
    EXPECT_EQ(vlParticleFog::Count(), 0);
    EXPECT_EQ(vlParticleFog::SharedList(), nullptr);
    // Drawing the pass again shows that the city keeps no hold on the deleted list.
    EXPECT_EQ(DrawnSprites(), 0);
}

TEST_F(ParticleFog, FogsBeyondTheListAreNeverDrawn)
{
    for (int i = 0; i < vlParticleFog::kMaxFogs; ++i)
        Make({0.0f, 0.0f, 0.0f}, {20.0f, 5.0f, 20.0f});
    // The fog past the limit is still a whole object, but it is neither counted nor attached. The
    // test therefore deletes it by hand, and that must leave the count of listed fogs as it was.
    vlParticleFog* extra = Make({0.0f, 0.0f, 0.0f}, {20.0f, 5.0f, 20.0f});
    EXPECT_TRUE(Printed("more than 32 fogs"));
    EXPECT_EQ(vlParticleFog::Count(), vlParticleFog::kMaxFogs);
    EXPECT_EQ(vlParticleFog::SharedList()->AttachedCount(), vlParticleFog::kMaxFogs);
    delete extra;
    EXPECT_EQ(vlParticleFog::Count(), vlParticleFog::kMaxFogs);
}

}  // namespace
