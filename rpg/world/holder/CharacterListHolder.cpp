/*
 * Keeps a packed array of borrowed character pointers in step with the subscriptions made for
 * them: Add, SetAt and RemoveAt change an entry and its subscription together, and an empty entry
 * has none. Those subscriptions bring a character's deletion back through Notify, which finds its
 * entries by pointer and closes the gaps. A loaded array is filled through its registered property
 * and not through Add, so ResolveReferences makes the subscriptions afterwards.
 */
#include "rpg/world/holder/CharacterListHolder.h"

#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/streams/ReferenceTable.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS_INFO(CCharacterListHolder, CObject, 1.0f)

void CCharacterListHolder::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterListHolder;
    info.AddAlias("CPlayerListHolder");
    auto* list = new CArrayProperty(
        "Player", MemberOffset(&C::m_nCount), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_ppList),
        MemberOffset(&C::m_ppList), true,
        new CObjectReferenceProperty("Player", 0, sizeof(CObject*), 0, CLayerPart::GetStaticClassInfo(), nullptr), 0,
        nullptr);
    list->SetSecondaryName("m_List");
    info.AddProperty(list);
}

CCharacterListHolder::~CCharacterListHolder()
{
    // Must come while the array is still there, since each removal reads its entry to unsubscribe;
    // otherwise living characters would keep a destroyed list as subscriber.
    RemoveAll();
    DestroyOwnFields();
}

void CCharacterListHolder::Subscribe(CLayerPart* character)
{
    if (character) character->AddSubscriber(this, -1, "");
}

void CCharacterListHolder::Unsubscribe(CLayerPart* character)
{
    if (character) character->RemoveSubscriber(this);
}

void CCharacterListHolder::Grow()
{
    // The first term makes small lists grow: 4 * 6 / 5 is still 4, so 5 is taken, and 0 becomes 1.
    // From 10 the second term wins with 12.
    const std::uint32_t capacity = std::max(m_nCapacity + 1, m_nCapacity * 6 / 5);
    auto* list = static_cast<CLayerPart**>(PooledAlloc(capacity * sizeof(CLayerPart*)));
    if (m_nCount) std::memcpy(list, m_ppList, m_nCount * sizeof(CLayerPart*));
    if (m_ppList) {
        // Both calls need the old block's size, so m_nCapacity is changed only after them.
        CReferenceTable::ForgetBlock(m_ppList, m_nCapacity * sizeof(CLayerPart*));
        PooledFree(m_ppList, m_nCapacity * sizeof(CLayerPart*));
    }
    m_ppList = list;
    m_nCapacity = capacity;
}

void CCharacterListHolder::Add(CLayerPart* character)
{
    Subscribe(character);
    if (m_nCount == m_nCapacity) Grow();
    m_ppList[m_nCount++] = character;
}

void CCharacterListHolder::SetAt(std::uint32_t index, CLayerPart* character)
{
    Unsubscribe(m_ppList[index]);
    Subscribe(character);
    m_ppList[index] = character;
}

void CCharacterListHolder::RemoveAt(std::uint32_t index)
{
    // Also keeps the unsigned length below from wrapping. With 3 entries, removing index 2 moves 3
    // - 2 - 1 = 0 pointers.
    if (index >= m_nCount) return;
    Unsubscribe(m_ppList[index]);
    std::memmove(m_ppList + index, m_ppList + index + 1, (m_nCount - index - 1) * sizeof(CLayerPart*));
    --m_nCount;
}

std::int32_t CCharacterListHolder::IndexOf(const CLayerPart* character) const
{
    for (std::uint32_t i = 0; i < m_nCount; ++i)
        if (m_ppList[i] == character) return static_cast<std::int32_t>(i);
    return -1;
}

// Taking the last entry each time means nothing is shifted. The block and its capacity stay for
// reuse.
void CCharacterListHolder::RemoveAll()
{
    while (m_nCount) RemoveAt(m_nCount - 1);
}

void CCharacterListHolder::ResolveReferences()
{
    CObject::ResolveReferences();
    // One subscription per entry, as Add makes them: a character listed twice is heard twice.
    for (std::uint32_t i = 0; i < m_nCount; ++i)
        if (m_ppList[i] && IndexOf(m_ppList[i]) == static_cast<std::int32_t>(i)) m_ppList[i]->SubscribeOnce(this);
    // The second pass takes the repeats: for A, B, A the first pass handles indexes 0 and 1, and
    // this one index 2.
    for (std::uint32_t i = 0; i < m_nCount; ++i)
        if (m_ppList[i] && IndexOf(m_ppList[i]) != static_cast<std::int32_t>(i)) Subscribe(m_ppList[i]);
}

void CCharacterListHolder::Notify(CObject* sender, const char* eventName)
{
    if (eventName && std::strcmp(eventName, "Delete") == 0 && sender &&
        sender->IsKindOf(CLayerPart::GetStaticClassInfo())) {
        // Every entry of the character goes at once: its other subscriptions may be taken with
        // the first entry's before the publisher reaches them.
        const auto* character = static_cast<CLayerPart*>(sender);
        if (IndexOf(character) >= 0) {
            // The search restarts after each removal because later entries move down: A, B, A
            // becomes B, A and then B.
            for (std::int32_t at; (at = IndexOf(character)) >= 0;) RemoveAt(static_cast<std::uint32_t>(at));
            return;
        }
    }
    CObject::Notify(sender, eventName);
}
