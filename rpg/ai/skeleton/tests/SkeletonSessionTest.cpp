// The monster scene run by the game session's frames (its update step and its draw, with the
// local player's view on the map), as the program runs a map: the monster's activate sound is
// heard once when it acquires its target, and a roam permit taken on one map of the session goes
// back to that map after the monster has moved to another.

#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/ai/skeleton/tests/MonsterScene.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/tests/SoundDeviceFixture.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/travel/MapChangedMessage.h"

#include <gtest/gtest.h>

#include <memory>

using namespace SkeletonState;

namespace {

constexpr std::int16_t kActivateLevel = 4000;

class MonsterSession : public MonsterScene {
protected:
    void SetUp() override
    {
        MonsterScene::SetUp();
        m_sound = OpenTestSoundDevice();
        ASSERT_NE(m_sound, nullptr);
        Put("Data/Sounds/Spotted.wav", ConstantWaveFile(kActivateLevel, 100));
        ASSERT_EQ(GetSoundList().Scan("Sounds", "Sounds/", ".wav", ".ogg"), 1);
        CModel* walker = GetModelList().GetAt(GetModelList().FindIndexByName("Walker", kNoIndex));
        walker->SetPropertyFromText("Sound/Activate Sound", "Spotted.wav", nullptr);
        ASSERT_EQ(walker->GetActivateSound(), 0u);
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
        m_session->SetPlayerLayer(scene.owned.release(), 0);
        HeadlessAudioClearCapture();
    }
    void TearDown() override
    {
        m_session.reset();
        if (m_sound) m_sound->StopAll();
        GetSoundList().Scan("Sounds", "Nothing", ".wav", ".ogg");
        MonsterScene::TearDown();
    }

    // One frame of the game each, the mix running on for the frame's time.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_session->Update(kStep);
            m_session->Draw();
            Sleep(33);
        }
    }

    CSoundSystem*                 m_sound = nullptr;
    std::unique_ptr<CLayerHolder> m_session;
};

}  // namespace

TEST_F(MonsterSession, SpotsWithOneActivateSoundAttacksAndPatrolsAgainThroughTheFrames)
{
    CEntityWalking* player = AddPlayer(350.0f, 250.0f);  // 150 px ahead
    CEntityWalking* monster = nullptr;
    CSkeletonAI*    brain = AddMonster(500.0f, 250.0f, 3.1415927f, &monster);
    AddRule(*brain, TransitionTrigger::kEveryTime, kAny, kTargetAcquired, new CCountingAction);
    CCountingAction::s_nRuns = 0;

    Frames(1);  // the first search
    EXPECT_EQ(brain->GetState(), kAttack);
    EXPECT_EQ(monster->GetTarget(), player);
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    Frames(30);
    EXPECT_GE(CMonsterBowPlugIn::s_nShots, 1);
    EXPECT_EQ(brain->GetState(), kAttack);
    EXPECT_EQ(CountCapturedRuns(HeadlessAudioCapture(), kActivateLevel), 1) << "heard once, on acquiring";

    player->SetPosition(250.0f, 250.0f);  // behind the column
    int frames = 0;
    while (brain->GetState() != kPatrol && frames++ < 200) Frames(1);
    EXPECT_EQ(brain->GetState(), kPatrol);
    EXPECT_EQ(monster->GetTarget(), nullptr);
    EXPECT_EQ(CountCapturedRuns(HeadlessAudioCapture(), kActivateLevel), 1);
}

TEST_F(MonsterSession, APermitGoesBackToItsMapAfterTheMonsterMovedToAnother)
{
    AddPlayer(450.0f, 100.0f);
    CEntityWalking* monster = nullptr;
    CSkeletonAI*    brain = AddMonster(500.0f, 100.0f, 3.1415927f, &monster);
    monster->SetHomePosition({700.0f, 100.0f});  // 200 px from home on a 20 px leash
    brain->m_fMaxDistFromHome = 20.0f;
    Frames(1);
    ASSERT_TRUE(brain->HoldsRoamPermit());
    ASSERT_EQ(scene.map.GetSaveData().GetRoamPermitsOut(), 1);

    // The monster moves to the session's other map, where the view follows it; the player stays.
    auto* other = new CLayer(m_session->GetBackBuffer());
    other->SetSize(640, 480);
    m_session->RemovePartFromLayer(monster, &scene.map);
    m_session->AddPartToLayer(monster, other);
    m_session->SetPlayerLayer(other, 0);
    CMapChangedMessage changed;
    monster->HandleMessage(&changed);
    int frames = 0;
    while (brain->GetState() != kPatrol && frames++ < 200) Frames(1);
    EXPECT_EQ(brain->GetState(), kPatrol);
    EXPECT_FALSE(brain->HoldsRoamPermit());
    EXPECT_EQ(scene.map.GetSaveData().GetRoamPermitsOut(), 0) << "back on the map it came from";
    EXPECT_EQ(other->GetSaveData().GetRoamPermitsOut(), 0);
    EXPECT_TRUE(other->GetSaveData().TakeRoamPermit()) << "the other map's permits are untouched";
}
