/*
 * Keeps a growable array of monitor entries in step with the subscriptions on the parts they name.
 * Add makes an entry and subscribes to its part; Remove, RemoveAll and ResolveReferences take
 * entries out through RemoveAt, which also unsubscribes. Events from a subscribed part come back
 * through Notify and end in Remove. IndexOf is the shared look-up that keeps a part from being
 * entered twice.
 */
#include "rpg/world/map/UpdateMonitors.h"

#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/streams/ReferenceTable.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS_INFO(CUpdateMonitorInfo, CObject, 1.0f)

void CUpdateMonitorInfo::RegisterProperties(CClassInfo& info)
{
    using C = CUpdateMonitorInfo;
    info.AddProperty(new CObjectReferenceProperty("Update Part", MemberOffset(&C::m_pPart), sizeof(CObject*), 1,
                                                  CLayerPart::GetStaticClassInfo(), nullptr));
    info.AddProperty(new CIntProperty("Half Width", MemberOffset(&C::m_nHalfWidth), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Half Height", MemberOffset(&C::m_nHalfHeight), 4, 1, 0, nullptr, 0, 0));
}

IMPLEMENT_CLASS_INFO(CUpdateMonitorList, CObject, 2.0f)

void CUpdateMonitorList::RegisterProperties(CClassInfo& info)
{
    using C = CUpdateMonitorList;
    auto* list = new CArrayProperty(
        "Monitor List", MemberOffset(&C::m_nCount), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_ppList),
        MemberOffset(&C::m_ppList), true,
        new CObjectPointerProperty("Update Monitor Item", 0, sizeof(CObject*), 0,
                                   CUpdateMonitorInfo::GetStaticClassInfo(), nullptr, nullptr),
        1, nullptr);
    list->SetSecondaryName("m_List");
    info.AddProperty(list);
}

CUpdateMonitorList::~CUpdateMonitorList()
{
    // Must run while the entries and the array are still intact, as each removal reads the entry's
    // part to unsubscribe from it.
    RemoveAll();
    DestroyOwnFields();
}

// Linear search that answers the first match; ResolveReferences relies on this to tell a duplicate
// from the entry to keep. Empty slots are skipped.
std::int32_t CUpdateMonitorList::IndexOf(const CLayerPart* part) const
{
    for (std::uint32_t i = 0; i < m_nCount; ++i)
        if (m_ppList[i] && m_ppList[i]->m_pPart == part) return static_cast<std::int32_t>(i);
    return -1;
}

bool CUpdateMonitorList::Add(CLayerPart* part, std::int32_t halfWidth, std::int32_t halfHeight)
{
    if (!part || IndexOf(part) >= 0) return false;
    if (m_nCount == m_nCapacity) {
        // Grows by a fifth, but by at least one, since the integer division adds nothing below
        // five: 0 becomes 1, 4 becomes 5, 10 becomes 12.
        const std::uint32_t capacity = std::max(m_nCapacity + 1, m_nCapacity * 6 / 5);
        auto* list = static_cast<CUpdateMonitorInfo**>(PooledAlloc(capacity * sizeof(CUpdateMonitorInfo*)));
        if (m_nCount) std::memcpy(list, m_ppList, m_nCount * sizeof(CUpdateMonitorInfo*));
        if (m_ppList) {
            // The old block is forgotten and freed with its old size, so m_nCapacity may change
            // only afterwards.
            CReferenceTable::ForgetBlock(m_ppList, m_nCapacity * sizeof(CUpdateMonitorInfo*));
            PooledFree(m_ppList, m_nCapacity * sizeof(CUpdateMonitorInfo*));
        }
        m_ppList = list;
        m_nCapacity = capacity;
    }
    auto* entry = new CUpdateMonitorInfo;
    entry->ResetToDefaults();
    entry->m_pPart = part;
    entry->m_nHalfWidth = halfWidth;
    entry->m_nHalfHeight = halfHeight;
    m_ppList[m_nCount++] = entry;
    part->AddSubscriber(this, -1, "");
    return true;
}

// The index must be below m_nCount. The entry leaves the array before its part is told, so a call
// back into the list from there no longer finds it.
void CUpdateMonitorList::RemoveAt(std::uint32_t index)
{
    CUpdateMonitorInfo* entry = m_ppList[index];
    std::memmove(m_ppList + index, m_ppList + index + 1, (m_nCount - index - 1) * sizeof(CUpdateMonitorInfo*));
    --m_nCount;
    if (entry && entry->m_pPart) entry->m_pPart->RemoveSubscriber(this);
    delete entry;
}

bool CUpdateMonitorList::Remove(CLayerPart* part)
{
    const std::int32_t index = IndexOf(part);
    if (index < 0) return false;
    RemoveAt(static_cast<std::uint32_t>(index));
    return true;
}

void CUpdateMonitorList::RemoveAll()
{
    while (m_nCount) RemoveAt(m_nCount - 1);
}

void CUpdateMonitorList::ResolveReferences()
{
    CObject::ResolveReferences();
    // Walks down so that a removal shifts only slots already checked. With parts A, B, A, index 2
    // finds A first at 0 and goes, and the first entry stays.
    for (std::uint32_t i = m_nCount; i-- > 0;) {
        const CLayerPart* part = m_ppList[i] ? m_ppList[i]->m_pPart : nullptr;
        if (part && IndexOf(part) != static_cast<std::int32_t>(i)) RemoveAt(i);
    }
    // A separate pass after the removals: RemoveAt unsubscribes the list from the part, which
    // would also undo the subscription for the entry that was kept.
    for (std::uint32_t i = 0; i < m_nCount; ++i)
        if (CLayerPart* part = m_ppList[i] ? m_ppList[i]->m_pPart : nullptr) part->SubscribeOnce(this);
}

void CUpdateMonitorList::Notify(CObject* sender, const char* eventName)
{
    // The kind check comes first because the sender is cast to CLayerPart without a further check
    // below.
    if (!eventName || !sender || !sender->IsKindOf(CLayerPart::GetStaticClassInfo())) return;
    if (std::strcmp(eventName, "Leaving Scope") == 0 || std::strcmp(eventName, "Delete") == 0 ||
        std::strcmp(eventName, "Dying") == 0)
        Remove(static_cast<CLayerPart*>(sender));
}
