#pragma once
// Expression trees written as small text object files for the tests: builders of the nested
// object text, and loading such text into a new expression.

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/script/expressions/Expression.h"

#include <memory>
#include <string>
#include <vector>

namespace expression_text {

// "CClass { Name=value ... }" with the lines given as "Name=value" (a value may be a nested
// object text, whose block follows on the next lines).
inline std::string Object(const std::string& className, const std::vector<std::string>& lines = {})
{
    std::string text = className + "\n{\n";
    for (const std::string& line : lines) text += line + "\n";
    return text + "}";
}

inline std::string Constant(const std::string& value) { return Object("CConstant", {"Constant Value=" + value}); }

inline std::string Unary(const std::string& className, const std::string& operand)
{
    return Object(className, {"Operand1=" + operand});
}

inline std::string Binary(const std::string& className, const std::string& first, const std::string& second)
{
    std::vector<std::string> lines;
    if (!first.empty()) lines.push_back("Operand1=" + first);
    if (!second.empty()) lines.push_back("Operand2=" + second);
    return Object(className, lines);
}

template <typename T = CExpression>
std::unique_ptr<T> Load(const std::string& text)
{
    std::string file = text + "\n";
    CFileBuf buffer(file.data(), static_cast<int>(file.size()), false);
    std::unique_ptr<CObject> object(LoadObjectFromBuffer(buffer, 0, nullptr));
    T* typed = dynamic_cast<T*>(object.get());
    if (typed) object.release();
    return std::unique_ptr<T>(typed);
}

struct SOutcome {
    bool  evaluated;
    float value;
};

inline SOutcome EvaluateText(const std::string& text, CAICharacterProfile* context = nullptr)
{
    std::unique_ptr<CExpression> expression = Load(text);
    if (!expression) return {false, -12345.0f};
    float value = -12345.0f;
    const bool evaluated = expression->Evaluate(context, value);
    return {evaluated, value};
}

}  // namespace expression_text
