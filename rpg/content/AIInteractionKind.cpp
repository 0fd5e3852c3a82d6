#include "rpg/content/AIInteractionKind.h"

#include "rpg/core/properties/StringProperty.h"

IMPLEMENT_CLASS_INFO(CAIInteractionSpecifier, CLayerPartAI, 1.0f)

void CAIInteractionSpecifier::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CStringProperty("Interaction Filter", MemberOffset(&CAIInteractionSpecifier::m_InteractionFilter),
                                         sizeof(CStr), 1, "", nullptr));
}
