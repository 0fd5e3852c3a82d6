#pragma once
// CPlugInBehaviorGrannyModelOverride
//
// An item plug-in that changes how its wearer is drawn: while the item is selected (equipped),
// its "Override Names" replace the wearer's render-slot models through the wearer's Granny entity
// plug-in, and "Override Active" records that they were applied. Deselecting takes back each name
// that is still the wearer's override for its slot; a name another item has put there since stays.
// "Legacy/Override Models" is kept with the object and its files only.
//
// Contract: a selection without a character, or a character without a Granny entity plug-in,
// changes nothing (withdrawing then keeps "Override Active" set). Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CPlugInBehaviorGrannyModelOverride : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorGrannyModelOverride)

public:
    ~CPlugInBehaviorGrannyModelOverride() override { DestroyOwnFields(); }

    void OnSelected(PlugInSelectionRecord& selection) override;
    void OnDeselected(PlugInSelectionRecord& selection) override;

    bool IsOverrideActive() const { return m_bOverrideActive != 0; }

    TProfileArray<std::uint32_t> m_LegacyOverrideModels;  // "Legacy/Override Models"
    TProfileArray<CStr>          m_OverrideNames;         // "Override Names"
    std::uint8_t                 m_bOverrideActive = 0;
};
