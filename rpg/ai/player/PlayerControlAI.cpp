#include "rpg/ai/player/PlayerControlAI.h"

IMPLEMENT_CLASS_INFO(CPlayerControlAI, CLayerPartAI, 1.0f)

void CPlayerControlAI::RegisterProperties(CClassInfo&) {}
