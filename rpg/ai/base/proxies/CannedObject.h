#pragma once
// CCannedObject and the canned-object list
//
// A canned object is a named, reusable object (an action, an expression, an AI, an entity to
// spawn) in a file of its own, found by name in the program-wide canned-object list and loaded
// on first use. Scripts refer to it instead of repeating the object; it is also the indirection
// that breaks a file that would otherwise refer to itself. "Use" says whether users may work on
// the held object itself ("Shared Global Instance") or must clone it ("Local Copy"); only a
// shared one is handed out by GetObjectOfClass. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

#include <cstdint>

class CCannedObject : public CObject {
    DECLARE_CLASS_INFO(CCannedObject)

public:
    enum EUse : std::uint32_t { kSharedGlobalInstance = 0, kLocalCopy = 1 };

    ~CCannedObject() override { DestroyOwnFields(); }

    // The held object when it is of the class (or derived from it) and shared, else null.
    CObject* GetObjectOfClass(const CClassInfo* classInfo) const;

    CObject*      m_pObject = nullptr;           // "Object", owned
    std::uint32_t m_nUse = kSharedGlobalInstance;  // "Use"
};

// The program-wide list of canned objects: files ".can", else ".property"; its folder is set by
// start-up code.
CNamedResourceList<CCannedObject>& GetCannedObjectList();
