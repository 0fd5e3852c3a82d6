#include "rpg/core/objects/StringWrappedInAnObject.h"

#include "rpg/core/properties/values/StringProperty.h"

IMPLEMENT_CLASS_INFO(CStringWrappedInAnObject, CObject, 1.0f)

void CStringWrappedInAnObject::RegisterProperties(CClassInfo& classInfo)
{
    classInfo.AddProperty(new CStringProperty("String", MemberOffset(&CStringWrappedInAnObject::m_String),
                                              sizeof(CStr), 0, nullptr, nullptr));
}

CStringWrappedInAnObject::~CStringWrappedInAnObject() { DestroyOwnFields(); }

void CStringWrappedInAnObject::GetDescription(CStr& out, const char*) const { out = m_String; }
