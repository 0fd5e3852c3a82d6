/*
 * Passes the inherited render list and attachments to BindArraysToSlotTypes together, so one slot
 * type index serves for both arrays.
 */
#include "rpg/models/granny/composite/QURNCharacterCompositeGrannyPluginForCModel.h"

#include "rpg/models/granny/composite/BindSlotTypeArrays.h"

IMPLEMENT_CLASS_INFO(CQURNCharacterCompositeGrannyPluginForCModel, CGrannyPluginForCModel, 3.0f)

void CQURNCharacterCompositeGrannyPluginForCModel::RegisterProperties(CClassInfo& info)
{
    BindArraysToSlotTypes(info, {"Render/Render List", "Attachments/Attachments"});
}
