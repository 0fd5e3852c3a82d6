/*
 * Tests latching picture buttons and the flashing buttons built on the same pictures. The screen
 * is drawn and a pixel read back to see which picture shows and how strongly, while the pulse
 * itself is sampled through GetPulseOpacity. Two times are involved: Sleep advances the clock that
 * the pulse follows, and Update counts down the remaining flash time. Tests that need both have to
 * advance them by the same amount.
 */
#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/windows/controls/FlashingButton.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

namespace {

// Buttons with a white pressed picture and a white hover picture, 20 x 20, on the screen.
class FlashingButtons : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        BuildMathTables();
        // White on a cleared screen lets the red value be read as opacity, with 255 for a picture
        // drawn in full.
        const CColor white(255, 255, 255, 255);
        for (CFrame* picture : {&m_pressed, &m_hover}) {
            picture->Create(20, 20, 16);
            picture->Fill(&white);
        }
    }

    template <typename T>
    T* Add(std::int32_t x = 10, std::int32_t y = 10)
    {
        auto* button = new T(m_screen, "Log");
        button->SetPicture(&m_pressed, false, true);
        button->SetHoverPicture(&m_hover);
        m_screen->AddChildAtBack(button, 0, nullptr, 0, 0, kPlaceNoGrow);
        button->MoveTo(x, y);
        return button;
    }
    void ClickOn(const CJWindow* w) { ClickAt(w->GetScreenRect().left + 2, w->GetScreenRect().top + 2); }

    // Red of the screen at a point, after drawing the tree.
    std::uint8_t RedAt(std::int32_t x, std::int32_t y)
    {
        // Clearing first removes the picture of the previous drawing, which could otherwise be
        // read again.
        m_screenFrame->Clear();
        m_screen->DrawToScreen();
        CColor colour;
        m_screenFrame->GetPixelColor(x, y, &colour);
        return colour.GetRed();
    }

    CFrame m_pressed, m_hover;
};

TEST_F(FlashingButtons, TheHoverPictureOfALatchingButtonShowsUnderThePointerUntilItIsLatched)
{
    auto* button = Add<CJLatchingPictureButton>(10, 10);
    EXPECT_EQ(button->GetInset(), 0);  // a pressed picture takes the margin away
    EXPECT_EQ(RedAt(15, 15), 0);
    MoveTo(15, 15);
    // The pointer's new place takes effect in a frame, so the hover picture is looked for after
    // one.
    Frame();
    EXPECT_EQ(RedAt(15, 15), 255);
    EXPECT_EQ(RedAt(35, 15), 0);  // the picture stands at the inset, nowhere else
    ClickOn(button);
    EXPECT_TRUE(button->IsLatched());
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"UI/Button Switch.wav"});
    ClickOn(button);
    EXPECT_FALSE(button->IsLatched());
}

TEST_F(FlashingButtons, ThePulseFadesInThenSwingsAndSettles)
{
    auto* timed = Add<CFlashingButton>(10, 10);
    auto* endless = Add<CFlashingButton>(40, 10);
    timed->FlashFor(5.0f);
    endless->FlashFor(0.0f);
    // The fade-in is half done at 375 ms and complete at 750. The pulse is back at 1.0 at 2250 ms
    // but reaches just 0.6 at 3750, and at 4500 the timed flash is down to 0.0 where the endless
    // one holds 0.2.
    struct Case {
        std::uint32_t at;  // milliseconds into the flash
        float         timed, endless;
    } const cases[] = {
        {0, 0.0f, 0.0f},       {375, 0.5f, 0.5f},     {750, 1.0f, 1.0f},     {1500, 0.2f, 0.2f},
        {2250, 1.0f, 1.0f},    {3750, 0.6f, 0.6f},    {4500, 0.0f, 0.2f},    {4875, 0.3f, 0.4f},
    };
    std::uint32_t now = 0;
    for (const Case& c : cases) {
        // The table holds absolute times, so each step is the difference: from 750 to 1500 both
        // clocks advance by 0.75 s.
        const float elapsed = static_cast<float>(c.at - now) / 1000.0f;
        Sleep(c.at - now);
        timed->Update(elapsed);
        endless->Update(elapsed);
        now = c.at;
        EXPECT_NEAR(timed->GetPulseOpacity(), c.timed, 0.01f) << c.at << " ms";
        EXPECT_NEAR(endless->GetPulseOpacity(), c.endless, 0.01f) << c.at << " ms";
    }
    Sleep(125);
    // 4875 + 125 = 5000 ms, the whole duration given to FlashFor, so the timed flash ends here and
    // the endless one goes on.
    timed->Update(0.125f);  // 5 s have passed
    EXPECT_FALSE(timed->IsFlashingNow());
    EXPECT_TRUE(endless->IsFlashingNow());
}

TEST_F(FlashingButtons, DurationsRestartThePulseOnlyWhenTheFlashBegins)
{
    auto* button = Add<CFlashingButton>();
    // A negative duration selects the default, which the two updates place above 10 and at most
    // 10.6 seconds.
    button->FlashFor(-1.0f);
    EXPECT_FLOAT_EQ(button->GetRemainingFlashTime(), CFlashingButton::kDefaultFlashSeconds);
    button->Update(10.0f);
    EXPECT_TRUE(button->IsFlashingNow());
    button->Update(0.6f);
    EXPECT_FALSE(button->IsFlashingNow());

    button->FlashFor(2.0f);
    // No Update goes with this sleep, so the remaining time stands still while the pulse climbs to
    // its peak.
    Sleep(750);
    button->FlashFor(5.0f);  // already flashing: longer, but the pulse goes on at its peak
    EXPECT_FLOAT_EQ(button->GetRemainingFlashTime(), 5.0f);
    EXPECT_NEAR(button->GetPulseOpacity(), 1.0f, 0.01f);
    button->SetFlashing(true);  // no change: no restart either
    EXPECT_NEAR(button->GetPulseOpacity(), 1.0f, 0.01f);
    button->SetFlashing(false);
    EXPECT_FALSE(button->IsFlashingNow());
    // Switching the flash off leaves the remaining time alone; switching it on again starts the
    // pulse from zero.
    EXPECT_FLOAT_EQ(button->GetRemainingFlashTime(), 5.0f);
    button->SetFlashing(true);
    EXPECT_NEAR(button->GetPulseOpacity(), 0.0f, 0.01f);
}

TEST_F(FlashingButtons, AClickEndsOnlyATimedFlash)
{
    auto* button = Add<CFlashingButton>();
    // Zero means a flash without end: the click latches the button and is counted, but the flash
    // goes on.
    button->FlashFor(0.0f);
    ClickOn(button);
    EXPECT_TRUE(button->IsLatched());
    EXPECT_EQ(button->WasClicked(), 1);
    EXPECT_TRUE(button->IsFlashingNow());
    // Replaces the endless flash with a timed one, which the next click does end.
    button->FlashFor(3.0f);
    ClickOn(button);
    EXPECT_FALSE(button->IsLatched());
    EXPECT_FALSE(button->IsFlashingNow());
}

TEST_F(FlashingButtons, ALatchedToggleButtonIgnoresClicksAndFlashRequests)
{
    auto* chat = Add<CFlashingToggleButton>();
    ClickOn(chat);
    ASSERT_TRUE(chat->IsLatched());
    EXPECT_EQ(chat->WasClicked(), 1);
    TakeSounds();
    // A latched button of this type stays down: the second click gives no change, no count and no
    // sound.
    ClickOn(chat);
    EXPECT_TRUE(chat->IsLatched());
    EXPECT_EQ(chat->WasClicked(), 0);
    EXPECT_TRUE(TakeSounds().empty());
    chat->StartFlashing(-1.0f);
    EXPECT_FALSE(chat->IsFlashingNow());

    auto* hud = Add<CFlashingButton>(40, 10);
    ClickOn(hud);
    hud->FlashForUnlessPressed(-1.0f);
    EXPECT_FALSE(hud->IsFlashingNow());
    // Unlike the toggle button above, this one is released by a second click, and then it accepts
    // the flash request.
    ClickOn(hud);
    hud->FlashForUnlessPressed(-1.0f);
    EXPECT_TRUE(hud->IsFlashingNow());
}

TEST_F(FlashingButtons, TheHoverPictureIsDrawnAtThePulseOpacityAndNormalIsRestored)
{
    auto* button = Add<CFlashingButton>(10, 10);
    // Keeps the pointer off the button, so that the hover picture can appear through the flash
    // alone.
    MoveTo(300, 300);
    Frame();
    button->FlashFor(0.0f);
    Sleep(750);
    EXPECT_GE(RedAt(15, 15), 247);
    Sleep(750);
    const std::uint8_t trough = RedAt(15, 15);
    // 0.2 * 255 is 51, so readings from 41 to 61 pass.
    EXPECT_NEAR(trough, 0.2 * 255, 10);
    // The blit type is reached through a global function, so an opacity left behind would dim
    // other drawing that uses it.
    EXPECT_FLOAT_EQ(GetNormalBlitType()->GetOpacity(), 1.0f);  // the trough's 0.2 does not stay
    button->SetFlashing(false);
    EXPECT_EQ(RedAt(15, 15), 0);
}

} // namespace
