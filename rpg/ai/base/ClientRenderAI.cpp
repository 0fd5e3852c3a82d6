/*
 * Registers an abstract class that sets a category and adds no properties.
 */
#include "rpg/ai/base/ClientRenderAI.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CClientRenderAI, CObject, 1.0f)

void CClientRenderAI::RegisterProperties(CClassInfo& info) { info.SetCategory("ClientRenderAI"); }
