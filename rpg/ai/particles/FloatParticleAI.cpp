/*
 * Adds no properties; the particle's behaviour comes entirely from CParticleAI.
 */
#include "rpg/ai/particles/FloatParticleAI.h"

IMPLEMENT_CLASS_INFO(CFloatParticleAI, CParticleAI, 2.0f)

void CFloatParticleAI::RegisterProperties(CClassInfo&) {}
