#pragma once
// The trinary operator expressions. CIfExpression ("Condition", "Value if True ", "Value if
// False") evaluates all three operands, so the branch not taken can still make it fail, then
// chooses by the truth rule. CClampValue ("Input Value", "Minimum Value", "Maximum Value")
// raises the input to the minimum, then lowers it to the maximum; it explains with values as
// "(input>=minimum<=maximum){result}".

#include "rpg/script/expressions/OperatorFrames.h"

class CIfExpression : public CTrinaryOperator {
    DECLARE_CLASS_INFO(CIfExpression)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void AppendOperatorPart1Text(CStr& text, const char* stripWord) const override;
    void AppendOperatorPart2Text(CStr& text, const char* stripWord) const override;
};

class CClampValue : public CTrinaryOperator {
    DECLARE_CLASS_INFO(CClampValue)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    bool EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                            unsigned parentPrecedence) override;
    void AppendOperatorPart1Text(CStr& text, const char* stripWord) const override;
    void AppendOperatorPart2Text(CStr& text, const char* stripWord) const override;

private:
    static float Clamp(float input, float minimum, float maximum);
};
