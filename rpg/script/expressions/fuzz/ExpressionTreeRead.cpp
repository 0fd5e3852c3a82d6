// Reads arbitrary bytes as a text object file; an expression that loads is evaluated, explained
// with and without values and described, and a named-expression list fills a text with tokens of
// its own names. Fatal reports of bad data end the run of one input, never the fuzzer.
// Inputs up to 64 KiB: an object file of expressions, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/expressions/NamedExpressions.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

void Exercise(CExpression& expression)
{
    float value = 0.0f;
    expression.Evaluate(nullptr, value);
    CStr text;
    expression.Explain(text, "Expression", 0);
    expression.EvaluateAndExplain(nullptr, value, text, "Expression", 0);
    expression.GetDescription(text, nullptr);
}

void Exercise(CNamedExpressionsArray& list)
{
    std::string text;
    for (std::uint32_t i = 0; i < list.GetCount() && i < 16; ++i) {
        const char* name = list.GetItemName(i);
        text += std::string("%d[") + name + "] %?[" + name + "]x%g[" + name + "]%?[" + name + "] ";
    }
    list.FillPlaceholders(text.c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CatchProcessExit([&] {
        CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
        std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
        if (auto* expression = dynamic_cast<CExpression*>(object.get())) Exercise(*expression);
        if (auto* list = dynamic_cast<CNamedExpressionsArray*>(object.get())) Exercise(*list);
    });
    return 0;
}
