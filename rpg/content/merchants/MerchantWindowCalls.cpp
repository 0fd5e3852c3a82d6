/*
 * Carries the merchant window's calls between the player's machine and the server, and carries out
 * purchases and sales on the server. A buy or sell call is read in full, matched to the sender's
 * running trade and checked against the server's own item, count and price. Money and goods change
 * only after those checks have passed. A refused call simply returns, so the sending side must not
 * take a sent call as a finished trade.
 */
#include "rpg/content/merchants/MerchantWindowCalls.h"

#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/merchants/MerchantSession.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/inventory/MerchantWindow.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/holder/LayerHolder.h"

#include <cstdint>
#include <memory>

namespace {

// The item count that marks a stack which does not run out; it must be told apart from a real
// count before any arithmetic.
constexpr std::int32_t kEndlessStack = -1;

void OpenWindow(CMessageBlock&) { CMerchantWindow::OnOpenWindow(); }

// The calls carry no player number: the character is that of the sender the session callbacks
// report, or null without callbacks.
CLayerPart* SendingCharacter()
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    return callbacks ? CLayerHolder::GetPlayerCharacter(callbacks->GetCurrentSender()) : nullptr;
}

void HandleMerchantSessionEnded(CMessageBlock&) { EndMerchantSession(SendingCharacter()); }

struct SBuySell {
    std::int32_t id = 0;
    bool         buy = false;
    std::int32_t price = 0;
    std::int32_t quantity = 0;
};

bool ReadBuySell(CMessageBlock& block, SBuySell& call)
{
    std::uint32_t id = 0, price = 0, quantity = 0;
    if (!block.ReadU32(id)) return false;
    block.ReadBool(call.buy);
    // The result of ReadBool is not tested above, so WasShortRead also has to cover a payload that
    // ended at the flag.
    if (!block.ReadU32(price) || !block.ReadU32(quantity) || block.WasShortRead()) return false;
    // The signed values travel as u32 and are cast back here: -1 is sent as 4294967295 and becomes
    // -1 again, so the range checks must come later, on the signed value.
    call.id = static_cast<std::int32_t>(id);
    call.price = static_cast<std::int32_t>(price);
    call.quantity = static_cast<std::int32_t>(quantity);
    return true;
}

// The two sides of a trade: the sending player's character and the merchant's stock.
struct STrade {
    CLayerPart*          character = nullptr;
    CAIInventory*        inventory = nullptr;
    CAICharacterProfile* profile = nullptr;
    CLayerPart*          stockPart = nullptr;
    CAIInventory*        stock = nullptr;
};

// Fills in both sides and succeeds only with both inventories and the profile present. The parts
// need no test of their own, since an inventory is found through its part.
bool FindTrade(STrade& trade)
{
    trade.character = SendingCharacter();
    trade.inventory = CAIInventory::GetFromLayerPart(trade.character);
    trade.profile = CAICharacterProfile::GetFromLayerPart(trade.character);
    trade.stockPart = GetMerchantInventoryPlayerIsTalkingTo(trade.character);
    trade.stock = CAIInventory::GetFromLayerPart(trade.stockPart);
    return trade.inventory && trade.profile && trade.stock;
}

// Moves `quantity` of the stack at `index` from one inventory to the other: the item itself
// when the whole stack (or an endless one) goes, else a copy holding the quantity.
void MoveItems(CAIInventory& from, CLayerPart* fromOwner, std::uint32_t index, std::int32_t stackSize,
               std::int32_t quantity, CAIInventory& to, CLayerPart* toOwner)
{
    CInventoryItem* item = from.GetItemAt(index);
    if (stackSize == quantity || stackSize == kEndlessStack) {
        // The item changes hands as the same object, without a clone.
        to.AddItem(from.RemoveItemAt(index, fromOwner), toOwner);
        return;
    }
    auto* copy = static_cast<CInventoryItem*>(item->Clone(0, 0));
    if (!copy) return;
    item->AddInstances(stackSize - quantity);
    copy->AddInstances(quantity);
    // The source keeps its item on this path and RemoveItemAt is not called, so the changed count
    // is reported here.
    from.SetChanged();
    to.AddItem(copy, toOwner);
}

void HandleBuySell(CMessageBlock& block)
{
    SBuySell call;
    STrade   trade;
    if (!ReadBuySell(block, call) || !FindTrade(trade)) return;
    // The select id is looked up on the side that gives the item away: the stock for a purchase,
    // the player's inventory for a sale.
    CAIInventory&      seller = call.buy ? *trade.stock : *trade.inventory;
    const std::int32_t found = seller.IndexOfSelectID(call.id);
    CInventoryItem*    item = found >= 0 ? seller.GetItemAt(static_cast<std::uint32_t>(found)) : nullptr;
    if (!item || (!call.buy && item->IsQuestItem())) return;

    const std::int32_t count = item->GetItemCount();
    // A count of 0 stands for a single item. So a count of 0 allows a quantity of 1, a count of 20
    // allows 1 to 20, and an endless stack allows 1 per call.
    const std::int32_t stackSize = count == 0 ? 1 : count;
    const std::int32_t mostAllowed = stackSize == kEndlessStack ? 1 : stackSize;
    if (call.quantity < 1 || call.quantity > mostAllowed) return;
    const STradePriceFactors factors = GetTradePriceFactors(*trade.profile, trade.character);
    const float factor = call.buy ? factors.buy : factors.sell;
    if (call.price != CInventoryClientItem::PriceOf(*item, *trade.profile, factor)) return;
    // Widened before multiplying: 50000 x 50000 is 2500000000, more than 32 signed bits hold.
    const std::int64_t total = std::int64_t{call.price} * call.quantity;

    const std::uint32_t index = static_cast<std::uint32_t>(found);
    if (call.buy) {
        if (static_cast<double>(trade.inventory->GetMoney()) < static_cast<double>(total)) return;
        trade.inventory->SetMoney(static_cast<float>(trade.inventory->GetMoney() - static_cast<double>(total)));
        MoveItems(*trade.stock, trade.stockPart, index, stackSize, call.quantity, *trade.inventory, trade.character);
        return;
    }
    trade.inventory->SetMoney(static_cast<float>(trade.inventory->GetMoney() + static_cast<double>(total)));
    // Only when the whole item leaves; a partly sold stack stays where it is. This must come
    // before MoveItems, while the index still points at the item.
    if (stackSize == call.quantity || stackSize == kEndlessStack)
        trade.profile->UnequipItem(*trade.inventory, index);
    MoveItems(*trade.inventory, trade.character, index, stackSize, call.quantity, *trade.stock, nullptr);
}

// Each reader ties a call's name to its handler and also starts the outgoing blocks in the
// functions below.
const CFunctionBlockReader g_OpenWindow("CMerchantWindow::Client_OpenWindow", &OpenWindow);
const CFunctionBlockReader g_SessionEnded("CMerchantWindow::Server_MerchantSessionEnded", &HandleMerchantSessionEnded);
const CFunctionBlockReader g_BuySell("CMerchantWindow::Server_HandleBuySellFromClient", &HandleBuySell);

}  // namespace

void SendMerchantOpenWindow(std::uint32_t player) { g_OpenWindow.BeginBlockToClient(player); }

// The call has no fields, so the block is begun and nothing is written to it.
void SendMerchantSessionEnded() { g_SessionEnded.BeginBlockToServer(); }

void SendBuySell(std::int32_t uniqueSelectId, bool buy, std::int32_t price, std::int32_t quantity)
{
    CMessageBlock* block = g_BuySell.BeginBlockToServer();
    // Without a block the request is dropped and the caller is not told.
    if (!block) return;
    // The order and widths here must match ReadBuySell: id, buy flag, price, quantity.
    block->WriteU32(static_cast<std::uint32_t>(uniqueSelectId));
    block->WriteBool(buy);
    block->WriteU32(static_cast<std::uint32_t>(price));
    block->WriteU32(static_cast<std::uint32_t>(quantity));
}
