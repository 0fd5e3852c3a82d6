// The network form of objects: one bit per property, 1 when the property equals the baseline's,
// else 0 followed by the property's own network form. Both sides have the same class layout.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/dynamic/DynamicProperties.h"
#include "rpg/session/net/messages/MessageBlock.h"

void CObject::WriteToMessage(CMessageBlock& message, const CObject* baseline) const
{
    const CClassInfo* classInfo = GetClassInfo();
    for (std::uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        const bool unchanged = baseline && property->IsEqual(this, baseline, *property);
        message.WriteBool(unchanged);
        if (!unchanged) property->WriteToMessage(this, baseline, message);
    }
}

void CObject::ReadFromMessage(CMessageBlock& message)
{
    const CClassInfo* classInfo = GetClassInfo();
    for (std::uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        bool unchanged = false;
        message.ReadBool(unchanged);
        if (!unchanged) classInfo->GetProperty(i)->ReadFromMessage(this, message);
    }
}

void CDynamicPropertiesProperty::WriteToMessage(const void* holder, const void*, CMessageBlock& message) const
{
    message.WriteBool(ListOf(holder, *this) != nullptr);
}

void CDynamicPropertiesProperty::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    bool hasList = false;
    message.ReadBool(hasList);
    CDynamicValueList*& list = ListOf(holder, *this);
    if (!hasList) DestroyValue(holder);
    else if (!list) list = new CDynamicValueList;
}
