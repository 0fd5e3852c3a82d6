/*
 * Keeps the state of a running trade on the player's layer part and takes it down again when the
 * trade ends. The session hangs on the part as a dynamic property, which registering the session
 * class creates. Lookups go from the part to its session and from there to the merchant's parts.
 * Ending a trade detaches the session first, then frees the merchant, and runs the after-closed
 * action last.
 */
#include "rpg/content/merchants/MerchantSession.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/ai/player/InteractionMessages.h"
#include "rpg/content/dialog/DialogTreeInProgress.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/script/Action.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <memory>

namespace {

// Null until RegisterProperties of the session class has run, so the functions that use it from
// outside fetch the class info first.
const CObjectPointerProperty* g_pMerchantSession = nullptr;  // "Merchant Session" of layer parts

// Takes the part's trade session away without deleting it; null when it had none.
CMerchantSessionInProgress* DetachMerchantSession(CLayerPart& part)
{
    CMerchantSessionInProgress* session = GetMerchantSessionOf(&part);
    if (!session) return nullptr;
    *static_cast<CObject**>(part.GetDynamicValue(*g_pMerchantSession)) = nullptr;
    // The slot was set to null above, so removing the value does not take the session with it; the
    // caller owns it now.
    part.RemoveDynamicValue(*g_pMerchantSession);
    return session;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CMerchantSessionInProgress, CObject, 1.0f)

void CMerchantSessionInProgress::RegisterProperties(CClassInfo& info)
{
    using C = CMerchantSessionInProgress;
    info.AddProperty(new CPartReferenceProperty("Merchant Inventory Player Is Talking To", MemberOffset(&C::m_StockPart),
                                                1, CLayerPart::GetStaticClassInfo()));
    info.AddProperty(new CPartReferenceProperty("Merchant Character Player Is Talking To",
                                                MemberOffset(&C::m_MerchantCharacter), 1,
                                                CLayerPart::GetStaticClassInfo()));
    info.AddProperty(NewActionProperty("After Closed Action", MemberOffset(&C::m_pAfterClosed)));

    // Attached to CLayerPart as a dynamic property, so a part needs no member of its own for a
    // session.
    auto* session = new CObjectPointerProperty("Merchant Session", 0, sizeof(CObject*), 1, &info, &info, nullptr);
    session->AddAsDynamicProperty(CLayerPart::GetStaticClassInfo(), 0);
    g_pMerchantSession = session;
}

void CMerchantSessionInProgress::Set(CLayerPart* stockPart, CLayerPart* merchantCharacter, CAction* afterClosed)
{
    m_StockPart.Set(stockPart);
    m_MerchantCharacter.Set(merchantCharacter);
    // The old action is deleted before the new one is stored, so the caller must not pass the
    // action the session already holds.
    delete m_pAfterClosed;
    m_pAfterClosed = afterClosed;
}

CMerchantSessionInProgress* GetMerchantSessionOf(const CLayerPart* part)
{
    // Called for its effect: it makes sure g_pMerchantSession is set before it is dereferenced
    // below.
    CMerchantSessionInProgress::GetStaticClassInfo();
    const void* value = part ? part->GetDynamicValue(*g_pMerchantSession) : nullptr;
    return value ? static_cast<CMerchantSessionInProgress*>(*static_cast<CObject* const*>(value)) : nullptr;
}

CLayerPart* GetMerchantInventoryPlayerIsTalkingTo(const CLayerPart* part)
{
    const CMerchantSessionInProgress* session = GetMerchantSessionOf(part);
    return session ? session->GetStockPart() : nullptr;
}

void SetMerchantSession(CLayerPart& part, CMerchantSessionInProgress* session)
{
    CMerchantSessionInProgress::GetStaticClassInfo();
    // The old session goes before the new pointer is stored, so the session passed in must not be
    // the one the part holds. Passing null just clears the trade.
    part.RemoveDynamicValue(*g_pMerchantSession);
    if (session) *static_cast<CObject**>(part.GetOrCreateDynamicValue(*g_pMerchantSession)) = session;
}

void EndMerchantSession(CLayerPart* player)
{
    if (!player) return;
    // From here on the player no longer trades, so a nested call made by the messages or the
    // action finds no session and returns. The session and its action live until this function
    // returns.
    const std::unique_ptr<CMerchantSessionInProgress> session(DetachMerchantSession(*player));
    if (!session) return;
    // The trade ends before its action runs: a farewell that starts a conversation with the
    // merchant finds him free and keeps him marked as talking until it ends.
    if (CLayerPart* merchant = session->GetMerchantCharacter()) {
        SetNpcInDialog(*merchant, false);
        CDoneTalkingMessage done(merchant, player);
        player->HandleMessage(&done);
        merchant->HandleMessage(&done);
    }
    if (CAction* action = session->GetAfterClosedAction())
        action->ExecuteWithOwner(player->GetMap(), player, nullptr, player,
                                 "CDisplayMerchantWindowAction After Closed Action");
}

// Goes by the stock part, so a session whose stock part is gone does not count as a trade here.
bool IsAnyPlayerTrading()
{
    for (std::uint32_t i = 0; i < CLayerHolder::GetNumPlayers(); ++i)
        if (GetMerchantInventoryPlayerIsTalkingTo(CLayerHolder::GetPlayerCharacter(i))) return true;
    return false;
}
