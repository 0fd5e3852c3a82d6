/*
 * Decides what a launcher fires, whether the line to the target is open, and where and in which
 * direction each shot leaves. CanUseNow tests the line from the place the attack animation will
 * put the bone, while Launch uses the bone's pose at that moment. Launch then sends one request
 * per shot to the chosen item and ends in the base class. The aim may be open at first; the first
 * projectile then settles it for the rest, so the shots must be made in order.
 */
#include "rpg/rules/combat/QURNPlugInBehaviorLauncher.h"

#include "rpg/ai/base/AnimationTrigger.h"
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/ai/plugins/use/PlugInBehaviorPlaySequence.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/models/Model.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"
#include "rpg/rules/actions/CharacterScriptActions.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/damage/QURNDamage.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/animated/EntityMovable.h"

#include <cmath>
#include <cstddef>

namespace {

// The map's vertical squash: screen heights and vertical offsets become map units by it.
constexpr float kVerticalScale = 0.71276593f;
// How far a shot that is not aimed at the parent's target looks for the part it will meet.
constexpr float kShotReach = 2048.0f;
// The most slots of one type a character has.
constexpr std::uint32_t kMostSlots = 99;

// A checked cast: null, or a part that is no entity, gives null.
CEntityBase* AsEntity(CLayerPart* part)
{
    return part != nullptr && part->IsKindOf(CEntityBase::GetStaticClassInfo()) ? static_cast<CEntityBase*>(part)
                                                                                 : nullptr;
}

// A category name that has no bit counts as not being in the category.
bool IsInCategory(const CLayerPart& part, const char* category)
{
    const std::uint32_t bit = GetCategoryBit(category);
    return bit != 0 && (part.GetFlags() & bit) != 0;
}

// Brings an angle into the range from 0 up to, but not including, a full turn; -pi/2 becomes
// 3pi/2. The second loop also catches a tiny negative angle that rounds to exactly a full turn
// when it is raised. Each pass moves by one turn, so pass angles near that range, as atan2 returns
// them.
float WrapToTurn(float angle)
{
    while (angle < 0.0f) angle += kTwoPi;
    while (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CQURNPlugInBehaviorLauncher, CPlugInBehaviorLauncher, 1.0f)

void CQURNPlugInBehaviorLauncher::RegisterProperties(CClassInfo& info)
{
    using C = CQURNPlugInBehaviorLauncher;
    auto* bone = new CVirtualArrayItemProperty("Launcher/Parents Bone Launch Location", MemberOffset(&C::m_nParentsBone),
                                               4, 1, &GetGrannyBoneNameList(), nullptr, nullptr);
    bone->SetHelpText("The name of a bone in the launching actor where the launched object should be created at");
    bone->SetZeroMeansNone(true);
    bone->SetTolerant(true);
    info.AddProperty(bone);
    const char* axes[3] = {"Launcher/Direction From Bone X", "Launcher/Direction From Bone Y",
                           "Launcher/Direction From Bone Z"};
    // Three properties lie over one float array, 4 bytes apart, so Launch can hand the array on
    // whole as a direction.
    for (std::uint32_t i = 0; i < 3; ++i)
        info.AddProperty(new CFloatProperty(axes[i], "pixels", MemberOffset(&C::m_DirectionFromBone) + 4 * i, 4, 1,
                                            0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CBoolProperty("Launcher/Requires Line Of Sight", MemberOffset(&C::m_bRequiresLineOfSight), 1, 1,
                                       true, nullptr));
    auto* slot = new CVirtualArrayItemProperty("Launcher/Primary Launchable Slot",
                                               MemberOffset(&C::m_nPrimaryLaunchableSlot), 4, 1,
                                               &GetCharacterSlotTypeList(), nullptr, nullptr);
    slot->SetZeroMeansNone(true);
    info.AddProperty(slot);

    using Indices = TProfileArray<std::uint32_t>;
    // The array property finds count, capacity and data by their offsets inside the member. The
    // Indices alias must therefore keep the member's element type.
    const std::uint32_t types = MemberOffset(&C::m_LaunchableItemIndexArray);
    auto* launchable = new CArrayProperty(
        "Launcher/Secondary Launchable Types", types + offsetof(Indices, m_nCount), sizeof(Indices),
        types + offsetof(Indices, m_nCapacity), types + offsetof(Indices, m_pData), types, true,
        new CVirtualArrayItemProperty("Launcher/Secondary Launchable Type", 0, 4, 0, &GetInventoryItemList(), nullptr,
                                      nullptr),
        1, nullptr);
    launchable->SetSecondaryName("m_LaunchableItemIndexArray");
    info.AddProperty(launchable);

    using Objects = TProfileArray<CObject*>;
    // Same layout scheme as above, here with object pointers limited to CQURNDamage. Launch lends
    // these objects to each request.
    const std::uint32_t damages = MemberOffset(&C::m_AdditionalDamageToAddToProjectileArray);
    auto* additional = new CArrayProperty(
        "Additional Damage/Damages", damages + offsetof(Objects, m_nCount), sizeof(Objects),
        damages + offsetof(Objects, m_nCapacity), damages + offsetof(Objects, m_pData), damages, true,
        new CObjectPointerProperty("Additional Damage/Damage", 0, sizeof(CObject*), 1,
                                   CQURNDamage::GetStaticClassInfo(), nullptr, nullptr),
        1, nullptr);
    additional->SetSecondaryName("m_AdditionalDamageToAddToProjectileArray");
    info.AddProperty(additional);
}

// ---- what is launched ---------------------------------------------------------------------------

CContainerForPlugInBehaviors* CQURNPlugInBehaviorLauncher::ChooseLaunchable(CLayerPart* user) const
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(user);
    // A user without a profile is treated as using its primary weapon.
    const bool primary = !profile || profile->GetWeaponMode() == CAICharacterProfile::kPrimaryWeapon;
    if (primary) {
        if (!user) return nullptr;
        // A configured slot is decisive: if nothing is equipped in it the launcher has nothing to
        // fire, and the launchable types are not tried. A slot index without a type counts as
        // having no slots, and a type claiming 150 slots is searched only through slot 98.
        if (m_nPrimaryLaunchableSlot != 0) {
            const CCharacterSlotType* type = GetCharacterSlotTypeList().GetAt(m_nPrimaryLaunchableSlot);
            const std::uint32_t       slots = type ? type->GetNumberOfSlots() : 0;
            for (std::uint32_t slot = 0; profile && slot < slots && slot < kMostSlots; ++slot)
                if (CInventoryItem* item = profile->GetEquippedItem(m_nPrimaryLaunchableSlot, slot)) return item;
            return nullptr;
        }
        // Without an inventory nothing is launched. With one that holds no matching item, the
        // search goes on to the type list below.
        if (!CAIInventory::GetFromLayerPart(user)) return nullptr;
        if (CContainerForPlugInBehaviors* carried = FindCarriedLaunchable(user)) return carried;
    }
    // This is the item list's own entry for the first type, not something the user carries. It
    // serves the other weapon mode and the primary mode when no item was found.
    if (m_LaunchableItemIndexArray.GetCount() > 0) return GetInventoryItemList().GetAt(m_LaunchableItemIndexArray[0]);
    if (CGameBase* game = GetGame())
        game->ReportDebugText("Plugin Behavior Launcher Error"
                              "There aren't any projectile types plugged in to the launcher\n");
    return nullptr;
}

CContainerForPlugInBehaviors* CQURNPlugInBehaviorLauncher::FindCarriedLaunchable(CLayerPart* user) const
{
    CAIInventory* inventory = CAIInventory::GetFromLayerPart(user);
    if (!inventory) return nullptr;
    // The order of the types decides, not that of the inventory: with types 5 and 9 and both
    // carried, 5 is chosen; with only 9 carried, 9.
    for (std::uint32_t type : m_LaunchableItemIndexArray)
        if (CInventoryItem* item = inventory->FindItemByOriginalIndex(type)) return item;
    return nullptr;
}

// ---- line of sight ------------------------------------------------------------------------------

bool CQURNPlugInBehaviorLauncher::CanUseNow(CPlugInUseContext& context)
{
    CEntityMovable* mover = AsMovable(context.user);
    // The check passes when it is switched off, when the user cannot move, or when there is no
    // target to draw a line to.
    if (!m_bRequiresLineOfSight || !mover || !context.target) return true;
    SFloatPair offset{};
    // Outside of shooting the offset stays (0, 0), and the line starts at the user's own position.
    if (context.flags & PlugInUseFlags::kShooting) offset = LaunchFrameOffset(*mover, context.container);
    const SFloatPoint own{offset.first, offset.second};
    SCollisionHit     contact{};
    if (mover->HasClearLineToPart(*context.target, contact, nullptr, &own)) return true;
    // The flag tells the caller why the use was refused.
    context.flags |= PlugInUseFlags::kNoLineOfSight;
    return false;
}

SFloatPair CQURNPlugInBehaviorLauncher::LaunchFrameOffset(CLayerPart& user, CContainerForPlugInBehaviors* item) const
{
    // Finds the attack's animation sequence, then walks its triggers to the first frame that
    // executes a plug-in method. The bone's place in that frame is where the shot will leave,
    // which can differ from its place in the current pose.
    auto* animated = user.IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? static_cast<CEntityAnimated*>(&user)
                                                                           : nullptr;
    auto* play = item ? static_cast<CPlugInBehaviorPlaySequence*>(
                            item->FindPlugInOfClass(CPlugInBehaviorPlaySequence::GetStaticClassInfo()))
                      : nullptr;
    const CModel* model = animated ? animated->GetModel() : nullptr;
    if (!play || !model) return {};
    const std::int32_t index = play->ResolveSequenceIndex(animated);
    // A negative index means no sequence, so it is tested before the cast to unsigned.
    CRotationSequence* sequence = index >= 0 ? model->GetSequence(static_cast<std::uint32_t>(index)) : nullptr;
    if (!sequence || !sequence->IsKindOf(CRotationSequenceGranny::GetStaticClassInfo())) return {};
    for (std::uint32_t frame = 0; frame < sequence->GetTriggerCount(); ++frame) {
        const CAnimationTrigger* trigger = sequence->GetTrigger(frame);
        const CAction*           action = trigger ? trigger->GetAction() : nullptr;
        if (!action || !action->IsKindOf(CActionExecutePlugInBehaviorMethod::GetStaticClassInfo())) continue;
        float screen[2] = {};
        // Only the first matching frame is used; if the bone cannot be placed there, later frames
        // are not tried.
        if (!GetGrannyBonePosition(animated, m_nParentsBone, screen, nullptr, sequence, frame, true, nullptr)) return {};
        return {screen[0], screen[1]};
    }
    return {};
}

// ---- launching ----------------------------------------------------------------------------------

float CQURNPlugInBehaviorLauncher::ShotAngle(float aim, float dispersionDegrees, std::uint32_t shot,
                                             std::uint32_t count)
{
    // Two shots at 30 degrees have a spread of 15 and leave at +15 and -30; four shots at 40
    // degrees leave at 0, -10, +20 and -30. The count must not be zero, which holds in Launch
    // because its loop then never runs.
    const float spread = dispersionDegrees / static_cast<float>(count == 3 ? 2 : count);
    const float side = shot % 2 == 0 ? 1.0f : -1.0f;
    const float step = static_cast<float>(count == 2 ? shot + 1 : shot);
    return aim + spread * side * step * (kPi / 180.0f);
}

SFloatPair CQURNPlugInBehaviorLauncher::FacingOffset(const CLayerPart& user) const
{
    const float facing = user.GetFacingAngle();
    const float along = GetLaunchOffset().first;
    // Only the vertical part is squashed: an offset of 20 at a facing of 90 degrees gives about
    // (0, 14.3).
    return {TableCos(facing) * along, TableSin(facing) * along * kVerticalScale};
}

CLayerPart* CQURNPlugInBehaviorLauncher::FirstPartAlong(CLayerPart& user, const SFloatPair& from, float angle)
{
    CEntityMovable* mover = AsMovable(&user);
    if (!mover) return nullptr;
    SFloatPoint origin{};
    user.GetMapPosition(origin);
    // The start is passed relative to the user's map position, while the end is an absolute map
    // point.
    const SFloatPoint own{from.first - origin.x, from.second - origin.y};
    const SFloatPoint end{from.first + TableCos(angle) * kShotReach, from.second + TableSin(angle) * kShotReach};
    SCollisionHit     contact{};
    CLayerPart*       hit = nullptr;
    if (mover->HasClearLine(end, contact, &own, &hit)) return nullptr;
    return hit;
}

bool CQURNPlugInBehaviorLauncher::WouldLaunch(const CLaunchRequest& launch)
{
    // A target is required even when the shots are not aimed at it. Launch uses this same test as
    // its guard.
    return launch.user && launch.target && ChooseLaunchable(launch.user);
}

void CQURNPlugInBehaviorLauncher::Launch(CLaunchRequest& launch)
{
    CContainerForPlugInBehaviors* launchable = WouldLaunch(launch) ? ChooseLaunchable(launch.user) : nullptr;
    // Leaving here also skips the base class call at the end, so no after-launch action runs.
    if (!launchable) return;
    CLayerPart& user = *launch.user;

    // Where the shots leave the user, and the aim a bone's direction fixes.
    const SFloatPair facing = FacingOffset(user);
    SFloatPoint      at{};
    user.GetMapPosition(at);
    SFloatPair position{at.x + facing.first, at.y + facing.second};
    float      height = GetLaunchOffset().second;
    float      aim = 0.0f;
    // If the launcher does not aim at the parent's target, the aim is fixed from the start, at 0
    // radians unless the bone's direction replaces it.
    bool       aimFixed = !AimsAtParentsTarget();
    float      screen[2] = {}, ground[2] = {};
    CEntityBase* entity = AsEntity(&user);
    // A start given by the caller rules the bone out, for the position as well as for height and
    // aim.
    if (!launch.start && entity &&
        GetGrannyBonePosition(entity, m_nParentsBone, screen, ground, nullptr, kCurrentGrannyFrame, true, nullptr)) {
        position = {at.x + screen[0] + facing.first, at.y + screen[1] + facing.second};
        // The bone's vertical distance from its ground point is converted to map units, then the
        // launch offset is taken off: -50 pixels with an offset of 5 gives about -40.6.
        height = (screen[1] - ground[1]) * kVerticalScale - GetLaunchOffset().second;
        float towards[2] = {}, towardsGround[2] = {};
        // Three zeros mean that no direction was set. Otherwise a second point is taken along the
        // direction, and the aim is the angle between the two ground points, so the bone's height
        // does not bend it.
        const bool directed = m_DirectionFromBone[0] != 0.0f || m_DirectionFromBone[1] != 0.0f ||
                              m_DirectionFromBone[2] != 0.0f;
        if (directed && GetGrannyBonePosition(entity, m_nParentsBone, towards, towardsGround, nullptr,
                                              kCurrentGrannyFrame, true, m_DirectionFromBone)) {
            aim = WrapToTurn(std::atan2(towardsGround[1] - ground[1], towardsGround[0] - ground[0]));
            aimFixed = true;
        }
    }
    if (launch.start) position = *launch.start;

    const std::uint32_t count = GetNumToLaunch();
    const bool          playerShoots = IsInCategory(user, "Player");
    for (std::uint32_t shot = 0; shot < count; ++shot) {
        CLaunchRequest request;
        request.user = launch.user;
        request.profile = launch.profile;
        request.item = launchable;
        request.skill = launch.skill;
        request.height = height;
        // The request points at the local position and at this plug-in's damage array, so both
        // must stay unchanged until CreateProjectile returns.
        request.start = &position;
        request.additionalDamages = m_AdditionalDamageToAddToProjectileArray.begin();
        request.additionalDamageCount = m_AdditionalDamageToAddToProjectileArray.GetCount();
        request.aimAtTarget = aimFixed ? 0 : 1;
        // While the aim is open, facing is left for CreateProjectile to fill in.
        if (aimFixed) request.facing = ShotAngle(aim, GetDispersionAngle(), shot, count);
        if (AimsAtParentsTarget()) {
            request.target = launch.target;
        } else {
            // This branch implies a fixed aim, so the facing it searches along has already been
            // set above.
            request.target = FirstPartAlong(user, position, request.facing);
            // When the player fires several shots, one that would meet something other than an
            // enemy still flies, but without a target.
            if (count > 1 && playerShoots && request.target && !IsInCategory(*request.target, "Enemy"))
                request.target = nullptr;
        }
        launchable->CreateProjectile(request);
        // Overwritten by each shot, so the caller's request ends up with the last projectile.
        launch.projectile = request.projectile;
        // The first shot's facing becomes the centre for the others. With two shots at 30 degrees,
        // the second leaves 30 degrees to the negative side of the first.
        if (!aimFixed) {
            aim = request.facing;
            aimFixed = true;
        }
    }
    // Runs after the loop, when the request already carries the projectile.
    CPlugInBehaviorLauncher::Launch(launch);
}
