#pragma once
// The monster tests' map: 640 x 480 with the L-shaped wall (a column from (300, 100) down to
// (320, 400) and a foot from (100, 380)), its way-point graph, walkers of the walker model as
// monsters and players, and a bow whose shots are counted. The scene runs through the map's
// update, as the game's frame does.

#include "rpg/ai/paths/tests/PathTestMap.h"
#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <cstdint>

class CAction;
class CEntityWalking;
class CSkeletonAI;

// Appends a transition rule that runs the action (taken over) to the brain's list.
void AddRule(CSkeletonAI& brain, std::uint32_t trigger, std::uint32_t from, std::uint32_t to, CAction* action);

// A bow that may always be used and counts the shot animations it is asked for; unless
// `s_bAnimated` is cleared, each shot plays "Idle" for half a second.
class CMonsterBowPlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CMonsterBowPlugIn)
public:
    bool CanUseNow(CPlugInUseContext&) override { return true; }
    void PlaySequence(SPlugInSequence& sequence) override;

    static int  s_nShots;
    static bool s_bAnimated;
};

struct MonsterScene : DataFolderTest {
    static constexpr float kStep = 1.0f / 30.0f;

    void SetUp() override;
    void TearDown() override;

    // A walker facing the angle, at home where it stands.
    CEntityWalking* AddWalker(float x, float y, float facing, std::uint32_t categories);
    CEntityWalking* AddPlayer(float x, float y) { return AddWalker(x, y, 0.0f, playerBit); }
    // An armed enemy walker with a default skeleton AI that sees 300 px in a 90 degree cone,
    // targets players (hit points or not) and gives up an investigation after 1 s without walking.
    CSkeletonAI* AddMonster(float x, float y, float facing, CEntityWalking** monster = nullptr);
    void         Run(int steps);

    ScopedScreenDepth m_depth{16};
    CPathTestMap      scene;
    std::uint32_t     playerBit = 0;
    std::uint32_t     enemyBit = 0;
};
