// The network form of objects: one bit per property, 1 when the property equals the baseline's,
// else 0 followed by the property's own network form.

#include "rpg/core/DynamicProperties.h"
#include "rpg/core/Object.h"

void CObject::WriteToMessage(CMessageBlock&, const CObject*) const {}
void CObject::ReadFromMessage(CMessageBlock&) {}
void CDynamicPropertiesProperty::WriteToMessage(const void*, const void*, CMessageBlock&) const {}
void CDynamicPropertiesProperty::ReadFromMessage(void*, CMessageBlock&) const {}
