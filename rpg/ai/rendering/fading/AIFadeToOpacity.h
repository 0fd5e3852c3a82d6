#pragma once
// CAIFadeToOpacity, CFadeToOpacityAction
//
// A timed fade of an animated entity's fade factor 1, from its value when the fade started to a
// target, linear over the fade's length; once the time is up the factor holds the target every
// update. The action starts (or restarts, from the current value) the fade on every part that
// "Part To Fade" names; 0 seconds sets the factor at once. Only the game adds the AI.
//
// Bad input: a fade whose length is 0 (or not positive) with time left jumps to the target
// instead of dividing by it. Non-animated parts are ignored. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CAIFadeToOpacity : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIFadeToOpacity)

public:
    ~CAIFadeToOpacity() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;

    float m_fFrom = 1.0f;       // "m_OpacityToFadeFrom"
    float m_fTo = 1.0f;         // "m_OpacityToFadeTo"
    float m_fRemaining = 1.0f;  // "m_SecondsRemainingToFade"
    float m_fTotal = 1.0f;      // "m_TotalSecondsToFade"
};

class CFadeToOpacityAction : public CAction {
    DECLARE_CLASS_INFO(CFadeToOpacityAction)

public:
    ~CFadeToOpacityAction() override { DestroyOwnFields(); }

    // Runs ExecuteOnTarget on every part "Part To Fade" names.
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    // True for an animated entity.
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    float m_fOpacity = 1.0f;  // "Opacity To Fade To"
    float m_fSeconds = 1.0f;  // "Seconds To Fade"
    CStr  m_Target;           // "Part To Fade"
};
