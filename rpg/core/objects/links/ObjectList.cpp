#include "rpg/core/objects/links/ObjectList.h"

#include "rpg/core/memory/PooledArray.h"

#include <algorithm>
#include <cstring>

namespace {

// A node of the pool of temporary lists: a circular chain through a sentinel that is never
// handed out.
struct STempListNode : CObjectList {
    STempListNode* m_pNext = this;
    STempListNode* m_pPrev = this;
    bool           m_bFree = true;
};

// The pool is torn down at exit: its nodes, with their storage, then the sentinel's storage.
struct STempListPool {
    STempListNode m_Sentinel;
    ~STempListPool()
    {
        for (STempListNode* node = m_Sentinel.m_pNext; node != &m_Sentinel;) {
            STempListNode* next = node->m_pNext;
            delete node;
            node = next;
        }
    }
};

STempListPool& Pool()
{
    static STempListPool pool;
    return pool;
}

std::int32_t DepthOf(const CObjectListElement* part) { return part->GetListY() + part->GetSortingOffset(); }

} // namespace

CObjectList::~CObjectList() { PooledFree(m_ppData, m_nCapacity * sizeof(CObjectListElement*)); }

void CObjectList::Clear()
{
    m_nCount = 0;
    m_nListId = kNoListId;
}

std::uint32_t CObjectList::SetListId(std::uint32_t id)
{
    m_nListId = id;
    for (std::uint32_t i = 0; i < m_nCount; ++i) m_ppData[i]->m_nListStamp = id;
    return m_nCount;
}

std::uint32_t CObjectList::AddOnce(CObjectListElement* part)
{
    if (part->m_nListStamp < m_nListId) {
        Append(part);
        part->m_nListStamp = m_nListId;
    }
    return m_nCount;
}

void CObjectList::Append(CObjectListElement* element)
{
    if (m_nCount + 1 > m_nCapacity) {
        const std::uint32_t capacity = GrowArrayCapacity(m_nCount, m_nCapacity);
        auto** data = static_cast<CObjectListElement**>(PooledAlloc(capacity * sizeof(CObjectListElement*)));
        if (m_nCount) std::memcpy(data, m_ppData, m_nCount * sizeof(CObjectListElement*));
        PooledFree(m_ppData, m_nCapacity * sizeof(CObjectListElement*));
        m_ppData = data;
        m_nCapacity = capacity;
    }
    m_ppData[m_nCount++] = element;
}

// Deeper parts draw later; at equal depth the part further left first. Parts equal in both keep
// their order (a stable sort: the order never depends on the sorting routine).
void CObjectList::SortByDepth()
{
    if (m_nCount < 2) return;
    std::stable_sort(m_ppData, m_ppData + m_nCount, [](const CObjectListElement* a, const CObjectListElement* b) {
        const std::int32_t depthA = DepthOf(a), depthB = DepthOf(b);
        return depthA != depthB ? depthA < depthB : a->GetListX() < b->GetListX();
    });
}

CObjectList* AcquireTempObjectList()
{
    STempListNode& sentinel = Pool().m_Sentinel;
    for (STempListNode* node = sentinel.m_pNext; node != &sentinel; node = node->m_pNext) {
        if (node->m_bFree) {
            node->m_bFree = false;
            return node;
        }
    }
    auto* node = new STempListNode;
    node->m_pPrev = sentinel.m_pPrev;
    node->m_pNext = &sentinel;
    sentinel.m_pPrev->m_pNext = node;
    sentinel.m_pPrev = node;
    node->m_bFree = false;
    return node;
}

void ReleaseTempObjectList(CObjectList* list)
{
    if (list) static_cast<STempListNode*>(list)->m_bFree = true;
}
