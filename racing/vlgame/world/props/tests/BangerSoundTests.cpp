// The sounds of a breakable prop's hits: the impact sound of a hit on the unmoving world past an
// impulse of 1000, the bump sound of a scrape past 3000, each pitched down with its strength
// unless its type locks the pitch.

#include "racing/vlgame/world/props/Banger.h"

#include "racing/vlaudio/vehicle/ImpactSoundFx.h"
#include "racing/vlgame/world/props/BangerType.h"
#include "racing/vlgame/world/props/models/PropModelList.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"

#include <memory>
#include <string>

namespace {

class NoModels : public vlPropModelList {
public:
    gfxModel* Find(const char*) const override { return nullptr; }
};

class BangerSound : public PhysicsFixture {
protected:
    void TearDown() override
    {
        prop.reset();
        delete phArchetypeMgr::Instance;   // made by the props' archetype look-up
        phArchetypeMgr::Instance = nullptr;
        PhysicsFixture::TearDown();
    }
    // A lamp type whose ".bangerData" holds the given sounds, and a prop of it (outside any
    // level: the lamp has no archetype here).
    void MakeLamp(const std::string& data)
    {
        WriteFile("tune/banger/lamp.bangerData", data);
        type = std::make_unique<vlBangerType>();
        type->InitFromName("lamp", NoModels());
        type->LoadData("tune", "banger");
        prop = std::make_unique<vlBanger>();
        prop->OwnMatrix().Identity();
        prop->Init(*type, nullptr);
    }
    std::unique_ptr<vlBangerType> type;
    std::unique_ptr<vlBanger>     prop;
};

} // namespace

TEST_F(BangerSound, AHitOnTheWorldSoundsPitchedDownWithItsStrength)
{
    const struct {
        const char* data;
        float       impulse, ratio;
    } cases[] = {
        {"ImpactSound { }", 1500.0f, 1.25f},
        {"ImpactSound { }", 2500.0f, 1.0f},            // full strength
        {"ImpactSound { }", 900.0f, 1.0f},             // too soft: untouched
        {"ImpactSound { LockPitch }", 1500.0f, 1.0f},  // locked
    };
    phInst        ground;
    phBoundSphere sphere(1.0f);
    sphere.AddRef();   // the test's own hold
    for (const auto& c : cases) {
        MakeLamp(c.data);
        phImpactList list;
        list.InitInstances(prop.get(), &sphere, &ground, &sphere);
        list.AddForceImpact({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0.0f, 0, 0, 0, {0, c.impulse, 0}, false);
        prop->PlayImpactSound(list, prop.get());
        EXPECT_FLOAT_EQ(type->ImpactSound()->GetFrequency(), c.ratio) << c.data << " " << c.impulse;
        prop.reset();
    }
}

TEST_F(BangerSound, AScrapeBumpsPastThreeThousand)
{
    const struct {
        const char* data;
        float       impulse, ratio;
    } cases[] = {
        {"BumpSound { }", 5000.0f, 1.25f},
        {"BumpSound { }", 400.0f, 1.0f},            // below a scrape
        {"BumpSound { }", 2000.0f, 1.0f},           // a scrape, too soft to bump
        {"BumpSound { LockPitch }", 5000.0f, 1.0f},
    };
    for (const auto& c : cases) {
        MakeLamp(c.data);
        vlBanger::OnScrape(*type, prop->WorldMatrix(), {0, 0, 0}, c.impulse);
        EXPECT_FLOAT_EQ(type->BumpSound()->GetFrequency(), c.ratio) << c.data << " " << c.impulse;
        prop.reset();
    }
}
