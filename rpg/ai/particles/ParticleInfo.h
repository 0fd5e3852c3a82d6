#pragma once
// CParticleInfo
//
// One kind of particle a particle system makes in every burst: "Num Particles" plus or minus
// "Num Particles Variance" entities of "Model", each carrying a clone of "AI" (none: the
// particle only flies), animated and colliding as the switches say.
//
// Contract: owns its AI template; resetting to defaults deletes it (a reset that only forgot
// the pointer would leak the template). Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CParticleAI;

class CParticleInfo : public CObject {
    DECLARE_CLASS_INFO(CParticleInfo)

public:
    ~CParticleInfo() override { DestroyOwnFields(); }

    std::uint32_t m_nModel = 0;             // "Model"
    CParticleAI*  m_pAI = nullptr;          // "AI", owned
    std::uint8_t  m_bAnimated = 0;          // "Animated"
    std::uint8_t  m_bObeySequenceFps = 0;   // "Obey Sequence FPS"
    std::uint8_t  m_bTriesToCollide = 0;    // "Tries To Collide"
    std::uint8_t  m_bCollidable = 0;        // "Collidable"
    std::int32_t  m_nParticles = 1;         // "Num Particles"
    std::int32_t  m_nVariance = 0;          // "Num Particles Variance"
};
