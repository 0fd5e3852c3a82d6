#pragma once
// CTemporaryAI
//
// Runs its "AI" for a scripted time and then removes itself. `Begin` computes the time from
// "Duration" (in the context of the character "Expression Context" names; a duration that cannot
// be evaluated, or is not a number, counts 0) and begins the held AI. Each update runs the held
// AI and counts down; when the time is up, or the held AI has gone, "Done Action" runs and the
// temporary AI marks itself for deletion, so the part deletes it (and the held AI) at the end of
// that AI update. A duration of 0 thus ends at the first update, after one update of the held
// AI. Owns "AI", "Duration" and "Done Action". Main thread only.

#include "rpg/ai/base/proxies/SimpleProxyAI.h"
#include "rpg/core/text/Str.h"

class CAction;
class CExpression;

class CTemporaryAI : public CSimpleProxyAI {
    DECLARE_CLASS_INFO(CTemporaryAI)

public:
    // The editor's help texts of "Done Action" and "Expression Context", shared with the action
    // that adds temporary AIs.
    static constexpr const char* kDoneActionHelp =
        "The done action should not try to remove the AI because this AI will automatically remove itself when the "
        "duration has elapsed.  The Done Action can be used to perform addition actions when the time has elapsed "
        "and the AI is being removed.";
    static constexpr const char* kExpressionContextHelp =
        "If the duraction uses an expression which references a character's attributes, this property will specify "
        "which character's attributes to check";

    ~CTemporaryAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    // The held AI's debug view is not drawn.
    void DrawDebug(CLayerPart*, CFrameInterface*) override {}

    float GetTimeLeft() const { return m_fTimeLeft; }

    // Takes the objects (either may be null); those held before are deleted.
    void SetDuration(CExpression* duration);
    void SetDoneAction(CAction* action);
    void SetExpressionContext(const char* context) { m_ExpressionContext = context; }

private:
    CExpression* m_pDuration = nullptr;    // "Duration", owned
    float        m_fTimeLeft = 0.0f;       // "Debug/Time Left", seconds
    CAction*     m_pDoneAction = nullptr;  // "Done Action", owned
    CStr         m_ExpressionContext;      // "Expression Context"
};
