/*
 * Checks how a prop's archetype is read from text, saved, and found by name. The first three tests
 * pass strings to Read, which gives vlLoadArchetype the fixture's sphere as the bound; the last
 * writes files and goes through vlGetBangerArchetype. That look-up relies on a global archetype
 * manager, so the fixture deletes it after a test to keep one test's archetypes out of the next.
 */
#include "racing/vlgame/world/props/BangerArchetype.h"

#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"

#include <memory>

namespace {

class BangerArchetypeTest : public PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        sphere.AddRef();  // the test's own hold: archetypes never delete it
    }
    void TearDown() override
    {
        // Deleting null is harmless, so tests that never made a manager pass through here too; the
        // pointer is cleared so that nothing later uses the deleted one.
        delete phArchetypeMgr::Instance;
        phArchetypeMgr::Instance = nullptr;
        PhysicsFixture::TearDown();
    }
    // The caller owns the result, which is null when the text is refused.
    std::unique_ptr<phArchetype> Read(const std::string& text)
    {
        return std::unique_ptr<phArchetype>(vlLoadArchetype(TextInput(text), &sphere));
    }
    static const vlBangerArchetype& AsBanger(const phArchetype& archetype)
    {
        // The cast is unchecked: call this only on an archetype read as BREAK or whose kind has
        // been tested.
        return static_cast<const vlBangerArchetype&>(archetype);
    }
    phBoundSphere sphere{0.5f};
};

} // namespace

TEST_F(BangerArchetypeTest, TheFileNamesItsKind)
{
    const struct {
        const char* text;
        int         kind;  // -1: none
    } cases[] = {
        {"version: 100 type: BREAK", vlBangerArchetype::kKind},
        {"version: 100 type: break mass: 5", vlBangerArchetype::kKind},
        {"version: 100 type: DAMP", phArchetype::kDamp},
        {"version: 100 type: phys", phArchetype::kPhys},
        {"version: 100 type: SHATTER mass: 5", -1},
        {"version: 99 type: BREAK", -1},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<phArchetype> archetype = Read(c.text);
        // A refused text gives null, shown as -1, so an unknown type and a wrong version go
        // through the same comparison as the real kinds.
        EXPECT_EQ(archetype ? archetype->GetKind() : -1, c.kind) << c.text;
    }
}

TEST_F(BangerArchetypeTest, ItsKeysAreReadInOrderAndBadValuesRefused)
{
    // The empty row shows the defaults. 0.333 and 0.257 come back as 0.33 and 0.26, to two
    // decimals; -5 and 70000 do not fit an unsigned 16-bit field and leave the defaults 30 and 0.
    const struct {
        const char*   text;
        std::uint16_t threshold, disappears;
        float         friction, elasticity;
    } cases[] = {
        {"", 30, 0, 0.5f, 0.1f},
        {"impactThreshold: 10 disappearsAfterBreak: 2 Friction: 0.333 Elasticity: 0.257", 10, 2, 0.33f, 0.26f},
        {"Friction: 0.8", 30, 0, 0.8f, 0.1f},
        // Out of order: read no further.
        {"disappearsAfterBreak: 1 impactThreshold: 10", 30, 1, 0.5f, 0.1f},
        {"impactThreshold: -5 disappearsAfterBreak: 70000 Friction: -1 Elasticity: -0.5", 30, 0, 0.5f, 0.1f},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<phArchetype> archetype = Read(std::string("version: 100 type: BREAK mass: 4 ") + c.text);
        ASSERT_NE(archetype, nullptr) << c.text;
        const vlBangerArchetype& banger = AsBanger(*archetype);
        EXPECT_EQ(banger.impactThreshold, c.threshold) << c.text;
        EXPECT_EQ(banger.disappearsAfterBreak, c.disappears) << c.text;
        EXPECT_FLOAT_EQ(banger.surface.Friction(), c.friction) << c.text;
        EXPECT_FLOAT_EQ(banger.surface.Elasticity(), c.elasticity) << c.text;
        EXPECT_FLOAT_EQ(banger.GetMass(), 4.0f);
    }
    EXPECT_NE(console.find("impactThreshold: -5 refused"), std::string::npos) << console;
}

TEST_F(BangerArchetypeTest, ASavedArchetypeReadsBackTheSame)
{
    // 30 is the default and is left out of the saved text, while 12 is written;
    // disappearsAfterBreak is written even at its default 0.
    for (int threshold : {30, 12}) {
        vlBangerArchetype saved;
        saved.SetMass(7.0f);
        saved.impactThreshold = static_cast<std::uint16_t>(threshold);
        saved.surface.SetFriction(0.333f);
        const std::string text = Written<datAsciiTokenizer>([&](datAsciiTokenizer& out) { saved.Save(out); });
        EXPECT_EQ(text.find("impactThreshold:") == std::string::npos, threshold == 30) << text;
        EXPECT_NE(text.find("disappearsAfterBreak: 0"), std::string::npos) << text;

        // The version and type are put in front here, as the loader needs them before the saved
        // keys.
        const std::unique_ptr<phArchetype> read = Read("version: 100 type: BREAK " + text);
        ASSERT_NE(read, nullptr) << text;
        EXPECT_EQ(AsBanger(*read).impactThreshold, threshold);
        EXPECT_FLOAT_EQ(AsBanger(*read).surface.Friction(), 0.33f);
        EXPECT_FLOAT_EQ(read->GetMass(), 7.0f);
    }
}

TEST_F(BangerArchetypeTest, PropsFindTheirArchetypeByNameOnce)
{
    // The folder is set by a static call and would carry over to later tests, so the end of this
    // one sets it to "bound".
    phArchetypeSettings::SetFolder("tune/phys");
    WriteFile("bound/lamp.bnd", "version: 1.10\ntype: sphere\nradius: 0.5\n");
    WriteFile("tune/phys/lamp.phys", "version: 100\ntype: BREAK\nmass: 20\nimpactThreshold: 10\nFriction: 0.9\n");
    WriteFile("bound/ball.bnd", "version: 1.10\ntype: sphere\nradius: 0.5\n");

    phArchetype* lamp = vlGetBangerArchetype("lamp");
    ASSERT_NE(lamp, nullptr);
    ASSERT_EQ(lamp->GetKind(), vlBangerArchetype::kKind);
    EXPECT_EQ(AsBanger(*lamp).impactThreshold, 10);
    ASSERT_NE(lamp->GetBound(), nullptr);
    // Compares addresses: the bound points at the archetype's own surface, not at a copy.
    EXPECT_EQ(lamp->GetBound()->GetMaterial(0), &AsBanger(*lamp).surface) << "the bound collides with its surface";
    // With the file gone, a second read could not give a BREAK archetype, so the same pointer must
    // come from the first look-up.
    RemoveFile("tune/phys/lamp.phys");
    EXPECT_EQ(vlGetBangerArchetype("lamp"), lamp) << "asked again, the file is not read";

    phArchetype* ball = vlGetBangerArchetype("ball");
    ASSERT_NE(ball, nullptr) << "without a file, the bound makes a plain archetype";
    EXPECT_EQ(ball->GetKind(), phArchetype::kPhys);
    EXPECT_EQ(vlGetBangerArchetype("nothing"), nullptr);
    // Asked twice so that a name that failed once is shown to fail again in the same way.
    EXPECT_EQ(vlGetBangerArchetype("nothing"), nullptr);
    phArchetypeSettings::SetFolder("bound");
}
