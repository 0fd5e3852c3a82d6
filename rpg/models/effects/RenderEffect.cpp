/*
 * Supplies the class information of two abstract bases, neither of which registers properties of
 * its own.
 */
#include "rpg/models/effects/RenderEffect.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CRenderEffect, CObject, 1.0f)

void CRenderEffect::RegisterProperties(CClassInfo&) {}

IMPLEMENT_ABSTRACT_CLASS_INFO(CRenderEffectBehavior, CEntityBehavior, 1.0f)

void CRenderEffectBehavior::RegisterProperties(CClassInfo&) {}
