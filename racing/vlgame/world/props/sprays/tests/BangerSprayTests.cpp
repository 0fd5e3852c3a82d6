// A breakable prop's emitters and sparks spray into the props' one particle buffer, held by its
// checked id in the game's particle manager: at the break, while a player is near for those
// always on, and after the break for its time limit; a spray of 3 or more is shared among the
// views (and two more while the city glows); a spray takes the light of the two city lights
// nearest to it; a scrape on a fixed prop sprays sparks at the contact and emitters by its strength;
// without a manager, or once it is gone, nothing sprays and nothing dangles.

#include "racing/vlgame/world/props/Banger.h"

#include "racing/vleffects/SwPtxManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlgame/world/props/BangerType.h"
#include "racing/vlgame/world/props/models/PropModelList.h"
#include "racing/vlgame/world/props/sprays/BangerParticles.h"
#include "racing/vlgame/world/props/sprays/SpawnRule.h"
#include "racing/vlgame/world/props/sprays/SprayLighting.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/particles/PtxBuffer.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every emitter part has a model (an empty one).
class AnyModel : public vlPropModelList {
public:
    gfxModel* Find(const char*) const override { return &model; }
    mutable gfxModel model;
};

class BangerSpray : public PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        vlSwPtxManager::Create();
        VLCONFIG.mRaceConfig.mNumViews = 1;
    }
    void TearDown() override
    {
        prop.reset();
        vlBangerParticles::Remove();
        type.reset();
        vlSwPtxManager::Destroy();
        delete phArchetypeMgr::Instance;   // made by the prop's archetype look-up
        phArchetypeMgr::Instance = nullptr;
        VLCONFIG.mRaceConfig.mNumViews = 1;
        PhysicsFixture::TearDown();
    }
    // A hydrant whose water rule holds `water` and whose spark rule holds `sparks`, and a prop of
    // it (outside any level).
    void MakeHydrant(const std::string& water, const std::string& sparks)
    {
        WriteFile("tune/effects/particle_water.ptx", "type: a\nptx {\n" + water + "\n}\n");
        WriteFile("tune/effects/hydrant.ptx", "type: a\nptx {\n" + sparks + "\n}\n");
        type = std::make_unique<vlBangerType>();
        ASSERT_TRUE(type->ReadTemplate(TextInput("prop_template hydrant { animation: 0 numparts: 2"
                                                 " part 0 { name: hydrant_particle_water offset: 0 0 0 }"
                                                 " part 1 { name: hydrant_particle_spark offset: 0 0 0 } }"),
                                       models));
        ASSERT_EQ(type->ParticlePartCount(), 1);
        ASSERT_NE(type->GetSparkRule(), nullptr);
        prop = std::make_unique<vlBanger>();
        prop->OwnMatrix().Identity();
        prop->OwnMatrix().d.Set(10.0f, 0.0f, 20.0f);
        prop->Init(*type, nullptr);
    }
    // Particles emitted since the buffer was made (none step before a manager update).
    static int Emitted()
    {
        const swPtxBuffer* buffer = vlBangerParticles::Find();
        int count = 0;
        for (int i = 0; buffer && i < vlBangerParticles::kCapacity; ++i)
            count += buffer->Particle(i).lifeFraction == 0.0f;
        return count;
    }
    AnyModel                      models;
    std::unique_ptr<vlBangerType> type;
    std::unique_ptr<vlBanger>     prop;
};

TEST_F(BangerSpray, AnAfterBreakEmitterSpraysForItsTimeLimitAndThenStops)
{
    MakeHydrant("m_sprayAfterBroken 1\nm_spewTimeLimit 5\nm_emitRate 2\nm_position 0 1 0", "Rate 0");
    prop->Update(true);
    EXPECT_EQ(Emitted(), 0) << "an intact hydrant does not spray";
    const float now = datFrameTimer::ElapsedTime();
    const struct {
        float since;   // seconds since the break
        bool  near;
        int   sprayed;
    } cases[] = {{0.5f, true, 2}, {4.8f, true, 2}, {5.2f, true, 0}, {0.5f, false, 0}};
    for (const auto& c : cases) {
        vlBangerParticles::Remove();
        prop->MarkBroken(now - c.since);
        prop->Update(c.near);
        EXPECT_EQ(Emitted(), c.sprayed) << c.since << (c.near ? " near" : " far");
    }
    // Born a metre above the prop.
    vlBangerParticles::Remove();
    prop->MarkBroken(now);
    prop->Update(true);
    const swPtxBuffer* buffer = vlBangerParticles::Find();
    ASSERT_NE(buffer, nullptr);
    bool above = false;
    for (int i = 0; i < vlBangerParticles::kCapacity; ++i)
        above |= buffer->Particle(i).lifeFraction == 0.0f && buffer->Particle(i).rule &&
                 std::abs(buffer->Particle(i).position.y - 1.0f) < 0.5f;
    EXPECT_TRUE(above);
}

TEST_F(BangerSpray, SparksAndAlwaysOnEmittersShareLargeSpraysAmongTheViews)
{
    MakeHydrant("m_alwaysOn 1\nm_emitRate 6", "Rate 4");
    const struct {
        int views;
        int sprayed;   // the emitter's 6 and the always-off sparks' none
    } cases[] = {{1, 6}, {2, 3}, {4, 1}};
    for (const auto& c : cases) {
        vlBangerParticles::Remove();
        VLCONFIG.mRaceConfig.mNumViews = c.views;
        prop->Update(true);
        EXPECT_EQ(Emitted(), c.sprayed) << c.views << " views";
    }
    // The sparks' birth rate at strength 1 and at 0.5.
    VLCONFIG.mRaceConfig.mNumViews = 1;
    for (const auto& [strength, sprayed] : {std::pair{1.0f, 4}, std::pair{0.5f, 2}}) {
        vlBangerParticles::Remove();
        prop->SpawnSparks(strength);
        EXPECT_EQ(Emitted(), sprayed) << strength;
    }
}

TEST_F(BangerSpray, AScrapeOnAFixedPropSpraysSparksAtTheContactAndEmittersPastTheirMinimum)
{
    MakeHydrant("m_minForceToSpawn 800\nm_emitRate 2", "Rate 100\nm_minForceToSpawn 200");
    const Vector3 contact{5.0f, 1.0f, 7.0f};
    const struct {
        float impulse;
        int   sparks, water;   // sparks: the birth rate x min(impulse^2 x 0.00001, 1)
    } cases[] = {{150.0f, 0, 0}, {250.0f, 62, 0}, {1000.0f, 100, 2}};
    for (const auto& c : cases) {
        vlBangerParticles::Remove();
        vlBanger::OnScrape(*type, prop->WorldMatrix(), contact, c.impulse);
        const swPtxBuffer* buffer = vlBangerParticles::Find();
        int atContact = 0;
        for (int i = 0; buffer && i < vlBangerParticles::kCapacity; ++i)
            atContact += buffer->Particle(i).lifeFraction == 0.0f && buffer->Particle(i).rule &&
                         (buffer->Particle(i).position - contact).Mag() < 0.5f;
        EXPECT_EQ(atContact, c.sparks) << c.impulse;
        EXPECT_EQ(Emitted(), c.sparks + c.water) << c.impulse;
    }
}

TEST_F(BangerSpray, WithoutAManagerNothingSpraysAndALaterManagerGetsABufferOfItsOwn)
{
    MakeHydrant("m_alwaysOn 1\nm_emitRate 1e30", "Rate 0");
    prop->Update(true);
    EXPECT_EQ(Emitted(), vlBangerParticles::kCapacity) << "a huge rate is held to the buffer";
    vlSwPtxManager::Destroy();
    EXPECT_EQ(vlBangerParticles::Find(), nullptr);
    prop->Update(true);   // no manager: nothing
    EXPECT_EQ(vlBangerParticles::Find(), nullptr);
    vlSwPtxManager::Create();
    prop->Update(true);
    ASSERT_NE(vlBangerParticles::Find(), nullptr);
    EXPECT_EQ(vlSwPtxManager::GetInstance()->Count(), 1);
}


TEST_F(BangerSpray, ASprayTakesTheLightOfTheTwoNearestCityLightsForItsEmissionOnly)
{
    MakeHydrant("m_alwaysOn 1\nm_emitRate 1\nm_emissive 0.5\nColorBirth 1 1 1 1\nColorDeath 1 0.5 1 0", "Rate 0");
    vlSpawnRule& rule = *type->GetParticlePart(0).rule;
    vlCityLevel& city = *vlCityLevel::Create();
    const Vector3 at = prop->GetPosition();
    struct Case {
        const char*              what;
        std::vector<vlCityLight> lights;
        Vector3                  tint;
    };
    const Case cases[] = {
        {"a city without lights leaves it as it is", {}, {1.0f, 1.0f, 1.0f}},
        {"a white light at the spray", {{at, {1.0f, 1.0f, 1.0f}, 1.0f, 10.0f}}, {1.0f, 1.0f, 1.0f}},
        {"red, and a brighter green, half their radius away",
         {{at + Vector3{5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.0f, 10.0f},
          {at + Vector3{0.0f, 0.0f, 5.0f}, {0.0f, 1.0f, 0.0f}, 2.0f, 10.0f}},
         {0.75f, 1.0f, 0.0f}},
        {"only the two nearest count",
         {{at + Vector3{5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.0f, 10.0f},
          {at + Vector3{6.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.0f, 10.0f},
          {at + Vector3{7.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 9.0f, 10.0f}},
         {1.0f, 0.0f, 0.0f}},   // red 0.75 + 0.64, at most 1; the bright blue is third
        {"a light beyond its radius gives nothing, nor darkens",
         {{at + Vector3{20.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, 10.0f},
          {at + Vector3{0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 1.0f}, 1.0f, 4.0f}},
         {0.0f, 0.0f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        city.ClearLights();
        for (const vlCityLight& light : c.lights)
            city.AddLight(light);
        const Vector3 tint = vlSprayLightTint(at);
        EXPECT_LT((tint - c.tint).Mag(), 1e-5f);

        vlBangerParticles::Remove();
        prop->Update(true);
        ASSERT_EQ(Emitted(), 1);
        const auto lit = [](float colour, float t) { return colour * (t + (1.0f - t) * 0.5f); };
        const Vector4 birth{lit(1.0f, tint.x), lit(1.0f, tint.y), lit(1.0f, tint.z), 1.0f};
        const Vector4 death{lit(1.0f, tint.x), lit(0.5f, tint.y), lit(1.0f, tint.z), 0.0f};
        EXPECT_EQ(vlBangerParticles::Find()->Particle(0).birthColour, swPtxPackColor(birth));
        EXPECT_EQ(vlBangerParticles::Find()->Particle(0).deathColour, swPtxPackColor(death));
        EXPECT_EQ(rule.ColorBirth.y, 1.0f) << "the rule keeps its own colours";
        EXPECT_EQ(rule.ColorDeath.y, 0.5f);
    }

    // A rule that receives no ambient light sprays its own colours.
    rule.m_bRecieveAmbientLighting = false;
    vlBangerParticles::Remove();
    prop->Update(true);
    EXPECT_EQ(vlBangerParticles::Find()->Particle(0).birthColour, swPtxPackColor(Vector4{1.0f, 1.0f, 1.0f, 1.0f}));

    // While the city's glow is on a large spray is shared among two more.
    rule.m_emitRate = 6.0f;
    for (const auto& [glow, sprayed] : {std::pair{false, 6}, std::pair{true, 2}}) {
        city.SetGlow(glow);
        vlBangerParticles::Remove();
        prop->Update(true);
        EXPECT_EQ(Emitted(), sprayed) << glow;
    }
    vlCityLevel::Destroy();
}

} // namespace
