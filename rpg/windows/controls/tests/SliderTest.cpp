/*
 * Tests sliders, which pick one of a count of positions, and progress bars, which show a value in
 * a range with a label. Sliders are driven by dragging and by key codes and read back through
 * GetPosition and ThumbLeft. Progress bars are set directly, and their captions show how the
 * number was converted. Extreme counts, values and ranges run through the same calls as ordinary
 * ones.
 */
#include "rpg/windows/controls/Slider.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

class Sliders : public ToolkitTest {
protected:
    template <typename T>
    T* Add(T* control)
    {
        m_screen->AddChildAtBack(control, 0, nullptr, 0, 0, kPlaceNoGrow);
        control->MoveTo(100, 100);
        return control;
    }
};

TEST_F(Sliders, PageStepsDefaultToAboutATwentiethOfTheCount)
{
    // A step of 0 asks for the default: 100 / 20 = 5, while a count of 5 would give 0 and gets 1
    // instead. A step given explicitly is kept.
    EXPECT_EQ(Add(new CJSlider(m_screen, 100, 0))->GetPageStep(), 5);
    EXPECT_EQ(Add(new CJSlider(m_screen, 5, 0))->GetPageStep(), 1);
    EXPECT_EQ(Add(new CJSlider(m_screen, 5, 3))->GetPageStep(), 3);
}

TEST_F(Sliders, DragsAndKeysStayWithinThePositions)
{
    auto* slider = Add(new CJSlider(m_screen, 10, 5));
    const RECT r = slider->GetScreenRect();
    MoveTo(r.left + slider->GetWidth() / 2, r.top + 3);
    Press();
    Frame();
    EXPECT_GT(slider->GetPosition(), 0);
    EXPECT_LT(slider->GetPosition(), 9);
    // The drag goes on outside the control, and 300 pixels beyond either edge still gives an end
    // position, 0 or 9 for ten positions.
    MoveTo(r.left - 300, r.top + 3);
    Frame();
    EXPECT_EQ(slider->GetPosition(), 0);
    MoveTo(r.right + 300, r.top + 3);
    Frame();
    Release();
    Frame();
    EXPECT_EQ(slider->GetPosition(), 9);

    slider->SetPosition(3, true);
    slider->Key(11);
    EXPECT_EQ(slider->GetPosition(), 0);
    slider->SetPosition(7, true);
    slider->Key(12);
    EXPECT_EQ(slider->GetPosition(), 9);
    // At the last position the thumb's left edge stands one line height and one pixel before the
    // control's right edge.
    EXPECT_EQ(slider->ThumbLeft(9), slider->GetWidth() - m_font->GetLineHeight() - 1);

    // With one position there is no distance to travel, so the key changes nothing and the thumb
    // stays at 0.
    auto* single = Add(new CJSlider(m_screen, 1, 0));
    single->Key(14);
    EXPECT_EQ(single->GetPosition(), 0);
    EXPECT_EQ(single->ThumbLeft(0), 0);
}

TEST_F(Sliders, ProgressLabelsFillTheirPlaceholdersInOrder)
{
    auto* bar = Add(new CJProgressBar(m_screen, 0, 200));
    bar->SetLabelFormat("%d of %d");
    // The first placeholder takes the rounded value, 49.6 to 50, and the second the maximum.
    bar->SetValue(49.6f);
    EXPECT_STREQ(bar->GetCaptionText(), "50 of 200");
    bar->SetLabelFormat("%g %s%% %n");  // only the placeholders the bar knows are filled
    bar->SetValue(49.6f);
    EXPECT_STREQ(bar->GetCaptionText(), "49.6 %s%% %n");
    // The value is stored as given, even above the maximum of 200.
    bar->SetCaptionInt(300);
    EXPECT_FLOAT_EQ(bar->GetValue(), 300.0f);

    auto* empty = Add(new CJProgressBar(m_screen, 5, 5));
    empty->SetValue(7);
    // Minimum and maximum are both 5, a span of zero, and the fraction is 0 instead of the result
    // of a division by it.
    EXPECT_FLOAT_EQ(empty->FractionOf(7), 0.0f);
    m_screen->DrawToScreen();  // below, above and empty ranges draw without trouble
}

TEST_F(Sliders, ValuesFarOutsideTheRangeFillTheBarToItsEnds)
{
    auto* bar = Add(new CJProgressBar(m_screen, 0, 200));
    bar->SetLabelFormat("%d");
    const struct {
        float       value;
        std::int32_t asInt;
        // Large values saturate at the integer limits. For 2.5 the two conversions differ:
        // GetValueInt gives 2, but the label rounds up to 3.
        const char* label;
    } cases[] = {{1e12f, INT32_MAX, "2147483647"}, {-1e12f, INT32_MIN, "-2147483648"}, {2.5f, 2, "3"}};
    for (const auto& c : cases) {
        bar->SetValue(c.value);
        EXPECT_EQ(bar->GetValueInt(), c.asInt);
        EXPECT_STREQ(bar->GetCaptionText(), c.label);
        m_screen->DrawToScreen();
    }
    bar->SetValue(std::numeric_limits<float>::quiet_NaN());
    bar->SetValue(std::numeric_limits<float>::infinity());
    // NaN and infinity are both ignored, so the last finite value remains.
    EXPECT_FLOAT_EQ(bar->GetValue(), 2.5f);

    // A slider of every position the count allows: the thumb stays on the control.
    auto* slider = Add(new CJSlider(m_screen, INT32_MAX, 0));
    // Position times pixel width far exceeds 32 bits at this count, yet the thumb has to land
    // where it does for ten positions.
    EXPECT_EQ(slider->ThumbLeft(INT32_MAX - 1), slider->GetWidth() - m_font->GetLineHeight() - 1);
    const RECT r = slider->GetScreenRect();
    MoveTo(r.left + 3, r.top + 3);
    Press();
    Frame();
    MoveTo(r.right + 300, r.top + 3);
    Frame();
    Release();
    Frame();
    EXPECT_EQ(slider->GetPosition(), INT32_MAX - 1);
    slider->Key(12);  // Right at the end stays there
    EXPECT_EQ(slider->GetPosition(), INT32_MAX - 1);
}

} // namespace
