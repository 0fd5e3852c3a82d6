/*
 * Reads the comment by using the shared comment property as the dynamic-value key.
 */
#include "rpg/core/objects/resources/ObjectComment.h"

#include "rpg/core/objects/Object.h"
#include "rpg/core/properties/values/StringProperty.h"

const CStr* FindObjectComment(CObject& object)
{
    return static_cast<const CStr*>(object.GetDynamicValue(GetCommentProperty()));
}
