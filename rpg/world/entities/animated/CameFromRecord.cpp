/*
 * Stores the map and position an animated entity came from as three dynamic properties, whose
 * values are looked up per entity instead of being members of the class. The property objects are
 * shared through file globals that stay null until the class registers them. Reading and writing
 * therefore ask for the class info first, which triggers that registration.
 */
#include "rpg/world/entities/animated/CameFromRecord.h"

#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

namespace {

CStringProperty* g_pMapProperty = nullptr;
CFloatProperty*  g_pXProperty = nullptr;
CFloatProperty*  g_pYProperty = nullptr;

CFloatProperty* NewPosition(const char* name)
{
    return new CFloatProperty(name, 0, 4, 3, 0.0f, nullptr, -1e11f, 1e11f);
}

// An entity without a stored value reads as 0, and the read creates no storage for it.
float DynamicFloat(const CEntityAnimated& entity, const CFloatProperty* property)
{
    const void* value = entity.GetDynamicValue(*property);
    return value ? *static_cast<const float*>(value) : 0.0f;
}

}  // namespace

void AddCameFromProperties(CClassInfo& animatedClass)
{
    g_pMapProperty = new CStringProperty("Position/Came From Map", 0, sizeof(CStr), 3, "", nullptr);
    g_pMapProperty->AddAsDynamicProperty(&animatedClass, 0);
    g_pXProperty = NewPosition("Position/Came From Position X");
    g_pXProperty->AddAsDynamicProperty(&animatedClass, 0);
    g_pYProperty = NewPosition("Position/Came From Position Y");
    g_pYProperty->AddAsDynamicProperty(&animatedClass, 0);
}

SCameFrom GetCameFrom(const CEntityAnimated& entity)
{
    CEntityAnimated::GetStaticClassInfo();  // registers the properties
    SCameFrom record;
    record.m_Map = g_pMapProperty->GetValue(entity);
    record.m_fX = DynamicFloat(entity, g_pXProperty);
    record.m_fY = DynamicFloat(entity, g_pYProperty);
    return record;
}

void SetCameFrom(CEntityAnimated& entity, const SCameFrom& record)
{
    // Needed before the first use of the property pointers, which could still be null. The two
    // coordinates get their storage on the first write.
    CEntityAnimated::GetStaticClassInfo();
    g_pMapProperty->SetValue(entity, record.m_Map);
    *static_cast<float*>(entity.GetOrCreateDynamicValue(*g_pXProperty)) = record.m_fX;
    *static_cast<float*>(entity.GetOrCreateDynamicValue(*g_pYProperty)) = record.m_fY;
}
