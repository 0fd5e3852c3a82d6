#pragma once
// vlCarSmoke: a car's two smokes. Burnout smoke pours from the driven wheels' contact points
// while the car spins its wheels (and 0.034 s after), through a software-particle system of
// 128 particles from "tune/effects/burnout" that also drags nearby smoke along with the car.
// Turbo smoke trails are ribbons behind up to four emitter points (the car model's "smoke0" to
// "smoke3" locators), through rings of their recent world positions, fading from a start
// colour to an end colour as the trail level asks.
//
// The vehicle is borrowed and must outlive the smoke (Shutdown before it goes). The burnout
// system is kept by its checked id: once its manager is gone the smoke emits nothing and
// touches nothing, also when a later manager lists other systems. Without the particle
// manager there is no burnout smoke; a car without locators draws no trails; a trail
// length below 4 or a level below 0.01 draws nothing. Random turns come from the effects
// stream. Main thread only; Update and Draw allocate nothing.

#include "racing/vleffects/SwPtxManager.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class datParser;
class gfxModel;
class gfxTexture;
class swPtxSystem;
class vlCarSim;

class vlCarSmoke {
public:
    static constexpr int   kEmitters = 4;
    static constexpr int   kRing = 64;
    static constexpr float kBurnoutHold = 0.034f;

    vlCarSmoke() = default;
    ~vlCarSmoke();
    vlCarSmoke(const vlCarSmoke&) = delete;
    vlCarSmoke& operator=(const vlCarSmoke&) = delete;

    void Init(vlCarSim* vehicle);
    // The trail emitters from the car's locators and the turbo smoke models ("%s_smoke_turbocharge%d_H").
    void Setup(const char* carName);
    // False (nothing added) beyond four.
    bool AddEmitter(const Matrix34& emitter);
    // The tune fields "smokeSize", "smokeStartColor", "smokeEndColor" of the owner's file.
    void AddFields(datParser& parser);
    void SetLevel(float level);
    void Reset();
    void Update();
    void Draw();
    void Shutdown();

    float        Level() const { return m_level; }
    float        BurnoutTimer() const { return m_timer; }
    int          EmitterCount() const { return m_emitterCount; }
    // The burnout system; null without one or once its manager is gone.
    swPtxSystem* System() const { return vlSwPtxManager::Resolve(m_system); }
    // Pairs of burnout particles emitted so far.
    int          PairsEmitted() const { return m_pairs; }

    float   smokeSize = 0.2f;
    float   smokeStartColor[4] = {0.5f, 0.5f, 0.54f, 0.96f};
    float   smokeEndColor[4] = {0.0f, 0.0f, 0.46f, 0.2f};
    bool    forced = false;
    int     trailLength = 32;   // ring entries used per emitter, at most kRing

private:
    void EmitBurnout();

    float        m_remainder = 0.0f;
    float        m_timer = 0.0f;
    vlSwPtxManager::SystemId m_system = 0;   // the particle manager's
    Matrix34     m_emitters[kEmitters];
    int          m_emitterCount = 0;
    gfxTexture*  m_trailTexture = nullptr;   // one reference
    gfxTexture*  m_particleTexture = nullptr;   // one reference
    float        m_level = 0.0f;
    vlCarSim*    m_vehicle = nullptr;   // borrowed
    int          m_step = 0;
    int          m_write[kEmitters] = {};
    Vector3      m_ring[kEmitters][kRing] = {};
    float        m_phase = 0.0f;
    gfxModel*    m_models[kEmitters] = {};   // one reference each
    Vector3      m_modelLow[kEmitters] = {};
    int          m_modelCount = 0;
    int          m_pairs = 0;
};
