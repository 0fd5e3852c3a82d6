#pragma once
// CObjectHolder, CObjectCollection
//
// Two generic containers of the object model. CObjectHolder owns one object placed on a map (a
// class derived from CLayerPart) in its "Object" property, or nothing. CObjectCollection holds a
// counted array of holders in its "Num Objects" property. Both are created by name like any
// class and read and write through their properties alone.
//
// Contract: a holder deletes its object with itself; a collection deletes its holders.
// Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CObjectHolder : public CObject {
    DECLARE_CLASS_INFO(CObjectHolder)
public:
    CObjectHolder() = default;
    ~CObjectHolder() override;

    CObject* GetObject() const { return m_pObject; }

private:
    CObject* m_pObject = nullptr;  // owned
};

class CObjectCollection : public CObject {
    DECLARE_CLASS_INFO(CObjectCollection)
public:
    CObjectCollection() = default;
    ~CObjectCollection() override;

    std::uint32_t  GetCount() const;
    CObjectHolder* GetHolder(std::uint32_t index) const;  // index below the count

private:
    CObjectHolder* m_pHolders = nullptr;  // owned
    std::uint32_t  m_nCount   = 0;
};
