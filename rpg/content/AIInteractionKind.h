#pragma once
// CAIInteractionSpecifier (least form)
//
// The AI that says how a player character may interact with the part that carries it (open,
// talk, use, pick up, its interaction filter text). Interactions find it among a part's AIs and
// hold it by a weak reference; this least form is the class they look for, with the filter text
// that items' interaction filters compare against, the name of its interaction type, the action
// the interaction runs and the highlight time. The content subsystem completes it.
//
// Contract: the specifier owns its action. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/text/Str.h"

class CAction;

class CAIInteractionSpecifier : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIInteractionSpecifier)

public:
    ~CAIInteractionSpecifier() override { DestroyOwnFields(); }

    // "Interaction Filter": empty lets every item interact.
    const CStr& GetInteractionFilter() const { return m_InteractionFilter; }
    // "Interaction Type": the name of an interaction type ("GetCloseThenPickUp").
    const CStr& GetInteractionType() const { return m_InteractionType; }
    void        SetInteractionType(const char* type) { m_InteractionType = type; }
    CAction*    GetAction() const { return m_pAction; }
    void        SetAction(CAction* action);  // takes it; the one held before is deleted
    float       GetHighlightSelfTime() const { return m_fHighlightSelfTime; }
    void        SetHighlightSelfTime(float seconds) { m_fHighlightSelfTime = seconds; }

private:
    CStr     m_InteractionFilter;
    CStr     m_InteractionType;
    CAction* m_pAction = nullptr;  // "Action", owned
    float    m_fHighlightSelfTime = 0.0f;
};
