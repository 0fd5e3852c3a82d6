/*
 * Registers the specifier's two texts, its action and its highlight time as properties, and
 * replaces the owned action on request.
 */
#include "rpg/content/AIInteractionKind.h"

#include "rpg/core/properties/FloatProperty.h"
#include "rpg/core/properties/ObjectPointerProperty.h"
#include "rpg/core/properties/StringProperty.h"
#include "rpg/script/Action.h"

IMPLEMENT_CLASS_INFO(CAIInteractionSpecifier, CLayerPartAI, 1.0f)

void CAIInteractionSpecifier::RegisterProperties(CClassInfo& info)
{
    using C = CAIInteractionSpecifier;
    // This default exists only here; the member's declaration gives no starting text.
    info.AddProperty(new CStringProperty("Interaction Type", MemberOffset(&C::m_InteractionType), sizeof(CStr), 1,
                                         "GetCloseThenTrigger", nullptr));
    info.AddProperty(new CObjectPointerProperty("Action", MemberOffset(&C::m_pAction), sizeof(CObject*), 1,
                                                CAction::GetStaticClassInfo(), nullptr, nullptr));
    // The default is 0 and the range 0 to 1.0e9.
    info.AddProperty(new CFloatProperty("Highlight Self Time", MemberOffset(&C::m_fHighlightSelfTime), 4, 1, 0.0f,
                                        nullptr, 0.0f, 1.0e9f));
    info.AddProperty(new CStringProperty("Interaction Filter", MemberOffset(&C::m_InteractionFilter), sizeof(CStr), 1,
                                         "", nullptr));
}

// The specifier owns the action, so the one it held is deleted here. A null argument just leaves
// it without an action.
void CAIInteractionSpecifier::SetAction(CAction* action)
{
    delete m_pAction;
    m_pAction = action;
}
