/*
 * Tests how a prop type is filled from template text, from its name alone and from its data file.
 * The fixture reads templates against a fake model list, so a test decides by the names it lists
 * there which emitter parts find a model. Refusals and warnings are checked through the captured
 * console text as well as the results. The remaining tests cover the counted sharing of spawn
 * rules, the frame of a glass pane and the smoothing of rotations that jump between animation
 * frames.
 */
#include "racing/vlgame/world/props/BangerType.h"

#include "racing/vlaudio/vehicle/ImpactSoundFx.h"
#include "racing/vlgame/world/props/models/PropModelList.h"
#include "racing/vlgame/world/props/sprays/SpawnRule.h"
#include "racing/zel/src/creature/Animation.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Finds "<name>" for the names it was given, each as the same empty model.
class FakeModels : public vlPropModelList {
public:
    // Names are compared exactly, and with an empty list nothing is found. Every hit returns the
    // same model, so a test can tell that a look-up succeeded but not which name it matched.
    gfxModel* Find(const char* name) const override
    {
        for (const char* known : names)
            if (std::strcmp(known, name) == 0)
                return &model;
        return nullptr;
    }
    // Holds pointers, not copies, so the strings must outlive the list; the tests use literals.
    std::vector<const char*> names;
    // Mutable so that the const Find can hand out a non-const pointer to it.
    mutable gfxModel         model;
};

class BangerTypeTest : public PhysicsFixture {
protected:
    bool Read(vlBangerType& type, const std::string& text) { return type.ReadTemplate(TextInput(text), models); }
    // The part count is given apart from the parts, so that a test can declare a number that the
    // text does not hold, such as 128 or -1.
    static std::string Template(const std::string& parts, int count, const std::string& rest = "")
    {
        return "prop_template lamp { animation: 0 numparts: " + std::to_string(count) + " " + parts + " " + rest + " }";
    }
    // Every part is written with the number 0, so parts in one template differ by name and offset
    // alone.
    static std::string Part(const std::string& name, const std::string& offset = "0 0 0")
    {
        return "part 0 { name: " + name + " offset: " + offset + " } ";
    }
    FakeModels models;
};

void ExpectNear(const Vector3& v, const Vector3& expected, const char* what)
{
    EXPECT_NEAR(v.x, expected.x, 1e-6f) << what;
    EXPECT_NEAR(v.y, expected.y, 1e-6f) << what;
    EXPECT_NEAR(v.z, expected.z, 1e-6f) << what;
}

} // namespace

TEST_F(BangerTypeTest, TheHingeTakesItsAxesAndLimitFromTheTemplate)
{
    // The third axis is the rotation axis with its components moved round, (x, y, z) to (z, x, y),
    // so it keeps the length: (0, 0, 2) gives (2, 0, 0). The second is the unit vector along third
    // cross axis, here (0, -1, 0). A rotationDOF without a rotationLim widens the limit from
    // 1.5079645 to a quarter turn, and a zero direction is accepted with three zero axes.
    const struct {
        const char* constraint;
        bool        present;
        float       limit, restore;
        Vector3     axis, second, third;
    } cases[] = {
        {"", false, 1.5079645f, 4.0f, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {"constraint { }", false, 1.5079645f, 4.0f, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {"constraint { translationDOF: 1 translationDir: 1 0 0 }", true, 1.5079645f, 4.0f, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {"constraint { rotationDOF: 1 rotationDir: 1 0 0 }", true, 1.5707964f, 4.0f, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {"constraint { rotationDOF: 1 rotationDir: 0 0 2 rotationLim: 0.5 rotationRestore: 2 }", true, 0.5f, 2.0f,
         {0, 0, 2}, {0, -1, 0}, {2, 0, 0}},
        {"constraint { rotationDOF: 1 rotationDir: 0 0 0 }", true, 1.5707964f, 4.0f, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // A new type for each case, so that a value left by the previous constraint cannot pass
        // for a default.
        vlBangerType type;
        ASSERT_TRUE(Read(type, Template("", 0, c.constraint))) << c.constraint;
        const vlBangerType::Constraint& hinge = type.GetConstraint();
        EXPECT_EQ(hinge.present, c.present) << c.constraint;
        EXPECT_FLOAT_EQ(hinge.rotationLimit, c.limit) << c.constraint;
        EXPECT_FLOAT_EQ(hinge.rotationRestore, c.restore) << c.constraint;
        ExpectNear(hinge.rotationAxis, c.axis, c.constraint);
        ExpectNear(hinge.secondAxis, c.second, c.constraint);
        ExpectNear(hinge.thirdAxis, c.third, c.constraint);
    }
}

TEST_F(BangerTypeTest, PartsAreSortedByTheirNames)
{
    // An emitter's model is looked up under the part's name with "_0" added. This one entry
    // therefore serves lamp_particle_water, while lamp_particle_smoke finds no model.
    models.names = {"lamp_particle_water_0"};
    vlBangerType type;
    ASSERT_TRUE(Read(type, Template(Part("lamp_top", "0 2.5 0") + Part("lamp_particle_spark") +
                                        Part("lamp_particle_explosion") + Part("lamp_particle_water", "0 1 0") +
                                        Part("lamp_particle_smoke") + Part("lamp_glass") + Part("lamp_base"),
                                    7, "FixedObject: 1 Obstacle: 1 Far: 2")));
    EXPECT_STREQ(type.GetName(), "lamp");
    // Plain parts keep the order of the template, although five parts of other sorts stand between
    // these two.
    ASSERT_EQ(type.PlainPartCount(), 2);
    EXPECT_EQ(type.GetPlainPart(0).name, "lamp_top");
    ExpectNear(type.GetPlainPart(0).offset, {0, 2.5f, 0}, "top");
    EXPECT_EQ(type.GetPlainPart(1).name, "lamp_base");
    // Sparks and an explosion are flags; only the emitter whose model the city has is a part;
    // the glass without a model is ignored.
    EXPECT_EQ(type.GetFlags(), vlBangerType::kSparks | vlBangerType::kParticleExplosion);
    ASSERT_EQ(type.ParticlePartCount(), 1);
    EXPECT_EQ(type.GetParticlePart(0).model, &models.model);
    ExpectNear(type.GetParticlePart(0).offset, {0, 1, 0}, "emitter");
    EXPECT_EQ(type.GetGlass(), nullptr);
    EXPECT_EQ(type.fixedObject, 1);
    EXPECT_EQ(type.obstacle, 1);
    // Not named in the template, so this checks the default.
    EXPECT_EQ(type.gfxOnly, 0);
    EXPECT_EQ(type.far, 2);
    EXPECT_FALSE(type.IsAnimated());
}

TEST_F(BangerTypeTest, BadTemplatesAreRefusedAndTheFileReadsOn)
{
    // The emitters need a model here: without one they would be ignored and nine of them would
    // never exceed the limit.
    models.names = {"lamp_particle_a_0"};
    std::string nine;
    for (int i = 0; i < 9; ++i)
        nine += Part("lamp_particle_a");
    const struct {
        const char* what;
        std::string text;
        bool        readsOn;   // the next template still reads
    } cases[] = {
        {"nine emitters", Template(nine, 9), true},
        {"a negative limit", Template("", 0, "constraint { rotationDOF: 1 rotationDir: 0 1 0 rotationLim: -1 }"), true},
        {"a negative restore", Template("", 0, "constraint { rotationDOF: 1 rotationDir: 0 1 0 rotationRestore: -1 }"), true},
        {"a folder part", "prop_template ../lamp { animation: 0 numparts: 0 }", true},
        {"a part with a folder part", Template(Part("lamp/../x"), 1), true},
        {"too many parts", Template("", 128), false},
        {"a negative part count", Template("", -1), false},
    };
    for (const auto& c : cases) {
        // The good template follows the bad one in the same token stream. Its "Far: 1" shows that
        // the second read really got this template and not the remains of the first.
        datAsciiTokenizer& tokens = TextInput(c.text + " " + Template("", 0, "Far: 1"));
        vlBangerType refused;
        EXPECT_FALSE(refused.ReadTemplate(tokens, models)) << c.what;
        EXPECT_NE(console.find("prop template refused"), std::string::npos) << c.what;
        // Emptied so that the message of this case cannot satisfy the search in the next one.
        console.clear();
        if (c.readsOn) {
            vlBangerType next;
            EXPECT_TRUE(next.ReadTemplate(tokens, models)) << c.what;
            EXPECT_EQ(next.far, 1) << c.what;
        }
    }
    // Eight emitters are the most a type takes, the other side of the nine refused above. The bad
    // Drivable value costs only that field: the template as a whole still reads.
    vlBangerType eight;
    std::string parts;
    for (int i = 0; i < 8; ++i)
        parts += Part("lamp_particle_a");
    EXPECT_TRUE(Read(eight, Template(parts, 8, "Drivable: 300")));
    EXPECT_EQ(eight.ParticlePartCount(), 8);
    EXPECT_EQ(eight.drivable, 0);   // 300 is reported and dropped
    EXPECT_NE(console.find("Drivable: 300 refused"), std::string::npos);
}

TEST_F(BangerTypeTest, AMissingAnimationWarnsAndLeavesTheTypeStill)
{
    vlBangerType type;
    ASSERT_TRUE(Read(type, "prop_template sign { animation: 1 numparts: 0 }"));
    EXPECT_FALSE(type.IsAnimated());
    EXPECT_NE(console.find("load sign animation failed"), std::string::npos);

    // A type made from its name alone, without a template, must have the same hinge defaults as a
    // template without a constraint.
    vlBangerType race;
    race.InitFromName("sign", models);
    EXPECT_FALSE(race.IsAnimated());
    EXPECT_FLOAT_EQ(race.GetConstraint().rotationLimit, 1.5079645f);
    ExpectNear(race.GetConstraint().thirdAxis, {0, 0, 1}, "race banger");
}

TEST_F(BangerTypeTest, ItsDataFileGivesSpeedSoundsAndPitchLocks)
{
    // In the second case ImpactThreshold has no value after it, and the reader must not swallow
    // DefaultAnimSpeed in its place. A negative speed leaves the default of 1.
    const struct {
        const char*   data;   // null: no file
        float         speed;
        std::uint32_t lock;
    } cases[] = {
        {nullptr, 1.0f, 0},
        {"ImpactThreshold DefaultAnimSpeed 2.5", 2.5f, 0},
        {"DefaultAnimSpeed -1", 1.0f, 0},
        {"BreakSound { NumSounds 1 LockPitch } BumpSound { LockPitch }", 1.0f,
         vlBangerType::kLockBreak | vlBangerType::kLockBump},
        {"ImpactSound { Volume 0.5 LockPitch } ParticleSound { Volume 0.25 }", 1.0f, vlBangerType::kLockImpact},
    };
    for (const auto& c : cases) {
        // All cases share one path, so the case without a file removes whatever may be there
        // instead of merely not writing.
        if (c.data)
            WriteFile("tune/banger/hydrant.bangerData", c.data);
        else
            RemoveFile("tune/banger/hydrant.bangerData");
        vlBangerType type;
        type.InitFromName("hydrant", models);
        type.LoadData("tune", "banger");
        const char* what = c.data ? c.data : "no file";
        EXPECT_FLOAT_EQ(type.defaultAnimSpeed, c.speed) << what;
        EXPECT_EQ(type.GetLockPitch(), c.lock) << what;
        // The four sounds must exist in every case, even when there is no data file.
        ASSERT_NE(type.BreakSound(), nullptr);
        ASSERT_NE(type.ImpactSound(), nullptr);
        ASSERT_NE(type.BumpSound(), nullptr);
        ASSERT_NE(type.SparkSound(), nullptr);
    }
    // Reads the file that the last case of the loop left behind, so that case has to stay last:
    // its ParticleSound block gives the spark sound the volume of 0.25.
    vlBangerType type;
    type.InitFromName("hydrant", models);
    type.LoadData("tune", "banger");
    EXPECT_FLOAT_EQ(type.SparkSound()->GetVolume(), 0.25f);
}

TEST_F(BangerTypeTest, SpawnRulesAreSharedAndMissingOnesGiveNone)
{
    WriteFile("tune/effects/particle_water.ptx",
              "type: a\nptx {\nm_sprayAfterBroken 1\nm_spewTimeLimit 5\nm_position 0 1 0\n}\n");
    vlSpawnRule* rule = vlSpawnRule::Get("particle_water");
    ASSERT_NE(rule, nullptr);
    EXPECT_TRUE(rule->m_sprayAfterBroken);
    EXPECT_FLOAT_EQ(rule->m_spewTimeLimit, 5.0f);
    ExpectNear(rule->m_position, {0, 1, 0}, "position");
    // Not set in the file, so true is the default.
    EXPECT_TRUE(rule->m_inheritMatrix);
    // The second Get returns the same rule and takes another hold on it. That is why the live
    // count stays at 1 after the first Release and drops to 0 only after the second.
    EXPECT_EQ(vlSpawnRule::Get("particle_water"), rule);
    EXPECT_EQ(vlSpawnRule::Get("particle_none"), nullptr);
    EXPECT_EQ(vlSpawnRule::LiveCount(), 1);
    vlSpawnRule::Release(rule);
    EXPECT_EQ(vlSpawnRule::LiveCount(), 1);
    vlSpawnRule::Release(rule);
    EXPECT_EQ(vlSpawnRule::LiveCount(), 0);

    // A type's emitter holds its rule until the type goes.
    models.names = {"lamp_particle_water_0"};
    {
        // The inner block ends the type's life before the last count is taken.
        vlBangerType type;
        ASSERT_TRUE(Read(type, Template(Part("lamp_particle_water"), 1)));
        ASSERT_NE(type.GetParticlePart(0).rule, nullptr);
        EXPECT_EQ(vlSpawnRule::LiveCount(), 1);
    }
    EXPECT_EQ(vlSpawnRule::LiveCount(), 0);
}

TEST(GlassPaneFromVertices, ThePaneFacesAwayFromZAndSpansItsVertices)
{
    // The corners run counter-clockwise seen from +z, and the pane is still expected to face -z.
    // Its centre is the middle of the x range -1 to 1 and the y range 1 to 3, which also give the
    // size of 2 by 2.
    const Vector3 quad[] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {1, 3, 0.5f}, {-1, 3, 0.5f}};
    vlBangerGlass pane;
    ASSERT_TRUE(vlGlassPaneFromVertices(quad, 4, pane));
    ExpectNear(pane.frame.d, {0, 2, 0.5f}, "centre");
    ExpectNear(pane.frame.c, {0, 0, -1}, "normal");
    EXPECT_FLOAT_EQ(pane.width, 2.0f);
    EXPECT_FLOAT_EQ(pane.height, 2.0f);

    // Points on one line span no area and two points are too few, so neither makes a pane.
    const Vector3 line[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_FALSE(vlGlassPaneFromVertices(line, 3, pane));
    EXPECT_FALSE(vlGlassPaneFromVertices(quad, 2, pane));
}

TEST(AnimationContinuity, ARotationThatJumpsAQuarterTurnMovesToTheOtherSide)
{
    crAnimation clip;
    clip.frameCount = 3;
    clip.channelCount = 6;
    crFrame frames[3];
    const std::int16_t values[3][6] = {
        {1, 2, 3, 100, 10, -10},
        {1, 2, 3, 20000, 300, -300},    // a jump of 19900: moved to (-12767, -32467, 32467)
        {1, 2, 3, -12000, 0, 0},        // close to the moved frame: kept
    };
    for (int f = 0; f < 3; ++f) {
        ASSERT_TRUE(frames[f].Init(6));
        std::memcpy(frames[f].GetValues(), values[f], sizeof values[f]);
    }
    clip.frames = frames;
    // Each rotation channel moves by 32767 towards the other sign: 20000 - 32767 = -12767, 300 -
    // 32767 = -32467, -300 + 32767 = 32467. Frame 2 is compared with the moved frame 1: -12000 is
    // 767 away from -12767 but 32000 away from the old 20000, so a comparison with the old value
    // would have moved it too. The first three channels stay as they are.
    vlMakeAnimationContinuous(clip);
    const std::int16_t moved[6] = {1, 2, 3, -12767, -32467, 32467};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(frames[0].GetValues()[k], values[0][k]) << k;
        EXPECT_EQ(frames[1].GetValues()[k], moved[k]) << k;
        EXPECT_EQ(frames[2].GetValues()[k], values[2][k]) << k;
    }
    clip.frames = nullptr;   // the test's own
}
