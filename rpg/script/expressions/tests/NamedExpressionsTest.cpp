#include "rpg/script/expressions/NamedExpressions.h"
#include "rpg/script/expressions/tests/ExpressionText.h"

#include <gtest/gtest.h>

namespace {

using namespace expression_text;

std::string Item(const char* name, const std::string& expression)
{
    std::vector<std::string> lines;
    if (name) lines.push_back(std::string("Name=") + name);
    if (!expression.empty()) lines.push_back("Expression=" + expression);
    return Object("CNamedExpressionsArrayItem", lines);
}

std::unique_ptr<CNamedExpressionsArray> List(const std::vector<std::string>& items)
{
    std::string block = "Expressions=Array\n{\nArray Count=" + std::to_string(items.size()) + "\n";
    for (const std::string& item : items) block += "Array Item=" + item + "\n";
    block += "}";
    return Load<CNamedExpressionsArray>(Object("CNamedExpressionsArray", {block}));
}

std::unique_ptr<CNamedExpressionsArray> DamageList(const char* flag)
{
    return List({Item(nullptr, Constant("99")), Item("Dmg", Constant("12.5")), Item("Flag", Constant(flag)),
                 Item("Empty", ""), Item("Broken", Binary("CDivide", Constant("1"), Constant("0"))),
                 Item("dmg", Constant("3")), Item("Huge", Constant("-1e20")), Item("NaN", Binary("CSubtract", Binary("CMultiply", Constant("1e30"), Constant("1e30")),
                                     Binary("CMultiply", Constant("1e30"), Constant("1e30"))))});
}

TEST(NamedExpressions, FillPlaceholders)
{
    const struct {
        const char* text;
        const char* flag;
        const char* filled;
    } cases[] = {
        {"Deals %d[Dmg] damage", "1", "Deals 12 damage"},
        {"%g[Dmg]", "1", "12.5"},
        {"%F[Dmg]", "1", "12.5"},
        {"%I[Dmg]", "1", "12"},
        {"%d[dmg]", "1", "12"},
        {"%s[Dmg]", "1", ""},
        {"%d[Nothing]", "1", "(Nothing is an unknown expression name)"},
        {"%d[]", "1", "( is an unknown expression name)"},
        {"%d[Empty]", "1", "(NULL)"},
        {"%d[Broken]", "1", "(Could Not Evaluate Expression)"},
        {"%d[Huge] %i[NaN]", "1", "-2147483648 0"},
        {"A%?[Flag]B%?[Flag]C", "1", "ABC"},
        {"A%?[Flag]B%?[Flag]C", "0", "AC"},
        {"A%?[Flag]B", "1", "AB"},
        {"A%?[Flag]B", "0", "A"},
        {"A%?[Other]B%?[Other]C", "1", "AC"},
        {"A%?[Broken]B%?[Broken]C", "1", "AC"},
        {"A%?[Flag]%d[Dmg]%?[Flag]C", "1", "A12C"},
        {"100% and 50% off", "1", "100% and 50% off"},
        {"%5d and a lone % at the end %", "1", "%5d and a lone % at the end %"},
        {"%d[Dmg", "1", "%d[Dmg ERROR: Could not find end of token"},
        {"%d[Dmg] then %d[Dmg", "1", "12 then %d[Dmg ERROR: Could not find end of token"},
        {"%d[%d[Dmg]]", "1", "((Dmg is an unknown expression name) is an unknown expression name)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto list = DamageList(c.flag);
        ASSERT_TRUE(list);
        EXPECT_STREQ(list->FillPlaceholders(c.text, nullptr).GetCString(), c.filled);
    }
}

TEST(NamedExpressions, AnEmptyListNamesNothing)
{
    auto list = List({});
    ASSERT_TRUE(list);
    EXPECT_STREQ(list->FillPlaceholders("x%d[A]y%?[B]z%?[B]w", nullptr).GetCString(),
                 "x(A is an unknown expression name)yw");
}

TEST(NamedExpressions, FindByNameIgnoresCaseAndUnnamedItems)
{
    auto list = DamageList("1");
    ASSERT_TRUE(list);
    EXPECT_EQ(CExpression::EvaluateOrZero(list->FindExpressionByName("DMG"), nullptr), 12.5f);
    EXPECT_EQ(list->FindExpressionByName(""), nullptr);
    EXPECT_EQ(list->FindExpressionByName("Nothing"), nullptr);
    EXPECT_EQ(list->GetCount(), 8u);
    EXPECT_STREQ(list->GetItemName(1), "Dmg");
    EXPECT_EQ(list->FindIndexByName("flag", 0), 2u);
}

}  // namespace
