#pragma once
// CObjectList, CObjectListElement
//
// The small list of object pointers with which the world's queries answer (the layer parts in a
// rectangle, those under the mouse pointer) and in which layers gather what they draw. A list id
// lets a query add each part at most once without searching: a part whose list stamp is not
// below the list's id counts as taken. SortByDepth puts the parts in drawing order. Temporary
// lists come from a program-wide pool and keep their storage between uses.
//
// Contract: the list does not own its elements. Growth as the program's arrays (the larger of
// count + 1 and capacity × 1.2), storage from the pooled allocator. A list from
// AcquireTempObjectList must be given back with ReleaseTempObjectList and comes back as it was
// left (callers clear it). Main thread only.

#include <cstdint>

// What an object list needs of its elements: the world's layer parts provide it.
class CObjectListElement {
public:
    virtual std::int32_t GetListX() const = 0;                 // x position
    virtual std::int32_t GetListY() const = 0;                 // y position
    virtual std::int32_t GetSortingOffset() const { return 0; } // entities: their model's "Debug/Sorting Y"

    std::uint32_t m_nListStamp = 0;  // the id of the last list or query that took the part

protected:
    ~CObjectListElement() = default;
};

class CObjectList {
public:
    static constexpr std::uint32_t kNoListId = 0xFFFFFFFFu;

    CObjectList() = default;
    ~CObjectList();
    CObjectList(const CObjectList&) = delete;
    CObjectList& operator=(const CObjectList&) = delete;

    void          Clear();                                   // count 0, id -1; the storage stays
    std::uint32_t SetListId(std::uint32_t id);               // stamps every element; answers the count
    std::uint32_t AddOnce(CObjectListElement* part);         // appends a part not yet taken; the count
    void          Append(CObjectListElement* element);
    void          SortByDepth();                             // y + sorting offset, then x

    std::uint32_t       GetCount() const     { return m_nCount; }
    std::uint32_t       GetCapacity() const  { return m_nCapacity; }
    std::uint32_t       GetListId() const    { return m_nListId; }
    CObjectListElement* operator[](std::uint32_t i) const { return m_ppData[i]; }  // unchecked

private:
    CObjectListElement** m_ppData    = nullptr;  // owned storage; the elements are borrowed
    std::uint32_t        m_nCount    = 0;
    std::uint32_t        m_nCapacity = 0;
    std::uint32_t        m_nListId   = kNoListId;
};

CObjectList* AcquireTempObjectList();
void         ReleaseTempObjectList(CObjectList* list);
