#pragma once
// CCannedObject and the canned-object list (least form)
//
// Canned objects belong to the AI subsystem: named objects defined in the game's data, each
// holding one object (an action, a relay ...). The core needs only the program-wide list of
// them, found by name and loaded on first use, and the held object of a given class: this least
// form offers that (one owned object under "Object") and nothing else. The AI subsystem completes this
// class.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/core/objects/Object.h"

class CCannedObject : public CObject {
    DECLARE_CLASS_INFO(CCannedObject)

public:
    ~CCannedObject() override { DestroyOwnFields(); }

    // The held object when it is of the class (or derived from it), else null.
    CObject* GetObjectOfClass(const CClassInfo* classInfo) const;

    CObject* m_pObject = nullptr;  // "Object", owned
};

// The program-wide list of canned objects; its folder is set by start-up code.
CNamedResourceList<CCannedObject>& GetCannedObjectList();
