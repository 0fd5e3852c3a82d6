/*
 * Makes a layer part something that can be interacted with: it holds an action to fire, a lock
 * state and a highlight, and takes its per-type behaviour from an entry in a shared type list.
 * Highlighting runs in one direction: Update counts a timer down and refills a counter through
 * StartHighlight, and UpdateSyncedData spends that counter on the hover data meant for clients.
 * Interact fires the action, while HandleMessage answers collision, talking and unlocking messages
 * and leaves the others to the trigger base class. RegisterProperties must run before files are
 * read, because reading an old property name needs a pointer stored there.
 */
#include "rpg/content/interaction/AIInteractionKind.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/player/InteractionMessages.h"
#include "rpg/ai/rendering/ClientRenderHoverEffectAndHealthBar.h"
#include "rpg/ai/rendering/text/AIFloatingTextClient.h"
#include "rpg/content/interaction/AIInteractionType.h"
#include "rpg/content/interaction/LockPicking.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/screens/options/PlayerControls.h"
#include "rpg/script/Action.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CAIInteractionSpecifier, CTriggerAI, 6.0f)

namespace {

// Set by RegisterProperties and shared by all specifiers. It describes the field rather than one
// object's value, so the object to fill is passed in with each read.
CFloatProperty* g_pXRadius = nullptr;  // "X Radius", which older files call "Distance"

}  // namespace

void CAIInteractionSpecifier::RegisterProperties(CClassInfo& info)
{
    using C = CAIInteractionSpecifier;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Interaction Description", MemberOffset(&C::m_Description),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    auto* type = new CVirtualArrayItemProperty("Interaction Type", MemberOffset(&C::m_nInteractionType), 4, 1,
                                               &GetInteractionSpecifierTypeList(), "GetCloseThenTrigger", nullptr);
    type->SetFileNameOnly(true);  // files name the type alone, not its folder below the resources
    info.AddProperty(type);
    info.AddProperty(new CObjectPointerProperty("Action", MemberOffset(&C::m_pAction), sizeof(CObject*), 1,
                                                CAction::GetStaticClassInfo(), nullptr, nullptr));
    // Kept in a local because the same property object is both registered and remembered for the
    // old name. A specifier whose file gives no radius gets 55 pixels.
    auto* radius = new CFloatProperty("X Radius", "Pixels", MemberOffset(&C::m_fXRadius), 4, 1, 55.0f, nullptr, 0.0f,
                                      1.0e9f);
    info.AddProperty(radius);
    g_pXRadius = radius;
    info.AddProperty(new CFloatProperty("Attacker Range Modifier", "Pixels", MemberOffset(&C::m_fAttackerRangeModifier),
                                        4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("YX Ratio", MemberOffset(&C::m_fYXRatio), 4, 1, 0.7127659f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Highlight Self Time", "Seconds", MemberOffset(&C::m_fHighlightSelfTime), 4, 1,
                                        0.0f, nullptr, 0.0f, 1.0e9f));
    info.AddProperty(new CBoolProperty("Highlight Until Clicked", MemberOffset(&C::m_bHighlightUntilClicked), 1, 1,
                                       false, nullptr));
    info.AddProperty(new CBoolProperty("Is Locked", MemberOffset(&C::m_bIsLocked), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Allow Interact If Has Target", MemberOffset(&C::m_bAllowInteractIfHasTarget), 1,
                                       1, true, nullptr));
    info.AddProperty(new CIntProperty("Lock Pick Adjustment", "Skill Points", MemberOffset(&C::m_nLockPickAdjustment),
                                      4, 1, 0, nullptr, -300, 300));
    info.AddProperty(new CVirtualArrayItemProperty("Inventory item to use as key", MemberOffset(&C::m_nKeyItem), 4, 1,
                                                   &GetInventoryItemList(), nullptr, nullptr));
    info.AddProperty(new CBoolProperty("Debug/Is Bussy Talking", MemberOffset(&C::m_bIsBusyTalking), 1, 1, false,
                                       nullptr));
    RegisterLockProperties();
}

void CAIInteractionSpecifier::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    // The comparison ignores case, so "distance" is taken too. The value goes through the property
    // registered as "X Radius", so both names are parsed by the same code and end in m_fXRadius.
    // Other unknown names go to the base class.
    if (CStr(name).CompareNoCase("Distance") == 0) g_pXRadius->ReadValueText(this, value, stream);
    else CTriggerAI::ReadCustomProperties(name, value, stream);
}

// ---- the interaction type ----

const CAIInteractionSpecifierType& CAIInteractionSpecifier::GetType() const
{
    // Looked up on each call and not cached, so a change of m_nInteractionType shows at once in
    // all the getters below.
    return GetInteractionSpecifierType(m_nInteractionType);
}

bool CAIInteractionSpecifier::GetFightWhenClose() const { return GetType().m_bFightWhenClose != 0; }
bool CAIInteractionSpecifier::GetFightWhenAttackIsForced() const { return GetType().m_bFightWhenAttackIsForced != 0; }
bool CAIInteractionSpecifier::GetCancelsSneaking() const { return GetType().m_bCancelsSneaking != 0; }
bool CAIInteractionSpecifier::GetCancelsSearchingForTraps() const { return GetType().m_bCancelsSearchingForTraps != 0; }
std::uint32_t CAIInteractionSpecifier::GetCursor() const { return GetType().m_nCursor; }
std::uint32_t CAIInteractionSpecifier::GetForceAttackCursor() const { return GetType().m_nForceAttackCursor; }
std::uint32_t CAIInteractionSpecifier::GetLockPickCursor() const { return GetType().m_nLockPickCursor; }
std::uint32_t CAIInteractionSpecifier::GetUnlockCursor() const { return GetType().m_nUnlockCursor; }
bool CAIInteractionSpecifier::GetNeedExplicitDownclick() const { return GetType().m_bNeedExplicitDownclick != 0; }
bool CAIInteractionSpecifier::GetHoldFocusUntilDownclick() const { return GetType().m_bHoldFocusUntilDownclick != 0; }
bool CAIInteractionSpecifier::GetForgetOnceTriggered() const { return GetType().m_bForgetOnceTriggered != 0; }
bool CAIInteractionSpecifier::GetNeverTrySecondaryInteract() const
{
    return GetType().m_bNeverTrySecondaryInteract != 0;
}
const CStr& CAIInteractionSpecifier::GetInteractionFilter() const { return GetType().m_InteractionFilter; }

void CAIInteractionSpecifier::SetInteractionType(const char* typeName)
{
    m_nInteractionType = GetInteractionSpecifierTypeList().FindOrReport(typeName, 0);
}

// ---- the specifier's own state ----

bool CAIInteractionSpecifier::CanInteract(const CLayerPart* part) const
{
    // Refuses in one case only: the flag is off and the part has a target. A null part counts as
    // having no target, so the answer is then true.
    return m_bAllowInteractIfHasTarget || !part || !part->GetTarget();
}

// Takes ownership of the action. The previous one is deleted here, so pointers to it kept
// elsewhere are no longer valid after the call.
void CAIInteractionSpecifier::SetAction(CAction* action)
{
    delete m_pAction;
    m_pAction = action;
}

bool CAIInteractionSpecifier::Interact(CLayerPart* object, CLayerPart* instigator)
{
    // Cleared before the checks below, so an attempt that fires nothing still ends the "until
    // clicked" highlight.
    m_bHighlightUntilClicked = 0;
    CLayer* map = instigator ? instigator->GetMap() : nullptr;
    // The map comes from the instigator, not from the object, so without an instigator nothing
    // fires and the result is false.
    if (!CanTrigger() || !map || !m_pAction) return false;
    const bool ran = FireAction(map, m_pAction, object, instigator);
    // A one-time object stops being interactive once it has fired.
    if (m_bTriggerOnlyOnce && m_bWasTriggered) MarkForDeletion();
    // The result of the action, not of the attempt: false can also mean that the action was fired
    // and reported false.
    return ran;
}

// The counter is in calls of UpdateSyncedData, not in seconds. With 3 players the next three calls
// write the highlight as on, and the fourth writes it as off unless the counter was refilled.
void CAIInteractionSpecifier::StartHighlight() { m_nHighlightCounter = CLayerHolder::GetNumPlayers(); }

// ---- AI ----

namespace {

// Whether any player of the game holds the control that shows the items lying about.
bool AnyPlayerShowsPickUpItems()
{
    constexpr std::uint32_t kShowPickUpItems = 3;
    const CLayerHolder* session = CLayerHolder::GetSession();
    // Without a session there are no controls to ask, so nobody counts as holding the key.
    if (!session) return false;
    for (std::uint32_t player = 0; player < CLayerHolder::GetNumPlayers(); ++player) {
        const CPlayerControls* controls = session->GetPlayerControls(player);
        if (controls && controls->IsActionActive(kShowPickUpItems))
            return true;
    }
    return false;
}

bool IsPickUpType(std::uint32_t type)
{
    return GetInteractionSpecifierTypeList().FindIndexByName("GetCloseThenPickUp", 0) == type;
}

}  // namespace

void CAIInteractionSpecifier::Update(CLayerPart*, float timeStep)
{
    // Refills the timer on every update while the condition holds, so the highlight lingers for
    // about a second after it ends. With steps of 0.25 the last refill gives 0.75, 0.5, 0.25 and
    // 0, and the update after that no longer starts a highlight.
    if (m_bHighlightUntilClicked || (IsPickUpType(m_nInteractionType) && AnyPlayerShowsPickUpItems()))
        m_fHighlightSelfTime = 1.0f;
    if (m_fHighlightSelfTime > 0.0f) {
        // The timer may end slightly below zero; the test above treats that as run out. A
        // "Highlight Self Time" read from a file is counted down the same way.
        m_fHighlightSelfTime -= timeStep;
        StartHighlight();
    }
}

void CAIInteractionSpecifier::UpdateSyncedData(CLayerPart* part)
{
    if (!part) return;
    part->GetSyncedDataId();  // makes the package on first use
    CSyncedToClientDataArray& data = part->GetSyncedToClientDataPackage()->GetDataForWriting();
    // The result is not needed: the call is there so that the package has a floating text entry.
    data.GetOrCreate(CAIFloatingTextClient::GetStaticClassInfo());
    auto* hover = static_cast<CClientRenderHoverEffectAndHealthBar*>(
        data.GetOrCreate(CClientRenderHoverEffectAndHealthBar::GetStaticClassInfo()));
    if (!hover) return;
    // Written before the counter goes down, so a counter of 2 gives on, on, off over three calls.
    // In the other order the last step would be lost, and a counter of 1 would never show.
    hover->m_bDrawHighlight = m_nHighlightCounter > 0 ? 1 : 0;
    if (m_nHighlightCounter > 0) --m_nHighlightCounter;
    const std::uint32_t flags = part->GetFlags();
    // The part's flags are tested against category bits, and both results are rewritten on each
    // call, so a part that changes sides is shown correctly from the next call on.
    hover->m_bIsEnemy = (flags & CLayerHolder::GetEnemyCategoryBit()) != 0 ? 1 : 0;
    hover->m_bIsPlayerOrFriend =
        (flags & (CLayerHolder::GetPlayerCategoryBit() | CLayerHolder::GetPlayerFriendCategoryBit())) != 0 ? 1 : 0;
}

bool CAIInteractionSpecifier::HandleMessage(CLayerPart* part, CMessage* message)
{
    const std::uint32_t id = message->m_nTypeId;
    if (id == CWasCollision_CheckIfShouldPassThrough_Message::TypeId()) {
        auto* pass = static_cast<CWasCollision_CheckIfShouldPassThrough_Message*>(message);
        // A query that treats characters as solid gets no pass-through, even if the type allows
        // it. A message without a query counts as an ordinary one.
        const bool placing = pass->m_pQuery && pass->m_pQuery->AreCharactersSolid();
        if (!placing && GetType().m_bCanPathThrough) {
            pass->SetPassThrough();
            if (pass->m_pQuery) pass->m_pQuery->RaiseFraction(5.0f);
        }
        // The message is consumed whether or not passing was granted, so the base class never sees
        // it.
        return true;
    }
    if (id == CCheckIfShouldCalculateCollision_Message::TypeId()) {
        auto* check = static_cast<CCheckIfShouldCalculateCollision_Message*>(message);
        // Interaction objects never block a path search.
        if (check->IsPathTest() && !check->m_pQuery->AreCharactersSolid()) check->SetDoNotCalculate();
        return true;
    }
    // The talking messages only switch the flag and then still reach the base class, unlike the
    // unlock message, which stops here.
    if (id == CStopToTalkMessage::TypeId()) m_bIsBusyTalking = 1;
    else if (id == CDoneTalkingMessage::TypeId()) m_bIsBusyTalking = 0;
    else if (m_bIsLocked && message->IsType("Unlock Door")) {
        // Reached only while locked. An "Unlock Door" message to a specifier that is already
        // unlocked goes on to the base class.
        m_bIsLocked = 0;
        return true;
    }
    return CTriggerAI::HandleMessage(part, message);
}

void CAIInteractionSpecifier::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (!part || !frame) return;
    // The ellipse shows the interaction radius, so it is left out when the trigger cannot fire,
    // when the radius is zero and for types that fight when close. The action draws its own debug
    // output regardless.
    if (CanTrigger() && m_fXRadius > 0.0f && !GetFightWhenClose())
        DrawDebugEllipse(*frame, part->GetMapPosition(), m_fXRadius, m_fYXRatio, CColor(200, 205, 25, 255));
    if (m_pAction) m_pAction->DrawDebug(part, frame);
}

CAIInteractionSpecifier* FindInteractionSpecifier(const CLayerPart* part)
{
    // The cast relies on the lookup being made with this class's own info. Callers must expect
    // null, which is also the answer for a null part.
    return part ? static_cast<CAIInteractionSpecifier*>(part->FindAI(CAIInteractionSpecifier::GetStaticClassInfo(), true))
                : nullptr;
}
