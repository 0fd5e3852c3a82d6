#include "rpg/ai/player/PointClickAI.h"

IMPLEMENT_CLASS_INFO(CPointClickAI, CSkeletonAI, 1.0f)

void CPointClickAI::RegisterProperties(CClassInfo&) {}
