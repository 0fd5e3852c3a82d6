/*
 * Forwards Begin and Update to an embedded idle behaviour after converting the part to an animated
 * entity.
 */
#include "rpg/ai/base/control/IdleAI.h"

#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

IMPLEMENT_CLASS_INFO(CIdleAI, CLayerPartAI, 1.0f)

void CIdleAI::RegisterProperties(CClassInfo& info)
{
    // The alias lets the class be found under this second name too.
    info.AddAlias("CStandGuardPatrolAI");
    info.AddProperty(new CEmbeddedObjectProperty("Debug/Idle Behavior", MemberOffset(&CIdleAI::m_Idle),
                                                 sizeof(CEntityBehaviorIdle), 3,
                                                 CEntityBehaviorIdle::GetStaticClassInfo()));
}

void CIdleAI::Begin(CLayerPart* part)
{
    // The conversion gives null for a part that is not an animated entity, and the behaviour is
    // then left untouched.
    if (CEntityAnimated* entity = AsAnimatedEntity(part)) m_Idle.Begin(entity);
}

void CIdleAI::Update(CLayerPart* part, float timeStep)
{
    // Converted anew at each update, so no entity pointer is kept between calls.
    if (CEntityAnimated* entity = AsAnimatedEntity(part)) m_Idle.Update(timeStep, entity);
}
