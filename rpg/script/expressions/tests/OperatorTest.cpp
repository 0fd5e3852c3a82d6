#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/expressions/BinaryOperators.h"
#include "rpg/script/expressions/TrinaryOperators.h"
#include "rpg/script/expressions/UnaryOperators.h"
#include "rpg/script/expressions/tests/ExpressionText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace expression_text;

struct EvaluationCase {
    const char* what;
    std::string text;
    bool        evaluates;
    float       value;
};

const std::string kOne = Constant("1");
const std::string kNextAfterOne = Constant("1.0000001");
// Constants read from text are finite; arithmetic still makes infinities and NaN.
const std::string kInfinity = Binary("CMultiply", Constant("1e30"), Constant("1e30"));
const std::string kNaN = Binary("CSubtract", kInfinity, kInfinity);

TEST(ExpressionOperators, EvaluateToTheirValuesOrFail)
{
    const EvaluationCase cases[] = {
        {"constant", Constant("2.5"), true, 2.5f},
        {"sum", Binary("CAdd", Constant("2"), Constant("3")), true, 5.0f},
        {"difference", Binary("CSubtract", Constant("2"), Constant("3")), true, -1.0f},
        {"product", Binary("CMultiply", Constant("2"), Constant("3")), true, 6.0f},
        {"quotient", Binary("CDivide", Constant("3"), Constant("2")), true, 1.5f},
        {"division by zero", Binary("CDivide", kOne, Constant("0")), false, 0.0f},
        {"zero divided", Binary("CDivide", Constant("0"), kOne), true, 0.0f},
        {"tiny divisor", Binary("CDivide", kOne, Constant("1e-30")), true, 1.0f / 1e-30f},
        {"missing second operand", Binary("CAdd", kOne, ""), false, 0.0f},
        {"missing first operand", Binary("CAdd", "", kOne), false, 0.0f},
        {"equal is exact", Binary("CIsEqualTo", kOne, kNextAfterOne), true, 0.0f},
        {"equal", Binary("CIsEqualTo", kOne, kOne), true, -1.0f},
        {"not equal", Binary("CIsNotEqualTo", kOne, kNextAfterOne), true, -1.0f},
        {"greater", Binary("CIsGreaterThan", Constant("2"), kOne), true, -1.0f},
        {"greater or equal", Binary("CIsGreaterThanOrEqual", kOne, kOne), true, -1.0f},
        {"less", Binary("CIsLessThan", Constant("2"), kOne), true, 0.0f},
        {"less or equal", Binary("CIsLessThanOrEqual", kOne, kOne), true, -1.0f},
        {"and with a near-zero", Binary("CAND", Constant("0.005"), kOne), true, 0.0f},
        {"or of near-zero and -0.02", Binary("COR", Constant("0.005"), Constant("-0.02")), true, -1.0f},
        {"not of true", Unary("CExpressionNot", Constant("-1")), true, 0.0f},
        {"not of false", Unary("CExpressionNot", Constant("0")), true, -1.0f},
        {"not of 0.009", Unary("CExpressionNot", Constant("0.009")), true, -1.0f},
        {"not without operand", Object("CExpressionNot"), false, 0.0f},
        {"truncate", Unary("CExpressionTruncate", Constant("-2.7")), true, -2.0f},
        {"round half to even down", Unary("CExpressionRound", Constant("2.5")), true, 2.0f},
        {"round half to even up", Unary("CExpressionRound", Constant("3.5")), true, 4.0f},
        {"round negative half", Unary("CExpressionRound", Constant("-2.5")), true, -2.0f},
        {"truncate saturates high", Unary("CExpressionTruncate", Constant("3e9")), true, 2147483647.0f},
        {"truncate saturates low", Unary("CExpressionTruncate", Constant("-1e30")), true, -2147483648.0f},
        {"round saturates", Unary("CExpressionRound", Constant("1e20")), true, 2147483647.0f},
        {"truncate of NaN", Unary("CExpressionTruncate", kNaN), true, 0.0f},
        {"round of NaN", Unary("CExpressionRound", kNaN), true, 0.0f},
        {"round of infinity", Unary("CExpressionRound", Binary("CSubtract", Constant("0"), kInfinity)), true,
         -2147483648.0f},
        {"constants of NaN and infinity read as 0", Binary("CAdd", Constant("nan"), Constant("-inf")), true, 0.0f},
        {"if true", Object("CIfExpression", {"Condition=" + kOne, "Value if True =" + Constant("2"),
                                             "Value if False=" + Constant("3")}), true, 2.0f},
        {"if 0.005", Object("CIfExpression", {"Condition=" + Constant("0.005"), "Value if True =" + Constant("2"),
                                              "Value if False=" + Constant("3")}), true, 3.0f},
        {"if with failing branch not taken",
         Object("CIfExpression", {"Condition=" + kOne, "Value if True =" + Constant("2"),
                                  "Value if False=" + Binary("CDivide", kOne, Constant("0"))}), false, 0.0f},
        {"clamp with minimum above maximum",
         Object("CClampValue", {"Input Value=" + Constant("5"), "Minimum Value=" + Constant("10"),
                                "Maximum Value=" + Constant("0")}), true, 0.0f},
        {"clamp raises", Object("CClampValue", {"Input Value=" + Constant("-5"), "Minimum Value=" + Constant("0"),
                                                "Maximum Value=" + Constant("10")}), true, 0.0f},
        {"clamp without maximum", Object("CClampValue", {"Input Value=" + Constant("5"),
                                                         "Minimum Value=" + Constant("0")}), false, 0.0f},
    };
    for (const EvaluationCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SOutcome outcome = EvaluateText(c.text);
        EXPECT_EQ(outcome.evaluated, c.evaluates);
        if (c.evaluates) {
            EXPECT_EQ(outcome.value, c.value);
        }
    }
}

TEST(ExpressionOperators, AFailedEvaluationLeavesTheResultAlone)
{
    auto quotient = Load(Binary("CDivide", kOne, Constant("0")));
    ASSERT_TRUE(quotient);
    float value = 7.0f;
    EXPECT_FALSE(quotient->Evaluate(nullptr, value));
    EXPECT_EQ(value, 7.0f);
}

struct ExplanationCase {
    const char* what;
    std::string text;
    const char* explained;
    const char* withValues;
};

TEST(ExpressionOperators, ExplainAsFormulas)
{
    const std::string sum = Binary("CAdd", Constant("2"), Constant("3"));
    const ExplanationCase cases[] = {
        {"constant", Constant("2.5"), "2.5", "2.5"},
        {"constant 0.1", Constant("0.1"), "0.1", "0.1"},
        {"large constant", Constant("1234567"), "1.23457e+06", "1.23457e+06"},
        {"sum", sum, "2+3", "(2+3){5}"},
        {"comparison of a sum", Binary("CIsGreaterThan", sum, Constant("4")), "2+3 > 4", "((2+3){5} > 4){true}"},
        {"sum inside a product", Binary("CMultiply", sum, Constant("4")), "(2+3)*4", "((2+3){5}*4){20}"},
        {"product inside a sum", Binary("CAdd", Binary("CMultiply", Constant("2"), Constant("3")), Constant("4")),
         "2*3+4", "((2*3){6}+4){10}"},
        {"nested subtraction", Binary("CSubtract", kOne, Binary("CSubtract", Constant("2"), Constant("3"))), "1-2-3",
         "(1-(2-3){-1}){2}"},
        {"missing operand", Binary("CAdd", kOne, ""), "1+??", "(1+??"},
        {"failing operand", Binary("CAdd", kOne, Binary("CDivide", kOne, Constant("0"))), "1+1/0",
         "(1+(1/0ERROR:DIVISION BY ZERO??"},
        {"logic", Binary("CAND", kOne, Constant("0")), "1 AND 0", "(1 AND 0){false}"},
        {"not", Unary("CExpressionNot", Binary("CIsEqualTo", kOne, kOne)), "Not  CIsEqualTo ",
         "Not  CIsEqualTo {0}"},
        {"if", Object("CIfExpression", {"Condition=" + kOne, "Value if True =" + Constant("2"),
                                        "Value if False=" + Constant("3")}), "1 ? 2 : 3", "1 ? 2 : 3{2}"},
        {"clamp", Object("CClampValue", {"Input Value=" + Constant("5"), "Minimum Value=" + Constant("10"),
                                         "Maximum Value=" + Constant("0")}), "5>=10<=0", "(5>=10<=0){0}"},
        {"clamp missing its minimum", Object("CClampValue", {"Input Value=" + Constant("5"),
                                                             "Maximum Value=" + Constant("3")}),
         "5>=?\?<=3", "(5>=?\?<=3){3}"},
    };
    for (const ExplanationCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto expression = Load(c.text);
        ASSERT_TRUE(expression);
        CStr explained;
        expression->Explain(explained, "Expression", 0);
        EXPECT_STREQ(explained.GetCString(), c.explained);
        CStr withValues;
        float value = 0.0f;
        expression->EvaluateAndExplain(nullptr, value, withValues, "Expression", 0);
        EXPECT_STREQ(withValues.GetCString(), c.withValues);
    }
}

TEST(ExpressionOperators, GenericDescriptionsKeepOrStripTheWord)
{
    // The generic description shows the object's dynamic values first (none here, so empty),
    // then the operand's class.
    auto expression = Load(Unary("CExpressionNot", Binary("CIsEqualTo", kOne, kOne)));
    ASSERT_TRUE(expression);
    CStr plain;
    expression->GetDescription(plain, nullptr);
    EXPECT_STREQ(plain.GetCString(), "ExpressionNot  CIsEqualTo ");
    CStr stripped;
    expression->GetDescription(stripped, "Expression");
    EXPECT_STREQ(stripped.GetCString(), "Not  CIsEqualTo ");
}

TEST(ExpressionOperators, RenamedOperandsAndLabelsBelongToTheirClassOnly)
{
    EXPECT_TRUE(CIfExpression::GetStaticClassInfo()->FindProperty("Value if True "));
    EXPECT_TRUE(CClampValue::GetStaticClassInfo()->FindProperty("Minimum Value"));
    EXPECT_TRUE(CTrinaryOperator::GetStaticClassInfo()->FindProperty("Operand2"));
    EXPECT_FALSE(CTrinaryOperator::GetStaticClassInfo()->FindProperty("Condition"));
    EXPECT_STREQ(CDivide::GetStaticClassInfo()->GetCategory().GetCString(), "Expression/Math");
    EXPECT_STREQ(CIsEqualTo::GetStaticClassInfo()->GetCategory().GetCString(), "Expression/Compare");
}

TEST(ExpressionBase, TruthRuleAndEvaluateOrZero)
{
    const struct {
        float value;
        bool  truth;
    } cases[] = {{0.01f, true}, {-0.01f, true}, {0.0099f, false}, {-0.0099f, false}, {0.0f, false}, {-1.0f, true}};
    for (const auto& c : cases) EXPECT_EQ(IsTrueValue(c.value), c.truth) << c.value;

    EXPECT_EQ(CExpression::EvaluateOrZero(nullptr, nullptr), 0.0f);
    auto failing = Load(Binary("CDivide", kOne, Constant("0")));
    EXPECT_EQ(CExpression::EvaluateOrZero(failing.get(), nullptr), 0.0f);
    auto sum = Load(Binary("CAdd", Constant("2"), Constant("3")));
    EXPECT_EQ(CExpression::EvaluateOrZero(sum.get(), nullptr), 5.0f);
}

TEST(ExpressionBase, TreesWriteAndReadBackEqual)
{
    auto tree = Load(Object("CIfExpression", {"Condition=" + Binary("CIsLessThan", kOne, Constant("2")),
                                              "Value if True =" + Binary("CMultiply", Constant("2.5"), Constant("4")),
                                              "Value if False=" + Unary("CExpressionRound", Constant("7.5"))}));
    ASSERT_TRUE(tree);
    auto again = Load(WriteText(*tree));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->IsEqualTo(*tree));
    EXPECT_EQ(CExpression::EvaluateOrZero(again.get(), nullptr), 10.0f);
}

TEST(ExpressionBase, TreesAreCutAtTheReadNestingLimit)
{
    const auto nested = [](int depth) {
        std::string text = Constant("1");
        for (int i = 0; i < depth; ++i) text = Unary("CExpressionNot", text);
        return text;
    };
    auto shallow = Load(nested(CObject::kMaxReadNesting - 2));
    ASSERT_TRUE(shallow);
    float value = 0.0f;
    EXPECT_TRUE(shallow->Evaluate(nullptr, value));
    CStr explained;
    EXPECT_TRUE(shallow->EvaluateAndExplain(nullptr, value, explained, "Expression", 0));
    // Bodies beyond the limit are passed over: the innermost operator then lacks its operand.
    auto deep = Load(nested(20 * CObject::kMaxReadNesting));
    ASSERT_TRUE(deep);
    EXPECT_FALSE(deep->Evaluate(nullptr, value));
    CStr deepText;
    EXPECT_FALSE(deep->EvaluateAndExplain(nullptr, value, deepText, "Expression", 0));
}

}  // namespace
