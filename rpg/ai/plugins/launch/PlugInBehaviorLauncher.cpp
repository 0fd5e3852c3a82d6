/*
 * Registers the settings of a launch and uses two of them itself: the action that follows a launch
 * and the offset of the launch point, which it can draw. Launch reads the launch record without
 * changing it, so the projectile must have been created and stored there beforehand. The other
 * settings are stored here and handed out through the getters.
 */
#include "rpg/ai/plugins/launch/PlugInBehaviorLauncher.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// The map's vertical squash: a step along the facing moves this much less on screen vertically.
constexpr float kVerticalScale = 0.71276593f;

}  // namespace

IMPLEMENT_CLASS_INFO(CPlugInBehaviorLauncher, CPlugInBehavior, 1.0f)

void CPlugInBehaviorLauncher::RegisterProperties(CClassInfo& info)
{
    using C = CPlugInBehaviorLauncher;
    auto* action = NewActionProperty("Launcher/After Launch Action", MemberOffset(&C::m_pAfterLaunchAction));
    action->SetHelpText("This action is executed immediately after the launch object has been created.\n"
                        "The $trigger is the actor launching the item.\n"
                        "The $instigator is the launched item that was created.");
    info.AddProperty(action);
    info.AddProperty(new CEnumProperty("Launcher/Num To Launch", MemberOffset(&C::m_nNumToLaunch), 4, 1, 1, nullptr, 1,
                                       9999));
    info.AddProperty(new CFloatProperty("Launcher/Dispersion Angle", "degrees", MemberOffset(&C::m_fDispersionAngle), 4,
                                        1, 180.0f, nullptr, 0.0f, 9999.9f));
    info.AddProperty(new CBoolProperty("Launcher/Aim At Parents Target", MemberOffset(&C::m_bAimAtParentsTarget), 1, 1,
                                       true, nullptr));
    info.AddProperty(new CFloatPairProperty("Launcher/Launch Offset", MemberOffset(&C::m_LaunchOffset),
                                            sizeof(SFloatPair), 1, 0.0f, 0.0f, nullptr));
}

void CPlugInBehaviorLauncher::Launch(CLaunchRequest& launch)
{
    // CreateProjectile fills launch.projectile; if it made nothing and the field is still null,
    // the action runs all the same, without an instigator.
    RunAction(m_pAfterLaunchAction, launch.user ? launch.user->GetMap() : nullptr, launch.user,
              launch.profile, launch.projectile);
}

void CPlugInBehaviorLauncher::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (!part || !frame) return;
    const float  angle = part->GetFacingAngle();
    const float  along = m_LaunchOffset.first, up = m_LaunchOffset.second;
    SFloatPoint  at{};
    part->GetMapPosition(at);
    // The offset turns with the part's facing, and its vertical share is squashed to fit the map's
    // view. With an offset of 40 along the facing, a cosine of 1 and a sine of 0 give x + 40 and y
    // unchanged; a cosine of 0 and a sine of 1 give x unchanged and y + 28.5.
    const float  x = at.x + TableCos(angle) * along;
    const float  y = at.y + TableSin(angle) * along * kVerticalScale;
    const CColor colour(180, 0, 250, 255);
    frame->DrawLineFloat(x - 16.0f, y - 16.0f, x + 16.0f, y + 16.0f, &colour);
    frame->DrawLineFloat(x - 8.0f, y, x + 8.0f, y, &colour);
    // The height is not squashed and does not turn with the facing: it is subtracted from y, so a
    // larger value puts the bar further up.
    frame->DrawLineFloat(x, y, x, y - up, &colour);
    frame->DrawLineFloat(x - 8.0f, y - up, x + 8.0f, y - up, &colour);
}
