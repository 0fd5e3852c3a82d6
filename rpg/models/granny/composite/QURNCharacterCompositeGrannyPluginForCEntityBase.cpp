/*
 * Passes the inherited array of override names to BindArraysToSlotTypes during registration;
 * storage and look-up stay with the parent class.
 */
#include "rpg/models/granny/composite/QURNCharacterCompositeGrannyPluginForCEntityBase.h"

#include "rpg/models/granny/composite/BindSlotTypeArrays.h"

IMPLEMENT_CLASS_INFO(CQURNCharacterCompositeGrannyPluginForCEntityBase, CGrannyPluginForCEntityBase, 1.0f)

void CQURNCharacterCompositeGrannyPluginForCEntityBase::RegisterProperties(CClassInfo& info)
{
    BindArraysToSlotTypes(info, {"Override Models/Override Model Names"});
}
