/*
 * Keeps a merchant's stock filled and starts trades with players. OpenMerchantSession closes the
 * player's earlier trade, restocks if enough game time has passed, stops both characters, stores a
 * new session on the player and asks that player's machine to open the window. Restock empties the
 * inventory on the stock part and lets each CMerchantListItem generate its goods into it. The time
 * of the last restocking links the two: Restock writes it and IsRestockDue reads it.
 */
#include "rpg/content/merchants/MerchantAI.h"

#include "rpg/ai/player/InteractionMessages.h"
#include "rpg/content/dialog/DialogTreeInProgress.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/merchants/MerchantSession.h"
#include "rpg/content/merchants/MerchantWindowCalls.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/rules/items/InventoryItemGenerator.h"
#include "rpg/script/Action.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>

namespace {

// Applies to each generated item, not to a whole line of the list: a quantity of 3 gives three
// items with a stack size of 20 each.
constexpr std::int32_t kStackSize = 20;
// More items than any shop shows from one line: a larger "Quantity" in the data makes this many.
constexpr std::int32_t kMaxQuantity = 10000;
// Held in seconds like the field itself; the property shows it in minutes, so 900 appears as 15.
// It is both the default and the lower limit.
constexpr float        kMinimumTimeBetweenRestock = 900.0f;
constexpr float        kMaximumTimeBetweenRestock = 1.0e9f;

float GameTimeNow() { return static_cast<float>(CLayerHolder::GetGameTime()); }

}  // namespace

IMPLEMENT_CLASS_INFO(CMerchantListItem, CObject, 1.0f)

void CMerchantListItem::RegisterProperties(CClassInfo& info)
{
    using C = CMerchantListItem;
    info.AddProperty(new CIntProperty("Quantity", MemberOffset(&C::m_nQuantity), 4, 1, 10, nullptr, 0, 0));
    info.GetLastProperty()->SetUnitText("Items");
    info.AddProperty(new CObjectPointerProperty("Item", MemberOffset(&C::m_pItem), sizeof(CObject*), 1,
                                                CInventoryItemGenerator::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CObjectPointerProperty("Level", MemberOffset(&C::m_pLevel), sizeof(CObject*), 1,
                                                CExpression::GetStaticClassInfo(), nullptr, nullptr));
}

// Without a generator the line adds nothing. With a level expression each item is generated at a
// level evaluated anew for it; without one the generator's base item is made.
void CMerchantListItem::StockInto(CAIInventory& stock, CAICharacterProfile* context) const
{
    auto* generator = static_cast<CInventoryItemGenerator*>(m_pItem);
    if (!generator) return;
    // A quantity of -5 becomes 0 and 50000 becomes 10000, which bounds the loop whatever the data
    // holds.
    const std::int32_t quantity = std::clamp(m_nQuantity, 0, kMaxQuantity);
    for (std::int32_t i = 0; i < quantity; ++i) {
        CInventoryItem* item = m_pLevel ? generator->Generate(context, CExpression::EvaluateOrZero(m_pLevel, context))
                                        : generator->CreateBaseItem(context);
        // The generator may yield nothing, so the stock can end up with fewer items than the
        // quantity.
        if (!item) continue;
        item->SetStackSize(kStackSize);
        stock.AddItem(item, nullptr);
    }
}

IMPLEMENT_CLASS_INFO(CMerchantAI, CLayerPartAI, 1.0f)

void CMerchantAI::RegisterProperties(CClassInfo& info)
{
    using C = CMerchantAI;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Display Name", MemberOffset(&C::m_DisplayName),
                                                               sizeof(CLocalizedText), 1, "Merchant", nullptr));
    // Stored as a factor and shown as a percentage: the default 1.0 appears as 100.
    info.AddProperty(new CFloatProperty("Price Multiplier", "%", MemberOffset(&C::m_fPriceMultiplier), 4, 1, 1.0f,
                                        nullptr, 0.0f, 0.0f, 100.0f));
    info.AddProperty(new CFloatProperty("Time Between Restock", "Minutes", MemberOffset(&C::m_fTimeBetweenRestock), 4,
                                        1, kMinimumTimeBetweenRestock, nullptr, kMinimumTimeBetweenRestock,
                                        kMaximumTimeBetweenRestock, 1.0f / 60.0f));
    info.AddProperty(new CFloatProperty("Debug/Time Of Last Restocking", MemberOffset(&C::m_fTimeOfLastRestocking), 4,
                                        1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CObjectArrayProperty("Items", MemberOffset(&C::m_nItemTypes), sizeof(CMerchantListItem*) + 4,
                                              MemberOffset(&C::m_ItemTypes), CMerchantListItem::GetStaticClassInfo(),
                                              1, nullptr));
}

CMerchantAI* CMerchantAI::GetFromLayerPart(CLayerPart* part)
{
    return part ? static_cast<CMerchantAI*>(part->FindAI(GetStaticClassInfo(), false)) : nullptr;
}

bool CMerchantAI::IsRestockDue() const
{
    // Zero stands for "never restocked", so the first trade fills the stock at any game time.
    // After that the comparison is strict: with a last time of 100 and an interval of 900, 1000 is
    // not yet due.
    return m_fTimeOfLastRestocking == 0.0f || GameTimeNow() - m_fTimeOfLastRestocking > m_fTimeBetweenRestock;
}

void CMerchantAI::Restock(CLayerPart* stockPart)
{
    if (!stockPart) return;
    // Set only once a stock part is known, so a call without one leaves the restocking due.
    m_fTimeOfLastRestocking = GameTimeNow();
    CAICharacterProfile* context = CAICharacterProfile::GetLocalPlayerProfile();
    CAIInventory* stock = CAIInventory::GetFromLayerPart(stockPart);
    // The inventory is made on first use, so a stock part needs none in the data.
    if (!stock) {
        stock = new CAIInventory;
        stock->ResetToDefaults();
        stockPart->AddAI(stock);
    }
    // Restocking replaces the stock rather than adding to it: whatever was left from before is
    // deleted first.
    stock->DeleteAllItems(nullptr);
    for (std::uint32_t i = 0; i < m_nItemTypes; ++i) m_ItemTypes[i].StockInto(*stock, context);
}

void CMerchantAI::OpenMerchantSession(CLayerPart* stockPart, CLayerPart* merchantCharacter, CLayerPart* player,
                                      const CAction* afterClosed)
{
    if (!player || !merchantCharacter) return;
    // A second trade would otherwise leave the first one's merchant marked as talking for good.
    EndMerchantSession(player);
    // Done before the window call below, so the trade starts with the new stock.
    if (IsRestockDue()) Restock(stockPart);
    auto* session = new CMerchantSessionInProgress;
    session->ResetToDefaults();
    // One message object on the stack serves both characters, and each is told the same pair.
    CStopToTalkMessage stop(merchantCharacter, player);
    player->HandleMessage(&stop);
    merchantCharacter->HandleMessage(&stop);
    SetNpcInDialog(*merchantCharacter, true);
    // The session gets its own copy of the action, so it does not depend on how long the caller's
    // lasts.
    session->Set(stockPart, merchantCharacter,
                 afterClosed ? static_cast<CAction*>(afterClosed->Clone(0, 0)) : nullptr);
    // The session is on the player before the window is requested, so it is already there when the
    // call goes out.
    SetMerchantSession(*player, session);
    const std::int32_t index = GetPlayerIndexOfCharacter(player);
    // A character that is no player has a negative index; it keeps the session, but no window is
    // requested.
    if (index >= 0) SendMerchantOpenWindow(static_cast<std::uint32_t>(index));
}
