// Expressions against plain C++.
//   formula:      a 15-node tree, ((a+b)*(c-d)) / ((e+f)*(g-h)), evaluated 10^6 times against
//                 the same formula as a C++ function over the same eight values;
//   placeholders: a 2 KB description with 48 value tokens filled from a named-expression list
//                 against snprintf of the same text with "%d" and "%g" and the same values.

#include "bench/PairTimer.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/script/expressions/BinaryOperators.h"
#include "rpg/script/expressions/NamedExpressions.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kEvaluations = 1000000;

// ---- formula ----------------------------------------------------------------------------------------

struct SFormula {
    // These values keep the divisor away from zero: (4+1)*(6-2) is 20, the numerator
    // (1.5+2.25)*(3-0.5) is 9.375, and the result is 0.46875.
    float                        values[8] = {1.5f, 2.25f, 3.0f, 0.5f, 4.0f, 1.0f, 6.0f, 2.0f};
    std::unique_ptr<CExpression> tree;

    // Builds the tree from the leaves up: eight constants under seven operators make the 15 nodes.
    // Only the root is held here; the other nodes are reached through it.
    SFormula()
    {
        CConstant* leaves[8];
        for (int i = 0; i < 8; ++i) leaves[i] = new CConstant(values[i]);
        tree.reset(Binary<CDivide>(Binary<CMultiply>(Binary<CAdd>(leaves[0], leaves[1]), Binary<CSubtract>(leaves[2], leaves[3])),
                                   Binary<CMultiply>(Binary<CAdd>(leaves[4], leaves[5]), Binary<CSubtract>(leaves[6], leaves[7]))));
    }

    // Makes one operator node over two finished subtrees. The order of the arguments matters for
    // the subtract and divide nodes.
    template <typename T>
    static CExpression* Binary(CExpression* first, CExpression* second)
    {
        auto* node = new T;
        node->SetOperands(first, second);
        return node;
    }
};

// Kept out of line so that the compiler cannot merge the formula into the timing loop; each
// evaluation costs a real call, as it does for the tree.
__attribute__((noinline)) bool EvaluatePlain(const float* v, float& result)
{
    const float divisor = (v[4] + v[5]) * (v[6] - v[7]);
    // Mirrors the divide node, which also fails on a zero divisor, so that both sides pay for the
    // same check.
    if (divisor == 0.0f) return false;
    result = (v[0] + v[1]) * (v[2] - v[3]) / divisor;
    return true;
}

void BM_FormulaAgainstPlainCpp(benchmark::State& state)
{
    SFormula formula;
    CExpression* tree = formula.tree.get();
    const float* values = formula.values;
    bench::Hide(tree);
    bench::Hide(values);
    const double seconds = ReportSpeedRatio(
        state, "plain_cpp_time_over_ours",
        [&] {
            for (int i = 0; i < kEvaluations; ++i) {
                float result = 0.0f;
                // The context may be null because constants and arithmetic need no character.
                // DoNotOptimize keeps the answer alive and ClobberMemory makes the compiler assume
                // that memory changed, so that equal evaluations are not collapsed into one.
                benchmark::DoNotOptimize(tree->Evaluate(nullptr, result));
                bench::Hide(result);
                benchmark::ClobberMemory();
            }
        },
        [&] {
            for (int i = 0; i < kEvaluations; ++i) {
                float result = 0.0f;
                benchmark::DoNotOptimize(EvaluatePlain(values, result));
                bench::Hide(result);
                benchmark::ClobberMemory();
            }
        });
    // One benchmark iteration holds a million evaluations, so the time is divided by both counts:
    // 2 seconds over 100 iterations would be 20 ns each.
    state.counters["ns_per_tree_evaluation"] = seconds * 1e9 / (double(state.iterations()) * kEvaluations);
}
BENCHMARK(BM_FormulaAgainstPlainCpp)->Unit(benchmark::kMillisecond);

// ---- placeholders -----------------------------------------------------------------------------------

constexpr int kSentences = 24;

// The tokens are inserted as given, so one wording serves as the placeholder text, as the snprintf
// format and, with finished values, as the expected text.
std::string Sentence(const char* damageToken, const char* speedToken)
{
    return std::string("The blade deals ") + damageToken +
           " points of fire damage to every foe within reach, and the wielder moves " + speedToken +
           " times faster while it burns. ";
}

std::string Description(const char* damageToken, const char* speedToken)
{
    std::string text;
    for (int i = 0; i < kSentences; ++i) text += Sentence(damageToken, speedToken);
    return text;
}

// Loads a list with Damage 12.5 and Speed 1.75, which the caller then owns. The cast is unchecked
// and relies on the class named at the start of the text.
std::unique_ptr<CNamedExpressionsArray> LoadList()
{
    std::string text =
        "CNamedExpressionsArray\n{\nExpressions=Array\n{\nArray Count=2\n"
        "Array Item=CNamedExpressionsArrayItem\n{\nName=Damage\nExpression=CConstant\n{\nConstant Value=12.5\n}\n}\n"
        "Array Item=CNamedExpressionsArrayItem\n{\nName=Speed\nExpression=CConstant\n{\nConstant Value=1.75\n}\n}\n"
        "}\n}\n";
    // The buffer is given the string's own storage, so the string is declared first and outlives
    // it.
    CFileBuf buffer(text.data(), static_cast<int>(text.size()), false);
    return std::unique_ptr<CNamedExpressionsArray>(
        static_cast<CNamedExpressionsArray*>(LoadObjectFromBuffer(buffer, 0, nullptr)));
}

void BM_FillPlaceholdersAgainstSnprintf(benchmark::State& state)
{
    // snprintf fills the same text sentence by sentence, each with its two values.
    const std::unique_ptr<CNamedExpressionsArray> list = LoadList();
    const std::string ours = Description("%d[Damage]", "%g[Speed]");
    const std::string sentence = Sentence("%d", "%g");
    const char* oursText = ours.c_str();
    const char* sentenceFormat = sentence.c_str();
    CNamedExpressionsArray* named = list.get();
    const CStr check = named->FillPlaceholders(oursText, nullptr);
    // Compares lengths only, before any timing: each of the 24 sentences must be as long as one
    // holding "12" and "1.75". 12.5 under "%d" therefore has to come out two characters long, and
    // a token left unfilled would show.
    if (check.GetLength() != kSentences * static_cast<int>(Sentence("12", "1.75").size())) {
        state.SkipWithError("the description did not fill as snprintf does");
        return;
    }
    int   damage = 12;
    float speed = 1.75f;
    bench::Hide(oursText);
    bench::Hide(sentenceFormat);
    bench::Hide(named);
    ReportSpeedRatio(
        state, "snprintf_time_over_ours",
        [&] {
            CStr filled = named->FillPlaceholders(oursText, nullptr);
            benchmark::DoNotOptimize(filled.GetCString());
        },
        [&] {
            bench::Hide(damage);
            bench::Hide(speed);
            // A filled sentence has 124 characters, so 24 of them need 2976 bytes and the
            // terminator. Longer sentences or more of them need a larger buffer, as the length
            // added below is what snprintf wanted to write, not what fitted.
            char filled[4096];
            std::size_t length = 0;
            for (int i = 0; i < kSentences; ++i)
                length += static_cast<std::size_t>(std::snprintf(filled + length, sizeof filled - length,
                                                                 sentenceFormat, damage, static_cast<double>(speed)));
            bench::Hide(filled);
            bench::Hide(length);
        });
    // Counts the text with its tokens, not the filled result.
    state.counters["bytes"] = static_cast<double>(ours.size());
}
BENCHMARK(BM_FillPlaceholdersAgainstSnprintf);

}  // namespace
