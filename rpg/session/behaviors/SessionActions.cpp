/*
 * Lets scripts command and question the running game. Saving and opening the load window are
 * posted as deferred calls, so Execute returns before they run, while printing and the end-game
 * request go to the game directly. The two questions, about nearby enemies and multiplayer, answer
 * through Execute's result; the commands return true even when there is no game or session to act
 * on.
 */
#include "rpg/session/behaviors/SessionActions.h"

#include "rpg/core/objects/links/Callback.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>

namespace {

constexpr const char* kMiscellaneous = "Action/Miscellaneous";

void SaveAutosave()
{
    // The session is looked up when the deferred call runs, not when it is posted, so if it has
    // gone by then nothing is saved.
    if (auto* session = CKivLayerHolder::GetKivSession()) session->SaveGame(CAutoSaveAction::kSavePath);
}

void OpenLoadWindow()
{
    // The window is opened only through a CQURNLayerHolder; for another kind of game the cast
    // gives null and nothing happens.
    if (auto* session = dynamic_cast<CQURNLayerHolder*>(GetGame())) session->OpenLoadWindow();
}

// Takes a plain function, so a posted call carries no pointer to the action or its map and does
// not depend on their still existing. Without a game nothing is posted.
void PostToNextUpdate(void (*call)())
{
    if (CGameBase* game = GetGame()) game->PostDeferredCall(new CFunctionCallback(call));
}

}  // namespace

// ---- saving and loading --------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CAutoSaveAction, CAction, 1.0f)

void CAutoSaveAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kMiscellaneous);
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Display Name for Save Game",
                                                               MemberOffset(&CAutoSaveAction::m_DisplayName),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
}

bool CAutoSaveAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    // The true returned below means that the action ran, not that a save succeeded.
    PostToNextUpdate(&SaveAutosave);
    return true;
}

IMPLEMENT_CLASS_INFO(CDisplayLoadSavedGameWindowAction, CAction, 1.0f)

void CDisplayLoadSavedGameWindowAction::RegisterProperties(CClassInfo& info) { info.SetCategory(kMiscellaneous); }

bool CDisplayLoadSavedGameWindowAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    PostToNextUpdate(&OpenLoadWindow);
    return true;
}

// ---- old data --------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CSetCompassTargetAction, CAction, 1.0f)

void CSetCompassTargetAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Depreciated legacy junk");
    using C = CSetCompassTargetAction;
    info.AddProperty(new CTargetNameProperty("New Compass Target", MemberOffset(&C::m_NewCompassTarget), sizeof(CStr),
                                             1, "", nullptr));
}

bool CSetCompassTargetAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // An empty name skips the search, and the result is true whether or not a target is found.
    if (!m_NewCompassTarget.IsEmpty())
        FindSingleTarget(map, m_NewCompassTarget, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    return true;
}

IMPLEMENT_CLASS_INFO(CDischargeWeaponThisFrameAction, CDischargeWeaponThisFrameBaseAction, 1.0f)

void CDischargeWeaponThisFrameAction::RegisterProperties(CClassInfo& info)
{
    using C = CDischargeWeaponThisFrameAction;
    info.AddProperty(new CBoolProperty("Use Primary", MemberOffset(&C::m_bUsePrimary), 1, 0, true, nullptr));
}

// ---- questions and requests -----------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CIsEnemyNearbyAction, CAction, 1.0f)

void CIsEnemyNearbyAction::RegisterProperties(CClassInfo& info) { info.SetCategory(kMiscellaneous); }

// Looks around the first player character only; the map, trigger and instigator passed in play no
// part.
bool CIsEnemyNearbyAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    const CLayerHolder* session = CKivLayerHolder::GetKivSession();
    CLayerPart*         hero = session ? session->GetFirstPlayerCharacter() : nullptr;
    CLayer*             heroMap = hero ? hero->GetMap() : nullptr;
    // A missing session, hero or map each ends as a null heroMap, so this one test covers all
    // three and the answer is no.
    if (!heroMap) return false;
    const FloatPoint   position = hero->GetMapPosition();
    // Rounds to the nearest whole number, halves away from zero: 10.5 gives 11 and -10.5 gives
    // -11, where a bare cast would give 10 and -10.
    const std::int32_t x = static_cast<std::int32_t>(std::lround(position.x));
    const std::int32_t y = static_cast<std::int32_t>(std::lround(position.y));
    // The area is a square centred on the hero, not a circle, so its corners lie about 1.41 times
    // kReach away.
    const RECT         area{x - kReach, y - kReach, x + kReach, y + kReach};
    CObjectList        found;
    // The mask joins the enemy category's bit with kExtraCategoryBit, so the query is not limited
    // to the enemy category. The list serves only for its count.
    heroMap->GetSortList().AreaQuery(found, &area, RectKind::kSorting, 0, 0,
                                     CLayerHolder::GetEnemyCategoryBit() | kExtraCategoryBit);
    return found.GetCount() != 0;
}

IMPLEMENT_CLASS_INFO(CPrintAction, CAction, 1.0f)

void CPrintAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Debug");
    info.AddProperty(new CStringProperty("Text", MemberOffset(&CPrintAction::m_Text), sizeof(CStr), 1, "", nullptr));
}

bool CPrintAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    if (CGameBase* game = GetGame()) game->ReportDebugText(m_Text.GetCString());
    return true;
}

IMPLEMENT_CLASS_INFO(CEndGameAction, CAction, 1.0f)

void CEndGameAction::RegisterProperties(CClassInfo& info) { info.SetCategory(kMiscellaneous); }

bool CEndGameAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    // The request is made only when the game is a CQURNLayerHolder; otherwise it is dropped and
    // the action still returns true.
    if (auto* session = dynamic_cast<CQURNLayerHolder*>(GetGame())) session->RequestEndGame();
    return true;
}

IMPLEMENT_CLASS_INFO(CIsMultiplayerGameAction, CAction, 1.0f)

void CIsMultiplayerGameAction::RegisterProperties(CClassInfo& info) { info.SetCategory(kMiscellaneous); }

bool CIsMultiplayerGameAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    const CKivLayerHolder* session = CKivLayerHolder::GetKivSession();
    // Having no session gives the same answer as a game that is not networked.
    return session && session->IsNetworkGame();
}
