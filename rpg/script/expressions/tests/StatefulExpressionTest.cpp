#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/expressions/StatefulExpressions.h"
#include "rpg/script/expressions/tests/ExpressionText.h"
#include "rpg/world/holder/LayerHolder.h"

#include <gtest/gtest.h>

namespace {

using namespace expression_text;

// Fails at its first evaluation and yields its count of evaluations from then on.
class CTestFlakyExpression : public CExpression {
    DECLARE_CLASS_INFO(CTestFlakyExpression)
public:
    bool Evaluate(CAICharacterProfile*, float& result) override
    {
        if (++m_nCalls == 1) return false;
        result = static_cast<float>(m_nCalls);
        return true;
    }
    int m_nCalls = 0;
};

}  // namespace

IMPLEMENT_CLASS_INFO(CTestFlakyExpression, CExpression, 1.0f)
void CTestFlakyExpression::RegisterProperties(CClassInfo&) {}

namespace {

TEST(CacheFirstResult, KeepsTheFirstSuccessfulValue)
{
    auto cache = Load(Unary("CCacheFirstResult", Object("CRandom", {"Minimum=" + Constant("0"),
                                                                    "Maximum=" + Constant("1000")})));
    ASSERT_TRUE(cache);
    const float first = CExpression::EvaluateOrZero(cache.get(), nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(CExpression::EvaluateOrZero(cache.get(), nullptr), first);

    auto flaky = Load(Unary("CCacheFirstResult", Object("CTestFlakyExpression")));
    float value = 0.0f;
    EXPECT_FALSE(flaky->Evaluate(nullptr, value));
    EXPECT_TRUE(flaky->Evaluate(nullptr, value));
    EXPECT_EQ(value, 2.0f);
    EXPECT_TRUE(flaky->Evaluate(nullptr, value));
    EXPECT_EQ(value, 2.0f);

    CStr description;
    flaky->GetDescription(description, "Expression");
    // The dynamic values (none) and the operand's class are the first two described values.
    EXPECT_STREQ(description.GetCString(), "CacheFirstResult  CTestFlakyExpression ");
    flaky->ResetToDefaults();
    EXPECT_FALSE(flaky->Evaluate(nullptr, value));  // the reset dropped the operand and the cache
}

TEST(CacheFirstResult, LoadsUnderItsOlderNameAndKeepsItsCacheThroughAFile)
{
    auto cache = Load<CCacheFirstResult>(Unary("CExpressionCacheFirstResult", Object("CTestFlakyExpression")));
    ASSERT_TRUE(cache);
    float value = 0.0f;
    cache->Evaluate(nullptr, value);
    cache->Evaluate(nullptr, value);
    auto again = Load(WriteText(*cache));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->Evaluate(nullptr, value));
    EXPECT_EQ(value, 2.0f);
}

class EnvelopeLinear : public ::testing::Test {
protected:
    void TearDown() override { CLayerHolder::SetGameTime(0.0); }

    // The values at each of the times.
    static std::vector<float> Run(CExpression& envelope, const std::vector<double>& times)
    {
        std::vector<float> values;
        for (double time : times) {
            CLayerHolder::SetGameTime(time);
            values.push_back(CExpression::EvaluateOrZero(&envelope, nullptr));
        }
        return values;
    }
};

std::string Ramp(const char* start, const char* end, const char* rate, const char* ending)
{
    return Object("CExpressionEnvelopeLinear", {"Start Value=" + Constant(start), "End Value=" + Constant(end),
                                                "Change Rate Value=" + Constant(rate),
                                                std::string("Ending Behavior=") + ending});
}

TEST_F(EnvelopeLinear, FollowsTheGameClockToItsBounds)
{
    const std::vector<double> times = {100, 101, 106, 107, 108};
    const struct {
        const char*        what;
        std::string        text;
        std::vector<float> values;
    } cases[] = {
        {"stop", Ramp("0", "10", "2", "Stop at end"), {0, 2, 10, 10, 10}},
        {"reverse", Ramp("0", "10", "2", "Reverse Direction"), {0, 2, 10, 8, 6}},
        {"restart", Ramp("0", "10", "2", "Restart from beginning"), {0, 2, 0, 2, 4}},
        {"negative rate", Ramp("0", "10", "-2", "Stop at end"), {0, 2, 10, 10, 10}},
        {"falling", Ramp("10", "0", "2", "Stop at end"), {10, 8, 0, 0, 0}},
        {"flat", Ramp("4", "4", "2", "Reverse Direction"), {4, 4, 4, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto envelope = Load(c.text);
        ASSERT_TRUE(envelope);
        EXPECT_EQ(Run(*envelope, times), c.values);
    }
}

TEST_F(EnvelopeLinear, SameTimeSameValueAndAFileCarriesTheRampOn)
{
    auto envelope = Load(Ramp("0", "10", "2", "Reverse Direction"));
    EXPECT_EQ(Run(*envelope, {100, 101, 101}), (std::vector<float>{0, 2, 2}));
    auto again = Load(WriteText(*envelope));
    ASSERT_TRUE(again);
    EXPECT_EQ(Run(*again, {103, 106, 107}), Run(*envelope, {103, 106, 107}));
    envelope->ResetToDefaults();
    EXPECT_EQ(Run(*envelope, {200}), (std::vector<float>{0}));
}

TEST_F(EnvelopeLinear, CreateAndExplain)
{
    std::unique_ptr<CExpressionEnvelopeLinear> envelope(CExpressionEnvelopeLinear::Create(1, 5, 2, 3, 2));
    CStr explained;
    envelope->Explain(explained, "Expression", 0);
    EXPECT_STREQ(explained.GetCString(), "Envelope(start(1), end(5), change rate(2), reverses)");
    EXPECT_EQ(Run(*envelope, {50, 51}), (std::vector<float>{1, 3}));

    auto empty = Load(Object("CExpressionEnvelopeLinear", {"Start Value=", "End Value=", "Change Rate Value="}));
    CStr emptyText;
    empty->Explain(emptyText, nullptr, 0);
    EXPECT_STREQ(emptyText.GetCString(), "Envelope(start(?\?), end(?\?), change rate(?\?), stops)");
    float value = 0.0f;
    EXPECT_FALSE(empty->Evaluate(nullptr, value));
}

}  // namespace
