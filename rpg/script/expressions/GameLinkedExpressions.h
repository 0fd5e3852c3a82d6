#pragma once
// The expressions that connect formulas to the running game.
//
// CExpressionAttackRange and CExpressionHitMargin read the values that the combat rules publish
// while they resolve an attack (the distance between attacker and defender, the hit margin);
// outside an attack they keep the last values written (0 at start).
//
// CActionExpression runs its action at every evaluation, with the context's character as
// trigger part and instigator and that character's map, and yields -1 when the action succeeded
// and 0 when it failed (the evaluation itself succeeds). CActionProxyExpression runs its action
// the same way and yields its constant whatever the action answered.

#include "rpg/script/expressions/Expression.h"

class CAction;

class CExpressionAttackRange : public CExpression {
    DECLARE_CLASS_INFO(CExpressionAttackRange)
public:
    static float s_AttackRange;

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;
};

class CExpressionHitMargin : public CExpression {
    DECLARE_CLASS_INFO(CExpressionHitMargin)
public:
    static float s_HitMargin;

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    bool EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                            unsigned parentPrecedence) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;
};

class CActionExpression : public CExpression {
    DECLARE_CLASS_INFO(CActionExpression)
public:
    ~CActionExpression() override;

    bool Evaluate(CAICharacterProfile* context, float& result) override;

protected:
    // Runs the action for the context's character; false without an action.
    bool RunAction(CAICharacterProfile* context, bool& succeeded);

private:
    CAction* m_pAction = nullptr;  // owned
};

class CActionProxyExpression : public CActionExpression {
    DECLARE_CLASS_INFO(CActionProxyExpression)
public:
    ~CActionProxyExpression() override;

    bool Evaluate(CAICharacterProfile* context, float& result) override;

private:
    CExpression* m_pConstant = nullptr;  // owned
};
