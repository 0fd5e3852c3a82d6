/*
 * Writes prop files as text and checks what vlBangerManager makes of them: types, dynamic, fixed
 * and graphics props, and the race bangers added afterwards. Load finds the file by city name,
 * while the fixture's Read passes the text straight in. Props and race bangers hold their types
 * through a reference count, which several tests follow from loading to freeing. Unload must come
 * before the archetype manager is deleted and before the model list goes.
 */
#include "racing/vlgame/world/props/BangerManager.h"

#include "racing/vlgame/world/props/BangerType.h"
#include "racing/vlgame/world/props/models/PropModelList.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"

#include <string>

namespace {

// Finds no model for a name, so the tests of placing, counting and freeing need no model data.
class NoModels : public vlPropModelList {
public:
    gfxModel* Find(const char*) const override { return nullptr; }
};

// Every type draws one model (an empty one).
class OneModel : public vlPropModelList {
public:
    gfxModel* Find(const char*) const override { return &model; }
    // Mutable because Find is const yet hands out a pointer to a model that can be changed.
    mutable gfxModel model;
};

// Three rows of three numbers, the matrix's a, b and c; Prop adds the position after them as the
// fourth row, d.
constexpr char kUpright[] = "1 0 0  0 1 0  0 0 1";

// The number after "prop" is 0 for each one made here, so a prop's slot comes from its order in
// the text.
std::string Prop(const std::string& type, const std::string& rotation = kUpright, const std::string& at = "5 0 7")
{
    return "prop 0 { matrix { " + rotation + " " + at + " } prop_template: " + type + " } ";
}

// The three counts divide one run of props: dynamic first, then fixed, then graphics. `props`
// should hold as many as they add up to. The lamp and sign templates are written whatever the
// counts.
std::string PropFile(int dynamic, int fixed, int gfx, const std::string& props)
{
    return "prop_count: " + std::to_string(dynamic) + " fixed_prop_count: " + std::to_string(fixed) +
           " gfx_prop_count: " + std::to_string(gfx) +
           " num_prop_types: 2"
           " prop_template lamp { animation: 0 numparts: 0 }"
           " prop_template sign { animation: 0 numparts: 2 part 0 { name: sign_a offset: 0 1 0 }"
           " part 1 { name: sign_b offset: 0 2 0 } } " +
           props;
}

class BangerManagerTest : public PhysicsFixture {
protected:
    void TearDown() override
    {
        bangers.Unload();
        delete phArchetypeMgr::Instance;   // made by the props' archetype look-up
        phArchetypeMgr::Instance = nullptr;
        PhysicsFixture::TearDown();
    }
    bool Read(const std::string& text) { return bangers.Read(TextInput(text), models, nullptr); }
    // Declared before the manager, so it is destroyed after it.
    NoModels        models;
    vlBangerManager bangers;
};

} // namespace

TEST_F(BangerManagerTest, APropFilePlacesEachKindOfPropWithItsType)
{
    // Counts 3, 1 and 1 make the first two lamps and the sign dynamic, the next lamp fixed and the
    // hydrant a graphics prop.
    WriteFile("city/test/test.prop",
              PropFile(3, 1, 1, Prop("lamp") + Prop("lamp", "0 0 -1  0 1 0  1 0 0", "1 2 3") + Prop("sign") +
                                    Prop("lamp") + Prop("hydrant")));
    ASSERT_TRUE(bangers.Load("test", models, nullptr));

    ASSERT_EQ(bangers.TypeCount(), 2);
    vlBangerType* lamp = bangers.FindType("lamp");
    vlBangerType* sign = bangers.FindType("sign");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(sign, nullptr);
    // Naming a type in a prop does not create it, unlike AddRaceBanger, which makes a type it
    // cannot find.
    EXPECT_EQ(bangers.FindType("hydrant"), nullptr);
    EXPECT_EQ(sign->PlainPartCount(), 2);
    EXPECT_EQ(lamp->references, 4);   // the file's and three props'
    // One for the file and one for the single sign placed.
    EXPECT_EQ(sign->references, 2);

    ASSERT_EQ(bangers.DynamicCount(), 3);
    ASSERT_EQ(bangers.FixedCount(), 1);
    ASSERT_EQ(bangers.GfxCount(), 1);
    const vlBanger& turned = bangers.Dynamic(1);
    EXPECT_EQ(turned.GetType(), lamp);
    // The second prop's rotation begins "0 0 -1", so row a has z -1; its position "1 2 3" gives
    // d.y 2.
    EXPECT_FLOAT_EQ(turned.OwnMatrix().a.z, -1.0f);
    EXPECT_FLOAT_EQ(turned.OwnMatrix().d.y, 2.0f);
    EXPECT_EQ(bangers.Dynamic(2).GetType(), sign);
    EXPECT_EQ(bangers.Dynamic(2).PartCount(), 2);
    EXPECT_EQ(bangers.Fixed(0).GetType(), lamp);
    EXPECT_EQ(bangers.Gfx(0).type, nullptr) << "a type no template defined stays inert";

    vlBangerManager::Counts counts;
    // A static call that takes the counts from the file by city name, without a loaded manager.
    ASSERT_TRUE(vlBangerManager::ReadCounts("test", counts));
    EXPECT_EQ(counts.dynamic, 3);
    EXPECT_EQ(counts.fixed, 1);
    EXPECT_EQ(counts.gfx, 1);

    // The lamp and sign pointers are not to be used after this, so the type is asked for by name
    // again.
    bangers.Unload();
    EXPECT_EQ(bangers.TypeCount(), 0);
    EXPECT_EQ(bangers.DynamicCount(), 0);
    EXPECT_EQ(bangers.FindType("lamp"), nullptr);
}

TEST_F(BangerManagerTest, AResetDrawsTheGraphicsPropsWithATypeAgain)
{
    WriteFile("city/test/test.prop", PropFile(0, 0, 2, Prop("lamp") + Prop("hydrant")));
    OneModel drawn;
    ASSERT_TRUE(bangers.Load("test", drawn, nullptr));
    ASSERT_EQ(bangers.GfxCount(), 2);
    // Gfx gives const references; the cast lets the test switch a drawable off, as if the prop had
    // been hidden.
    auto& lamp = const_cast<vlBangerGfx&>(bangers.Gfx(0));
    auto& inert = const_cast<vlBangerGfx&>(bangers.Gfx(1));
    EXPECT_TRUE(lamp.drawable.IsActive());
    lamp.drawable.SetActive(false);
    // The reset goes by whether the prop has a type: the lamp was switched off and returns, the
    // hydrant has none and stays off.
    bangers.ResetAll();
    EXPECT_TRUE(lamp.drawable.IsActive());
    EXPECT_FALSE(inert.drawable.IsActive()) << "a prop whose type no template defined stays inert";
    bangers.Unload();   // before the models go
}

TEST_F(BangerManagerTest, ZeroCountsLoadTheTypesOnly)
{
    ASSERT_TRUE(Read(PropFile(0, 0, 0, "")));
    EXPECT_EQ(bangers.TypeCount(), 2);
    EXPECT_EQ(bangers.DynamicCount(), 0);
    EXPECT_EQ(bangers.FixedCount(), 0);
    EXPECT_EQ(bangers.GfxCount(), 0);
}

TEST_F(BangerManagerTest, CountsOutOfRangeLoadNothing)
{
    // One count in each row is out of range and the others are 0, so a row can fail for that count
    // alone.
    const char* files[] = {
        "prop_count: -1 fixed_prop_count: 0 gfx_prop_count: 0 num_prop_types: 0",
        "prop_count: 0 fixed_prop_count: 65536 gfx_prop_count: 0 num_prop_types: 0",
        "prop_count: 0 fixed_prop_count: 0 gfx_prop_count: -5 num_prop_types: 0",
        "prop_count: 0 fixed_prop_count: 0 gfx_prop_count: 0 num_prop_types: 70000",
    };
    for (const char* file : files) {
        EXPECT_FALSE(Read(file)) << file;
        EXPECT_EQ(bangers.TypeCount(), 0) << file;
        EXPECT_EQ(bangers.DynamicCount(), 0) << file;
        EXPECT_NE(console.find("outside 0.."), std::string::npos) << file;
    }
}

// A part whose bound is missing gets a sphere of its own; whether bounds were counted when the
// prop was loaded or when it was unloaded, unloading frees that sphere (the leak checker sees it).
TEST_F(BangerManagerTest, APartsOwnSphereIsFreedWhicheverWayBoundsAreCounted)
{
    // Four pairs in all, among them a prop loaded while bounds are counted and unloaded while they
    // are not. The setting changes between Read and Unload, where a sphere could be lost or freed
    // twice.
    const bool ways[] = {true, false};
    for (bool countedAtLoad : ways)
        for (bool countedAtUnload : ways) {
            phSetRefCounting(countedAtLoad);
            ASSERT_TRUE(Read(PropFile(1, 0, 0, Prop("sign"))));
            EXPECT_EQ(bangers.Dynamic(0).PartCount(), 2);
            // No bound file is written for the sign's parts, which sends them to the sphere of
            // their own; both parts are still there.
            EXPECT_NE(console.find("Can't find bound file: sign_a"), std::string::npos);
            phSetRefCounting(countedAtUnload);
            bangers.Unload();
        }
    // The setting is global, so it is left on for the tests that follow.
    phSetRefCounting(true);
}

TEST_F(BangerManagerTest, AMatrixThatIsNotARotationRefusesItsProp)
{
    // The first row is a true turn: 0.36 + 0.64 = 1 gives unit rows, and they are at right angles.
    // The mirrored row passes both of those tests too, and differs only by its determinant of -1.
    const struct {
        const char* rotation;
        bool        kept;
    } cases[] = {
        {"0.6 0 0.8  0 1 0  -0.8 0 0.6", true},
        {"2 0 0  0 2 0  0 0 2", false},        // scaled
        {"1 0 0  0.5 1 0  0 0 1", false},      // sheared
        {"-1 0 0  0 1 0  0 0 1", false},       // mirrored
        {"0 0 0  0 0 0  0 0 0", false},
    };
    for (const auto& c : cases) {
        // Cleared for each row, as a message left from a refused matrix would fail a later good
        // one.
        console.clear();
        ASSERT_TRUE(Read(PropFile(1, 0, 0, Prop("lamp", c.rotation))));
        // A refused prop keeps its slot without a type, so the file still loads and the props
        // after it keep their indexes.
        ASSERT_EQ(bangers.DynamicCount(), 1);
        EXPECT_EQ(bangers.Dynamic(0).GetType() != nullptr, c.kept) << c.rotation;
        EXPECT_EQ(console.find("not a rotation") == std::string::npos, c.kept) << c.rotation;
    }
}

TEST_F(BangerManagerTest, AMissingOrFolderNamedCityHasNoProps)
{
    // This file really exists, so "x/props" would open it if the name were simply joined into a
    // path; the refusal gives the same message as a missing file.
    WriteFile("city/x/props.prop", PropFile(1, 0, 0, Prop("lamp")));
    for (const char* city : {"nowhere", "../x/props", "x/props"}) {
        console.clear();
        EXPECT_FALSE(bangers.Load(city, models, nullptr)) << city;
        vlBangerManager::Counts counts;
        EXPECT_FALSE(vlBangerManager::ReadCounts(city, counts)) << city;
        EXPECT_EQ(bangers.TypeCount(), 0) << city;
        EXPECT_NE(console.find("could not open prop file: city/" + std::string(city) + ".prop"), std::string::npos)
            << city;
    }
}

TEST_F(BangerManagerTest, RaceBangersShareTheCitysTypesOrMakeTheirOwn)
{
    ASSERT_TRUE(Read(PropFile(0, 0, 0, "")));
    Matrix34 upright;
    upright.Identity();
    upright.d = {3, 0, 4};
    Matrix34 scaled = upright;
    scaled.a.x = 2.0f;

    // Room has to be made before bangers are added, and an index must lie within it: 0 to 2 here.
    ASSERT_TRUE(bangers.AllocRaceBangers(3));
    EXPECT_TRUE(bangers.AddRaceBanger(0, upright, "lamp"));
    EXPECT_TRUE(bangers.AddRaceBanger(1, upright, "cone"));
    EXPECT_TRUE(bangers.AddRaceBanger(2, upright, "cone"));
    EXPECT_FALSE(bangers.AddRaceBanger(3, upright, "lamp")) << "past the room";
    EXPECT_FALSE(bangers.AddRaceBanger(-1, upright, "lamp"));
    EXPECT_FALSE(bangers.AddRaceBanger(0, scaled, "cone")) << "not a rotation";
    EXPECT_FALSE(bangers.AllocRaceBangers(vlBangerManager::kMaxProps + 1));
    // Allocating again drops the earlier race bangers and their holds on the types. Otherwise the
    // lamp would count 3 below, not 2, and the cone 4.
    ASSERT_TRUE(bangers.AllocRaceBangers(3));
    EXPECT_TRUE(bangers.AddRaceBanger(0, upright, "lamp"));
    EXPECT_TRUE(bangers.AddRaceBanger(1, upright, "cone"));
    EXPECT_TRUE(bangers.AddRaceBanger(2, upright, "cone"));

    vlBangerType* lamp = bangers.FindType("lamp");
    vlBangerType* cone = bangers.FindType("cone");
    ASSERT_NE(cone, nullptr);
    // The file's lamp and sign, and one cone shared by both bangers that name it.
    EXPECT_EQ(bangers.TypeCount(), 3);
    EXPECT_EQ(bangers.Race(0)->GetType(), lamp);
    EXPECT_EQ(bangers.Race(2)->GetType(), cone);
    EXPECT_FLOAT_EQ(bangers.Race(1)->OwnMatrix().d.z, 4.0f);
    EXPECT_EQ(lamp->references, 2);   // the file's and one race banger's
    // No file holds the cone, so its two references are the two race bangers'.
    EXPECT_EQ(cone->references, 2);

    bangers.FreeRaceBangers();
    EXPECT_EQ(bangers.RaceCount(), 0);
    EXPECT_EQ(lamp->references, 1);
    // The cone is still read at 0 references: a type that loses its last user stays with the
    // manager.
    EXPECT_EQ(cone->references, 0);

    ASSERT_TRUE(bangers.AllocRaceBangers(1));
    EXPECT_TRUE(bangers.AddRaceBanger(0, upright, "cone"));
    // Unloads with a race banger still in place, which must be freed before the cone type it
    // points to.
    bangers.Unload();
    EXPECT_EQ(bangers.RaceCount(), 0) << "no race banger outlives its type";
}
