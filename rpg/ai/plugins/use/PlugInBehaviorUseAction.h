#pragma once
// CPlugInBehaviorUseAction: runs the designer's actions when its item or skill is used,
// selected or deselected. While an action runs, the using character is the current plug-in
// user, so that statistic actions can fall back on it. Missing actions are skipped.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CPlugInBehaviorUseAction : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorUseAction)

public:
    ~CPlugInBehaviorUseAction() override { DestroyOwnFields(); }

    // Needs a user on a map; the target is the instigator.
    void Use(CPlugInUseContext& context) override;
    // Runs on the character's map (none without a character), the character as both subjects.
    void OnSelected(PlugInSelectionRecord& selection) override;
    // Only for a character that is on a map.
    void OnDeselected(PlugInSelectionRecord& selection) override;

private:
    CAction* m_pUseAction = nullptr;         // "Use Action", owned
    CAction* m_pSelectedAction = nullptr;    // "Selected Action", owned
    CAction* m_pDeselectedAction = nullptr;  // "Deselected Action", owned
};
