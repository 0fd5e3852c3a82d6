#pragma once
// CGenericParticleSystemAI
//
// The particle system placed on map parts and added by scripts: publishes the system's state as
// properties and answers its queries from them (the emit point's offsets, the burst count it
// stops after, shots, turning with the part, sound by burst size). "Num Bursts To Stop After"
// 0 never stops. Old files' names of the cone, facing, trajectory, speed and age values load
// into their envelopes' start values; "Broadcaster" is read and dropped. Main thread only.

#include "rpg/ai/particles/ParticleSystemAI.h"

class CGenericParticleSystemAI : public CParticleSystemAI {
    DECLARE_CLASS_INFO(CGenericParticleSystemAI)

public:
    ~CGenericParticleSystemAI() override { DestroyOwnFields(); }

    // A fresh point start position replaces the one held; shots are off.
    void ResetToDefaults() override;
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    std::int32_t GetXOffset() const override { return m_nXOffset; }
    std::int32_t GetYOffset() const override { return m_nYOffset; }
    std::int32_t GetHeightOffset() const override { return m_nHeightOffset; }
    std::int32_t GetNumBurstsToStopAfter() const override { return m_nStopAfter; }
    bool         UsesParticleAsShot() const override { return m_bParticleAsShot != 0; }
    bool         OrientsToParentsRotation() const override { return m_bOrientToParent != 0; }
    bool         ChoosesSoundByBurst() const override { return m_bSoundByBurst != 0; }

    std::int32_t m_nXOffset = 0;         // "Position/X Offset"
    std::int32_t m_nYOffset = 0;         // "Position/Y Offset"
    std::int32_t m_nHeightOffset = 0;    // "Position/Height"
    std::int32_t m_nStopAfter = 0;       // "Num Bursts To Stop After"
    std::uint8_t m_bParticleAsShot = 0;  // "Particles/Use Particle As Shot"
    std::uint8_t m_bOrientToParent = 0;  // "Orient To Parent's Rotation"
    std::uint8_t m_bSoundByBurst = 0;    // "Sounds/Choose Sound Based On Burst"
};
