#pragma once
// CSyncedToClientDataArray
//
// The data objects (any reflected class) that a map part mirrors to the clients, owned by the
// array. Its one property, "Datas" (an array of owned objects, each "Data"), is what the object
// model compares, copies and sends: over the network an object travels by class name and by the
// properties that differ from the receiver's copy.
//
// Contract: the array owns its objects. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CSyncedToClientDataArray : public CObject {
    DECLARE_CLASS_INFO(CSyncedToClientDataArray)

public:
    CSyncedToClientDataArray() = default;
    ~CSyncedToClientDataArray() override;
    CSyncedToClientDataArray(const CSyncedToClientDataArray&) = delete;
    CSyncedToClientDataArray& operator=(const CSyncedToClientDataArray&) = delete;

    // The first object of the class (or derived from it), else null.
    CObject* FindByClass(const CClassInfo* classInfo) const;
    // FindByClass, else a new object of the class (at its defaults) appended; null when the
    // class cannot be created.
    CObject* GetOrCreate(const CClassInfo* classInfo);
    // Always a new object of the class, appended.
    CObject* AddNew(const CClassInfo* classInfo);

    std::uint32_t GetCount() const { return m_nCount; }
    CObject*      GetAt(std::uint32_t index) const { return index < m_nCount ? m_ppData[index] : nullptr; }
    // Deletes every object, the last first.
    void          Clear();

private:
    CObject**     m_ppData = nullptr;  // "Datas", owned
    std::uint32_t m_nCount = 0;
    std::uint32_t m_nCapacity = 0;
};
