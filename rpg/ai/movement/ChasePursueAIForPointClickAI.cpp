/*
 * Registers a class of its own over CChasePursueAI, without further properties.
 */
#include "rpg/ai/movement/ChasePursueAIForPointClickAI.h"

IMPLEMENT_CLASS_INFO(CChasePursueAIForPointClickAI, CChasePursueAI, 1.0f)

void CChasePursueAIForPointClickAI::RegisterProperties(CClassInfo&) {}
