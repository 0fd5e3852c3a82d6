#pragma once
// CObjectLoadContext, CObjectPointerLoadContext
//
// The load contexts that the object-holding property kinds hand to a held object's OnLoaded after
// a read in file mode. Each names the place that holds the object; the object may store another
// object (or null) there to take its own place.
//
// CObjectPointerLoadContext (owned objects of an object-pointer property) accepts null or an
// object of the property's required class, and stores null for anything else.
// CObjectLoadContext (embedded objects and objects of object arrays, whose place cannot take
// another object) accepts only objects of a class from which no class derives: storing always
// clears the place it was given.
//
// Contract: a context lives for one OnLoaded call; the place outlives it. Main thread only.

#include "rpg/core/objects/Object.h"

class CObjectLoadContext : public CLoadContext {
public:
    explicit CObjectLoadContext(CObject** place) : m_ppPlace(place) {}

    void        StoreObject(CObject* object) override;
    CObject*    GetObject() const override { return *m_ppPlace; }
    CClassInfo* GetRequiredClass() const override;  // the class that nothing derives from

private:
    CObject** m_ppPlace;  // borrowed
};

class CObjectPointerLoadContext : public CLoadContext {
public:
    CObjectPointerLoadContext(CObject** member, CClassInfo* requiredClass)
        : m_ppMember(member), m_pRequiredClass(requiredClass) {}

    void        StoreObject(CObject* object) override;
    CObject*    GetObject() const override { return *m_ppMember; }
    CClassInfo* GetRequiredClass() const override { return m_pRequiredClass; }

private:
    CObject**   m_ppMember;  // borrowed
    CClassInfo* m_pRequiredClass;  // borrowed: a class descriptor
};
