/*
 * Sends a part to another map, or to another point of its own map, with the party's companions in
 * tow. Execute goes through SwitchTargets to ExecuteOnTarget, which settles the mover and
 * destination, asks whether the party is ready and hands over to Relocate; that one checks the map
 * change, updates the came-from record, gathers companions and then places the mover or queues the
 * load. The offset members carry a position from ExecuteOnTarget to Relocate, so they are
 * rewritten for each target. The old came-from record has to be read before the new one is stored,
 * and companions have to be gathered while the mover is still on its old map.
 */
#include "rpg/script/parts/RelocateActions.h"

#include "rpg/ai/movement/companions/CompanionManagerAI.h"
#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/shell/messages/GlobalHandlers.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/models/effects/RenderEffect.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/script/parts/CreateLayerPartActions.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/session/behaviors/EntityBehaviorWarpEffect.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/world/entities/animated/CameFromRecord.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/MapFileList.h"
#include "rpg/world/parts/InternalRelocateCompanionHolder.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/travel/ArePlayersReadyToRelocateMessage.h"

#include <strings.h>

namespace {

constexpr char kReturn[] = "$return";
// Besides being a spawn text, this is the signal by which ResolveDestination tells Relocate to use
// the recorded position as the offset.
constexpr char kMapOrigin[] = "$0,0";
constexpr char kAnyPlayer[] = "Player#";
// The length of "Player#" without its terminating zero; it has to change together with kAnyPlayer.
constexpr int  kAnyPlayerLength = 7;

// The closing row is told apart by its null name, since its value 0 is also kMapCachingInvalid.
constexpr SEnumNameRow kCachingRows[] = {
    {kMapCachingInvalid, "Invalid setting!", nullptr},
    {kMapCachingDefinitelySoon, "definitely soon", nullptr},
    {kMapCachingProbablySoon, "probably soon", nullptr},
    {kMapCachingUnlikelySoon, "unlikely soon", nullptr},
    {kMapCachingNever, "never", nullptr},
    {0, nullptr, nullptr},
};

// A null part counts as not on the player's side, so callers may pass a target that was not found.
bool IsOnPlayersSide(const CLayerPart* part)
{
    return part && (part->GetFlags() & CLayerHolder::GetPlayerCategoryBit()) != 0;
}

}  // namespace

CEnumNameTable& GetMapCachingDirectiveNames()
{
    // Built on the first call, so registration code can take its address whatever the order in
    // which globals are set up.
    static CEnumNameTable names(kCachingRows);
    return names;
}

bool ArePlayersReadyToRelocate(CLayerPart* mover)
{
    CArePlayersReadyToRelocateMessage question(mover);
    // One message object travels through both askers, and a refusal by the session ends the
    // matter: the global handlers are then not asked. Without a session they are the first to see
    // the question.
    if (CLayerHolder* session = CLayerHolder::GetSession()) session->HandleMessage(question);
    if (question.IsReady()) GetGlobalKeyHandlers().Dispatch(question);
    return question.IsReady();
}

// ---- CRelocateAction ------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CRelocateAction, CAction, 3.0f)

void CRelocateAction::RegisterProperties(CClassInfo& info)
{
    using C = CRelocateAction;
    info.SetCategory("Action/Map Change");
    info.AddProperty(new CVirtualArrayItemProperty("Return to map", MemberOffset(&C::m_nReturnToMap), 4, 1,
                                                   &GetMapCachingDirectiveNames(), "Invalid setting!", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("New Map Name", MemberOffset(&C::m_nNewMapName), 4, 1,
                                                   &GetMapFileList(), nullptr, nullptr));
    auto* location =
        new CTargetNameProperty("New Location", MemberOffset(&C::m_NewLocation), sizeof(CStr), 1, "Start Here", nullptr);
    // The display name changes while the property itself stays registered as "New Location".
    location->SetDisplayName("Spawn Point");
    info.AddProperty(location);
    info.AddProperty(new CTargetNameProperty("Who To Switch", MemberOffset(&C::m_WhoToSwitch), sizeof(CStr), 1,
                                             "$Instigator", nullptr));
    info.AddProperty(new CBoolProperty("Relative Position", MemberOffset(&C::m_bRelativePosition), 1, 1, false, nullptr));
    auto* ignore = new CBoolProperty("Ignore Party Ready Rules", MemberOffset(&C::m_bIgnorePartyReadyRules), 1, 1,
                                     false, nullptr);
    ignore->SetHelpText("Turning on this option will relocate the party even if they are not \"ready\".");
    info.AddProperty(ignore);
}

CRelocateAction::CRelocateAction(const char* mapName, const char* spawnText, float offsetX, float offsetY,
                                 std::uint32_t returnDirective)
{
    // The reset has to come first, or it would overwrite the values assigned below. m_WhoToSwitch
    // is not a parameter and stays as the reset leaves it.
    ResetToDefaults();
    // These offsets count for a direct call of Relocate; a run through ExecuteOnTarget clears them
    // and computes its own.
    m_fOffsetX = offsetX;
    m_fOffsetY = offsetY;
    m_nReturnToMap = returnDirective;
    m_nNewMapName = GetMapFileList().FindIndexByName(mapName, kNoIndex);
    m_NewLocation = spawnText;
}

bool CRelocateAction::SwitchTargets(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // Seven characters are compared without regard to case: "player#2" matches and becomes
    // "Player1", while "Player2" does not match, because its seventh character is '2' and not '#'.
    if (m_WhoToSwitch.CompareNoCaseN(kAnyPlayer, kAnyPlayerLength) == 0) m_WhoToSwitch = "Player1";
    return ExecuteOnTargets(map, m_WhoToSwitch, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CRelocateAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return SwitchTargets(map, triggerPart, triggerAI, instigator);
}

bool CRelocateAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI*, CLayerPart*, CLayerPart* target)
{
    // A target outside the player's side, such as a monster that set off the trigger, does not
    // travel itself; the first player character goes in its place.
    CLayerPart* mover = IsOnPlayersSide(target) ? target : CLayerHolder::GetPlayerCharacter(0);
    CStr mapName;
    CStr spawnText;
    ResolveDestination(mover, mapName, spawnText);
    // The flag is tested first, so no readiness message goes out when the rules are ignored.
    // Returning here leaves the offset, the record and the companions untouched.
    if (!m_bIgnorePartyReadyRules && IsOnPlayersSide(mover) && !ArePlayersReadyToRelocate(mover)) return false;
    // The members outlive a run, so without this an offset from an earlier target would leak into
    // this one.
    m_fOffsetX = m_fOffsetY = 0.0f;
    if (m_bRelativePosition && mover && triggerPart) {
        const FloatPoint from = mover->GetMapPosition();
        const FloatPoint trigger = triggerPart->GetMapPosition();
        // Keeps the mover's place relative to the trigger: with the mover at (110, 52) and the
        // trigger at (100, 50) the offset is (10, 2), which is then applied at the new spawn
        // point.
        m_fOffsetX = from.x - trigger.x;
        m_fOffsetY = from.y - trigger.y;
    }
    return Relocate(mover, mapName, spawnText);
}

void CRelocateAction::ResolveDestination(CLayerPart* mover, CStr& mapName, CStr& spawnText) const
{
    // An index without a list entry gives a null name, which turns into the empty text that means
    // "stay on this map".
    const char* listed = GetMapFileList().GetItemName(m_nNewMapName);
    mapName = listed ? listed : "";
    spawnText = m_NewLocation;
    const CEntityMovable* movable = AsMovable(mover);
    // The came-from record belongs to movable entities, so other movers keep the listed map and
    // the spawn text unchanged.
    if (!movable || spawnText.CompareNoCase(kReturn) != 0) return;
    // A return ignores "New Map Name" and takes the recorded map instead.
    mapName = GetCameFrom(*movable).m_Map;
    const CLayer* current = mover->GetMap();
    // Going back to the map the mover already stands on needs no load: recorded "Town" while on
    // "Town" becomes empty, and Relocate then places the mover at once.
    if (current && mapName.Compare(current->GetName()) == 0) mapName = "";
    spawnText = kMapOrigin;
}


bool CRelocateAction::CanChangeMap(const CStr& mapName, bool& answer) const
{
    // Covers the refusals for a missing session and a missing file; the cut scene branch alone
    // changes it to true.
    answer = false;
    CLayerHolder* session = CLayerHolder::GetSession();
    if (!session) return false;
    // Tested before the cut scene, so a missing map answers false even while a sequence plays.
    if (!session->MapFileExists(mapName.GetCString())) {
        session->AddScrollingMessage("File Not found");
        session->AddScrollingMessage(mapName.GetCString());
        return false;
    }
    if (CNonInteractiveSequence::IsPlaying()) {
        ReportTargetError("Can't Switch maps while an NonInteractiveSequence is playing...", nullptr, nullptr, nullptr,
                          nullptr, this, true);
        answer = true;
        return false;
    }
    return true;
}

bool CRelocateAction::Relocate(CLayerPart* mover, const CStr& mapName, const CStr& spawnText)
{
    CEntityAnimated* animated = AsAnimatedEntity(mover);
    if (!animated) {
        ReportScriptMessage("Relocate can only be used to move animated entities");
        return false;
    }
    CLayerHolder* session = CLayerHolder::GetSession();
    // The map change is checked before the mover changes: a refused change must neither strand
    // the companions nor overwrite where the mover came from. A cut scene refuses with a report
    // and counts as done.
    if (bool answer = false; !mapName.IsEmpty() && !CanChangeMap(mapName, answer)) return answer;
    animated->SetNumUpdatesSinceRelocate(0);
    if (CEntityMovable* movable = AsMovable(mover)) {
        // A copy, so the old position can still be read while the new one is prepared.
        SCameFrom record = GetCameFrom(*movable);
        // Has to run before the record takes the current position. If the record says (320, 200)
        // on "Town" and the mover stands at (50, 60) on "Cave", the offset becomes (320, 200) and
        // the record becomes "Cave" (50, 60), so a second "$return" leads back to the cave. A
        // relative offset from ExecuteOnTarget is replaced here.
        if (spawnText.Compare(kMapOrigin) == 0) {
            m_fOffsetX = record.m_fX;
            m_fOffsetY = record.m_fY;
        }
        const FloatPoint here = mover->GetMapPosition();
        record.m_Map = mover->GetMap() ? mover->GetMap()->GetName() : "";
        record.m_fX = here.x;
        record.m_fY = here.y;
        SetCameFrom(*movable, record);
    }
    // GatherCompanions looks at the mover's current map, so it has to run before the mover is
    // placed elsewhere or the load is queued.
    GatherCompanions(mover);
    if (!session) return false;
    const SFloatPair offset{m_fOffsetX, m_fOffsetY};
    // A move within the map ends here; the caching directive plays no part in it.
    if (mapName.IsEmpty()) {
        session->PlaceOnCurrentMap(mover, spawnText.GetCString(), offset);
        return true;
    }
    // An invalid directive is reported but does not stop the change; the value 0 is passed on as
    // it is.
    if (m_nReturnToMap == kMapCachingInvalid)
        ReportTargetError("Invalid Map Caching Directive \"Return to map\" property set to an invalid value...",
                          nullptr, nullptr, nullptr, nullptr, this, true);
    if (CKivLayerHolder* game = CKivLayerHolder::GetKivSession())
        game->SetPendingMapChange(mapName.GetCString(), spawnText.GetCString(), offset, true,
                                  static_cast<std::int32_t>(m_nReturnToMap));
    return true;
}

void CRelocateAction::GatherCompanions(CLayerPart* mover)
{
    CLayer* map = mover ? mover->GetMap() : nullptr;
    // The side test applies to characters alone: a mover that is an animated entity but no
    // character still gathers companions.
    if (!map || (AsCharacter(mover) && !IsOnPlayersSide(mover))) return;
    CObjectList found;
    // The matches go into a list of their own, so parts can be taken off the map inside the loop
    // without disturbing it.
    map->GetSortList().AreaQuery(found, nullptr, RectKind::kPosition, LayerPartFlags::kActive, 0,
                                 CLayerHolder::GetPlayerCategoryBit() | CLayerHolder::GetPlayerFriendCategoryBit());
    for (std::uint32_t i = 0; i < found.GetCount(); ++i) {
        auto* companion = static_cast<CLayerPart*>(found[i]);
        auto* manager =
            static_cast<CCompanionManagerAI*>(companion->FindAI(CCompanionManagerAI::GetStaticClassInfo(), false));
        // A part without a companion manager is treated like one that follows nobody.
        CLayerPart* leader = manager ? manager->GetPartToFollow() : nullptr;
        // A companion that follows nobody has no one to travel with and stays.
        if (!leader || leader == companion) continue;
        map->RemoveLayerPart(companion);
        companion->RemoveFlags(LayerPartFlags::kActive);
        companion->AboutToLeaveMap(leader);
        auto* holder = static_cast<CInternalRelocateCompanionHolder*>(
            leader->FindAI(CInternalRelocateCompanionHolder::GetStaticClassInfo(), false));
        // The holder is made for the first follower of a leader and found again for the next. With
        // B following A and A following the player, B goes into A's holder and A into the
        // player's, so chains stay linked whatever order the query returns them in.
        if (!holder) {
            holder = new CInternalRelocateCompanionHolder;
            holder->ResetToDefaults();
            leader->AddAI(holder);
        }
        holder->AddCompanion(companion);
    }
    found.Clear();
}

// ---- CTeleportAction ------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CTeleportAction, CRelocateAction, 1.0f)

void CTeleportAction::RegisterProperties(CClassInfo& info)
{
    using C = CTeleportAction;
    info.AddProperty(new CObjectPointerProperty("Warp Behavior", MemberOffset(&C::m_pWarpBehavior), sizeof(CObject*), 1,
                                                CRenderEffectBehavior::GetStaticClassInfo(),
                                                CEntityBehaviorWarpEffect::GetStaticClassInfo(), nullptr));
}

bool CTeleportAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // The warp and the sound come once per run, however many targets were switched. The warp goes
    // to the instigator, who need not be one of the parts that moved.
    const bool moved = SwitchTargets(map, triggerPart, triggerAI, instigator);
    if (CEntityAnimated* entity = AsAnimatedEntity(instigator); entity && m_pWarpBehavior)
        CCreateLayerPartAction::StartWarpIn(*entity, *m_pWarpBehavior);
    CLayerHolder::PlaySoundForAllPlayers(GetSoundList().FindIndexByName("Teleporter.wav", kNoIndex));
    return moved;
}
