#pragma once
// CUseCannedActionAction, CUseCannedExpressionExpression
//
// Scripts that run a canned action or evaluate a canned expression by the canned object's name.
// Both use the one shared instance the canned object holds (never copied, never deleted here),
// looked up at each use since the canned-object list may unload it between uses; a canned
// object holding something else, or a local copy, makes them answer false.

#include "rpg/script/Action.h"
#include "rpg/script/expressions/Expression.h"

#include <cstdint>

class CUseCannedActionAction : public CAction {
    DECLARE_CLASS_INFO(CUseCannedActionAction)

public:
    ~CUseCannedActionAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    std::uint32_t m_nCannedObject = 0;  // "Canned Object": an index in the canned-object list
};

class CUseCannedExpressionExpression : public CExpression {
    DECLARE_CLASS_INFO(CUseCannedExpressionExpression)

public:
    ~CUseCannedExpressionExpression() override { DestroyOwnFields(); }

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    // The canned object's name.
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

    std::uint32_t m_nCannedExpression = 0;  // "Canned Expression": an index in the canned-object list
};
