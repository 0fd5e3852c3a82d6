#pragma once
// CParticleSystemAI
//
// Emits bursts of particles from the part it is attached to (a torch, a fountain, a spell's
// impact point) while "Enabled": at a rate drawn afresh after every emitting step (the burst
// frequency plus or minus its variance), each burst making every particle kind's count of
// projectile entities. A particle starts where the start position puts it around the emit
// point, flies along a direction drawn in a cone whose size, facing and tilt are envelopes, at
// a speed and for a lifetime that are envelopes too, and carries a clone of its kind's particle
// AI. Particles belong to the map (or to the part in child mode) from the moment they are made:
// the system keeps no pointer to them.
//
// The subclass answers the seven queries emission depends on; this class answers 0 or false.
//
// Bad input: bursts owed per step, particles per kind per burst and particles per step are
// capped (kMaxBurstsPerStep, kMaxParticlesPerKind, kMaxParticlesPerStep); a rate or
// accumulator that is not finite makes no burst and the accumulator restarts at 0. A drawn speed of exactly 0 with a minimum travel distance lives
// 0.01 s instead of dividing by the speed. A kind whose model makes no projectile makes no
// particle. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/script/envelopes/Envelope.h"

#include <array>
#include <cstdint>

class CParticleInfo;
class CParticleStartPositionType;
struct SParticleCone;

class CParticleSystemAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CParticleSystemAI)

public:
    static constexpr std::int32_t kMaxBurstsPerStep = 64;
    static constexpr std::int32_t kMaxParticlesPerKind = 2000;
    static constexpr std::uint32_t kMaxParticlesPerStep = 4096;

    ~CParticleSystemAI() override { DestroyOwnFields(); }

    void ResetToDefaults() override;
    // Draws the rate and the accumulator's phase, counts bursts from 0, starts the envelopes and
    // the start position.
    void Begin(CLayerPart* part) override;
    // Advances the envelopes and emits what is due.
    void PreUpdate(CLayerPart* part, float timeStep) override;
    // "Particle System On" enables and begins; "Particle System Off" disables.
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    // The cones, the emit point's cross and height mark, then the start position's marks.
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    virtual std::int32_t GetXOffset() const { return 0; }
    virtual std::int32_t GetYOffset() const { return 0; }
    virtual std::int32_t GetHeightOffset() const { return 0; }
    virtual std::int32_t GetNumBurstsToStopAfter() const { return 0; }
    virtual bool         UsesParticleAsShot() const { return false; }
    virtual bool         OrientsToParentsRotation() const { return false; }
    virtual bool         ChoosesSoundByBurst() const { return false; }

    // The emit point (map x, y, height) for the face angle; `ignoreChildMode` always measures
    // from the map's origin.
    void GetEmitPoint(CLayerPart* part, float faceDegrees, bool ignoreChildMode, float out[3]) const;
    // The cone the system emits in now, turned with the part when it orients to it.
    SParticleCone GetCone(CLayerPart* part) const;
    // The sound index chosen by the burst's size: count × actual / (maximum + 1).
    static std::uint32_t SoundIndexForBurst(std::uint32_t sounds, std::uint32_t actual, std::uint32_t maximum);
    // The message types, registered on first use.
    static std::uint32_t OnTypeId();
    static std::uint32_t OffTypeId();

    std::int32_t GetBurstsEmitted() const { return m_nBurstsEmitted; }
    bool         IsEnabled() const { return m_bEnabled != 0; }

    CConeAngleEnvelope   m_OuterConeAngle;         // "Outer Cone Angle"
    CConeAngleEnvelope   m_InnerConeAngle;         // "Inner Cone Angle"
    CFacingAngleEnvelope m_FaceAngle;              // "Face Angle"
    CTrajectoryEnvelope  m_ConeTrajectory;         // "Cone Trajectory"
    float                m_fBurstFrequency = 1.0f; // "Burst Frequency"
    float                m_fBurstVariance = 0.0f;  // "Burst Frequency Variance"
    CSpeedEnvelope       m_Speed;                  // "Particles Params/Speed"
    float                m_fSpeedVariance = 0.0f;  // "Particles Params/Speed Variance"
    CTimeEnvelope        m_Lifetime;               // "Particles Params/Age"
    float                m_fLifetimeVariance = 0.0f;       // "Particles Params/Age Variance"
    float                m_fMaxTravel = 999999.0f;         // "Particles Params/Max Travel Distance"
    float                m_fMinTravel = 0.0f;              // "Particles Params/Min Travel Distance"
    float                m_fAccumulator = 1.0f;            // "NumBursts"
    float                m_fCurrentFrequency = 0.0f;       // "CurFrequency"
    std::uint8_t         m_bMakeChild = 0;                 // "Particles/Make Child of Generator"
    std::uint8_t         m_bLimitToFirstCollision = 0;     // "Particles/Limit Duration To First Collision"
    std::uint8_t         m_bEnabled = 1;                   // "Enabled"
    std::int32_t         m_nBurstsEmitted = 0;
    CParticleStartPositionType* m_pStartPosition = nullptr;  // "Start Point Type", owned
    CObject**            m_ppKinds = nullptr;              // "Particles/Particles", owned CParticleInfo
    std::uint32_t        m_nKinds = 0;
    std::uint32_t        m_nKindsCapacity = 0;
    std::uint32_t*       m_pSounds = nullptr;              // "Sounds/Sounds", sound list entries
    std::uint32_t        m_nSounds = 0;
    std::uint32_t        m_nSoundsCapacity = 0;

private:
    struct SEmission;

    void DrawFrequency();
    // The six envelopes in field order.
    std::array<CEnvelope*, 6> Envelopes();
    void EmitBursts(CLayerPart* part, std::int32_t bursts);
    void EmitParticle(SEmission& emission, const CParticleInfo& kind);
    void PlayBurstSound(CLayerPart* part, const float emitPoint[3], std::uint32_t actual, std::uint32_t maximum);
};
