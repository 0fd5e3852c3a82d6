/*
 * Checks how an archetype gets its mass and angular inertia, from text or from its bound, and how
 * the archetype manager loads, names, keeps and drops archetypes. The earlier tests parse text
 * through Read over a sphere that the fixture holds, and the test then owns the result. The later
 * ones write bound files, create a manager and ask it by name, so there the archetypes live by
 * their reference counts. Warnings are checked through the fixture's console text.
 */
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/Inst.h"

namespace {

class ArchetypeTest : public PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        sphere.AddRef();   // the test's own hold: archetypes never delete it
    }
    void TearDown() override
    {
        // The manager has to go before the base fixture is torn down. Deleting a null pointer does
        // nothing, which covers the tests that never create a manager.
        delete phArchetypeMgr::Instance;
        PhysicsFixture::TearDown();
    }
    phArchetype* Read(const std::string& text)
    {
        // The result is null when the header is refused; otherwise the caller has to free it, and
        // before the sphere member goes.
        return phArchetype::CreateAndLoad(TextInput(text), &sphere);
    }
    phBoundSphere sphere{0.5f};
};

TEST_F(ArchetypeTest, MassAndInertiaFromTheFileOrTheBound)
{
    const float volume = sphere.GetVolume();
    const struct {
        const char* text;
        float       mass;
        float       inertiaY;
    } cases[] = {
        {"version: 100 type: PHYS", 300.0f * volume, 0.4f * 300.0f * volume * 0.25f},
        {"version: 100 type: phys density: 2", 2000.0f * volume, 0.4f * 2000.0f * volume * 0.25f},
        {"version: 100 type: PHYS mass: 12 inertiaBox: 2 2 2", 12.0f, 8.0f},
        {"version: 100 type: PHYS MASS: 12 angInertia: 1 100 1", 12.0f, 100.0f},
        {"version: 100 type: DAMP mass: 1 inertiaScale: 3", 1.0f, 0.4f * 0.25f * 3.0f},
    };
    for (const auto& c : cases) {
        std::unique_ptr<phArchetype> archetype(Read(c.text));
        ASSERT_NE(archetype, nullptr) << c.text;
        EXPECT_NEAR(archetype->GetMass(), c.mass, 1e-3f) << c.text;
        EXPECT_NEAR(archetype->GetAngInertia()->y, c.inertiaY, 1e-3f) << c.text;
        EXPECT_NEAR(archetype->GetInvMass() * archetype->GetMass(), 1.0f, 1e-6f);
    }
}

TEST_F(ArchetypeTest, TheHeaderMustNameAKnownVersionAndKind)
{
    EXPECT_EQ(Read("version: 101 type: PHYS"), nullptr);
    EXPECT_NE(console.find("unknown version number, 101"), std::string::npos);
    EXPECT_EQ(Read("version: 100 type: ROCK"), nullptr);
}

// No axis may fall below a twentieth of the largest: with 100 on y, the 1 on x and z becomes 5,
// hence the inverse 0.2. A mass of 0 has no inverse, so the 1 / 4 from the call before stays.
TEST_F(ArchetypeTest, InertiaIsClampedAndZeroMassKeepsTheInverse)
{
    phArchetypePhys archetype;
    archetype.SetAngInertia(Vector3{1.0f, 100.0f, 1.0f});
    EXPECT_FLOAT_EQ(archetype.GetAngInertia()->x, 5.0f);
    EXPECT_FLOAT_EQ(archetype.GetInvAngInertia()->y, 0.01f);
    EXPECT_FLOAT_EQ(archetype.GetInvAngInertia()->z, 0.2f);
    archetype.SetMass(4.0f);
    archetype.SetMass(0.0f);
    EXPECT_FLOAT_EQ(archetype.GetInvMass(), 0.25f);
}

TEST_F(ArchetypeTest, DampingTermsAreReadInOrderAndSavedWhenSet)
{
    std::unique_ptr<phArchetype> archetype(
        Read("version: 100 type: DAMP damping { linearV: 1 2 3 angularC: 0 0 0 }"));
    ASSERT_NE(archetype, nullptr);
    // The text asks for type DAMP, which is what makes this downcast valid.
    const auto& damp = static_cast<const phArchetypeDamp&>(*archetype);
    EXPECT_TRUE(damp.IsSet(phArchetypeDamp::kLinearV));
    // A term named in the file counts as set even when its value is 0 0 0; only saving leaves it
    // out.
    EXPECT_TRUE(damp.IsSet(phArchetypeDamp::kAngularC));
    EXPECT_FALSE(damp.IsSet(phArchetypeDamp::kLinearC));
    const std::string saved = Written<datAsciiTokenizer>([&](datAsciiTokenizer& out) { archetype->Save(out); });
    EXPECT_NE(saved.find("linearV: 1.000000\t2.000000\t3.000000"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("angularC:"), std::string::npos) << "a zero term is not written";
    EXPECT_NE(saved.find("\nmass: "), std::string::npos) << "the saved density is compared without the factor 1000";
    EXPECT_EQ(saved.find("angInertia:"), std::string::npos);
}

TEST_F(ArchetypeTest, TheManagerLoadsAnArchetypeOnceWithItsComputedMass)
{
    WriteFile("bound/ball.bnd", "version: 1.10\ntype: sphere\nradius: 0.5\n");
    phArchetypeMgr::Create(400);
    phArchetype* first = phArchetypeMgr::Instance->GetArchetype("ball");
    ASSERT_NE(first, nullptr);
    // 4188.78 is 1000 * 4/3 * pi and 0.125 the radius cubed, so the mass is again about 157.08.
    EXPECT_NEAR(first->GetMass(), 0.3f * 0.125f * 4188.78f, 1e-3f);
    EXPECT_EQ(first->RefCount(), 1);
    // With the file gone, the same pointer can only come from the manager's table.
    RemoveFile("bound/ball.bnd");
    EXPECT_EQ(phArchetypeMgr::Instance->GetArchetype("ball"), first) << "the second request reads nothing";
}

TEST_F(ArchetypeTest, AnArchetypeFileOverridesTheComputedMass)
{
    WriteFile("bound/crate.bnd", "version: 1.10\ntype: hotdog\nlength: 1\nradius: 0.5\n");
    WriteFile("bound/crate.phys", "version: 100\ntype: PHYS\nmass: 40\n");
    phArchetypeMgr::Create(400);
    phArchetype* crate = phArchetypeMgr::Instance->GetArchetype("crate");
    ASSERT_NE(crate, nullptr);
    // The .phys file supplies the mass, while the shape still comes from the .bnd file.
    EXPECT_FLOAT_EQ(crate->GetMass(), 40.0f);
    ASSERT_NE(crate->GetBound(), nullptr);
    EXPECT_EQ(crate->GetBound()->GetKind(), phBound::kHotdog);
}

TEST_F(ArchetypeTest, AMissingBoundIsWarnedAboutOnce)
{
    phArchetypeMgr::Create(400);
    EXPECT_EQ(phArchetypeMgr::Instance->GetArchetype("ghost"), nullptr);
    EXPECT_NE(console.find("unable to load bound file 'ghost'"), std::string::npos);
    // Emptied so that a repeated warning would show up below.
    console.clear();
    EXPECT_EQ(phArchetypeMgr::Instance->GetArchetype("ghost"), nullptr);
    EXPECT_EQ(console, "");
    phArchetypeMgr::Instance->UnloadAll();
    EXPECT_EQ(phArchetypeMgr::Instance->Find("ghost"), nullptr);
}

TEST_F(ArchetypeTest, UniqueNamesAndUnloadingWhatOnlyTheManagerHolds)
{
    phArchetypeMgr::Create(8);
    phArchetypeMgr& manager = *phArchetypeMgr::Instance;
    manager.Add(new phArchetype, "crate");
    manager.Add(new phArchetype, "crate_1");
    // Both crate and crate_1 are taken, so the next free suffix is 2.
    phArchetype* third = manager.AddUnique(new phArchetype, "crate");
    EXPECT_EQ(manager.Find("crate_2"), third);

    auto holder = std::make_unique<phInst>();
    holder->SetArchetype(third);
    // The instance's reference keeps crate_2 through this call; crate has no holder besides the
    // manager and is dropped. Once the holder is gone, third must not be used after the next
    // Unload.
    manager.Unload(false);
    EXPECT_EQ(manager.Find("crate"), nullptr);
    EXPECT_EQ(manager.Find("crate_2"), third);
    holder.reset();
    manager.Unload(false);
    EXPECT_EQ(manager.Find("crate_2"), nullptr);
}

TEST_F(ArchetypeTest, AFullTableRefusesTheArchetype)
{
    WriteFile("bound/ball.bnd", "version: 1.10\ntype: sphere\nradius: 0.5\n");
    phArchetypeMgr::Create(1);
    // The filler takes the only slot. The ball's file exists, so the null below comes from the
    // full table and not from a failed load.
    phArchetypeMgr::Instance->Add(new phArchetype, "filler");
    EXPECT_EQ(phArchetypeMgr::Instance->GetArchetype("ball"), nullptr);
}

}   // namespace
