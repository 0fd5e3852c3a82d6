// Generators: the mojo band and the count it gives, weighted draws, facings, scattering over an
// area without overlap, activation of what is made, forcing a generator that has run, and the
// band a running game's party picks.
#include "rpg/ai/generators/ForceGenerateAction.h"
#include "rpg/ai/generators/GeneratorAI.h"
#include "rpg/ai/generators/GeneratorArea.h"
#include "rpg/ai/generators/SpawnableItem.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/sorting/SortList2D.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// An entity with a 20 x 20 bounds box around its position.
class CSolidTestEntity : public CTestEntity {
    DECLARE_CLASS_INFO(CSolidTestEntity)

public:
    ~CSolidTestEntity() override { DestroyOwnFields(); }
    // The polygon, its origin and the screen rectangle describe the same box and have to change
    // together. The polygon's corners are relative to the origin, which is the entity's position.
    const CPoly2D* GetBoundsPolygon() const override { return &m_polygon; }
    void           GetPolygonOrigin(SFloatPoint& out) const override { out = m_position; }
    bool           GetScreenRect(RECT& out, int, const POINT*) const override
    {
        // At (200, 200) this gives 190, 190, 210, 210: the polygon's box in whole units.
        out = {GetXInt() - 10, GetYInt() - 10, GetXInt() + 10, GetYInt() + 10};
        return true;
    }

private:
    CPoly2D m_polygon = MakeBoxPolygon(-10.0f, -10.0f, 10.0f, 10.0f);
};

// The class is registered because the group texts below create it by name, through
// Template("CSolidTestEntity").
IMPLEMENT_CLASS_INFO(CSolidTestEntity, CTestEntity, 1.0f)
void CSolidTestEntity::RegisterProperties(CClassInfo&) {}

namespace {

// Collects the map's parts of one class. The tests rely on the query matching the exact class:
// CSolidTestEntity derives from CTestEntity, yet the last test expects five of the first and none
// of the second.
template <typename Part>
std::vector<Part*> PartsOf(CLayer& map)
{
    CObjectList found;
    map.GetSortList().ClassQuery(found, Part::GetStaticClassInfo(), 0, 0, 0);
    std::vector<Part*> parts;
    for (std::uint32_t i = 0; i < found.GetCount(); ++i) parts.push_back(static_cast<Part*>(found[i]));
    return parts;
}

// A group block: the band's top, the quantities and the spawnables' text.
std::string Group(const char* top, int min, int max, const std::string& things)
{
    // A group states only the top of its mojo band. The bottom comes from the group before it, so
    // the order of the groups in a test's text matters.
    return "Group=CGeneratorAIGroup\r\n{\r\nMax Party Mojo=" + std::string(top) + "\r\nQuantity to generate min=" +
           std::to_string(min) + "\r\nQuantity to generate max=" + std::to_string(max) +
           "\r\nThings to Generate=Array\r\n{\r\n" + things + "}\r\n}\r\n";
}

std::string Template(const char* entityClass, const char* weight = "1")
{
    // The inner braces are left empty, so the template entity is loaded with no property of its
    // own set.
    return std::string("Thing to Generate=CSpawnableEntity\r\n{\r\nWeight=") + weight + "\r\nCustomEntity=" +
           entityClass + "\r\n{\r\n}\r\n}\r\n";
}

// Gives each test a fresh map with one part on it, to which the test's generators are attached or
// passed.
class Generators : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildMathTables();
        // Fixed seeds repeat the same draws on each run, so limits on random results, such as the
        // weight ratio, cannot fail now and then.
        g_FirstRandom.Seed(3);
        g_SecondRandom.Seed(5);
        m_map.SetSize(512, 512);
        m_part = new CSimpleLayerPart;
        m_part->ResetToDefaults();
        // Force actions in the tests find the generator through this name.
        m_part->SetName("Spawner");
        // The area tests measure distances from this point.
        m_part->SetPosition(200.0f, 200.0f);
        m_map.AddLayerPart(m_part);
    }

    // Wraps the body in the class block that the loader expects. The reset comes first, so that
    // properties the body leaves out hold their defaults.
    void Load(CGeneratorAI& generator, const std::string& body)
    {
        generator.ResetToDefaults();
        // A failed assertion leaves only this helper, not the test that called it; the body is
        // printed to show which text was refused.
        ASSERT_TRUE(LoadText(generator, "CGeneratorAI\r\n{\r\n" + body + "}\r\n")) << body;
    }

    CLayer            m_map;
    CSimpleLayerPart* m_part = nullptr;  // owned by the map
};

// Checks the arithmetic in two steps: mojo to a band and a fraction of it, then the fraction to a
// count. The first band starts at mojo 1, each later one at the top of the band before. For 2.5 in
// the band up to 3, the fraction is (2.5 - 1) / (3 - 1) = 0.75, and the count 2 + 0.75 * (6 - 2) =
// 5.
TEST_F(Generators, MojoPicksTheBandAndTheCountFollowsItsFraction)
{
    CGeneratorAI generator;
    Load(generator, "Groups=Array\r\n{\r\n" + Group("3", 2, 6, "") + Group("10", 1, 999999, "") + "}\r\n");
    const struct {
        float        mojo;
        std::int32_t group;
        float        fraction;
        std::int32_t count;
    } cases[] = {
        {2.5f, 0, 0.75f, 5},
        {3.0f, 0, 1.0f, 6},                 // the top of a band is still that band
        {0.5f, 0, -0.25f, 1},               // below the first band extrapolates down: 1.0 rounds to 1
        {12.0f, 1, 9.0f / 7.0f, 1000},      // above the last band: capped
        {-1000.0f, 0, -500.5f, 0},
    };
    // The fraction is not clamped. Mojo 12 in the band from 3 to 10 gives 9 / 7, and -1000 gives
    // -1001 / 2 = -500.5. Only the count is limited, to between 0 and 1000.
    for (const auto& c : cases) {
        float fraction = 0.0f;
        EXPECT_EQ(generator.FindGroupForMojo(c.mojo, fraction), c.group) << c.mojo;
        EXPECT_NEAR(fraction, c.fraction, 1e-5f) << c.mojo;
        const auto* group = static_cast<const CGeneratorAIGroup*>(generator.m_ppGroups[c.group]);
        EXPECT_EQ(CGeneratorAI::CountForFraction(*group, fraction), c.count) << c.mojo;
    }
    // Counts of 2.5 and 0.4.
    CGeneratorAIGroup group;
    group.ResetToDefaults();
    group.m_nMin = 1;
    group.m_nMax = 4;
    // 1 + 0.5 * 3 = 2.5 has to give 3, so a half goes up and not to the even number. The next line
    // has 1 - 0.2 * 3 = 0.4, which goes to 0.
    EXPECT_EQ(CGeneratorAI::CountForFraction(group, 0.5f), 3);
    EXPECT_EQ(CGeneratorAI::CountForFraction(group, -0.2f), 0);

    // A band of zero width counts as its top; no groups answer -1.
    CGeneratorAI flat, none;
    // With a top of 1 the first band runs from 1 to 1, where the usual division would be by zero.
    Load(flat, "Groups=Array\r\n{\r\n" + Group("1", 2, 4, "") + "}\r\n");
    Load(none, "");
    float fraction = 0.0f;
    EXPECT_EQ(flat.FindGroupForMojo(1.0f, fraction), 0);
    EXPECT_FLOAT_EQ(fraction, 1.0f);
    EXPECT_EQ(none.FindGroupForMojo(1.0f, fraction), -1);
}

// Draws 400 times from two templates of weights 1 and 3, then looks at the facings of one kind.
TEST_F(Generators, WeightsDecideTheDrawAndFacingsWrap)
{
    CGeneratorAI generator;
    Load(generator, "Area=\r\nNew Facing Angle=6\r\nAngle Variation=0.5\r\nGroups=Array\r\n{\r\n" +
                        Group("3", 1, 1, Template("CTestEntity", "1") + Template("CTestAnimatedEntity", "3")) +
                        "}\r\n");
    // The blank Area entry has to load as no area at all, not as a default one.
    ASSERT_EQ(generator.m_pArea, nullptr);
    auto& group = *static_cast<CGeneratorAIGroup*>(generator.m_ppGroups[0]);
    // Calling the group directly passes over the choice of band and the once-only flag, so one
    // generator can be used 400 times.
    for (int i = 0; i < 400; ++i) generator.GenerateFromGroup(m_part, group);
    const auto plain = PartsOf<CTestEntity>(m_map).size();
    const auto animated = PartsOf<CTestAnimatedEntity>(m_map);
    EXPECT_EQ(plain + animated.size(), 400u);
    // Weights of 1 to 3 lead to about 100 plain and 300 animated entities. The two limits accept
    // 81 to 133 plain ones.
    EXPECT_GT(animated.size(), 2 * plain);
    EXPECT_LT(animated.size(), 4 * plain);
    // 6.0 plus or minus 0.5 radians: [5.5, 2 pi) or wrapped into [0, 0.2169).
    for (CTestAnimatedEntity* entity : animated) {
        const float a = entity->GetMovingAngle();
        // The lower limit is a little under 5.5 and 2 pi itself is let in, to leave room for
        // rounding.
        EXPECT_TRUE((a >= 5.49f && a <= kTwoPi) || a < 0.217f) << a;
        // Facing an entity sets both angles, moving and aiming, to the same value.
        EXPECT_FLOAT_EQ(entity->GetAimingAngle(), a);
    }
}

TEST_F(Generators, OvalAreaKeepsPointsInsideItsSquashedRadius)
{
    COvalGeneratorArea oval;
    oval.ResetToDefaults();
    CTestEntity entity;
    entity.ResetToDefaults();
    for (int i = 0; i < 200; ++i) {
        // The entity is on no map, so this tests the choice of a point alone.
        oval.PlacePart(m_part, nullptr, &entity);
        EXPECT_LE(std::fabs(entity.GetX() - 200.0f), 60.0f);
        // The vertical limit is the horizontal 60 times about 0.713, the squash of the oval.
        EXPECT_LE(std::fabs(entity.GetY() - 200.0f), 42.77f);
    }
}

// The Done-when generator: bands up to mojo 3 (2 to 6) and 10, party mojo 2.5, an oval area.
TEST_F(Generators, PlacesFiveWithoutOverlapAndForcingAgainDoesNothing)
{
    auto* generator = new CGeneratorAI;
    Load(*generator, "Area=COvalGeneratorArea\r\n{\r\nRadius=60\r\n}\r\nGroups=Array\r\n{\r\n" +
                         Group("3", 2, 6, Template("CSolidTestEntity")) + Group("10", 6, 12, Template("CTestEntity")) +
                         "}\r\n");
    m_part->AddAI(generator);
    // This call goes past Update, which would have set the flag, so the test sets it by hand on
    // the next line.
    generator->GenerateForMojo(m_part, 2.5f);
    generator->m_bAlreadyGenerated = 1;
    const auto made = PartsOf<CSolidTestEntity>(m_map);
    // Mojo 2.5 is three quarters of the way through the first band: 2 + 0.75 * 4 = 5.
    ASSERT_EQ(made.size(), 5u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        // Boxes 20 wide are apart once their centres differ by 20 or more on either axis. Centres
        // (200, 200) and (220, 205) pass on x alone.
        for (std::size_t j = i + 1; j < made.size(); ++j)
            EXPECT_TRUE(std::fabs(made[i]->GetX() - made[j]->GetX()) >= 20.0f ||
                        std::fabs(made[i]->GetY() - made[j]->GetY()) >= 20.0f)
                << i << " overlaps " << j;
    }

    CForceGenerateAction force;
    force.ResetToDefaults();
    force.m_GeneratorName = "Spawner";
    // The action still reports success for a generator that has already run; only the count below
    // shows that nothing was made.
    EXPECT_TRUE(force.Execute(&m_map, nullptr, nullptr, nullptr));
    generator->Update(m_part, 1.0f / 30.0f);
    EXPECT_EQ(PartsOf<CSolidTestEntity>(m_map).size(), 5u);
}

// A generator whose after action forces a generator of its own name makes its one entity once,
// whether forced or run by its update.
TEST_F(Generators, AnAfterActionForcingItsOwnGeneratorFindsItDone)
{
    // One group with equal minimum and maximum makes one entity whatever the mojo: the fraction is
    // multiplied by 1 - 1 = 0.
    const std::string body = "Area=\r\nAfter Action=CForceGenerateAction\r\n{\r\nGenerator Name=Spawner\r\n}\r\n"
                             "Groups=Array\r\n{\r\n" + Group("100", 1, 1, Template("CTestEntity")) + "}\r\n";
    for (bool forced : {true, false}) {
        // The entity of the first pass stays on the map, so the second pass has to compare with
        // the count at its own start.
        const std::size_t before = PartsOf<CTestEntity>(m_map).size();
        auto* generator = new CGeneratorAI;
        Load(*generator, body);
        m_part->AddAI(generator);
        if (forced) {
            CForceGenerateAction force;
            force.ResetToDefaults();
            force.m_GeneratorName = "Spawner";
            EXPECT_TRUE(force.Execute(&m_map, nullptr, nullptr, nullptr));
        } else {
            generator->Update(m_part, 1.0f / 30.0f);
        }
        // One more entity and no further ones: the flag has to be set before the after action
        // runs, or the nested force would generate again.
        EXPECT_EQ(PartsOf<CTestEntity>(m_map).size(), before + 1) << forced;
        EXPECT_TRUE(generator->m_bAlreadyGenerated);
        // Takes the used generator off the part, so that the next pass has only its own under the
        // name Spawner.
        m_part->DeleteAI(generator);
    }
}

TEST_F(Generators, UpdateGeneratesOnceAndACloneByNameComesActive)
{
    auto* source = new CTestEntity;
    source->ResetToDefaults();
    source->SetName("Source");
    // With an inactive source, an active copy proves that the generator activated it and that the
    // flag was not merely cloned.
    source->RemoveFlags(LayerPartFlags::kActive);
    m_map.AddLayerPart(source);
    auto* generator = new CGeneratorAI;
    // The copies are renamed, so that the source stays the one entity of its name.
    Load(*generator, "Area=\r\nNew Name=Copy\r\nGroups=Array\r\n{\r\n" +
                         Group("100", 2, 2, "Thing to Generate=CSpawnableCloneByName\r\n{\r\nName=Source\r\n}\r\n") +
                         "}\r\n");
    m_part->AddAI(generator);
    generator->Update(m_part, 0.0f);  // a step of 0 never generates
    EXPECT_EQ(PartsOf<CTestEntity>(m_map).size(), 1u);
    generator->Update(m_part, 1.0f / 30.0f);
    generator->Update(m_part, 1.0f / 30.0f);
    const auto parts = PartsOf<CTestEntity>(m_map);
    // The source and two copies. The second full update added nothing.
    ASSERT_EQ(parts.size(), 3u);
    for (CTestEntity* part : parts) {
        if (part != source) {
            EXPECT_TRUE(part->HasFlags(LayerPartFlags::kActive));
        }
    }
    EXPECT_TRUE(generator->m_bAlreadyGenerated);
}

// A generated character stands where the area put it before the map takes it, and takes that
// place as its home.
TEST_F(Generators, AGeneratedCharacterTakesWhereItWasPutAsItsHome)
{
    auto* generator = new CGeneratorAI;
    Load(*generator, "Area=COvalGeneratorArea\r\n{\r\nRadius=60\r\n}\r\nGroups=Array\r\n{\r\n" +
                         Group("100", 3, 3, Template("CEntityWalking")) + "}\r\n");
    m_part->AddAI(generator);
    generator->Update(m_part, 1.0f / 30.0f);
    const auto made = PartsOf<CEntityWalking>(m_map);
    // The minimum and maximum are both 3, so the count does not depend on the mojo.
    ASSERT_EQ(made.size(), 3u);
    for (CEntityWalking* walker : made) {
        SFloatPoint at;
        walker->GetPosition(at);
        // Exact comparison is meant: the home is taken from the position, with no arithmetic
        // between them that could round.
        EXPECT_EQ(walker->GetHomePosition().x, at.x);
        EXPECT_EQ(walker->GetHomePosition().y, at.y);
        EXPECT_FALSE(at.x == 200.0f && at.y == 200.0f) << "placed over the area, not left at the generator";
    }
}

// A running single-player game whose one character has a mojo of 2.5.
class GeneratorsInAGame : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // The mojo is put in place before the game session is made.
        PutDerived("Mojo", 2.5f);
        m_session = std::make_unique<CTestQurnGame>();  // points the lists at their folders
        std::unique_ptr<CLayer> map(new CLayer(m_session->GetBackBuffer()));
        map->SetSize(1024, 1024);
        map->SetName("Field");
        // StartNewGame opens the map by the name Field, so it has to be on disk first.
        ASSERT_TRUE(map->SaveToFile("Levels/Field.kiv", true));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the game goes before the data it was started on.
        m_session.reset();
        RolePlayingDataTest::TearDown();
    }

    std::unique_ptr<CTestQurnGame> m_session;
};

// The Done-when generator again, now generating in the game's frame loop with the mojo it reads
// from the party.
TEST_F(GeneratorsInAGame, ThePartysMojoPicksTheBandAndTheCount)
{
    // This fixture does not build on Generators, so the tables, the spawner part and the loading
    // are set up here again. The random seeds are not, but the count checked below does not depend
    // on a draw.
    BuildMathTables();
    ASSERT_TRUE(m_session->StartNewGame(1, "Field", nullptr, 0));
    CLayer* map = m_session->GetCurrentActiveLayer();
    ASSERT_NE(map, nullptr);
    auto* spawner = new CSimpleLayerPart;
    spawner->ResetToDefaults();
    spawner->SetPosition(500.0f, 500.0f);
    // The part is made active and kept updated, because here the frame loop has to reach the
    // generator; the test never calls its Update.
    spawner->AddFlags(LayerPartFlags::kActive);
    auto* generator = new CGeneratorAI;
    generator->ResetToDefaults();
    ASSERT_TRUE(LoadText(*generator, "CGeneratorAI\r\n{\r\nArea=COvalGeneratorArea\r\n{\r\nRadius=60\r\n}\r\n"
                                     "Groups=Array\r\n{\r\n" + Group("3", 2, 6, Template("CSolidTestEntity")) +
                                         Group("10", 6, 12, Template("CTestEntity")) + "}\r\n}\r\n"));
    spawner->AddAI(generator);
    map->AddLayerPart(spawner);
    map->KeepPartUpdated(spawner, 0, 0);
    // More than one frame, so that a generator running again on a later frame would show as more
    // than five entities.
    for (int frame = 0; frame < 3; ++frame) m_session->Update(1.0f / 30.0f);
    EXPECT_TRUE(generator->m_bAlreadyGenerated);
    // The same sum as before, 2 + 0.75 * 4, but with the 2.5 read from the party.
    EXPECT_EQ(PartsOf<CSolidTestEntity>(*map).size(), 5u);
    EXPECT_TRUE(PartsOf<CTestEntity>(*map).empty());
}

}  // namespace
