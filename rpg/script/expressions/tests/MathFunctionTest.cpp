#include "rpg/rules/skills/VariableSkill.h"
#include "rpg/script/expressions/AggregateFunctions.h"
#include "rpg/script/expressions/MathFunctions.h"
#include "rpg/script/expressions/tests/ExpressionText.h"

#include <gtest/gtest.h>

namespace {

using namespace expression_text;

const std::string kFailing = Binary("CDivide", Constant("1"), Constant("0"));

std::string Parameters(const std::vector<std::string>& entries)
{
    std::vector<std::string> lines = {"Item Count=" + std::to_string(entries.size())};
    for (const std::string& entry : entries) lines.push_back("Parameter=" + entry);
    return "Array\n" + Object("", lines).substr(1);
}

std::string Aggregate(const char* className, const std::vector<std::string>& entries)
{
    return Object(className, {"Parameters=" + Parameters(entries)});
}

std::string Scale(const char* x, const char* a, const char* b, const char* c, const char* d)
{
    return Object("CExpressionScale", {"Input Value=" + Constant(x), "Input Minimum=" + Constant(a),
                                       "Input Maximum=" + Constant(b), "Output Minimum=" + Constant(c),
                                       "Output Maximum=" + Constant(d)});
}

std::string IncreaseBy(const char* input, std::vector<std::string> extra = {})
{
    std::vector<std::string> lines = {"Output Base=" + Constant("1"), "Output Step=" + Constant("1"),
                                      "Input Value=" + Constant(input), "Input Base=" + Constant("1"),
                                      "Input Step=" + Constant("1")};
    lines.insert(lines.end(), extra.begin(), extra.end());
    return Object("CExpressionIncreaseBy", lines);
}

struct MathCase {
    const char* what;
    std::string text;
    bool        evaluates;
    float       value;
};

TEST(ExpressionMathFunctions, EvaluateToTheirValuesOrFail)
{
    const MathCase cases[] = {
        {"max skips a failing entry", Aggregate("CExpressionAggregateFunctionMax",
                                                {Constant("3"), kFailing, Constant("7"), Constant("7")}), true, 7.0f},
        {"min", Aggregate("CExpressionAggregateFunctionMin", {Constant("3"), Constant("-2"), Constant("7")}), true,
         -2.0f},
        {"min without entries", Object("CExpressionAggregateFunctionMin"), false, 0.0f},
        {"min of failing entries", Aggregate("CExpressionAggregateFunctionMin", {kFailing, kFailing}), false, 0.0f},
        {"round down negative half", Object("CExpressionRoundDown", {"RoundDown=" + Constant("-2.5")}), true, -3.0f},
        {"round down whole", Object("CExpressionRoundDown", {"RoundDown=" + Constant("2.0")}), true, 2.0f},
        {"round down 2.999", Object("CExpressionRoundDown", {"RoundDown=" + Constant("2.999")}), true, 2.0f},
        {"round down saturates", Object("CExpressionRoundDown", {"RoundDown=" + Constant("-1e12")}), true,
         -2147483648.0f},
        {"round down of NaN",
         Object("CExpressionRoundDown",
                {"RoundDown=" + Binary("CSubtract", Binary("CMultiply", Constant("1e30"), Constant("1e30")),
                                       Binary("CMultiply", Constant("1e30"), Constant("1e30")))}),
         true, 0.0f},
        {"scale", Scale("15", "10", "20", "0", "100"), true, 50.0f},
        {"scale extrapolates", Scale("25", "10", "20", "0", "100"), true, 150.0f},
        {"scale over an empty range", Scale("15", "10", "10", "0", "100"), false, 0.0f},
        {"increase by", IncreaseBy("5"), true, 5.0f},
        {"increase by below the base", IncreaseBy("0.5"), true, 0.0f},
        {"increase by just below the base", IncreaseBy("0.995"), true, 0.995f},
        {"increase by without the zero rule", IncreaseBy("0.5", {"Output 0 if input is below input base=0"}), true,
         0.5f},
        {"increase by: the minimum goes last",
         IncreaseBy("9", {"Output Min=" + Constant("4"), "Output Max=" + Constant("3")}), true, 4.0f},
        {"increase by ignores a failing bound", IncreaseBy("9", {"Output Max=" + kFailing}), true, 9.0f},
        {"increase by a zero step",
         Object("CExpressionIncreaseBy", {"Output Base=" + Constant("1"), "Output Step=" + Constant("1"),
                                          "Input Value=" + Constant("5"), "Input Base=" + Constant("1"),
                                          "Input Step=" + Constant("0")}), false, 0.0f},
    };
    for (const MathCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SOutcome outcome = EvaluateText(c.text);
        EXPECT_EQ(outcome.evaluated, c.evaluates);
        if (c.evaluates) {
            EXPECT_FLOAT_EQ(outcome.value, c.value);
        }
    }
}

class ExpressionRandom : public ::testing::Test {
protected:
    void TearDown() override { CRandom::s_EvaluationMode = 2; }
};

TEST_F(ExpressionRandom, ModesPickTheEndsOrDrawWithinTheRange)
{
    EXPECT_EQ(CRandom::s_EvaluationMode, 2);
    auto forward = Load(Object("CRandom", {"Minimum=" + Constant("2"), "Maximum=" + Constant("5")}));
    auto backward = Load(Object("CRandom", {"Minimum=" + Constant("5"), "Maximum=" + Constant("2")}));
    ASSERT_TRUE(forward && backward);
    for (int i = 0; i < 200; ++i) {
        const float up = CExpression::EvaluateOrZero(forward.get(), nullptr);
        EXPECT_TRUE(up >= 2.0f && up < 5.0f) << up;
        const float down = CExpression::EvaluateOrZero(backward.get(), nullptr);
        EXPECT_TRUE(down > 2.0f && down <= 5.0f) << down;
    }
    CRandom::s_EvaluationMode = 0;
    EXPECT_EQ(CExpression::EvaluateOrZero(forward.get(), nullptr), 2.0f);
    CRandom::s_EvaluationMode = 1;
    EXPECT_EQ(CExpression::EvaluateOrZero(forward.get(), nullptr), 5.0f);
}

TEST_F(ExpressionRandom, ExplainsWithAndWithoutValues)
{
    CRandom::s_EvaluationMode = 0;
    auto random = Load(Object("CRandom", {"Minimum=" + Constant("2"), "Maximum=" + Constant("2")}));
    CStr explained;
    random->Explain(explained, "Expression", 0);
    EXPECT_STREQ(explained.GetCString(), "Random(2,2)");
    CStr withValues;
    float value = 0.0f;
    EXPECT_TRUE(random->EvaluateAndExplain(nullptr, value, withValues, "Expression", 0));
    EXPECT_STREQ(withValues.GetCString(), "Random(2,2){2}");

    auto broken = Load(Object("CRandom", {"Minimum=" + Constant("2")}));
    CStr brokenText;
    broken->Explain(brokenText, "Expression", 0);
    EXPECT_STREQ(brokenText.GetCString(), "Random(2,?\?)");
    brokenText.Empty();
    EXPECT_FALSE(broken->EvaluateAndExplain(nullptr, value, brokenText, "Expression", 0));
    EXPECT_STREQ(brokenText.GetCString(), "Random(2,ERROR ");
}

TEST(ExpressionMathFunctions, Explain)
{
    const struct {
        const char* what;
        std::string text;
        const char* explained;
    } cases[] = {
        {"max skips empty entries", Aggregate("CExpressionAggregateFunctionMax", {Constant("3"), "", Constant("7")}),
         "Max(3, 7)"},
        {"min", Aggregate("CExpressionAggregateFunctionMin", {Binary("CAdd", Constant("1"), Constant("2"))}),
         "Min(1+2)"},
        {"round down", Object("CExpressionRoundDown", {"RoundDown=" + Constant("2.5")}), "RoundDown(2.5)"},
        {"round down without operand", Object("CExpressionRoundDown"), "RoundDown(?\?)"},
        {"scale", Scale("15", "10", "20", "0", "100"), "15->[10-20]->[0-100]"},
        {"increase by", IncreaseBy("5"), "1+1 for each 5+1"},
        {"increase by with a maximum", IncreaseBy("5", {"Output Max=" + Constant("3")}), "1+1 for each 5+1 max out at 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto expression = Load(c.text);
        ASSERT_TRUE(expression);
        CStr explained;
        expression->Explain(explained, "Expression", 0);
        EXPECT_STREQ(explained.GetCString(), c.explained);
    }
}

TEST(ExpressionMathFunctions, ResetGivesTheDefaultOperands)
{
    auto scale = Load<CExpressionScale>(Scale("15", "10", "20", "7", "100"));
    ASSERT_TRUE(scale);
    scale->ResetToDefaults();
    CStr explained;
    scale->Explain(explained, nullptr, 0);
    EXPECT_STREQ(explained.GetCString(), "?\?->[0-0]->[0-0]");

    CExpressionIncreaseBy increase;
    increase.ResetToDefaults();
    CStr text;
    increase.Explain(text, nullptr, 0);
    EXPECT_STREQ(text.GetCString(), "1+1 for each ?\?+1") << "the default skill names no skill of the empty list";
    float value = 0.0f;
    EXPECT_FALSE(increase.Evaluate(nullptr, value));  // the skill has no character to read
}

}  // namespace
