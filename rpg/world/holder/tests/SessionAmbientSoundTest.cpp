// A map's ambient loop as the headless mixer plays it while the session's view moves round
// its part and the active map changes.

#include "rpg/core/maths/MathTables.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/tests/SoundDeviceFixture.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/sounds/AmbientSound.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float        kStep = 1.0f / 30.0f;
constexpr std::int16_t kLoopValue = 8000;
constexpr float        kFireX = 2000.0f, kFireY = 2000.0f;

class AmbientSoundMixTest : public SoundDeviceTest {
protected:
    void SetUp() override
    {
        SoundDeviceTest::SetUp();
        BuildMathTables();  // the fast square root's table, as the program's start-up builds it
        Put("Data/Sounds/Loop.wav", ConstantWave(kLoopValue, 500));
        ASSERT_EQ(GetSoundList().Scan("Sounds", "Sounds/", ".wav", ".ogg"), 1);
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
        m_map = NewMap();
        m_session->SetPlayerLayer(m_map, 0);
        m_fire = new CTestBoxPart;
        m_fire->ResetToDefaults();
        m_fire->SetPosition(kFireX, kFireY);
        m_map->AddLayerPart(m_fire);
    }
    void TearDown() override
    {
        m_session.reset();
        GetSoundList().Scan("Sounds", "Nothing", ".wav", ".ogg");
        SoundDeviceTest::TearDown();
    }

    CLayer* NewMap()
    {
        auto* map = new CLayer(m_session->GetBackBuffer());
        map->SetSize(4096, 4096);
        return map;
    }

    // Centres the view at the offset from the fire and lets one frame pass.
    void ViewFrom(float dx, float dy)
    {
        m_session->MoveViewTo(kFireX + dx, kFireY + dy, 0, 0);
        m_session->Update(kStep);
    }

    std::unique_ptr<CLayerHolder> m_session;
    CLayer*                       m_map = nullptr;
    CTestBoxPart*                 m_fire = nullptr;
};

TEST_F(AmbientSoundMixTest, TheLoopFadesAndPansWithTheViewAndFallsSilentOffTheActiveMap)
{
    const std::int32_t index = m_map->AddAmbientSound(0, m_fire);
    ASSERT_EQ(index, 0);
    m_map->SetAmbientSoundRadii(index, 50.0f, 200.0f, 600.0f);
    m_map->StartAmbientSound(index);
    CAmbientSound* sound = m_map->GetSaveData().GetAmbientSound(0);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->GetBuffer(), nullptr);

    // Within F the loop plays at full volume; the pan stays 0 while |dx| <= R and is
    // complete from F on, left for a view right of the fire. The mix is read after each.
    struct {
        float dx, dy;
        LONG  volume, pan;
    } const audible[] = {
        {0.0f, 150.0f, 0, 0},
        {40.0f, 0.0f, 0, 0},
        {125.0f, 0.0f, 0, 5000},
        {-300.0f, 0.0f, -833, -10000},  // 3/4 of the way from F to O
        {0.0f, 590.0f, -3250, 0},
    };
    for (const auto& c : audible) {
        ViewFrom(-c.dx, -c.dy);
        EXPECT_FALSE(sound->m_bMuted) << c.dx << "," << c.dy;
        EXPECT_TRUE(sound->GetBuffer()->IsPlaying()) << c.dx << "," << c.dy;
        // The distance comes from the program's fast square root, about 1% off: up to some 50
        // volume units either way this far out.
        EXPECT_NEAR(sound->GetBuffer()->GetVolume(), c.volume, 60) << c.dx << "," << c.dy;
        EXPECT_EQ(sound->GetBuffer()->GetPan(), c.pan) << c.dx << "," << c.dy;
    }
    ViewFrom(0.0f, 0.0f);
    const auto [left, right] = LastFrameAfter(50);
    EXPECT_GT(left, 0);
    EXPECT_EQ(left, right);
    ViewFrom(-300.0f, 0.0f);  // view left of the fire: heard on the right only
    const auto [panLeft, panRight] = LastFrameAfter(50);
    EXPECT_EQ(panLeft, 0);
    EXPECT_GT(panRight, 0);
    EXPECT_LT(panRight, right);

    // At the fade-out radius exactly the loop pauses, and comes back nearer.
    ViewFrom(0.0f, 600.0f);
    EXPECT_TRUE(sound->m_bMuted);
    EXPECT_EQ(LastFrameAfter(50), (std::pair{0, 0}));
    ViewFrom(0.0f, 0.0f);
    EXPECT_FALSE(sound->m_bMuted);
    EXPECT_GT(LastFrameAfter(50).first, 0);

    // Another map becomes the active one: the loop stops and stays silent however near.
    CLayer* elsewhere = NewMap();  // making a map silences the active one until it is active again
    EXPECT_FALSE(sound->m_bShouldBePlaying);
    CLayer::SetActiveMap(m_map);
    EXPECT_TRUE(sound->m_bShouldBePlaying);
    EXPECT_TRUE(sound->GetBuffer()->IsPlaying());
    m_session->SetPlayerLayer(elsewhere, 0);
    EXPECT_EQ(CLayer::GetActiveMap(), elsewhere);
    EXPECT_FALSE(sound->m_bShouldBePlaying);
    EXPECT_EQ(LastFrameAfter(50), (std::pair{0, 0}));
    sound->Update();  // as a map that is not active never does
    EXPECT_TRUE(sound->m_bMuted);
    EXPECT_EQ(LastFrameAfter(50), (std::pair{0, 0}));
}

TEST_F(AmbientSoundMixTest, BadIndexesAndSoundsDoNothing)
{
    EXPECT_EQ(m_map->AddAmbientSound(7, m_fire), -1);  // the list has no such sound
    EXPECT_EQ(m_map->GetSaveData().GetAmbientSoundCount(), 0u);
    const std::int32_t first = m_map->AddAmbientSound(0, m_fire);
    const std::int32_t second = m_map->AddAmbientSound(0, nullptr);
    EXPECT_EQ(second, 1);
    for (std::int32_t bad : {-1, 2, 99}) {
        m_map->StartAmbientSound(bad);
        m_map->SetAmbientSoundRadii(bad, 1.0f, 2.0f, 3.0f);
        m_map->DeleteAmbientSound(bad);
    }
    EXPECT_EQ(m_map->GetSaveData().GetAmbientSoundCount(), 2u);
    m_map->DeleteAmbientSound(first);
    EXPECT_EQ(m_map->GetSaveData().GetAmbientSound(0), nullptr);
    m_map->StartAmbientSound(first);  // the empty slot
    EXPECT_EQ(m_map->AddAmbientSound(0, m_fire), first) << "the empty slot is reused";

    // The default radii (all 0) keep a sound paused wherever the view is, and so does having
    // no part (it belongs to no map); F not above R pans fully to the side without dividing by
    // zero.
    m_map->StartAmbientSound(first);
    ViewFrom(0.0f, 0.0f);
    CAmbientSound* sound = m_map->GetSaveData().GetAmbientSound(static_cast<std::uint32_t>(first));
    EXPECT_TRUE(sound->m_bMuted);
    m_map->SetAmbientSoundRadii(first, 100.0f, 100.0f, 600.0f);
    ViewFrom(-150.0f, 0.0f);
    EXPECT_FALSE(sound->m_bMuted);
    EXPECT_EQ(sound->GetBuffer()->GetPan(), 10000);
    CAmbientSound* orphan = m_map->GetSaveData().GetAmbientSound(static_cast<std::uint32_t>(second));
    m_map->StartAmbientSound(second);
    ViewFrom(0.0f, 0.0f);
    EXPECT_TRUE(orphan->m_bMuted);
    EXPECT_FALSE(orphan->GetBuffer()->IsPlaying());
}

// A map read back from a save holds its sound's parent by subscription once the save's
// references resolve, also where the save does not list the subscription (a damaged one).
TEST_F(AmbientSoundMixTest, AParentReadFromASaveIsHeldBySubscription)
{
    const std::int32_t index = m_map->AddAmbientSound(0, m_fire);
    m_map->SetAmbientSoundRadii(index, 50.0f, 200.0f, 600.0f);
    m_map->StartAmbientSound(index);
    const std::string saved = WriteToMemory(
        StreamMode::SavedGame, [&](CObjectFileStream& stream) { m_map->GetSaveData().WriteText(stream, true); });
    std::unique_ptr<CLayer> copy(NewMap());
    ASSERT_TRUE(ReadFromMemory(saved, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        return copy->GetSaveData().LoadFromStream(stream);
    }));
    CAmbientSound* sound = copy->GetSaveData().GetAmbientSound(0);
    ASSERT_NE(sound, nullptr);
    CLayerPart* fire = sound->GetParentActor();
    ASSERT_NE(fire, nullptr);
    fire->RemoveSubscriber(sound);  // as a save that does not list the subscription
    copy->GetSaveData().ResolveReferences();
    EXPECT_EQ(sound->GetOwningMap(), copy.get());
    copy->DeleteLayerPart(fire);
    EXPECT_EQ(sound->GetParentActor(), nullptr);
    sound->Update();
}

}  // namespace
