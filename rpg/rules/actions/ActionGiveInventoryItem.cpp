/*
 * Gives an item to the characters a script names, with a log line and an optional notice for each
 * copy. Execute resets the count and walks the targets; for each one ExecuteOnTarget asks the
 * concrete kind for a fresh item through CreateItemToGive, spreads quest items over the other
 * players and passes ownership to GiveOne. One kind clones an item it holds, the other clones a
 * list definition and puts additions on the clone. The running count links the targets of one
 * execution, so a quest item is not handed out again.
 */
#include "rpg/rules/actions/ActionGiveInventoryItem.h"

#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/shell/messages/CannedAction.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/rules/actions/InventoryActions.h"
#include "rpg/rules/items/InventoryAddition.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstddef>
#include <memory>

IMPLEMENT_ABSTRACT_CLASS_INFO(CActionGiveInventoryItem, CAction, 1.0f)

void CActionGiveInventoryItem::RegisterProperties(CClassInfo& info)
{
    using C = CActionGiveInventoryItem;
    info.AddProperty(new CTargetNameProperty("Who to give to", MemberOffset(&C::m_WhoToGiveTo), sizeof(CStr), 1,
                                             "$instigator", nullptr));
    info.AddProperty(new CBoolProperty("Delete Trigger", MemberOffset(&C::m_bDeleteTrigger), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Notify Player", MemberOffset(&C::m_bNotifyPlayer), 1, 1, true, nullptr));
}

bool CActionGiveInventoryItem::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // An action object can run many times, so the count must start at 0 here; a value left from
    // the last run would block the next quest item.
    m_nGiven = 0;
    // The party is reached through the instigator: a quest item travels on to the others itself.
    const char* target = IsPartyTargetName(m_WhoToGiveTo) ? "$instigator" : m_WhoToGiveTo.GetCString();
    return ExecuteOnTargetsByText(map, target, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

// True only when the named target took its item; what became of the copies for the other players
// does not count.
bool CActionGiveInventoryItem::ExecuteOnTarget(CLayerPart* triggerPart, CAI*, CLayerPart*, CLayerPart* target)
{
    if (!target) return false;
    // Held by a smart pointer so that the early returns below free the item.
    std::unique_ptr<CInventoryItem> item(CreateItemToGive());
    if (!item) return false;
    if (item->IsQuestItem() && IsPlayerCharacter(*target)) {
        // One execution hands a quest item out once, however many party members it names.
        if (m_nGiven > 0) return false;
        // With players A, B and C and A as the target, B and C get clones first and A the item
        // itself, which brings the count to 3. If B is the next target, 3 > 0 turns it away.
        const std::uint32_t players = CLayerHolder::GetNumPlayers();
        for (std::uint32_t i = 0; i < players; ++i) {
            CLayerPart* other = CLayerHolder::GetPlayerCharacter(i);
            if (other && other != target) GiveOne(static_cast<CInventoryItem*>(item->Clone(0, 0)), other);
        }
    }
    // Released last, since the clones above are made from this item and GiveOne may delete it.
    const bool given = GiveOne(item.release(), target);
    if (given && m_bDeleteTrigger && triggerPart) triggerPart->FlagForDeletion();
    return given;
}

bool CActionGiveInventoryItem::GiveOne(CInventoryItem* item, CLayerPart* character)
{
    if (!item) return false;
    ++m_nGiven;
    if (m_bNotifyPlayer) CQurnStatBar::OnInventoryItemReceived();
    static const CLocalizedCaption added("%s[ItemName] added to inventory");
    // The text is finished before the item is handed over, because afterwards the inventory owns
    // it. An item named "Arrow" with a count of 20 logs "Arrow added to inventory (20)"; a count
    // of 1 adds no suffix.
    CStr text = added;
    text.ReplaceFirst("%s[ItemName]", item->GetWholeItemDisplayName().GetCString());
    const std::int32_t quantity = item->GetItemCount();
    if (quantity > 1) {
        CStr count;
        count.Format(" (%d)", quantity);
        text.Append(count);
    }
    CGameEventLog::GetInstance().AddEvent(kEventTypeEmphasized, text.GetCString(), character, -1);
    if (CAIInventory::AddItemToCharacter(item, character)) return true;
    // Still owned here, as no inventory took it.
    delete item;
    return false;
}

// ---- an item written inline --------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CActionGiveCustomInventoryItem, CActionGiveInventoryItem, 1.0f)

void CActionGiveCustomInventoryItem::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Inventory");
    info.AddProperty(new CObjectPointerProperty("Inventory Item To Give",
                                                MemberOffset(&CActionGiveCustomInventoryItem::m_pItem),
                                                sizeof(CObject*), 1, CInventoryItem::GetStaticClassInfo(), nullptr,
                                                nullptr));
}

void CActionGiveCustomInventoryItem::SetInventoryItemToGive(CInventoryItem* item)
{
    delete m_pItem;
    m_pItem = item;
}

CInventoryItem* CActionGiveCustomInventoryItem::GetInventoryItemToGive() const
{
    return static_cast<CInventoryItem*>(m_pItem);
}

// The held item stays as the pattern and only clones leave, so the action can run again; without
// an item the result is null and ExecuteOnTarget gives nothing.
CInventoryItem* CActionGiveCustomInventoryItem::CreateItemToGive()
{
    return m_pItem ? static_cast<CInventoryItem*>(m_pItem->Clone(0, 0)) : nullptr;
}

// ---- a definition with magic additions ---------------------------------------------------------

IMPLEMENT_CLASS_INFO(CActionGiveStandardInventoryItem, CActionGiveInventoryItem, 1.0f)

void CActionGiveStandardInventoryItem::RegisterProperties(CClassInfo& info)
{
    using C = CActionGiveStandardInventoryItem;
    using A = TProfileArray<std::uint32_t>;
    info.SetCategory("Action/Inventory");
    info.AddProperty(new CVirtualArrayItemProperty("Inventory Item To Give", MemberOffset(&C::m_nItem), 4, 1,
                                                   &GetInventoryItemList(), nullptr, nullptr));
    const std::uint32_t additions = MemberOffset(&C::m_AdditionsToAdd);
    info.AddProperty(new CArrayProperty(
        "Additions to add", additions + offsetof(A, m_nCount), sizeof(A), additions + offsetof(A, m_nCapacity),
        additions + offsetof(A, m_pData), additions, true,
        new CVirtualArrayItemProperty("Addition to add", 0, 4, 0, &GetInventoryAdditionList(), nullptr, nullptr), 1,
        nullptr));
}

CInventoryItem* CActionGiveStandardInventoryItem::CreateItemToGive()
{
    CInventoryItem* definition = GetInventoryItemDefinition(m_nItem);
    if (!definition) return nullptr;
    // Additions go on a clone, so the shared definition stays as it is.
    auto* item = static_cast<CInventoryItem*>(definition->Clone(0, 0));
    if (!item) return nullptr;
    CInventoryAdditionList& list = GetInventoryAdditionList();
    const auto count = static_cast<std::int32_t>(m_AdditionsToAdd.GetCount());
    // Indexes outside the list are skipped. Each call gets the length of the whole list: for the
    // indexes 2 and 5 both calls get 2.
    for (const std::uint32_t index : m_AdditionsToAdd)
        if (const CInventoryAddition* addition = index < list.GetCount() ? list.GetAt(index) : nullptr)
            item->AddAddition(*addition, count);
    return item;
}
