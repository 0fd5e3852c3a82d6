// Hover highlights and health bars: the bar's colours and length on a 16-bit frame, when it is
// hidden, and how the highlight level rises and falls.
#include "rpg/ai/rendering/ClientRenderHoverEffectAndHealthBar.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/screens/hud/QurnStatBar.h"

#include <gtest/gtest.h>

namespace {

class HoverAndHealthBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CQurnStatBar::GetInstance()->SetQuickStatusShown(true);
        m_frame.Create(100, 40, 16);
        m_part.ResetToDefaults();
        m_part.SetPosition(50.0f, 20.0f);
        m_bar.ResetToDefaults();
        m_bar.m_bMayShowHealthBar = 1;
    }
    void TearDown() override { CQurnStatBar::GetInstance()->SetQuickStatusShown(false); }

    // The bar's drawn length along its middle row: columns from x0 = 25 that are neither the
    // background nor the frame (whose right side is column 75).
    std::int32_t DrawnLength()
    {
        const CColor black(0, 0, 0, 255);
        m_frame.Fill(&black);
        m_bar.Render({&m_part, &m_frame});
        std::int32_t length = 0;
        const std::uint32_t border = m_frame.GetPixel(75, 19);
        for (std::uint32_t pixel = m_frame.GetPixel(25, 19); pixel != 0 && pixel != border && length < 60;
             pixel = m_frame.GetPixel(25 + length, 19))
            ++length;
        return length;
    }

    CFrame                               m_frame;
    CTestAnimatedEntity                  m_part;
    CClientRenderHoverEffectAndHealthBar m_bar;
};

TEST_F(HoverAndHealthBarTest, FillColourFollowsRedYellowGreen)
{
    const struct {
        float        h;
        std::uint8_t r, g, b;
    } cases[] = {{0.0f, 225, 2, 25}, {0.375f, 235, 127, 12}, {0.75f, 245, 253, 0}, {1.0f, 18, 189, 0}};
    for (const auto& c : cases) {
        const CColor color = CClientRenderHoverEffectAndHealthBar::GetHealthBarColor(c.h);
        EXPECT_EQ(color.GetRed(), c.r) << c.h;
        EXPECT_EQ(color.GetGreen(), c.g) << c.h;
        EXPECT_EQ(color.GetBlue(), c.b) << c.h;
    }
}

TEST_F(HoverAndHealthBarTest, BarLengthIsTheRoundedPercentOfFiftyPixels)
{
    const struct {
        std::int32_t percent, length;
    } cases[] = {{100, 50}, {75, 38}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        m_bar.m_nHealthPercent = c.percent;
        EXPECT_EQ(DrawnLength(), c.length) << c.percent;
    }
    EXPECT_NE(m_frame.GetPixel(24, 19), 0u) << "the frame is drawn at 0 percent";
}

TEST_F(HoverAndHealthBarTest, BarIsHiddenForSelfNoBarUnattackedOrWithoutQuickStatus)
{
    m_bar.m_nHealthPercent = 100;
    const struct {
        const char* why;
        void (*change)(CClientRenderHoverEffectAndHealthBar&);
    } cases[] = {
        {"own character", [](CClientRenderHoverEffectAndHealthBar& b) { b.m_bIsSelf = 1; }},
        {"no bar", [](CClientRenderHoverEffectAndHealthBar& b) { b.m_nHealthPercent = -1; }},
        {"never attacked", [](CClientRenderHoverEffectAndHealthBar& b) { b.m_bMayShowHealthBar = 0; }},
        {"quick status off", [](CClientRenderHoverEffectAndHealthBar&) {
             CQurnStatBar::GetInstance()->SetQuickStatusShown(false);
         }},
    };
    for (const auto& c : cases) {
        SetUp();
        m_bar.m_nHealthPercent = 100;
        c.change(m_bar);
        EXPECT_EQ(DrawnLength(), 0) << c.why;
        EXPECT_EQ(m_frame.GetPixel(24, 19), 0u) << c.why;
    }
}

TEST_F(HoverAndHealthBarTest, HighlightPeaksOnTheEleventhDrawAndFadesAfter)
{
    m_bar.m_nHealthPercent = -1;
    m_bar.m_bDrawHighlight = 1;
    for (int draw = 1; draw <= 10; ++draw) m_bar.Render({&m_part, &m_frame});
    EXPECT_LT(m_bar.GetHighlightLevel(), CClientRenderHoverEffectAndHealthBar::kMaxHighlight);
    m_bar.Render({&m_part, &m_frame});
    EXPECT_FLOAT_EQ(m_bar.GetHighlightLevel(), CClientRenderHoverEffectAndHealthBar::kMaxHighlight);
    m_bar.m_bDrawHighlight = 0;
    m_bar.Render({&m_part, &m_frame});
    EXPECT_FLOAT_EQ(m_bar.GetHighlightLevel(), 0.75f);
    for (int draw = 0; draw < 10; ++draw) m_bar.Render({&m_part, &m_frame});
    EXPECT_EQ(m_bar.GetHighlightLevel(), 0.0f);
}

TEST_F(HoverAndHealthBarTest, PulseRisesToFortyFiveAndBackOncePerSecond)
{
    const struct {
        double       seconds;
        std::int32_t intensity;
    } cases[] = {{0.0, 0}, {0.25, 22}, {0.5, 45}, {0.75, 23}, {1.0, 0}, {1.5, 45}};
    for (const auto& c : cases)
        EXPECT_EQ(CClientRenderHoverEffectAndHealthBar::GetPulseIntensity(c.seconds), c.intensity) << c.seconds;
}

}  // namespace
