#pragma once
// vlExhaust: the flames that shoot from a car's exhaust pipes while a nitro boost burns, and a
// trail of glowing dots behind each pipe. The car's render model owns one, registers its pipes
// (at most two, each with an optional flame model), starts it with each nitro charge, updates it
// once a frame and draws it with the car. Tune file "<car>.vlExhaust" in "tune/vehicle"; the
// constructor reads "allCars" and Setup the car's own. A file asking for more than 16 dots (or
// fewer than none) is clamped to 0..16.
//
// The slipstream turbo also keeps one for its exhaust glow: the glow it sets, the three smoke
// fields it registers in its own tune file, and the exhaust it follows (an opponent's follows
// the first player's).
//
// The owner (the car simulation) is borrowed and must outlive the exhaust; without one a
// boost's level falls to 0 once it is at most 1, and the pipes draw at the origin. The flame
// models and the glow texture hold one reference each. Jitter comes from the effects stream.
// Draw needs the current viewport and camera. Main thread only; Update and Draw allocate
// nothing.

#include "racing/zel/src/gfx/draw2d/Sprites.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/parse/FileIO.h"

#include <cstdint>

class datParser;
class gfxModel;
class gfxTexture;
class vehChassis;

class vlExhaust : public parFileIO {
public:
    static constexpr int kMaxDots = 16;
    static constexpr int kMaxPipes = 2;

    vlExhaust();
    ~vlExhaust() override;

    const char* GetDirectory() const override { return "tune/vehicle"; }
    const char* GetClassName() const override { return "vlExhaust"; }
    void        AddFields(datParser& parser) override;
    void        PostLoad() override;

    // Back to the defaults, then the car's own settings; the owner is kept.
    void Setup(vehChassis* owner, const char* name);
    // Takes one reference to `flame` (may be null: dots only); false (nothing added) beyond two.
    bool AddEmitter(const Matrix34& pipe, gfxModel* flame);
    void StartBoost(float duration, float level);
    // On a car with tail feathers, each drawn frame: the first flame turned in place to face
    // `left` and the others `right` (points in the car's frame), sized ((2 - t) / 2, (2 - t) / 2,
    // 1.5) and coloured 0.55 t in every channel by the throttle `t`, for this frame's drawing.
    void AimFlames(const Vector3& left, const Vector3& right, float throttle);
    // Pipe `i`'s flame on the car, as last aimed (or as registered).
    const Matrix34& Pipe(int i) const { return m_pipes[i < 0 || i >= m_pipeCount ? 0 : i]; }
    // Once a frame: the flame level and its smoothed scale, then the dots.
    void Update();
    void Draw();

    int            PipeCount() const { return m_pipeCount; }
    float          BoostTime() const { return m_boostTime; }
    float          Level() const { return m_level; }
    const Vector3& Scale() const { return m_scale; }
    const gfxSprite* Dots() const { return m_dots; }

    float   sm_rotRate;
    float   sm_glowSpacing;
    int     sm_numGlowDots;
    float   sm_glowStartSize;
    float   sm_glowEndSize;
    Vector4 sm_glowColorStart;
    float   sm_dotOffset;
    Vector4 colorMultiplier;   // red, green, blue, alpha
    bool    forced = false;

    // The slipstream turbo's side.
    void AddSmokeFields(datParser& parser);
    void ResetGlow();
    // Once a frame, after the turbo has set the glow; the reference may be null.
    void             Follow(const vlExhaust* reference) { m_reference = reference; }
    const vlExhaust* Reference() const { return m_reference; }

    float   glow = 0.0f;
    float   smokeSize = 1.0f;
    Vector4 smokeStartColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 smokeEndColor{1.0f, 1.0f, 1.0f, 0.0f};

private:
    void  Defaults();
    float Jitter() const;

    gfxTexture*   m_glowTexture = nullptr;   // one reference
    gfxSprite     m_dots[kMaxDots] = {};
    std::uint8_t  m_dotBytes[2 * kMaxDots] = {};   // rotation and atlas cell: always 0
    vehChassis*   m_owner = nullptr;              // borrowed
    std::uint16_t m_pipeCount = 0;
    gfxModel*     m_flames[kMaxPipes] = {};       // one reference each
    Matrix34      m_pipes[kMaxPipes];             // relative to the car, as drawn
    Matrix34      m_restPipes[kMaxPipes];         // relative to the car, as registered
    float         m_boostTime = 0.0f;
    float         m_level = 1.0f;
    Vector3       m_scale{0.0f, 0.0f, 0.0f};
    const vlExhaust* m_reference = nullptr;       // borrowed: for one frame
};
