#pragma once
// CQURNPlugInBehaviorLauncher
//
// The game's launcher plug-in of bows, crossbows, wands, spells and creature attacks. At the
// launch moment of an attack it picks what is launched (ChooseLaunchable: the item in the
// primary slot, else the first carried launchable type, else the first type's definition),
// works out where the shots leave the user (its position, or a bone of its 3D model, plus the
// launch offset) and in which directions they fan out, and hands one launch request per shot to
// the launchable item, whose projectile plug-in makes the projectile. Before the attack it
// refuses use while the line to the target is blocked ("Launcher/Requires Line Of Sight").
//
// Shot directions: with the aim fixed, shot i of n leaves at aim + D/m x s x k degrees, D the
// dispersion, m 2 for three shots and n otherwise, s +1 for even i and -1 for odd, k i + 1 for
// two shots and i otherwise (three shots at 30 degrees: 0, -15, +30). With the aim open (aiming
// at the parent's target) the first shot is aimed by the projectile plug-in and fixes the aim.
//
// Contract: main thread only. Bone and slot indices come from data and are checked by their
// readers; a missing bone or model launches from the user's position.

#include "rpg/ai/plugins/launch/PlugInBehaviorLauncher.h"
#include "rpg/content/profile/ProfileArray.h"

#include <cstdint>

class CContainerForPlugInBehaviors;

class CQURNPlugInBehaviorLauncher : public CPlugInBehaviorLauncher {
    DECLARE_CLASS_INFO(CQURNPlugInBehaviorLauncher)

public:
    ~CQURNPlugInBehaviorLauncher() override { DestroyOwnFields(); }

    // False, with PlugInUseFlags::kNoLineOfSight set, while something blocks the line from the
    // user to the target.
    bool CanUseNow(CPlugInUseContext& context) override;
    // Fires "Launcher/Num To Launch" shots at the context's target, then runs the parent's
    // after-launch action; nothing without a target or a launchable item.
    void Launch(CLaunchRequest& launch) override;
    // Something to fire at a target: a user, a target and a launchable item.
    bool WouldLaunch(const CLaunchRequest& launch) override;

    // What the user would launch now, by its weapon mode; none without one.
    CContainerForPlugInBehaviors* ChooseLaunchable(CLayerPart* user) const;

    // The direction of shot `shot` of `count` around the fixed aim angle (radians).
    static float ShotAngle(float aim, float dispersionDegrees, std::uint32_t shot, std::uint32_t count);

private:
    // The first carried item of the launchable types in their order; none without one.
    CContainerForPlugInBehaviors* FindCarriedLaunchable(CLayerPart* user) const;
    // The launch offset's point along the facing, at the map's vertical scale.
    SFloatPair FacingOffset(const CLayerPart& user) const;
    // The point relative to the user where the launch frame of the item's attack puts the bone;
    // (0, 0) without such a frame or bone.
    SFloatPair LaunchFrameOffset(CLayerPart& user, CContainerForPlugInBehaviors* item) const;
    // The part a shot along the angle from the position meets first (the user excluded); none
    // when nothing is met or the user cannot sweep a line.
    static CLayerPart* FirstPartAlong(CLayerPart& user, const SFloatPair& from, float angle);

    std::uint32_t                m_nParentsBone = 0;          // "Launcher/Parents Bone Launch Location"
    float                        m_DirectionFromBone[3] = {};  // "Launcher/Direction From Bone X/Y/Z"
    std::uint8_t                 m_bRequiresLineOfSight = 1;   // "Launcher/Requires Line Of Sight"
    std::uint32_t                m_nPrimaryLaunchableSlot = 0;  // "Launcher/Primary Launchable Slot", 0 none
    TProfileArray<std::uint32_t> m_LaunchableItemIndexArray;   // "Launcher/Secondary Launchable Types"
    TProfileArray<CObject*>      m_AdditionalDamageToAddToProjectileArray;  // "Additional Damage/Damages", owned
};
