/*
 * Fetches the dynamic value kept under the comment property and hands it out as a string.
 */
#include "rpg/core/ObjectComment.h"

#include "rpg/core/Object.h"
#include "rpg/core/StringProperty.h"

const CStr* FindObjectComment(CObject& object)
{
    return static_cast<const CStr*>(object.GetDynamicValue(GetCommentProperty()));
}
