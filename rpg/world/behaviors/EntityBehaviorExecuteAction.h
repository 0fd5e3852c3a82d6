#pragma once
// CEntityBehaviorExecuteAction: runs its scripted action once, with the entity as trigger part
// and instigator, when it begins, and ends at the next update.

#include "rpg/world/behaviors/EntityBehavior.h"

class CAction;

class CEntityBehaviorExecuteAction : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorExecuteAction)

public:
    ~CEntityBehaviorExecuteAction() override { DestroyOwnFields(); }

    // Owned from here on; the action held before is deleted. Always true.
    bool SetAction(CAction* action);

    bool Begin(CEntityAnimated* entity) override;
    bool Update(float timeStep, CEntityAnimated* entity) override;

private:
    CAction* m_pAction = nullptr;  // "Action", owned
};
