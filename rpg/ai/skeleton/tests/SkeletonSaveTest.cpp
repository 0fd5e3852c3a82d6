// A monster saved mid-chase and read back in a fresh process goes through the same states as the
// one that ran on.

#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/ai/skeleton/tests/MonsterScene.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Parent and child both run this many steps, so the two state strings have the same length and can
// be compared whole.
constexpr int   kSteps = 90;
// The parent passes both variables to the child as NAME=value, and the child finds its files
// through them.
const char*     kSaveVariable = "MONSTER_CHASE_SAVE";
const char*     kOutVariable = "MONSTER_CHASE_OUT";

// The monster goes first and the player second; every load has to read them in this order. The
// monster's target therefore names an object that comes later in the text.
std::string Save(CEntityWalking& monster, CEntityWalking& player)
{
    return WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        monster.WriteText(stream, true);
        player.WriteText(stream, true);
    });
}

// The states of the following steps, one letter each, from a fixed random start.
std::string RunOn(MonsterScene& scene, CSkeletonAI& brain)
{
    // Both generators are seeded here and not at the start of the test, because the parent has
    // already run 10 steps when it gets here and the child none.
    g_FirstRandom.Seed(7);
    g_SecondRandom.Seed(8);
    std::string states;
    for (int step = 0; step < kSteps; ++step) {
        scene.Run(1);
        states += static_cast<char>('0' + brain.GetState());
    }
    return states;
}

// A file that cannot be opened reads as an empty string, which then fails the load or the
// comparison.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(MonsterScene, SavedMidChaseTheSameStatesFollowInAFreshProcess)
{
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char folder[] = "/tmp/rpg-monster-chase-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path save = std::filesystem::path(folder) / "chase.txt";
    const std::filesystem::path out = std::filesystem::path(folder) / "states.txt";

    CEntityWalking* player = AddPlayer(350.0f, 150.0f);
    CEntityWalking* monster = nullptr;
    CSkeletonAI*    brain = AddMonster(600.0f, 150.0f, 3.1415927f, &monster);
    Run(10);
    ASSERT_EQ(brain->GetState(), SkeletonState::kPursue) << "250 px away: beyond the attack range";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the child opens it. Saving comes before RunOn, so both runs start from the same moment.
    std::ofstream(save, std::ios::binary) << Save(*monster, *player);
    const std::string states = RunOn(*this, *brain);
    EXPECT_NE(states.find('2'), std::string::npos) << "the chase ends in an attack: " << states;

    ASSERT_EQ(RunThisTestBinary("MonsterScene.ChaseResumedFromASave",
                       {std::string(kSaveVariable) + "=" + save.string(), std::string(kOutVariable) + "=" + out.string()}),
              0);
    EXPECT_EQ(ReadFile(out), states);
    std::filesystem::remove_all(folder);
}

// The second half, in the child process: the two walkers read from the save run on.
TEST_F(MonsterScene, ChaseResumedFromASave)
{
    const char* save = std::getenv(kSaveVariable);
    const char* out = std::getenv(kOutVariable);
    // In an ordinary run of all tests the variables are not set and this half has nothing to do.
    if (!save || !out) GTEST_SKIP() << "runs as the child process of the chase test";
    auto* monster = new CEntityWalking;
    auto* player = new CEntityWalking;
    monster->ResetToDefaults();
    player->ResetToDefaults();
    ASSERT_TRUE(ReadFromMemory(ReadFile(save), StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        return monster->LoadFromStream(stream) && player->LoadFromStream(stream);
    }));
    // Resolved only after both walkers are loaded, since the monster's target is the player read
    // after it.
    monster->ResolveReferences();
    player->ResolveReferences();
    // The player goes on the map before the monster, as in the parent test.
    scene.map.AddLayerPart(player);
    scene.map.AddLayerPart(monster);
    CSkeletonAI* brain = FindSkeletonAI(monster);
    ASSERT_NE(brain, nullptr);
    ASSERT_EQ(monster->GetTarget(), player);
    std::ofstream(out, std::ios::binary) << RunOn(*this, *brain);
}
// A saved target that names an object of another class (here the monster's own character
// profile) reads as no target; the monster then patrols.
TEST_F(MonsterScene, ASavedTargetOfAnotherClassReadsAsNone)
{
    CEntityWalking* player = AddPlayer(350.0f, 150.0f);
    CEntityWalking* monster = nullptr;
    AddMonster(600.0f, 150.0f, 3.1415927f, &monster);
    // No step is run before saving, so the target is set by hand to get an entry for it into the
    // text.
    monster->SetTarget(player);
    const std::string text = Save(*monster, *player);
    const std::size_t profile = text.find("Activity=CAICharacterProfile");
    // The search starts at the profile, so it finds the first ID after it. "Object ID=" has 10
    // characters, which puts the ID at idLine + 10; the ID is taken as 10 characters.
    const std::size_t idLine = text.find("Object ID=", profile);
    const std::string profileId = text.substr(idLine + 10, 10);
    const std::size_t target = text.find("Current Target=");
    ASSERT_NE(profile, std::string::npos);
    ASSERT_NE(target, std::string::npos);

    // The first pass loads the unedited text and must find the player, which shows that the null
    // target of the second pass comes from the edit alone.
    for (const bool retarget : {false, true}) {
        std::string edited = text;
        // "Current Target=" has 15 characters. Ten characters replace ten, so nothing else in the
        // text moves.
        if (retarget) edited.replace(target + 15, 10, profileId);
        auto* loadedMonster = new CEntityWalking;
        auto* loadedPlayer = new CEntityWalking;
        loadedMonster->ResetToDefaults();
        loadedPlayer->ResetToDefaults();
        ASSERT_TRUE(ReadFromMemory(edited, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
            return loadedMonster->LoadFromStream(stream) && loadedPlayer->LoadFromStream(stream);
        }));
        loadedMonster->ResolveReferences();
        loadedPlayer->ResolveReferences();
        EXPECT_EQ(loadedMonster->GetTarget(), retarget ? nullptr : loadedPlayer) << retarget;
        scene.map.AddLayerPart(loadedPlayer);
        scene.map.AddLayerPart(loadedMonster);
        // No expectation follows: the steps only have to run with the loaded walkers, with and
        // without a target.
        Run(3);
    }
}
