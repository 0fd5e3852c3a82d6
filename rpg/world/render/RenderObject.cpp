/*
 * Gives the abstract render object base its class information, with no properties.
 */
#include "rpg/world/render/RenderObject.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CRenderObjectBase, CObject, 1.0f)

void CRenderObjectBase::RegisterProperties(CClassInfo&) {}
