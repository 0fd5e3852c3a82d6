// The city layer's physics world and the layers a race adds: object limits, octree limits, the
// GAME state placing the prop file's crates, unloading (the wheels' debris rules go with it), and
// the ambients, conditions and cpvs choices.

#include "racing/vlgame/layers/Layers.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/tests/WorldTestSupport.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/tests/BankFiles.h"
#include "racing/zel/src/vehicle/wheels/WheelPtx.h"

#include <string>
#include <zlib.h>

namespace {

using Layers = vlLayerManager;

class CityLayer : public WorldTest {
protected:
    // The game makes the prop manager at its start; these tests run the layers without it.
    void SetUp() override
    {
        WorldTest::SetUp();
        vlBangerManager::CreateInstance();
    }
    void TearDown() override
    {
        // The base class tears down first, so the prop manager still exists while the world goes
        // away.
        WorldTest::TearDown();
        vlBangerManager::DestroyInstance();
    }
    // The cast is unchecked and relies on the manager keeping a vlLayerCity at index kCity.
    vlLayerCity& City() { return *static_cast<vlLayerCity*>(Manager().GetLayer(Layers::kCity)); }
    // Loads the city layer alone, without going through the game's states. The wanted race is
    // copied to the loaded one first, as the state machine is not there to do it, and the console
    // is cleared so that Printed sees the output of this load and not of an earlier one.
    void         LoadCity()
    {
        VLCONFIG.mLoadedRaceConfig = VLCONFIG.mRaceConfig;
        console.clear();
        Manager().LoadLayer(Layers::kCity);
    }
    void WriteWorld(const std::string& text) { Write("city/testphysics/testphysics.world", text); }
};

TEST_F(CityLayer, GameStepsTheCityAndTheCratesStandAsBreakableProps)
{
    EnterGame();
    ASSERT_EQ(Machine().GetState(), kStateGame);
    // The ten crates count towards the static limit: 326 for a city without props, as in the
    // refused cases of the object limits test, plus 10 gives 336.
    EXPECT_TRUE(Printed("vlLayerCity:InitPhys - object limits: fixed 10, static 336, active 96, inactive 512"));
    ASSERT_NE(vlPhysWorld::level, nullptr);
    ASSERT_NE(City().CityInstance(), nullptr);
    EXPECT_EQ(City().CityInstance()->GetArchetype()->GetBound()->GetKind(), phBound::kOTGrid);   // the scenery grid
    EXPECT_EQ(City().QuadInstance(), nullptr);   // no quad bound, and no report of it
    EXPECT_FALSE(Printed("testphysics_quad_0"));
    vlBangerManager& props = *vlBangerManager::GetInstance();
    // An assertion rather than an expectation, since with no crates the loop below would check
    // nothing and pass.
    ASSERT_EQ(props.DynamicCount(), 10);

    // Sixty frames give the simulation time to disturb the crates; they must still be static and
    // intact afterwards.
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    for (int i = 0; i < props.DynamicCount(); ++i) {
        SCOPED_TRACE(i);
        const vlBanger& crate = props.Dynamic(i);
        EXPECT_EQ(vlPhysWorld::level->GetState(crate.levelIndex), phLevel::STATE_STATIC);
        EXPECT_EQ(crate.state, vlBanger::kIntact);
        EXPECT_FLOAT_EQ(crate.GetPosition().y, 0.5f);   // standing on the ground
    }
}

TEST_F(CityLayer, UnloadingLeavesNoPhysicsWorldAndTheNextLoadBuildsItAgain)
{
    EnterGame();
    Manager().UnloadAll();
    EXPECT_EQ(phArchetypeMgr::Instance, nullptr);
    EXPECT_EQ(vlPhysWorld::level, nullptr);
    EXPECT_EQ(vlPhysWorld::simulator, nullptr);
    EXPECT_EQ(vlBangerManager::GetInstance()->DynamicCount(), 0);   // the manager lives as long as the game
    EXPECT_EQ(vlCityLevel::GetInstance(), nullptr);
    EXPECT_EQ(vehWheelPtx::Rule(0), nullptr);   // the wheels' debris rules go with the level
    // Only the city layer comes back here, which shows that it alone builds the archetypes, and
    // the wheel rules with them.
    LoadCity();
    ASSERT_NE(phArchetypeMgr::Instance, nullptr);
    EXPECT_NE(vehWheelPtx::Rule(0), nullptr);
    EXPECT_EQ(phArchetypeMgr::Instance->Capacity(), vlLayerCity::kArchetypeCapacity);
}

TEST_F(CityLayer, ObjectLimitsAddTheCitysPropsAndRefuseSumsThatWrap)
{
    // The base limits are 10 fixed and 326 static; fixed props add to the first and dynamic props
    // to the second. 65525 + 10 and 65209 + 326 both give 65535, the largest 16-bit value, and are
    // accepted. One prop more on either side makes 65536, which would wrap to 0, so the props are
    // dropped and both limits fall back to their base values.
    const struct {
        int         dynamic, fixed;
        const char* limits;
        bool        refused;
    } cases[] = {
        {1000, 40, "fixed 50, static 1326", false},
        {65209, 65525, "fixed 65535, static 65535", false},
        {65210, 0, "fixed 10, static 326", true},
        {0, 65526, "fixed 10, static 326", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limits);
        Write("city/testphysics/testphysics.prop", "prop_count: " + std::to_string(c.dynamic) +
                                                       " fixed_prop_count: " + std::to_string(c.fixed) +
                                                       " gfx_prop_count: 0 num_prop_types: 0\n");
        LoadCity();
        EXPECT_TRUE(Printed(std::string("object limits: ") + c.limits + ", active 96, inactive 512"));
        EXPECT_EQ(Printed("do not fit the level, props dropped"), c.refused);
        // Each case needs a fresh load, because the limits are worked out while the city's physics
        // world is built.
        Manager().UnloadLayer(Layers::kCity);
    }
}

TEST_F(CityLayer, OctreeLimitsAreReadInOrderAndBounded)
{
    // The file names edges, polygons and vertices in that order, while the expected struct is
    // filled vertices first, so 3 2 1 in the text becomes {1, 2, 3}. In the last case the two bad
    // values turn into 0 and the good 7 is kept: one value out of range does not discard the
    // others.
    const struct {
        const char*    text;   // null: no file
        vlOctreeLimits expected;
        const char*    report;
    } cases[] = {
        {"maxOtEdges: 3 maxOtPolys: 2 maxOtVerts: 1", {1, 2, 3}, nullptr},
        {nullptr, {0, 0, 0}, "failed to load limits for city 'testphysics'"},
        {"maxOtEdges: -1 maxOtPolys: 99999999 maxOtVerts: 7", {7, 0, 0}, "is out of range"},
    };
    for (const auto& c : cases) {
        // Removes the previous case's file, so that the case with null text really finds none.
        std::filesystem::remove(folder / "bound/testphysics.bndmax");
        if (c.text)
            Write("bound/testphysics.bndmax", c.text);
        console.clear();
        const vlOctreeLimits limits = vlLayerCity::LoadOctreeLimits("testphysics");
        EXPECT_EQ(limits.vertices, c.expected.vertices);
        EXPECT_EQ(limits.polygons, c.expected.polygons);
        EXPECT_EQ(limits.edges, c.expected.edges);
        if (c.report) {
            EXPECT_TRUE(Printed(c.report)) << console;
        }
    }
}

TEST_F(CityLayer, CityFileValuesOutOfRangeKeepTheDefaults)
{
    // The first three extents are the minimum corner and the last three the maximum. Here the
    // minimum x of 10 lies above the maximum of -10, so the box is turned down and the default
    // corner stays. The two prop counts are checked separately, one negative and one too large,
    // and both end as 0.
    WriteWorld("extents: 10 0 10 -10 5 -10\nfixedProps: -4\nstaticProps: 70000\n");
    LoadCity();
    const vlCityWorldFile& world = vlCityLevel::GetInstance()->World();
    EXPECT_EQ(world.worldMin.x, vlCityWorldFile().worldMin.x);
    EXPECT_EQ(world.fixedProps, 0);
    EXPECT_EQ(world.staticProps, 0);
    EXPECT_TRUE(Printed("bad extents"));
    EXPECT_TRUE(Printed("'staticProps:' 70000 is out of range"));
    // A small city too far out for 16-bit room numbers.
    Manager().UnloadAll();
    // The corners are in the right order and only about a hundred units apart in x, so neither
    // order nor size is at fault here; the distance from the origin alone must get the extents
    // refused.
    WriteWorld("extents: 2e9 0 0 2.0000001e9 5 100\n");
    LoadCity();
    EXPECT_EQ(vlCityLevel::GetInstance()->World().worldMin.x, vlCityWorldFile().worldMin.x);
    EXPECT_TRUE(Printed("bad extents"));
}

TEST_F(CityLayer, RoadNetworkComesWithTheCityWhenItHasOne)
{
    WriteWorld("");
    LoadCity();
    EXPECT_EQ(vlCityLevel::GetInstance()->Roads().RoadCount(), 0);
    EXPECT_TRUE(Printed("vlCityLevel:Load - 0 roads"));
    Manager().UnloadAll();
    // Each neighbour list starts with its count. Road a lists one neighbour, road 1. Road b lists
    // two, 0 and 5, but the network has just roads 0 and 1, so 5 is dropped and one neighbour
    // remains.
    Write("city/testphysics/testphysics.roads", "roads 2 road a 0 0 0 0 10 neighbours 1 1 rails 0 edges 0 0 "
                                                "road b 1 0 50 0 10 neighbours 2 0 5 rails 0 edges 0 0 nodes 0 rails 0");
    LoadCity();
    aiRailNetwork& roads = vlCityLevel::GetInstance()->Roads();
    // Asserted, because GetRoad(1) below needs the second road to exist.
    ASSERT_EQ(roads.RoadCount(), 2);
    EXPECT_EQ(roads.GetRoad(1)->neighbours.size(), 1u);
    EXPECT_TRUE(Printed("road 'b': 1 neighbours outside the network dropped"));
    EXPECT_EQ(vlCityLevel::GetInstance()->Router().NextRoad(0, 1), 1);   // the router runs over them
}

TEST_F(CityLayer, TheCitysImpactSoundsAreTheBankNamedAfterItsFirstLetterWhileTheCityIsLoaded)
{
    VLCONFIG.mRaceConfig.mCity = kCityLosAngeles;
    // The bank file has to be on disk before the city loads. Los Angeles gives the letter l and so
    // the name impact_l.
    TestBankFile().Write(folder, "impact_l", "TD_FILE 2.0\nNUMPROG 1\nPROGRAM impacts NUMSPLIT 1\nimpact_small 60 0 0\n");
    vlAudioManager::Create(true);
    sndBankMgr& banks = vlAudioManager::GetInstance()->BankMgr();
    LoadCity();
    EXPECT_NE(banks.FindBankHolding("impacts:impact_small"), nullptr);
    // The city is unloaded while the audio manager still exists, as the check after it looks into
    // that manager's banks; the reference is not valid once Destroy has run.
    Manager().UnloadLayer(Layers::kCity);
    EXPECT_EQ(banks.FindBank("impact_l"), nullptr);
    vlAudioManager::Destroy();
}

class RaceLayers : public WorldTest {};

TEST_F(RaceLayers, AmbientsResourceNameFollowsTheNetworkFlags)
{
    // The missing traffic or pedestrians show in the name only for a network race. The second case
    // has no traffic either, yet without the network flag its name carries no suffix. When both
    // are missing, the traffic suffix comes before the one for pedestrians.
    const struct {
        bool        network;
        bool        traffic;
        bool        peds;
        const char* name;
    } cases[] = {
        {true, false, true, "resource_x\\testphysics\\ambients_midnight_notraffic"},
        {false, false, true, "resource_x\\testphysics\\ambients_midnight"},
        {true, false, false, "resource_x\\testphysics\\ambients_midnight_notraffic_nopeds"},
        {true, true, false, "resource_x\\testphysics\\ambients_midnight_nopeds"},
    };
    for (const auto& c : cases) {
        // The name is built from the loaded race, not the wanted one, so the fields are set there
        // directly and no layer has to load.
        vlRaceConfig& race = VLCONFIG.mLoadedRaceConfig;
        race.mCity = kCityTestPhysics;
        race.mNetworkRace = c.network;
        race.mAmbients = c.traffic;
        race.mPeds = c.peds;
        char name[256];
        vlLayerAmbients::ResourceName(name, sizeof name);
        EXPECT_STREQ(name, c.name);
    }
}

TEST_F(RaceLayers, NetworkRaceWithoutTrafficLoadsTheNoTrafficAmbientsAndNoTrains)
{
    // With the resources byte set the layer tries to open a resource file. The test provides none,
    // so the failure message reveals which name was chosen.
    VLCONFIG.mRaceConfig.mResources = 1;
    VLCONFIG.mRaceConfig.mNetworkRace = 1;
    VLCONFIG.mRaceConfig.mAmbients = 0;
    EnterGame();
    EXPECT_TRUE(Printed("Failed to open 'resource_x\\testphysics\\ambients_midnight_notraffic'"));
    EXPECT_TRUE(Printed("Not Loading City testphysics Trains - Since its Network Mode"));
}

TEST_F(RaceLayers, TheCitysAmbientSoundsAreTheBankNamedAfterItsFirstLetterWhileTheAmbientsAreLoaded)
{
    TestBankFile().Write(folder, "t_ambient", "TD_FILE 2.0\nNUMPROG 1\nPROGRAM ambience NUMSPLIT 1\nwind 60 0 0\n");
    vlAudioManager::Create(true);
    sndBankMgr& banks = vlAudioManager::GetInstance()->BankMgr();
    EnterGame();   // "testphysics"
    EXPECT_NE(banks.FindBankHolding("ambience:wind"), nullptr);
    // The ambients go alone first, which ties the bank to that layer and not to the city; the rest
    // is unloaded before the audio manager is destroyed.
    Manager().UnloadLayer(Layers::kAmbients);
    EXPECT_EQ(banks.FindBank("t_ambient"), nullptr);
    Manager().UnloadAll();
    vlAudioManager::Destroy();
}

TEST_F(RaceLayers, RainLimitsThePedestriansTo13)
{
    // Each turn unloads everything, so the second race enters the game with its layers loaded
    // afresh and cannot inherit the limit of 13 from the rainy one.
    for (const auto& [weather, limit] : {std::pair{kWeatherRainy, 13}, std::pair{kWeatherClear, 26}}) {
        VLCONFIG.mRaceConfig.mWeather = weather;
        EnterGame();
        EXPECT_EQ(vlWorldPresent().pedLimit, limit);
        Manager().UnloadAll();
    }
}

TEST_F(RaceLayers, CpvsArchiveIsUsedOnlyWhenItsDirectoryChecksOut)
{
    // Points the file search at the test's folder, where the archive is written.
    argParseString(("vl2 -path=" + folder.string()).c_str());
    const std::string cpvs = "city/testphysics/midnight_clear/testphysics_midnight_clear_cpvs.dat";
    // A stored zip of one member "testphysics.cpv" with the contents "colours" and their CRC-32.
    const std::string member = "testphysics.cpv", contents = "colours";
    // Zip fields are little-endian: le16(10) gives the bytes 10 and 0. Building the string from a
    // list of characters keeps zero bytes, so le16(0) is two bytes long and not an empty string.
    auto le16 = [](int v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; };
    auto le32 = [&](std::uint32_t v) { return le16(int(v & 0xFFFF)) + le16(int(v >> 16)); };
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(contents.data()), uInt(contents.size())));
    // The local header: compression method 0 means stored, so the compressed and uncompressed
    // sizes are both the length of the contents.
    std::string local = "PK\3\4" + le16(10) + le16(0) + le16(0) + le32(0) + le32(crc) + le32(contents.size()) +
                        le32(contents.size()) + le16(int(member.size())) + le16(0) + member + contents;
    // The directory entry repeats the checksum and sizes. Its last field before the name is the
    // offset of the local header, 0 because that header opens the file.
    std::string central = "PK\1\2" + le16(20) + le16(10) + le16(0) + le16(0) + le32(0) + le32(crc) +
                          le32(contents.size()) + le32(contents.size()) + le16(int(member.size())) + le16(0) + le16(0) +
                          le16(0) + le16(0) + le32(0) + le32(0) + member;
    // The end record counts one entry and gives the directory's size and offset. The directory
    // follows the local part directly, so its offset is local.size().
    std::string end = "PK\5\6" + le16(0) + le16(0) + le16(1) + le16(1) + le32(central.size()) + le32(local.size()) +
                      le16(0);
    // The second archive keeps the end record's first 12 bytes, the signature and four 16-bit
    // fields, then claims a directory of 9999 bytes. That runs past the end of the file, so the
    // colours must be refused although the member itself is intact.
    const struct {
        std::string bytes;
        bool        colours;
    } cases[] = {
        {local + central + end, true},
        {local + central + end.substr(0, 12) + le32(9999) + le32(local.size()) + le16(0), false},
        {"not a zip", false},
    };
    for (const auto& c : cases) {
        Write(cpvs, c.bytes);
        EnterGame();
        EXPECT_EQ(vlCityLevel::GetInstance()->HasVertexColours(), c.colours);
        Manager().UnloadAll();
    }
}

} // namespace
