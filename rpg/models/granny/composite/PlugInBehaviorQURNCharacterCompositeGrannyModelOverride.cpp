/*
 * Hands the two inherited override arrays to BindArraysToSlotTypes while the class registers its
 * properties, and adds no property of its own.
 */
#include "rpg/models/granny/composite/PlugInBehaviorQURNCharacterCompositeGrannyModelOverride.h"

#include "rpg/models/granny/composite/BindSlotTypeArrays.h"

IMPLEMENT_CLASS_INFO(CPlugInBehaviorQURNCharacterCompositeGrannyModelOverride, CPlugInBehaviorGrannyModelOverride, 1.0f)

void CPlugInBehaviorQURNCharacterCompositeGrannyModelOverride::RegisterProperties(CClassInfo& info)
{
    BindArraysToSlotTypes(info, {"Legacy/Override Models", "Override Names"});
}
