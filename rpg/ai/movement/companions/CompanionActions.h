#pragma once
// CSetCompanionAction, CReleaseCompanionAction
//
// The script actions that make a creature a companion of a character and let it go again. Set
// answers false, changing nothing, when "Player" or "Companion" names no single part or the
// companion already has a companion manager; otherwise the companion joins (see
// CCompanionManagerAI). Release answers false for a part without a manager. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CSetCompanionAction : public CAction {
    DECLARE_CLASS_INFO(CSetCompanionAction)

public:
    ~CSetCompanionAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CStr m_Player;     // "Player"
    CStr m_Companion;  // "Companion"
};

class CReleaseCompanionAction : public CAction {
    DECLARE_CLASS_INFO(CReleaseCompanionAction)

public:
    ~CReleaseCompanionAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CStr m_Companion;  // "Companion To Release"
};
