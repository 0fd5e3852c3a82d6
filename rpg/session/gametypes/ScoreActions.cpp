/*
 * Implements script actions that test game types, teams and damage, give points and copy hues.
 * Each class registers its fields by member offset, and its Execute reads those fields when the
 * script runs. Target texts go through FindSingleTarget, while the game type comes from the
 * session, so without a session the game-type tests answer false. The point-giving actions answer
 * true even when nobody received a point, so a script can't use their result as proof of scoring.
 */
#include "rpg/session/gametypes/ScoreActions.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FlagsProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/graphics2d/hue/HueRemapHolder.h"
#include "rpg/rules/character/GameType.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/EntityHueRemap.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kScoreCategory = "Action/Multiplayer Game Score";
constexpr const char* kInstigator = "$Instigator";
constexpr const char* kTeamHelp = "1 = Blue, 2 = Red";

// The offset must be that of a CStr member, because the property is given sizeof(CStr) as its
// size.
CTargetNameProperty* TargetName(const char* name, std::uint32_t offset, const char* defaultText)
{
    return new CTargetNameProperty(name, offset, sizeof(CStr), 0, defaultText, nullptr);
}

// The member at the offset must be four bytes wide, as the size is fixed here. Only a caller that
// passes true offers -1 under a name.
CIntProperty* TeamNumber(std::uint32_t offset, bool withNeutralName)
{
    auto* team = new CIntProperty("Team Number", offset, 4, 0, -1, nullptr, 0, 15);
    if (withNeutralName) team->AddValueName(-1, "Nutral");
    team->SetHelpText(kTeamHelp);
    return team;
}

// Null both without a session and when the chosen index lies outside the loaded list, so callers
// test the result before use.
CGameType* SessionGameType()
{
    const CKivLayerHolder* session = CKivLayerHolder::GetKivSession();
    return session ? session->GetGameType() : nullptr;
}

// The hue remap an entity holds, when it is one; null for other parts and other values.
CHueRemapHolder* HueRemapOf(CLayerPart* part)
{
    // A null part casts to null and falls through to a null result, so callers may pass a failed
    // lookup straight in.
    auto* entity = dynamic_cast<CEntityBase*>(part);
    CObject* remap = entity ? GetEntityHueRemap(*entity) : nullptr;
    // The entity hands its remap out as a plain CObject, so the class is checked before the
    // static_cast; without that check another kind of object would be read as a hue remap.
    return remap && remap->IsKindOf(CHueRemapHolder::GetStaticClassInfo()) ? static_cast<CHueRemapHolder*>(remap)
                                                                             : nullptr;
}

// The one part the text names, reporting a text that finds none.
CLayerPart* FindTarget(CMap* map, const CStr& text, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,
                       CAction* action)
{
    // FindSingleTarget takes the instigator before the AI, the reverse of the order in Execute.
    // Both part pointers have the same type, so the compiler would not notice the trigger part and
    // instigator being swapped.
    return CAction::FindSingleTarget(map, text, triggerPart, instigator, triggerAI, action, true, nullptr, nullptr);
}

}  // namespace

// ---- game types --------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CIsGameTypeAction, CAction, 1.0f)

void CIsGameTypeAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kScoreCategory);
    // The flags take their names from the list that the session's game-type index also refers to,
    // so reordering that list changes what a saved mask means.
    auto* types = new CFlagsProperty("Type To Check for", MemberOffset(&CIsGameTypeAction::m_nTypesToCheck), 4, 0,
                                     &GetGameTypeList(), "", nullptr);
    types->SetHelpText("This action will succeed if the current game type is one of the types checked in this list.  "
                       "If the cuurent game type is not checked, this action will fail. If more than one game type is "
                       "checked this action will succeed for all the checked types.  If no types are checked this "
                       "action will always fail.");
    info.AddProperty(types);
}

bool CIsGameTypeAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    const CKivLayerHolder* session = CKivLayerHolder::GetKivSession();
    // A negative index means no game type was chosen, and this is settled before the mask is asked
    // for.
    if (!session || session->GetGameTypeIndex() < 0) return false;
    // With types 0 and 2 checked the field is 5. Type 2 has mask 4, and 4 & 5 is 4, so the answer
    // is true; type 1 has mask 2, and 2 & 5 is 0, so it is false.
    return (session->GetGameTypeMask() & m_nTypesToCheck) != 0;
}

IMPLEMENT_CLASS_INFO(CGameTypeSpecificAction, CAction, 1.0f)

void CGameTypeSpecificAction::RegisterProperties(CClassInfo& info)
{
    using C = CGameTypeSpecificAction;
    info.SetCategory(kScoreCategory);
    // The game-type list is handed to the array as well, because Execute picks the entry by
    // game-type index: entry i belongs to type i.
    auto* actions = new CArrayProperty(
        "Actions", MemberOffset(&C::m_nActions), sizeof(CObject*), MemberOffset(&C::m_nActionsAlloc),
        MemberOffset(&C::m_pActionArray), MemberOffset(&C::m_pActionArray), true,
        new CObjectPointerProperty("Action", 0, sizeof(CObject*), 1, CAction::GetStaticClassInfo(), nullptr, nullptr),
        1, &GetGameTypeList());
    actions->SetSecondaryName("m_pActionArray");
    actions->SetHelpText("A different action will be executed depending on what the current game type is.");
    info.AddProperty(actions);
}

bool CGameTypeSpecificAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    const CKivLayerHolder* session = CKivLayerHolder::GetKivSession();
    if (!session) return false;
    // No game type (-1) reads as an index past every list.
    const auto type = static_cast<std::uint32_t>(session->GetGameTypeIndex());
    // The count is tested before the array is read, which also covers an empty list with a null
    // array. With three actions, index 3 fails, and so does -1, which has become 4294967295.
    if (type >= m_nActions || !m_pActionArray[type]) return false;
    // The chosen action gets the same map, trigger, AI and instigator as this one, and its answer
    // is returned unchanged.
    return m_pActionArray[type]->ExecuteFromOwner(map, triggerPart, triggerAI, instigator, this, &m_pActionArray[type]);
}

// ---- teams ---------------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CIsOnTeamAction, CAction, 1.0f)

void CIsOnTeamAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kScoreCategory);
    // Here -1 is a useful choice, so it gets its name: the action can test for a part that belongs
    // to no team.
    info.AddProperty(TeamNumber(MemberOffset(&CIsOnTeamAction::m_nTeam), true));
    info.AddProperty(TargetName("Entity To Check", MemberOffset(&CIsOnTeamAction::m_EntityToCheck), kInstigator));
}

bool CIsOnTeamAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // A blank field answers false before the lookup, so it is not reported as a target that was
    // not found.
    if (m_EntityToCheck.IsEmpty()) return false;
    const CLayerPart* target = FindTarget(map, m_EntityToCheck, triggerPart, triggerAI, instigator, this);
    return target && target->GetTeamNumber() == m_nTeam;
}

IMPLEMENT_CLASS_INFO(CIsOnSameTeamAction, CAction, 1.0f)

void CIsOnSameTeamAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kScoreCategory);
    info.AddProperty(TargetName("Entity To Check", MemberOffset(&CIsOnSameTeamAction::m_EntityToCheck), kInstigator));
    // With both defaults left in place the action compares the instigator with the trigger part.
    info.AddProperty(
        TargetName("Entity To Compare To", MemberOffset(&CIsOnSameTeamAction::m_EntityToCompareTo), "$Trigger"));
}

bool CIsOnSameTeamAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // Blank texts skip the lookup and its report, as in CIsOnTeamAction.
    const auto find = [&](const CStr& text) {
        return text.IsEmpty() ? nullptr : FindTarget(map, text, triggerPart, triggerAI, instigator, this);
    };
    // Both lookups run before either result is tested, so two bad texts are both reported in one
    // run.
    const CLayerPart* first = find(m_EntityToCheck);
    const CLayerPart* second = find(m_EntityToCompareTo);
    // Team -1 has no special case: two parts that both carry -1 count as being on the same team.
    return first && second && first->GetTeamNumber() == second->GetTeamNumber();
}

// ---- colours -------------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CCopyColorAction, CAction, 1.0f)

void CCopyColorAction::RegisterProperties(CClassInfo& info)
{
    using C = CCopyColorAction;
    info.SetCategory(kScoreCategory);
    info.AddProperty(TargetName("Entity To Change", MemberOffset(&C::m_EntityToChange), ""));
    info.AddProperty(TargetName("Entity To Copy Color From", MemberOffset(&C::m_EntityToCopyColorFrom), kInstigator));
    // The default of true matches the member's initial value of 1; keep the two in step.
    auto* firstChild = new CBoolProperty("Copy From First Child", MemberOffset(&C::m_bCopyFromFirstChild), 1, 0, true,
                                         nullptr);
    firstChild->SetHelpText(
        "Check this box to copy from the specified entities first child rather than the entity it self");
    info.AddProperty(firstChild);
}

bool CCopyColorAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // Both looked up without reports.
    const auto find = [&](const CStr& text) {
        return FindSingleTarget(map, text, triggerPart, instigator, triggerAI, this, false, nullptr, nullptr);
    };
    CLayerPart* destination = find(m_EntityToChange);
    CLayerPart* source = find(m_EntityToCopyColorFrom);
    // A source without children stands for itself. Once the first child is taken there is no way
    // back: if that child has no hue remap, the copy fails even when its parent has one.
    if (source && m_bCopyFromFirstChild && source->GetNumChildren() != 0) source = source->GetChild(0);
    const CHueRemapHolder* from = HueRemapOf(source);
    auto* entity = dynamic_cast<CEntityBase*>(destination);
    // Both ends are checked before anything is written, so a failed lookup leaves the destination
    // as it was.
    if (!entity || !from) return false;

    // An existing remap keeps its own source hues and error; only the hues it maps to are
    // replaced. The destination thus goes on recolouring the same parts of its picture.
    if (CHueRemapHolder* to = HueRemapOf(destination)) {
        to->m_settings.first.destHue = from->m_settings.first.destHue;
        to->m_settings.second.destHue = from->m_settings.second.destHue;
        // Changing the remap's fields does not itself ask for a redraw, so the part's screen area
        // is invalidated here.
        destination->InvalidateScreenRect();
        return true;
    }
    auto* made = new CHueRemapHolder;
    // Defaults come first, so that settings not copied below still hold defined values.
    made->ResetToDefaults();
    // Each pair joins a new setting to the matching old one. Inside the loop the name source means
    // a hue setting and hides the layer part of the same name outside.
    for (auto [to, source] : {std::pair{&made->m_settings.first, &from->m_settings.first},
                              std::pair{&made->m_settings.second, &from->m_settings.second}}) {
        to->sourceHue = source->sourceHue;
        to->sourceHueError = source->sourceHueError;
        to->destHue = source->destHue;
    }
    // The new remap is handed to the entity and must not be deleted here.
    SetEntityHueRemap(*entity, made);
    // The remap is made but the entity is not redrawn: the action reports that it did not copy.
    return false;
}

// ---- points --------------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CGiveTeamAPointAction, CAction, 1.0f)

void CGiveTeamAPointAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kScoreCategory);
    // The name for -1 is left out, since this number says who receives the point.
    info.AddProperty(TeamNumber(MemberOffset(&CGiveTeamAPointAction::m_nTeam), false));
}

bool CGiveTeamAPointAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    // Without a session or a chosen game type the point is dropped, and the answer is still true.
    if (CGameType* type = SessionGameType()) type->AddTeamPoints(m_nTeam, 1);
    return true;
}

IMPLEMENT_CLASS_INFO(CGiveMyTeamAPointAction, CAction, 1.0f)

void CGiveMyTeamAPointAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kScoreCategory);
    using C = CGiveMyTeamAPointAction;
    info.AddProperty(TargetName("Entity To Give Point To", MemberOffset(&C::m_Entity), kInstigator));
}

bool CGiveMyTeamAPointAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    const CLayerPart* target = FindTarget(map, m_Entity, triggerPart, triggerAI, instigator, this);
    CGameType*        type = SessionGameType();
    // The team is read from the target when the action runs, so a part that has changed teams
    // scores for its present one.
    if (target && type) type->AddTeamPoints(target->GetTeamNumber(), 1);
    return true;
}

IMPLEMENT_CLASS_INFO(CGiveMeSomePointsAction, CAction, 1.0f)

void CGiveMeSomePointsAction::RegisterProperties(CClassInfo& info)
{
    using C = CGiveMeSomePointsAction;
    info.SetCategory(kScoreCategory);
    info.AddProperty(TargetName("Entity To Give Point To", MemberOffset(&C::m_Entity), kInstigator));
    info.AddProperty(new CIntProperty("Points To Give", "Points", MemberOffset(&C::m_nPoints), 4, 0, 1, nullptr, 0, 0));
}

bool CGiveMeSomePointsAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    const CLayerPart* target = FindTarget(map, m_Entity, triggerPart, triggerAI, instigator, this);
    // A part that was not found, or whose connection is missing or of another class, ends up as
    // null here and gets no points.
    auto* connection = dynamic_cast<CKivConnection*>(target ? GetConnectionOfCharacter(target) : nullptr);
    if (!connection) return true;
    // The points are a 16-bit statistic: a sum past its range stops at the range's end rather
    // than wrapping to the other sign.
    using Points = std::int16_t;
    // The sum is made in 64 bits because m_nPoints may be any 32-bit value, and adding it in 32
    // bits could overflow before the clamp sees it.
    const std::int64_t sum = std::int64_t{connection->GetStatistic(6)} + m_nPoints;
    // Clamping must come before the cast. A score of 32760 plus 20 gives 32780 and is stored as
    // 32767; -32760 minus 20 is stored as -32768.
    connection->SetStatistic6(static_cast<Points>(std::clamp<std::int64_t>(sum, std::numeric_limits<Points>::min(),
                                                                           std::numeric_limits<Points>::max())));
    return true;
}

IMPLEMENT_CLASS_INFO(CWasDamagedByPlayerAction, CAction, 1.0f)

void CWasDamagedByPlayerAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kScoreCategory);
    info.AddProperty(
        TargetName("Entity To Check For Damage", MemberOffset(&CWasDamagedByPlayerAction::m_Entity), kInstigator));
}

bool CWasDamagedByPlayerAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* found = FindTarget(map, m_Entity, triggerPart, triggerAI, instigator, this);
    // The cast turns both a missing target and a part that is not destructable into null, and
    // either one answers false.
    const auto* target = dynamic_cast<const CEntityDestructable*>(found);
    return target && target->WasDamagedByPlayer();
}
