/*
 * Builds and registers the two kinds of property that the flow actions share.
 */
#include "rpg/script/flow/FlowProperties.h"

#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/script/Action.h"

// CAction's class info is passed as the pointer's class, so fieldOffset must lead to a field
// holding a single CAction pointer.
void AddHeldActionProperty(CClassInfo& info, const char* name, std::uint32_t fieldOffset)
{
    info.AddProperty(new CObjectPointerProperty(name, fieldOffset, sizeof(CObject*), 1, CAction::GetStaticClassInfo(),
                                                nullptr, nullptr));
}

void AddFlagProperty(CClassInfo& info, const char* name, std::uint32_t fieldOffset, bool defaultValue)
{
    info.AddProperty(new CBoolProperty(name, fieldOffset, 1, 1, defaultValue, nullptr));
}
