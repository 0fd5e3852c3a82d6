/*
 * Tests how labels measure themselves, show a cut caption as hover text and pass a hot key on.
 * Expected sizes are computed from the fixture's font and the label's own small spacing, so they
 * hold for whichever font is loaded. Changing the caption is what triggers the new measurement.
 */
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

class StaticText : public ToolkitTest {
protected:
    CJStaticText* Add(const char* text)
    {
        auto* label = new CJStaticText(m_screen, text);
        m_screen->AddChildAtBack(label, 0, nullptr, 0, 0, kPlaceNoGrow);
        return label;
    }
    std::int32_t Width(const char* text) { return m_font->GetMultiLineTextWidth(CStr(text)); }
};

TEST_F(StaticText, LabelsSizeThemselvesToTheirText)
{
    CJStaticText* label = Add("");
    const std::int32_t m = label->GetSmallSpacing();
    // An empty caption is measured as "XXX", so the label keeps a usable width.
    EXPECT_EQ(label->GetWidth(), Width("XXX") + 2 * m);
    EXPECT_EQ(label->GetHeight(), m_font->GetLineHeight() + 2 * m + 2);
    label->SetCaption("A much longer text");
    const std::int32_t wide = label->GetWidth();
    EXPECT_EQ(wide, Width("A much longer text") + 2 * m);
    label->SetCaption("Short");
    EXPECT_EQ(label->GetWidth(), wide);  // never shrinks on one line
    label->SetCaption("One\nTwo words");
    EXPECT_TRUE(label->IsMultiLine());
    // Several lines are measured afresh, so the width kept from the long single line is given up;
    // the widest line counts.
    EXPECT_EQ(label->GetWidth(), Width("Two words") + 2 * m + 2);
    EXPECT_EQ(label->GetHeight(), m_font->GetTextHeight(CStr("One\nTwo words"), 2 * (m_font->GetBaseHeight() / 5)) + 2 * m + 2);

    CJStaticText* limited = Add("");
    limited->SetMaximumHeight(20);
    limited->SetCaption("1\n2\n3");
    // Three lines would need more, but the maximum set before the caption caps the height.
    EXPECT_EQ(limited->GetHeight(), 20);
}

TEST_F(StaticText, ACutCaptionShowsInFullOverTheLabel)
{
    CJStaticText* label = Add("Name");
    label->SetAutoSize(false);
    label->SetAlignment(2);
    label->SetRect({100, 100, 140, 120});
    label->SetCaption("A caption far wider than the label");
    label->SetHoverText("More", true, false);
    label->OnHover(POINT{110, 110});
    RECT box;
    ASSERT_TRUE(m_screen->GetHoverTextRect(&box));
    EXPECT_EQ(box.left + 1, 100);  // would start left of the label: kept at its left edge
    // The full caption comes first, and the label's own hover text follows on a new line.
    EXPECT_STREQ(m_screen->GetHoverText().GetCString(), "A caption far wider than the label\nMore");
}

TEST_F(StaticText, LabelsLendTheirHotKeyToTheNextTabStop)
{
    CJStaticText* label = Add("Name");
    // No tab stop follows the label yet, so a key would have nowhere to lead; adding the field
    // changes the answer.
    EXPECT_FALSE(label->AcceptsAutoHotKey());
    auto* field = new CJWindow(m_screen, "Field");
    field->SetTabStop(true);
    m_screen->AddChildAtBack(field, 0, nullptr, 0, 0, kPlaceNoGrow);
    EXPECT_TRUE(label->AcceptsAutoHotKey());
    m_screen->AssignHotKeys();
    // The first letter of "Name" is free and becomes the key.
    EXPECT_EQ(label->GetHotKey(), static_cast<std::uint32_t>('N'));
}

} // namespace
