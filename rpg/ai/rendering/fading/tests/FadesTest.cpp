// Fades: the distance fade's bands, fog visibility, timed fades and their action, and the screen
// fade calls with the bodies their handler refuses.
#include "rpg/ai/rendering/fading/AIFadeBasedOnDistanceAndPerception.h"
#include "rpg/ai/rendering/fading/AIFadeToOpacity.h"
#include "rpg/ai/rendering/fading/AISetOpacityBasedOnVisibility.h"
#include "rpg/ai/rendering/fading/FadeScreenActions.h"
#include "rpg/ai/rendering/tests/LocalMapTest.h"
#include "rpg/ai/rendering/tests/LoopbackCalls.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Gives each test a fresh local map with one animated entity at (500, 500), which the tests fade
// and whose factors they read back.
class FadesTest : public LocalMapTest {
protected:
    void SetUp() override
    {
        LocalMapTest::SetUp();
        m_entity = AddEntity(500.0f, 500.0f);
    }
    void TearDown() override
    {
        // The screen test installs a session object that lives on its own stack and is gone by
        // now, so the pointer is cleared before the base class tears down.
        SetRemoteCallSession(nullptr);
        LocalMapTest::TearDown();
    }
    // The entity gets its defaults first and its position second, as a reset afterwards could undo
    // the position. The map then owns it, so tests must not delete it.
    CTestAnimatedEntity* AddEntity(float x, float y)
    {
        auto* entity = new CTestAnimatedEntity;
        entity->ResetToDefaults();
        entity->SetPosition(x, y);
        m_map->AddLayerPart(entity);
        return entity;
    }

    CTestAnimatedEntity* m_entity = nullptr;  // owned by the map
};

// Calls Update directly on an AI that is never added to the entity, which works because the fade
// keeps its state outside itself.
TEST_F(FadesTest, DistanceFadeIsOpaqueWithinFortyAndGoneAtNinety)
{
    CAIFadeBasedOnDistanceAndPerception fade;
    fade.ResetToDefaults();
    fade.Update(m_entity, 0.1f);
    EXPECT_EQ(m_entity->GetFadeFactor(1), 0.0f) << "no player: invisible";
    CTestAnimatedEntity* hero = AddEntity(0.0f, 0.0f);
    m_session->GetPlayerCharacters().Add(hero);
    // With opaque distance 40 and fade length 50, 65 pixels gives 1 - 25/50 = 0.5 and 89 gives
    // 0.02. Vertically, 50 counts as 70.149, so the factor is 1 - 30.149/50 = 0.397; dividing 40
    // by the vertical weight lands exactly on the opaque edge.
    const struct {
        float dx, dy, factor;
    } cases[] = {{40, 0, 1.0f}, {65, 0, 0.5f}, {89, 0, 0.02f}, {90, 0, 0.0f}, {0, 40 / 1.4029851f, 1.0f}, {0, 50, 0.397f}};
    for (const auto& c : cases) {
        hero->SetPosition(500.0f + c.dx, 500.0f + c.dy);
        fade.Update(m_entity, 0.1f);
        EXPECT_NEAR(m_entity->GetFadeFactor(1), c.factor, 0.001f) << c.dx << ", " << c.dy;
    }
}

TEST_F(FadesTest, FogVisibilityDimsTheEntityAndDeactivationGivesItBack)
{
    CAISetOpacityBasedOnVisibility fog;
    fog.ResetToDefaults();
    Terrain().EnableFogOfWar();
    fog.Update(m_entity, 0.1f);
    const float dimmed = m_entity->GetFadeFactor(2);
    // The expected value is read from the terrain, so the test does not depend on how much fog
    // lies there. The plain division by 128 holds for visibilities up to 128.
    EXPECT_EQ(dimmed, static_cast<float>(Terrain().GetVisibilityAt(500, 500)) / 128.0f);
    CAIBeingDeactivatedMessage deactivated;
    EXPECT_FALSE(fog.HandleMessage(m_entity, &deactivated));
    EXPECT_EQ(m_entity->GetFadeFactor(2), 1.0f);
}

// Covers a normal fade, an instant one on the same entity and a fade of zero length.
TEST_F(FadesTest, TimedFadeRampsAndHoldsItsTarget)
{
    CFadeToOpacityAction action;
    action.ResetToDefaults();
    action.m_fOpacity = 0.0f;
    action.m_fSeconds = 2.0f;
    ASSERT_TRUE(action.ExecuteOnTarget(nullptr, nullptr, nullptr, m_entity));
    // One of the two seconds is left, so the factor is halfway between 1 and 0.
    m_entity->UpdateAIs(1.0f);
    EXPECT_FLOAT_EQ(m_entity->GetFadeFactor(1), 0.5f);
    // This overshoots the end by half a second; the factor must be exactly the target, not
    // extrapolated below it.
    m_entity->UpdateAIs(1.5f);
    EXPECT_EQ(m_entity->GetFadeFactor(1), 0.0f);
    EXPECT_FALSE(m_entity->HasFlags(LayerPartFlags::kVisible)) << "a factor of 0 hides the entity";

    action.m_fOpacity = 1.0f;
    action.m_fSeconds = 0.0f;
    ASSERT_TRUE(action.ExecuteOnTarget(nullptr, nullptr, nullptr, m_entity));
    EXPECT_EQ(m_entity->GetFadeFactor(1), 1.0f) << "0 seconds: at once, on the same AI";
    EXPECT_FALSE(action.ExecuteOnTarget(nullptr, nullptr, nullptr, nullptr));

    // The defaults leave 1 second remaining, so after the 0.1 step there is still time left and
    // the zero total alone must prevent the division.
    CAIFadeToOpacity zeroLength;
    zeroLength.ResetToDefaults();
    zeroLength.m_fTo = 0.25f;
    zeroLength.m_fTotal = 0.0f;
    zeroLength.Update(m_entity, 0.1f);
    EXPECT_EQ(m_entity->GetFadeFactor(1), 0.25f) << "a fade of no length jumps to its target";
}

// The loopback session collects the calls, and Deliver runs their handlers and returns name and
// player index for each.
TEST_F(FadesTest, ScreenFadesGoToEveryPlayerAndUpOnlyFromDark)
{
    CLoopbackCalls calls;
    SetRemoteCallSession(&calls);
    CScreenFrame& screen = CScreenFrame::GetInstance();
    screen.FadeIn(1.0f, 0);  // lit, whatever fade an earlier test left behind
    screen.UpdateFade(1.0f);
    CFadeScreenUpAction up;
    EXPECT_TRUE(up.Execute(m_map, nullptr, nullptr, nullptr));
    EXPECT_TRUE(calls.Deliver().empty()) << "the screen is not dark";
    CFadeScreenDownAction down;
    down.ResetToDefaults();
    EXPECT_TRUE(down.Execute(m_map, nullptr, nullptr, nullptr));
    const std::string name = "CFadeScreenDownAction::Client_Execute";
    // The session has two players, so one action makes two calls, index 0 included.
    EXPECT_EQ(calls.Deliver(), (std::vector<std::string>{name + "@0", name + "@1"}));
    EXPECT_EQ(screen.GetFadeMode(), CScreenFrame::FadingOut);
    EXPECT_EQ(screen.GetFadeHold(), 2.0f);
    // 0.6 seconds outlasts the 0.5-second fade but not the 2-second hold, so the screen is dark
    // and stays so for the up action.
    screen.UpdateFade(0.6f);
    EXPECT_EQ(screen.GetFadeLevel(), 0.0f);
    EXPECT_TRUE(up.Execute(m_map, nullptr, nullptr, nullptr));
    EXPECT_EQ(calls.Deliver().size(), 2u);
    EXPECT_EQ(screen.GetFadeMode(), CScreenFrame::FadingIn);
    // Finishes the fade in, so a later FadingOut could come only from a body the handler accepted.
    screen.UpdateFade(1.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each value fails a different check: not finite, below 0 and above the 5-second limit.
    for (const float hold : {nan, -1.0f, 6.0f}) {
        CMessageBlock block;
        block.WriteU32(std::bit_cast<std::uint32_t>(hold));
        CFadeScreenDownAction::HandleExecute(block);
        EXPECT_NE(screen.GetFadeMode(), CScreenFrame::FadingOut) << hold;
    }
    CMessageBlock shortBody;
    // Two bytes are too few for the 32-bit read, so the handler must return before it fades.
    shortBody.WriteU16(0);
    CFadeScreenDownAction::HandleExecute(shortBody);
    EXPECT_NE(screen.GetFadeMode(), CScreenFrame::FadingOut);
}

}  // namespace
