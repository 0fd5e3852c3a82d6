/*
 * Checks the lines that the expression tester shows, as strings and by comparing its drawing pixel
 * by pixel with the same lines drawn straight through the font. The default font, the settings
 * file name and g_DetailExpressions are shared beyond one test, so the fixture sets them up before
 * each test and resets them afterwards.
 */
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"
#include "rpg/script/expressions/ExpressionTesterAI.h"
#include "rpg/script/expressions/tests/ExpressionText.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace expression_text;

const std::string kSum = Binary("CAdd", Constant("2"), Constant("3"));
const std::string kByZero = Binary("CDivide", Constant("1"), Constant("0"));

class ExpressionTester : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        // Remembered before the name is changed, so that TearDown can restore it.
        m_previousConfig = ConfigFileName;
        SetConfigFileName(".\\Tester.INI");
        m_font = MakeFont(10.0f);
        CLayerHolder::SetDefaultFont(m_font.get());
        g_DetailExpressions.SetValue(false);
    }
    void TearDown() override
    {
        g_DetailExpressions.SetValue(false);
        // The holder was given a bare pointer, so it has to let go before the font is destroyed.
        CLayerHolder::SetDefaultFont(nullptr);
        m_font.reset();
        SetConfigFileName(m_previousConfig.c_str());
        FontTest::TearDown();
    }

    // A tester holding the expressions (an empty text: an empty entry), shown at (100, 10).
    static std::unique_ptr<CExpressionTesterAI> MakeTester(const std::vector<std::string>& expressions)
    {
        // The count includes the empty entries, each of which becomes a bare "Expression=" line.
        std::string block = "Array\n{\nItem Count=" + std::to_string(expressions.size()) + "\n";
        for (const std::string& expression : expressions) block += "Expression=" + expression + "\n";
        block += "}";
        return Load<CExpressionTesterAI>(
            Object("CExpressionTesterAI", {"Expressions=" + block, "Display Position=100,10"}));
    }

    // The tester's drawing, and the reference: the lines drawn directly, one below the other.
    void ExpectDrawing(CExpressionTesterAI& tester, const std::vector<const char*>& lines)
    {
        CLayerPart part;
        auto drawn = MakeTarget(200, 60);
        tester.DrawOverlay(&part, drawn.get());
        auto reference = MakeTarget(200, 60);
        std::int32_t y = 10;
        for (const char* line : lines) {
            m_font->DrawTextChars(reference.get(), 100, y, line, 1, 0);
            // Each line sits one line height plus 3 pixels below the previous one, starting at the
            // 10 of the display position.
            y += m_font->GetLineHeight() + 3;
        }
        // Two blank pictures would agree in every pixel, so the reference must contain ink.
        EXPECT_NE(InkOf(*reference), Ink{});
        for (std::int32_t row = 0; row < 60; ++row)
            for (std::int32_t column = 0; column < 200; ++column)
                ASSERT_EQ(drawn->GetPixel(column, row), reference->GetPixel(column, row)) << column << "," << row;
    }

    std::unique_ptr<CFont> m_font;
    std::string            m_previousConfig;
};

TEST_F(ExpressionTester, ShowsEachExpressionWithItsValue)
{
    auto tester = MakeTester({kSum});
    ASSERT_TRUE(tester);
    ExpectDrawing(*tester, {"2+3=5"});
    // The same tester is drawn again without reloading, so the setting has to take effect at
    // drawing time.
    g_DetailExpressions.SetValue(true);
    ExpectDrawing(*tester, {"(2+3){5}=5"});
}

TEST_F(ExpressionTester, EmptyEntriesTakeNoLineAndFailuresShowQuestionMarks)
{
    // The empty entry stands in the middle, so the sum must appear on the second line and not on
    // the third.
    auto tester = MakeTester({kByZero, "", kSum});
    ASSERT_TRUE(tester);
    ExpectDrawing(*tester, {"1/0=???", "2+3=5"});
}

TEST_F(ExpressionTester, LinesOfBothForms)
{
    auto byZero = Load(kByZero);
    EXPECT_STREQ(CExpressionTesterAI::GetLine(*byZero, nullptr, false).GetCString(), "1/0=???");
    EXPECT_STREQ(CExpressionTesterAI::GetLine(*byZero, nullptr, true).GetCString(), "(1/0ERROR:DIVISION BY ZERO=???");
    auto constant = Load(Constant("2.5"));
    EXPECT_STREQ(CExpressionTesterAI::GetLine(*constant, nullptr, true).GetCString(), "2.5=2.5");
}

TEST_F(ExpressionTester, TheDetailSettingPersistsInTheSettingsFile)
{
    g_DetailExpressions.SetValue(true);
    g_DetailExpressions.Save();
    // Changed after saving, so that only Load can bring the true value back.
    g_DetailExpressions.SetValue(false);
    g_DetailExpressions.Load();
    EXPECT_TRUE(g_DetailExpressions.GetValue());
}

}  // namespace
