/*
 * Turns a creature into a follower of a leader and later puts back what it changed. StartFollowing
 * saves the patrol AI, targets, home distance, interaction specifier and enemy flag before
 * replacing them; Release restores them and marks the manager for deletion. In between, Update
 * keeps moving the companion's home to the leader, so the skeleton AI's limit on distance from
 * home ties it to the leader. A follow message switches that tie on and off, and the leader's own
 * Delete or Dying event triggers Release through the subscription that SetPartToFollow keeps.
 */
#include "rpg/ai/movement/companions/CompanionManagerAI.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/ai/movement/patrol/GaurdNearMovingPosAI.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/profile/CompanionFollowMessage.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntegerProperty.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include "platform/win32/system/processes/Process.h"

#include <strings.h>

namespace {

// The object the named canned object holds; a missing name ends the program through the canned
// list's not-found box.
CObject* CannedObjectNamed(const char* name)
{
    CNamedResourceList<CCannedObject>& list = GetCannedObjectList();
    // FindOrReport is for names that must exist; the optional joined action below uses
    // FindIndexByName instead.
    const CCannedObject*               canned = list.GetAt(list.FindOrReport(name, 0));
    return canned ? canned->m_pObject : nullptr;
}

// The object the named canned object holds when it is of the class; anything else ends the
// program: joining cannot go on without it.
CObject* RequiredCannedObject(const char* name, const CClassInfo* classInfo, const char* className)
{
    CObject* object = CannedObjectNamed(name);
    // Checking the class here lets callers cast the result without a test of their own.
    if (object && object->IsKindOf(classInfo)) return object;
    CStr text("The '");
    text.Append(name);
    text.Append("' must be a valid ");
    text.Append(className);
    text.Append(".");
    ShowErrorBox("Fatal Error", text.GetCString());
    // ExitProcess does not return, so callers never see a null.
    ExitProcess(static_cast<UINT>(-1));
}

// The index of the first interaction specifier in the part's list, or the count.
std::uint32_t FirstSpecifierIndex(const CLayerPart& part)
{
    // Empty slots are skipped. Callers compare the result with the count to learn that there is
    // none: with 3 AIs and no specifier it is 3.
    std::uint32_t i = 0;
    while (i < part.GetAICount() &&
           !(part.GetAI(i) && part.GetAI(i)->IsKindOf(CAIInteractionSpecifier::GetStaticClassInfo())))
        ++i;
    return i;
}

bool IsCharacter(const CLayerPart& part) { return part.IsKindOf(CEntityCharacter::GetStaticClassInfo()); }

}  // namespace

IMPLEMENT_CLASS_INFO(CCompanionManagerAI, CLayerPartAI, 6.0f)

void CCompanionManagerAI::RegisterProperties(CClassInfo& info)
{
    using C = CCompanionManagerAI;
    using CFlagsWordProperty = TIntegerProperty<std::uint32_t>;
    CClassInfo* part = CLayerPart::GetStaticClassInfo();
    info.AddProperty(new CPartReferenceProperty("Debug/Part To Follow", MemberOffset(&C::m_PartToFollow), 1, part));
    info.AddProperty(new CBoolProperty("Debug/Following Companion", MemberOffset(&C::m_bFollowing), 1, 1, true,
                                       nullptr));
    info.AddProperty(new CBoolProperty("Debug/WasCreatedByPartFollowing",
                                       MemberOffset(&C::m_bWasCreatedByPartFollowing), 1, 1, false, nullptr));
    info.AddProperty(new CObjectPointerProperty("Debug/Original Patrol AI", MemberOffset(&C::m_pOriginalPatrolAI),
                                                sizeof(CObject*), 1, CLayerPartAI::GetStaticClassInfo(), nullptr,
                                                nullptr));
    info.AddProperty(new CObjectPointerProperty("Debug/Original AIInteractionSpecifier",
                                                MemberOffset(&C::m_pOriginalSpecifier), sizeof(CObject*), 1,
                                                CAIInteractionSpecifier::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CFlagsWordProperty("Debug/Original Skeleton Targeting Flags",
                                            MemberOffset(&C::m_nOriginalTargets), 4, 1, 0, nullptr, 0, 0xFFFFFFFFu));
    info.AddProperty(new CFlagsWordProperty("Debug/Original Type Flags", MemberOffset(&C::m_nOriginalTypeFlags), 4, 1,
                                            0, nullptr, 0, 0xFFFFFFFFu));
    info.AddProperty(new CFloatProperty("Debug/OriginalMaxDistFromHome", MemberOffset(&C::m_fOriginalMaxDistFromHome),
                                        4, 1, 0.0f, nullptr, 0.0f, 1e9f));
    info.AddProperty(
        new CPartReferenceProperty("Debug/Part That Is Following", MemberOffset(&C::m_PartThatIsFollowing), 1, part));
}

CCompanionManagerAI::~CCompanionManagerAI()
{
    // The companion may be going with this manager: nothing is put back on it here; the saved
    // AIs go with the manager's own fields.
    if (CLayerPart* leader = GetPartToFollow()) leader->RemoveSubscriber(this);
    DestroyOwnFields();
}

void CCompanionManagerAI::SetPartToFollow(CLayerPart* leader)
{
    // The old leader is unsubscribed first, while the reference still names it. Setting the same
    // leader again therefore leaves one subscription, not two.
    if (CLayerPart* previous = GetPartToFollow()) previous->RemoveSubscriber(this);
    m_PartToFollow.Set(leader);
    if (leader) leader->AddSubscriber(this, -1, "");
}

void CCompanionManagerAI::ResolveReferences()
{
    CLayerPartAI::ResolveReferences();
    // The base call must come first so that the leader can be looked up; SubscribeOnce keeps an
    // existing subscription from being doubled.
    if (CLayerPart* leader = GetPartToFollow()) leader->SubscribeOnce(this);
}

CSkeletonAI* CCompanionManagerAI::FindSkeleton(const CLayerPart& companion)
{
    return static_cast<CSkeletonAI*>(companion.FindAI(CSkeletonAI::GetStaticClassInfo(), false));
}

void CCompanionManagerAI::SetHome(CLayerPart& companion, const SFloatPoint& point)
{
    // Only characters have a home position; for other parts this does nothing.
    if (IsCharacter(companion)) static_cast<CEntityCharacter&>(companion).SetHomePosition(point);
}

void CCompanionManagerAI::SetHomeToLeader(CLayerPart& companion) const
{
    CLayerPart* leader = GetPartToFollow();
    // With no leader, or one that is not a character, the companion keeps its last home.
    if (!leader || !IsCharacter(*leader)) return;
    SFloatPoint at{};
    leader->GetPosition(at);
    SetHome(companion, at);
}

void CCompanionManagerAI::StartFollowing(CLayerPart& companion, CLayerPart& leader)
{
    // Both references are set before any change, since Release relies on them to undo the rest.
    SetPartToFollow(&leader);
    m_PartThatIsFollowing.Set(&companion);

    if (CSkeletonAI* skeleton = FindSkeleton(companion)) {
        // A patrol AI still held from an earlier call is freed before the pointer is overwritten.
        delete m_pOriginalPatrolAI;
        m_pOriginalPatrolAI = skeleton->TakePatrolAI(&companion);
        if (m_pOriginalPatrolAI) {
            // The detached AI is told while the companion is still at hand, so it can let go of it
            // before being stored.
            CAIForcedToDetachMessage detach;
            m_pOriginalPatrolAI->HandleMessage(&companion, &detach);
        }
        CObject* canned = RequiredCannedObject(kPatrolAIName, CLayerPartAI::GetStaticClassInfo(), "LayerPartAI");
        // The canned object is shared, so each companion gets a clone of its own.
        auto*    patrol = static_cast<CLayerPartAI*>(canned->Clone(0, 0));
        skeleton->SetPatrolAI(&companion, patrol);
        // The home distance matches the guard range of the new patrol AI, or the default when that
        // AI is of another kind.
        const float range = patrol && patrol->IsKindOf(CGaurdNearMovingPosAI::GetStaticClassInfo())
                                ? static_cast<CGaurdNearMovingPosAI*>(patrol)->GetGuardRange()
                                : kDefaultGuardRange;
        // The valid targets are read before SetTargetType replaces them with the enemy category,
        // and the home distance likewise before it is overwritten.
        m_nOriginalTargets = skeleton->GetValidTargets();
        skeleton->SetTargetType(&companion, CLayerHolder::GetEnemyCategoryBit(), "");
        m_fOriginalMaxDistFromHome = skeleton->m_fMaxDistFromHome;
        skeleton->m_fMaxDistFromHome = range;
    }

    InstallInteractionSpecifier(companion);

    const std::uint32_t enemy = CLayerHolder::GetEnemyCategoryBit();
    // Keeps either the enemy bit or 0, so a creature that was no enemy before does not become one
    // on release.
    m_nOriginalTypeFlags = companion.GetFlags() & enemy;
    companion.RemoveFlags(enemy);
    companion.AddFlags(CLayerHolder::GetPlayerFriendCategoryBit());

    // "Companion Joined" is optional: only a name the list holds is looked at.
    CNamedResourceList<CCannedObject>& list = GetCannedObjectList();
    // A name not found gives an index outside the list, which the count test turns into null.
    const std::uint32_t                joined = list.FindIndexByName(kJoinedActionName, 0);
    const CCannedObject*               canned = joined < list.GetCount() ? list.GetAt(joined) : nullptr;
    // A canned object may hold any class, so it is checked before the cast. The action runs on the
    // leader's map with the leader as trigger part and the companion as instigator.
    if (canned && canned->m_pObject && canned->m_pObject->IsKindOf(CAction::GetStaticClassInfo()))
        static_cast<CAction*>(canned->m_pObject)
            ->ExecuteWithOwner(leader.GetMap(), &leader, nullptr, &companion, kJoinedActionName);
}

void CCompanionManagerAI::InstallInteractionSpecifier(CLayerPart& companion)
{
    CObject* canned =
        RequiredCannedObject(kSpecifierName, CAIInteractionSpecifier::GetStaticClassInfo(), "CAIInteractionSpecifier");
    auto* copy = static_cast<CAIInteractionSpecifier*>(canned->Clone(0, 0));
    // With no copy the companion's own specifier stays in place.
    if (!copy) return;
    // A companion busy with a target is not to be talked to or used meanwhile.
    copy->SetAllowInteractIfHasTarget(false);
    // Only the first specifier is replaced; without one the copy is simply added, and nothing is
    // saved for Release to restore.
    const std::uint32_t index = FirstSpecifierIndex(companion);
    if (index == companion.GetAICount()) {
        companion.AddAI(copy);
        return;
    }
    delete m_pOriginalSpecifier;
    // Detached rather than deleted: the manager owns the specifier until Release gives it back.
    m_pOriginalSpecifier = static_cast<CAIInteractionSpecifier*>(companion.DetachAIAt(index));
    CAIForcedToDetachMessage detach;
    m_pOriginalSpecifier->HandleMessage(&companion, &detach);
    companion.ReplaceAIAt(index, copy);
    // Begin is called here by hand only for an active companion.
    if (companion.HasFlags(LayerPartFlags::kActive)) copy->Begin(&companion);
}

void CCompanionManagerAI::RestoreInteractionSpecifier(CLayerPart& companion)
{
    CAIInteractionSpecifier* saved = m_pOriginalSpecifier;
    if (!saved) return;
    // The pointer is cleared before the specifier is handed over, so that the manager's destructor
    // does not free an object the companion now owns.
    m_pOriginalSpecifier = nullptr;
    // The companion's specifier gives way; without one the saved specifier is added.
    if (!companion.ReplaceAIAt(FirstSpecifierIndex(companion), saved)) {
        companion.AddAI(saved);
        return;
    }
    saved->Begin(&companion);
}

void CCompanionManagerAI::Release()
{
    // The companion may be gone by now; then only the manager's own links are undone, and the
    // saved AIs are freed with the manager.
    CLayerPart* companion = m_PartThatIsFollowing.Get();
    CSkeletonAI* skeleton = companion ? FindSkeleton(*companion) : nullptr;
    if (m_pOriginalPatrolAI && skeleton) {
        delete skeleton->TakePatrolAI(companion);
        skeleton->SetPatrolAI(companion, m_pOriginalPatrolAI);
        // Ownership has passed to the skeleton AI, so the manager must forget the pointer or it
        // would be freed twice.
        m_pOriginalPatrolAI = nullptr;
        skeleton->SetTargetType(companion, m_nOriginalTargets, "");
        skeleton->m_fMaxDistFromHome = m_fOriginalMaxDistFromHome;
    }
    if (companion) {
        RestoreInteractionSpecifier(*companion);
        companion->RemoveFlags(CLayerHolder::GetPlayerFriendCategoryBit());
        // Only the enemy category was taken away; a save cannot make this give back more.
        companion->AddFlags(m_nOriginalTypeFlags & CLayerHolder::GetEnemyCategoryBit());
    }
    // Ends the subscription too, so the former leader's events no longer reach the manager.
    SetPartToFollow(nullptr);
    m_PartThatIsFollowing.Set(nullptr);
    m_bWasCreatedByPartFollowing = 0;
    // Deletion is deferred because Release can run inside the manager's own Notify, which still
    // uses the object afterwards.
    MarkForDeletion();
}

void CCompanionManagerAI::Begin(CLayerPart* part)
{
    if (!part) return;
    // The home is set at once, so the skeleton AI does not measure from the old home until the
    // first Update.
    if (m_bFollowing) SetHomeToLeader(*part);
    if (CLayer* map = part->GetMap()) map->KeepPartUpdated(part, 0, 0);
}

void CCompanionManagerAI::Update(CLayerPart* part, float)
{
    // After Release the manager may be updated once more before it is deleted; without this test
    // it would add the friend flag again.
    if (!part || IsMarkedForDeletion()) return;
    if (m_bFollowing) SetHomeToLeader(*part);
    if (part->IsKindOf(CEntityAnimated::GetStaticClassInfo())) {
        auto&       entity = static_cast<CEntityAnimated&>(*part);
        CLayerPart* leader = GetPartToFollow();
        // Once the leader has been seen as the creator, the flag stays set, and a later update
        // that finds another creator puts the current leader back. A companion the leader did not
        // create keeps its own creator.
        if (leader && entity.GetCreatedBy() == leader) m_bWasCreatedByPartFollowing = 1;
        else if (m_bWasCreatedByPartFollowing) entity.SetCreatedBy(leader);
    }
    // Added again on each update, so the friend category returns if something else removed it.
    part->AddFlags(CLayerHolder::GetPlayerFriendCategoryBit());
}

void CCompanionManagerAI::OnMapChanged(CLayerPart* part, CLayer*)
{
    if (part) SetHomeToLeader(*part);
}

bool CCompanionManagerAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (!part || !message || message->m_nTypeId != CCompanionFollowMessage::TypeId()) return false;
    const auto* follow = static_cast<const CCompanionFollowMessage*>(message);
    // The message names the character whose companions are meant; a companion of another leader
    // ignores it.
    if (!follow->m_pCharacter || follow->m_pCharacter != GetPartToFollow()) return false;
    CSkeletonAI* skeleton = FindSkeleton(*part);
    if (follow->m_bFollow) {
        m_bFollowing = 1;
        CLayerPartAI* patrol = skeleton ? skeleton->m_pPatrolAI : nullptr;
        // Restores the tight range that staying had replaced; with another kind of patrol AI the
        // distance is left as it is.
        if (patrol && patrol->IsKindOf(CGaurdNearMovingPosAI::GetStaticClassInfo()))
            skeleton->m_fMaxDistFromHome = static_cast<CGaurdNearMovingPosAI*>(patrol)->GetGuardRange();
        return true;
    }
    // A repeated order to stay is ignored, so the home is not moved again.
    if (!m_bFollowing) return false;
    m_bFollowing = 0;
    // While staying, the creature gets back the home distance it had before joining.
    if (skeleton) skeleton->m_fMaxDistFromHome = m_fOriginalMaxDistFromHome;
    SFloatPoint at{};
    part->GetMapPosition(at);
    // The companion's present place becomes its home, and as m_bFollowing is now 0, Update no
    // longer moves it to the leader.
    SetHome(*part, at);
    CMessage stop(kStopWhereYouAreMessage);
    // The message goes to the whole part; should it come back to this manager, the type test at
    // the top turns it away.
    part->HandleMessage(&stop);
    return true;
}

void CCompanionManagerAI::Notify(CObject* sender, const char* eventName)
{
    CLayerPart* leader = GetPartToFollow();
    // When the reference no longer yields a leader, any sender is accepted, so the leader's
    // departure is not missed.
    const bool  fromLeader = sender && (sender == leader || !leader);
    // Event names are compared without regard to case. The deletion mark keeps Dying followed by
    // Delete from releasing twice.
    if (fromLeader && eventName && (!strcasecmp(eventName, "Delete") || !strcasecmp(eventName, "Dying")) &&
        !IsMarkedForDeletion())
        Release();
    CLayerPartAI::Notify(sender, eventName);
}
