#pragma once
// CPlugInBehaviorInteractionFilter: lets its item interact only with parts whose interaction
// specifier carries the same filter text (case ignored). A plug-in with empty text never
// refuses; one with text refuses every specifier whose text differs, an empty one included.
// A target without a specifier is always allowed.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CPlugInBehaviorInteractionFilter : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorInteractionFilter)

public:
    ~CPlugInBehaviorInteractionFilter() override { DestroyOwnFields(); }

    bool CanUseNow(CPlugInUseContext& context) override;
    // Sets the record's found flag when this plug-in has text; true when the texts match.
    bool MatchesInteractionFilter(SPlugInFilter& filter) override;

private:
    CStr m_InteractionFilter;  // "Interaction Filter"
};
