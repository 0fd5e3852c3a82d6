// A breakable prop's emitters and sparks spray into the props' one particle buffer, held by its
// checked id in the game's particle manager: at the break, while a player is near for those
// always on, and after the break for its time limit; a spray of 3 or more is shared among the
// views; a scrape on a fixed prop sprays sparks at the contact and emitters by its strength;
// without a manager, or once it is gone, nothing sprays and nothing dangles.

#include "racing/vlgame/world/Banger.h"

#include "racing/vleffects/SwPtxManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/world/BangerParticles.h"
#include "racing/vlgame/world/BangerType.h"
#include "racing/vlgame/world/PropModelList.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/particles/PtxBuffer.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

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

} // namespace
