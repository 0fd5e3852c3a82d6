#pragma once
// CPrintFloatingTextAction
//
// Prints its localized text over the one part that "Layer Part To Print Over" names, through
// CAIFloatingText::AddLine. A target that cannot be resolved prints nothing (the resolution logs
// it); Execute answers true either way. Main thread only.

#include "rpg/core/text/LocalizedText.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CPrintFloatingTextAction : public CAction {
    DECLARE_CLASS_INFO(CPrintFloatingTextAction)

public:
    ~CPrintFloatingTextAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CStr           m_Target;  // "Layer Part To Print Over"
    CLocalizedText m_Text;    // "Text To Print"
};
