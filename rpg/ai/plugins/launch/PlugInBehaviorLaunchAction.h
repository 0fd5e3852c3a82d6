#pragma once
// CPlugInBehaviorLaunchAction: runs "Launch Action" when its item launches, the user as trigger
// part and instigator, on the user's map.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CPlugInBehaviorLaunchAction : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorLaunchAction)

public:
    ~CPlugInBehaviorLaunchAction() override { DestroyOwnFields(); }

    void Launch(CLaunchRequest& launch) override;

private:
    CAction* m_pLaunchAction = nullptr;  // "Launch Action", owned
};
