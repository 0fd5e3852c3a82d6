#pragma once
// CPlugInBehaviorSwitchTarget: with "Users Current Target" set, aims its item's use, strike or
// launch at the user's current target instead of the event's own target. A user without a
// target leaves the event's target as it is. Never refuses use.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CPlugInBehaviorSwitchTarget : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorSwitchTarget)

public:
    ~CPlugInBehaviorSwitchTarget() override { DestroyOwnFields(); }

    bool CanUseNow(CPlugInUseContext& context) override;
    void Strike(CPlugInUseContext& context) override;
    void Launch(CLaunchRequest& launch) override;

private:
    // The user's current target when the flag is set and it has one, else none.
    CLayerPart* UsersTarget(CLayerPart* user) const;

    std::uint8_t m_bUsersCurrentTarget = 1;  // "Users Current Target"
};
