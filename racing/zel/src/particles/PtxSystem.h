#pragma once
// swPtxSystem: a particle system of one birth rule with a fixed pool of particles, emitting at
// the rule's rate by itself or in bursts through Emit. Particles live on a doubly linked live
// list and return to a free list when they die, linked by 16-bit indices inside the group, so a
// system never allocates after Init.
//
// The system holds one counted reference to its rule, taken by Init and given back by the
// destructor. A system without a rule emits, updates and draws nothing. Capacities are bounded
// by the 16-bit links (at most kMaxCapacity). Owners set `position` and `velocity` before
// emitting; particles are born there and inherit the velocity. Main thread only.

#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/particles/PtxEmitter.h"

#include <cstdint>
#include <memory>

class swPtxBirthRule;
class vlRandom;
class Matrix34;

struct swPtxParticle {
    std::uint16_t next = 0xFFFF, previous = 0xFFFF;
    Vector3       position{0, 0, 0};
    Vector3       velocity{0, 0, 0};
    float         lifeRate = 1.0f;
    float         lifeFraction = 0.0f;
    float         spin = 0.0f;
    std::uint8_t  frame = 0;
};

// capacity + 2 particles: 0 heads the free list, 1 the live list.
class swPtxGroup {
public:
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr int kFree = 0, kLive = 1;

    void Init(int capacity);
    int  Capacity() const { return m_capacity; }
    swPtxParticle& operator[](int i) { return m_particles[i]; }

    void Unlink(int i);
    void LinkFront(int head, int i);

private:
    std::unique_ptr<swPtxParticle[]> m_particles;
    int m_capacity = 0;
};

class swPtxSystem : public swPtxEmitter {
public:
    static constexpr int kMaxCapacity = 0xFFFF - 2;

    swPtxSystem() = default;
    ~swPtxSystem() override;
    swPtxSystem(const swPtxSystem&) = delete;
    swPtxSystem& operator=(const swPtxSystem&) = delete;

    // Takes the rule; a capacity of 0 means the rule's NumInitialParticles (written back).
    void Init(const char* ruleName, int capacity);

    virtual void Emit(int count);
    virtual void EmitOriented(int count, const Matrix34& orientation);
    void Update() override;
    void Draw() override;
    void KillAll() override;

    // The pool particle of index i (2..capacity + 1 hold particles).
    swPtxParticle& GetParticle(int i) { return m_group[i]; }
    int  LiveCount() const { return m_live; }
    int  Capacity() const { return m_group.Capacity(); }
    swPtxBirthRule* Rule() const { return m_rule; }
    void SetMaxLive(int maximum);

    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};

private:
    int Front(int head) { return m_group[head].next; }

    swPtxGroup      m_group;
    swPtxBirthRule* m_rule = nullptr;   // one counted reference
    std::uint16_t   m_live = 0;
    std::uint16_t   m_maxLive = 0xFFFF;
    float           m_remainder = 1.0f;
};

// One particle's birth from `rule` at `origin` (life, position, velocity, spin, frame, in the
// order the draws are taken); `inherited` is added to the velocity.
void swPtxBirth(const swPtxBirthRule& rule, vlRandom& random, const Vector3& origin, const Vector3& inherited,
                Vector3& position, Vector3& velocity, float& lifeRate, float& spin, std::uint8_t& frame);

// Turns a rule's PositionVar, Velocity and VelocityVar by a matrix's 3x3 part for its lifetime.
class swPtxOrientedRule {
public:
    swPtxOrientedRule(swPtxBirthRule& rule, const Matrix34& orientation);
    ~swPtxOrientedRule();
    swPtxOrientedRule(const swPtxOrientedRule&) = delete;
    swPtxOrientedRule& operator=(const swPtxOrientedRule&) = delete;

private:
    swPtxBirthRule& m_rule;
    Vector3 m_positionVar, m_velocity, m_velocityVar;
};

// The quad angle of a particle: life-table step of -(spin x life x 128), wrapped into 0..127.
int swPtxAngleStep(float spin, float lifeFraction, bool truncate);
