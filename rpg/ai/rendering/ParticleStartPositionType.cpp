#include "rpg/ai/rendering/ParticleStartPositionType.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CParticleStartPositionType, CObject, 1.0f)

void CParticleStartPositionType::RegisterProperties(CClassInfo&) {}
