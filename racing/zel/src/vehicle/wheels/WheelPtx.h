#pragma once
// vehWheelPtx: the dirt, dust, grass, leaves, smoke, snow and rocks a car's wheels throw. The
// ground under each wheel names up to two debris kinds: one thrown while the tyre slips hard
// enough, one while the suspension works far enough (and the tyre slips at all); "splash" is the
// car model's water spray and never thrown from here. Each car owns one; all cars share the
// eight kinds' birth rules, loaded once per level (LoadRules) and freed with it (FreeRules).
//
// The particle system registers with the level's particle manager, which moves and draws it.
// A missing texture leaves it without room: it then throws nothing. Fractions of a particle
// carry over from frame to frame per channel until a reset. Main thread only.

#include "racing/zel/src/particles/Particles.h"

class asBirthRule;
class phSurface;
class vehChassis;
class vehWheel;

class vehWheelPtx {
public:
    static constexpr int kKinds = 8;
    static constexpr int kSplash = 6;
    static constexpr int kChannels = 2;   // 0: tyre slip, 1: suspension travel
    static constexpr int kParticles = 128;
    static constexpr int kFrameTexels = 32;

    // Loads the kinds' rules from "tune/effects" unless loaded: "<kind>_<suffix>" first when a
    // suffix is given, else (or when that fails) "<kind>". Each rule is named after its kind.
    static void LoadRules(const char* suffix);
    // Frees the rules and puts the default texture name back to "ptx_wheel".
    static void FreeRules();
    // The kind's rule; null before LoadRules or for a kind outside 0..7.
    static asBirthRule* Rule(int kind);
    static const char* KindName(int kind);
    // The texture of cars initialised without one (cut to its buffer).
    static void SetDefaultTexture(const char* name);

    // The kind a wheel throws on a channel, or -1: the surface's kind for that channel when it is
    // 0..7 but not splash, and channel 0's threshold is at most the slip intensity, or channel
    // 1's at most the suspension travel (a fraction of its limit) while the tyre slips at all.
    static int KindToThrow(const phSurface& surface, int channel, float slipIntensity, float travel);
    // How hard a wheel throws, from its suspension force, static load, spring rate and bump
    // limit: 0.25 unloaded, 0.5 at the static load, 1 a full travel's force above it. Negative
    // when the load, rate or limit leave it undefined (zero, negative or not finite).
    static float Strength(float force, float load, float springRate, float limit);
    // Adds the amount to the carry and takes its whole particles out of it.
    static int TakeParticles(float& carry, float amount);

    vehWheelPtx();
    virtual ~vehWheelPtx() = default;
    vehWheelPtx(const vehWheelPtx&) = delete;
    vehWheelPtx& operator=(const vehWheelPtx&) = delete;

    // The texture by name, or the default one when null; it is cut into 32 x 32 frames.
    virtual void Init(vehChassis* chassis, const char* texture);
    virtual void Update();
    virtual void Reset();
    // Throws one wheel's particles of a kind on a channel; anything out of range is an error.
    void Blast(const vehWheel* wheel, int kind, int channel);

    const fxParticles& Particles() const { return m_particles; }
    float              Carry(int channel) const { return m_carry[channel]; }

private:
    void UpdateWheel(const vehWheel& wheel);

    vehChassis* m_chassis = nullptr;   // borrowed: the car owns both
    fxParticles m_particles;
    float       m_carry[kChannels] = {};
    bool        m_reportedStrength = false;
};
