/*
 * Builds the small world the monster tests play in and supplies its cast. SetUp prepares the
 * model, the category bits and the walled map, and the Add methods rely on all three. AddMonster
 * extends AddWalker with a profile, an armed inventory and a tuned brain, to which AddRule can
 * attach transitions; Run then advances everything through the map.
 */
#include "rpg/ai/skeleton/tests/MonsterScene.h"

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/movement/chase/ChaseInvestigateAI.h"
#include "rpg/ai/paths/tests/WalkerModel.h"
#include "rpg/ai/plugins/PlugInEvents.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/ModelList.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

IMPLEMENT_CLASS_INFO(CMonsterBowPlugIn, CPlugInBehavior, 1.0f)
void CMonsterBowPlugIn::RegisterProperties(CClassInfo&) {}

int  CMonsterBowPlugIn::s_nShots = 0;
bool CMonsterBowPlugIn::s_bAnimated = true;

void CMonsterBowPlugIn::PlaySequence(SPlugInSequence& sequence)
{
    // Counted before the animation check, so shots without an animation count too.
    ++s_nShots;
    if (s_bAnimated)
        sequence.created = CEntityBehaviorPlaySequenceOnce::Create(sequence.entity, "Idle", 1.0f, "Idle", 0.0f);
    // Set with or without an animation, so a shot lasts half a second either way.
    sequence.duration = 0.5f;
}

void MonsterScene::SetUp()
{
    DataFolderTest::SetUp();
    Put("Data/Cache/Models/Walker.mdl16", CompiledWalkerModel());
    InstallWalkerModel();
    playerBit = GetOrRegisterCategoryBit("Player");
    enemyBit = GetOrRegisterCategoryBit("Enemy");
    scene.AddLWall();
    scene.Build();
    // These statics outlive a test, so a count or a cleared flag would otherwise leak into the
    // next one.
    CMonsterBowPlugIn::s_nShots = 0;
    CMonsterBowPlugIn::s_bAnimated = true;
}

void MonsterScene::TearDown()
{
    GetModelList().SetFolder("Models", "", 0);
    DataFolderTest::TearDown();
}

CEntityWalking* MonsterScene::AddWalker(float x, float y, float facing, std::uint32_t categories)
{
    auto* walker = new CEntityWalking;
    walker->ResetToDefaults();
    walker->SetModel(GetModelList().FindIndexByName("Walker", kNoIndex));
    walker->SetPosition(x, y);
    walker->SetMovingAngle(facing, true);
    walker->SetAimingAngle(facing, true);
    // Home is taken from the current position, so this has to follow SetPosition.
    walker->RememberHomePosition();
    walker->AddFlags(categories);
    scene.map.AddLayerPart(walker);
    return walker;
}

CSkeletonAI* MonsterScene::AddMonster(float x, float y, float facing, CEntityWalking** out)
{
    CEntityWalking* monster = AddWalker(x, y, facing, enemyBit);
    monster->AddAI(new CAICharacterProfile);
    auto* inventory = new CAIInventory;
    inventory->ResetToDefaults();
    // A failed load marks the test as failed but does not stop it; the monster is still built.
    EXPECT_TRUE(LoadText(*inventory, "CAIInventory\n{\nDefault Inventory Item=CInventoryItem\n{\n"
                                     "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CMonsterBowPlugIn\n{\n}\n}\n}\n}\n"));
    monster->AddAI(inventory);
    auto* brain = new CSkeletonAI;
    brain->ResetToDefaults();
    brain->m_TargetType.m_nMaxDistance = 300;
    brain->m_TargetType.m_fVisionCone = 90.0f;
    brain->m_TargetType.m_nValidTargets = playerBit;
    brain->m_TargetType.m_nRequiredFlags = LayerPartFlags::kCollideable;  // the walkers carry no hit points
    // The cast is unchecked: it relies on ResetToDefaults having created a CChaseInvestigateAI.
    auto* investigate = static_cast<CChaseInvestigateAI*>(brain->m_pInvestigateAI);
    // The map's diagonal is 800 px, so every point on it lies within this radius and the monster
    // has no need to walk.
    investigate->m_fRadiusToPoint = 10000.0f;
    investigate->m_fTimeToInvestigate = 1.0f;
    monster->AddAI(brain);
    if (out) *out = monster;
    return brain;
}

void MonsterScene::Run(int steps)
{
    // Each step is 1/30 s, so Run(30) plays about one second.
    for (int i = 0; i < steps; ++i) scene.map.UpdateSingleView(kStep);
}

void AddRule(CSkeletonAI& brain, std::uint32_t trigger, std::uint32_t from, std::uint32_t to, CAction* action)
{
    auto* rule = new CSkeletonTransition;
    rule->ResetToDefaults();
    rule->m_nTrigger = trigger;
    rule->m_nFromState = from;
    rule->m_nToState = to;
    rule->m_pAction = action;
    // The array grows by exactly one. With two rules present, three slots are allocated, slots 0
    // and 1 take the old pointers, slot 2 the new rule, and count and capacity both become 3.
    auto** rules = new CSkeletonTransition*[brain.m_nTransitions + 1];
    for (std::uint32_t i = 0; i < brain.m_nTransitions; ++i) rules[i] = brain.m_ppTransitions[i];
    rules[brain.m_nTransitions] = rule;
    // Frees only the old pointer array; the rules themselves live on in the new one. For a first
    // rule the pointer may be null, which delete[] accepts.
    delete[] brain.m_ppTransitions;
    brain.m_ppTransitions = rules;
    brain.m_nTransitionCapacity = ++brain.m_nTransitions;
}
