#pragma once
// CFloatParticleAI
//
// A particle that flies straight on with its velocity and animates as every particle does.
// Main thread only.

#include "rpg/ai/particles/ParticleAI.h"

class CFloatParticleAI : public CParticleAI {
    DECLARE_CLASS_INFO(CFloatParticleAI)

public:
    ~CFloatParticleAI() override { DestroyOwnFields(); }
};
