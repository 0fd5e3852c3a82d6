#pragma once
// CUserDefinedClassList, CUserDefinedClassRef
//
// User-defined classes: prepared objects of registered classes, with their property values
// filled in, kept as text object files with the extension ".UDC". The process-wide list finds
// them by name and loads each on first use (the common behaviour of the named-resource lists).
// A CUserDefinedClassRef in the data names a definition and stands for an object of that kind;
// code follows it to the definition object, repeatedly, since a definition may itself be a
// reference.
//
// Contract: the list is made on first use and lives until exit; its folder is set by start-up
// code. A reference to a definition that cannot be read gives null. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

#include <cstdint>

class CUserDefinedClassList : public CNamedResourceList<CObject> {
public:
    static CUserDefinedClassList& GetInstance();

private:
    CUserDefinedClassList();
};

class CUserDefinedClassRef : public CObject {
    DECLARE_CLASS_INFO(CUserDefinedClassRef)

public:
    ~CUserDefinedClassRef() override { DestroyOwnFields(); }

    // The definition object the reference names (loaded on first use), or null.
    CObject* GetDefinition() const;
    // Follows references from the object to the first object that is none; null when a
    // definition cannot be read or the chain is longer than kMaxChain (references from data
    // that name each other in a ring).
    static CObject* Resolve(CObject* object);
    static constexpr int kMaxChain = 16;

    std::uint32_t m_nDefinition = 0;  // "Class Definition": an index in the list
};
