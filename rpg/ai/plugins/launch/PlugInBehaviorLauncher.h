#pragma once
// CPlugInBehaviorLauncher: the launch settings of a weapon or spell that fires projectiles
// (how many, their spread, whether they aim at the parent's target, where they leave the user)
// and the action run right after a projectile is made. The game's launcher subclass fires the
// projectiles from these settings; this class runs the action and draws the launch point.

#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/core/properties/values/PairProperty.h"

class CPlugInBehaviorLauncher : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorLauncher)

public:
    ~CPlugInBehaviorLauncher() override { DestroyOwnFields(); }

    // Runs "Launcher/After Launch Action": the user as trigger part, its profile as trigger AI,
    // the created projectile as instigator.
    void Launch(CLaunchRequest& launch) override;
    // A cross at the launch point and a bar at its height above it.
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    std::uint32_t     GetNumToLaunch() const { return m_nNumToLaunch; }
    float             GetDispersionAngle() const { return m_fDispersionAngle; }
    bool              AimsAtParentsTarget() const { return m_bAimAtParentsTarget != 0; }
    const SFloatPair& GetLaunchOffset() const { return m_LaunchOffset; }

private:
    CAction*      m_pAfterLaunchAction = nullptr;  // "Launcher/After Launch Action", owned
    std::uint32_t m_nNumToLaunch = 1;             // "Launcher/Num To Launch", 1 to 9999
    float         m_fDispersionAngle = 180.0f;     // "Launcher/Dispersion Angle", degrees
    std::uint8_t  m_bAimAtParentsTarget = 1;       // "Launcher/Aim At Parents Target"
    SFloatPair    m_LaunchOffset{};                // "Launcher/Launch Offset": along the facing, height
};
