/*
 * Registers the abstract model plug-in class, with no properties.
 */
#include "rpg/ai/plugins/objects/PluginForCModel.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CPluginForCModel, CObject, 1.0f)

void CPluginForCModel::RegisterProperties(CClassInfo&) {}
