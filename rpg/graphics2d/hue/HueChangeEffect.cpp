#include "rpg/graphics2d/hue/HueChangeEffect.h"

IMPLEMENT_CLASS_INFO(CHueChangeEffect, CRenderEffect, 1.0f)

void CHueChangeEffect::RegisterProperties(CClassInfo&) {}
