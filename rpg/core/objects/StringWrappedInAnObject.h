#pragma once
// CStringWrappedInAnObject
//
// An object that holds one string, its "String" property, so that arrays of objects can carry
// strings. Its description is the string itself. Creatable by name; main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

class CStringWrappedInAnObject : public CObject {
    DECLARE_CLASS_INFO(CStringWrappedInAnObject)

public:
    CStringWrappedInAnObject() = default;
    ~CStringWrappedInAnObject() override;

    void GetDescription(CStr& out, const char* word) const override;

    CStr m_String;
};
