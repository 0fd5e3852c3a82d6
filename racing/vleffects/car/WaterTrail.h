#pragma once
// The water effects each car owns. vlWaterTrail sprays particles along the car's last four
// emission matrices while its wheel is on water (two per car); vlWaterRipple keeps a ring of 32
// growing, fading ripples dropped as the car moves. Trails emit through a particle system of
// the software-particle manager, kept by its checked id: without a manager (no city loaded),
// with its list full or once the manager is gone they record their history and emit nothing.
// Main thread only; Update allocates nothing.

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/parse/FileIO.h"

#include <cstdint>

class gfxTexture;
class swPtxSystem;

class vlWaterTrail {
public:
    static constexpr int kHistory = 4;

    vlWaterTrail();
    virtual ~vlWaterTrail();
    vlWaterTrail(const vlWaterTrail&) = delete;
    vlWaterTrail& operator=(const vlWaterTrail&) = delete;

    virtual void Draw() {}
    // Records `matrix`; while `spawn`, emits 4 x (2f, carried over) particles oriented along the
    // history, with the rule's velocities scaled by the intensity f (0..1).
    virtual void Update(const Matrix34& matrix, bool spawn, float intensity);

    // The trail's particle system, while its manager lists it.
    swPtxSystem* System() const;

private:
    std::uint32_t m_system = 0;   // checked id of the manager's system
    Matrix34     m_matrices[kHistory];
    Vector3      m_positions[kHistory];
    int          m_written = 0;        // history slots ever written (at most kHistory)
    int          m_ring = 0;
    float        m_remainder = 0.0f;
};

// The ripples' fixed parameters.
class vlWaterFxParams : public parFileIO {
public:
    const char* GetClassName() const override { return "vlWaterFxParams"; }

    float   startSize = 1.0f;
    float   growth = 3.0f;                   // per second
    Vector4 colour{1, 1, 1, 1};
    Vector4 colourChange{0, 0, 0, -1};       // per second
};

class vlWaterRipple {
public:
    static constexpr int kRipples = 32;
    static constexpr float kMaxSize = 3.0f;

    vlWaterRipple();
    ~vlWaterRipple();
    vlWaterRipple(const vlWaterRipple&) = delete;
    vlWaterRipple& operator=(const vlWaterRipple&) = delete;

    // Drops a ripple when the car moved more than 0.5 units since the newest, then grows and
    // fades them all by the frame's step.
    void Update(const Matrix34& matrix, bool spawn, float intensity);

    const Vector3& Position(int i) const { return m_positions[i]; }
    const Vector4& Direction(int i) const { return m_directions[i]; }
    const Vector4& Colour(int i) const { return m_colours[i]; }
    int Ring() const { return m_ring; }

private:
    gfxTexture*     m_texture = nullptr;
    vlWaterFxParams m_params;
    Vector3         m_positions[kRipples] = {};
    Vector4         m_directions[kRipples] = {};
    Vector4         m_colours[kRipples] = {};
    int             m_ring = 0;
};
