/*
 * Answers the collision query that asks whether a part should be passed through. The other part's
 * flags are matched against the chosen categories, and pass-through is set when none matches.
 */
#include "rpg/ai/movement/SelectiveCollideAI.h"

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/properties/values/FlagsProperty.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CSelectiveCollideAI, CLayerPartAI, 1.0f)

void CSelectiveCollideAI::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("AI/Collisions");
    info.AddProperty(new CFlagsProperty("Collides with", MemberOffset(&CSelectiveCollideAI::m_nCollidesWith), 4, 1,
                                        &GetCategoryDefinitions(), "", nullptr));
}

bool CSelectiveCollideAI::HandleMessage(CLayerPart*, CMessage* message)
{
    // Other message types are left unhandled; the type id test is what makes the cast below valid.
    if (!message || message->m_nTypeId != CWasCollision_CheckIfShouldPassThrough_Message::TypeId()) return false;
    auto*       check = static_cast<CWasCollision_CheckIfShouldPassThrough_Message*>(message);
    // Masking with kCategoryBits keeps non-category flags from counting as a match. With the
    // default of 0, or with a null other part, nothing matches and the part passes through.
    const bool  stands = check->m_pOther && (check->m_pOther->GetFlags() & m_nCollidesWith & LayerPartFlags::kCategoryBits);
    if (!stands) check->SetPassThrough();
    // The query counts as handled even when the part stands firm.
    return true;
}
