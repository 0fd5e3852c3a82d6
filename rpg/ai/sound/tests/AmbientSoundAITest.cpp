// The ambient sound AI: the distances the map receives, changes while it plays, a sound the map
// cannot add, and the loop in the mix as the view moves round its part.
#include "rpg/ai/sound/AmbientSoundAI.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/tests/SoundDeviceFixture.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/sounds/AmbientSound.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float kFireX = 2000.0f, kFireY = 2000.0f;

// Puts a part with an ambient sound AI on the map of a test session. SetUp runs no update, so the
// sound is registered only by the first update in a test.
class AmbientSoundAITest : public SoundDeviceTest {
protected:
    void SetUp() override
    {
        SoundDeviceTest::SetUp();
        BuildMathTables();
        Put("Data/Sounds/Loop.wav", ConstantWave(8000, 500));
        // Must come before the "Sound" property is set, which looks the name up in this list;
        // being the only sound, it gets index 0.
        ASSERT_EQ(GetSoundList().Scan("Sounds", "Sounds/", ".wav", ".ogg"), 1);
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
        m_map = new CLayer(m_session->GetBackBuffer());
        m_map->SetSize(4096, 4096);
        m_session->SetPlayerLayer(m_map, 0);
        m_fire = new CTestBoxPart;
        m_fire->ResetToDefaults();
        m_fire->SetPosition(kFireX, kFireY);
        m_map->AddLayerPart(m_fire);
        m_ai = new CAmbientSoundAI;
        m_ai->ResetToDefaults();
        m_ai->SetPropertyFromText("Sound", "Loop.wav", nullptr);
        ASSERT_EQ(m_ai->m_nSound, 0u);
        m_ai->SetPropertyFromText("Abient Distance", "100", nullptr);
        m_ai->SetPropertyFromText("Fully Positional Offset", "50", nullptr);
        m_ai->SetPropertyFromText("Fade To Silence Offset", "200", nullptr);
        m_fire->AddAI(m_ai);
    }
    void TearDown() override
    {
        // The session goes before the list is scanned again, so the sound is still listed while
        // the session is taken down.
        m_session.reset();
        GetSoundList().Scan("Sounds", "Nothing", ".wav", ".ogg");
        SoundDeviceTest::TearDown();
    }

    // Moves the view by an offset from the fire and runs one frame, so that the AI and the map's
    // sounds work with the new position.
    void ViewFrom(float dx, float dy)
    {
        m_session->MoveViewTo(kFireX + dx, kFireY + dy, 0, 0);
        m_session->Update(1.0f / 30.0f);
    }

    // Only valid while the sound is registered: an index of -1 would turn into the largest
    // unsigned number.
    CAmbientSound* Sound() { return m_map->GetSaveData().GetAmbientSound(static_cast<std::uint32_t>(m_ai->m_nIndex)); }

    std::unique_ptr<CLayerHolder> m_session;
    CLayer*                       m_map = nullptr;
    CTestBoxPart*                 m_fire = nullptr;
    CAmbientSoundAI*              m_ai = nullptr;  // owned by the fire
};

TEST_F(AmbientSoundAITest, TheMapGetsTheSummedDistancesAndChangesWhilePlaying)
{
    // Called directly, without a session frame, so only the AI's own work is tested.
    m_ai->Update(m_fire, 1.0f / 30.0f);
    ASSERT_EQ(m_ai->m_nIndex, 0);
    CAmbientSound* sound = Sound();
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->m_fAmbientRadius, 100.0f);
    EXPECT_FLOAT_EQ(sound->m_fFullyPositionalRadius, 150.0f);
    EXPECT_FLOAT_EQ(sound->m_fFadeOutRadius, 350.0f);

    // 100 + 50 + 300 = 450, and it reaches the same entry at once, with no update in between.
    m_ai->SetPropertyFromText("Fade To Silence Offset", "300", nullptr);
    EXPECT_FLOAT_EQ(sound->m_fFadeOutRadius, 450.0f);

    // A new sound stops the playing one; the next update starts it.
    m_ai->SetPropertyFromText("Sound", "Loop.wav", nullptr);
    // Setting the same name still counts as a new sound. The entry is gone from here on, so the
    // pointer taken above must not be used again.
    EXPECT_EQ(m_ai->m_nIndex, -1);
    EXPECT_EQ(m_map->GetSaveData().GetAmbientSound(0), nullptr);
    m_ai->Update(m_fire, 1.0f / 30.0f);
    // Checks only that there is an entry, not which index it got.
    EXPECT_NE(m_ai->m_nIndex, -1);

    CLineRecordingFrame frame;
    m_ai->DrawDebug(m_fire, &frame);
    EXPECT_FALSE(frame.m_Lines.empty());
    // Its distances are all 0 and it was never begun or updated; drawing needs only the part's
    // position.
    CAmbientSoundAI quiet;
    quiet.ResetToDefaults();
    CLineRecordingFrame none;
    quiet.DrawDebug(m_fire, &none);
    EXPECT_TRUE(none.m_Lines.empty()) << "all distances 0 draw no circle";
}

TEST_F(AmbientSoundAITest, LoopIsInTheMixOnlyInsideItsSilenceDistance)
{
    ViewFrom(0.0f, 0.0f);  // the frame loop runs the AI's first update
    ASSERT_NE(m_ai->m_nIndex, -1);
    EXPECT_GT(LastFrameAfter(50).first, 0);
    // The silence distance is 100 + 50 + 200 = 350 px: at 340 the loop is still heard, at 360 both
    // values of the mix are 0.
    ViewFrom(0.0f, 340.0f);
    EXPECT_GT(LastFrameAfter(50).first, 0);
    ViewFrom(0.0f, 360.0f);
    EXPECT_EQ(LastFrameAfter(50), (std::pair{0, 0}));
}

TEST_F(AmbientSoundAITest, ASoundTheMapCannotAddIsCleared)
{
    CAmbientSoundAI ai;
    ai.ResetToDefaults();
    ai.m_nSound = 77;  // no such sound
    // Begin was not called on this AI, so Update itself takes the map from the part. The list
    // holds one sound, so 77 cannot be added.
    ai.Update(m_fire, 1.0f / 30.0f);
    EXPECT_EQ(ai.m_nIndex, -1);
    EXPECT_EQ(ai.m_nSound, kNoIndex);
}

}  // namespace
