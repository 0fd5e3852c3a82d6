#pragma once
// The car's render model: it keeps the flags the factory gives it, the headlights' switch and
// the damage that the damage part writes besides the model type's panels (the two headlights'
// states, the damaged side and the burnt look), and its two headlights: lamps tuned from "tune/vehicle/default.vlSpotlight" and then
// the car's own "<car>.vlSpotlight", placed at the car's "hlight0" and "hlight1" locators with
// the shared cone "vp_shared_headlight" (a car without a locator keeps that lamp at its origin,
// without a cone). Its exhaust flames burn at the car's "flame0" and "flame1" locators with the
// car's "%s_flame0_h" and "%s_flame1_h" models.
//
// Each car model owns a model type of its own (vlCarModelType, made through the shared
// vlCarModelTypeList) and is drawn by it in the city's car passes (vlCarModelPass): pass 1
// chooses the level of detail for the frame (by distance, level 0 throughout a replay), at
// level 0 mirrors the low body in the ground and lays glow sprites over its lamps (vlGlow),
// pass 16 lays its ground shadow and casts its shadow from the two city lights nearest to it,
// pass 32 runs its particle effects (vlCarEffects) and draws the body, wheels, panels and light
// parts of that level under the viewed player's headlight and the cube-map reflection, and its
// missile in flight, pass 64 the glows of its lit lamps, police lights and missile and its
// exhaust flames (none once it exploded), pass 256 queues its first headlight's cone while the headlights are on and
// cannot be projected. A car farther than 500 m from the camera, or outside the view (but
// for pass 256), is skipped; in stealth only its own player's view draws its glows, flames and
// cone.
// The race draws a spinning icon over the cars that need one, with a name label under it in the
// "popup" font (DrawIcon). Each update finds the ground under the car, flies its missile
// (FireMissile) and swings its trunk lid; its gun fires one shot a call (FireGun). Its tune file "tune/vehicle/<car>.vehModel" gives the
// suspension limits that the wheel drawing keeps the wheels within, the lightning's colours and
// forks and the floating icon's placement. The car owns it. Main
// thread only.

#include <cstdint>
#include <memory>

#include "racing/vlcar/model/CarEffects.h"
#include "racing/vlcar/model/CarModelType.h"
#include "racing/vleffects/car/Exhaust.h"
#include "racing/vleffects/lights/Spotlight.h"
#include "racing/vleffects/shadows/Shadow.h"
#include "racing/zel/src/vehicle/PartRoots.h"

class vlCarSim;
class txtFontTex;
class sndControl3D;

class vlCarModel : public vehModel, public vlCullable {
public:
    // Beyond this distance from the camera a car is not drawn.
    static constexpr float kDrawRange = 500.0f;
    // Every car is drawn as if it were this far from its centre.
    static constexpr float kRadius = 4.0f;

    // The shadow's box until the model's own geometry gives it; the lamps' shared settings; a
    // reference to the shared list of model types.
    vlCarModel();

    ~vlCarModel() override;

    // The lamps, the exhaust, the model type (with the damaged panels when `damage`, the high
    // levels of detail when `highLods`) and the tune file after the car `name` driven by `sim`
    // (borrowed; it outlives the model); from then on the car is drawn in the car passes.
    void Setup(vlCarSim* sim, const char* name, bool damage = true, bool highLods = true);
    // Back on the road: every light flag set, out of stealth, no missile flying (none explodes),
    // every particle of its effects gone.
    void Reset() override;
    // The car was taken out of the race: its type no longer draws it.
    void StopDrawing() { m_type->RemoveModel(*this); }
    void AddFields(datParser& parser) override;
    void PostLoad() override;
    // The panels fly off or land by their states, the exhaust flames burn, the ground under the
    // car is found, the missile flies and the trunk lid swings.
    void Update() override;
    // The exhaust flames and glow dots, when the car has pipes.
    void DrawFlames() { m_exhaust.Draw(); }
    bool HasFlames() const { return m_exhaust.PipeCount() > 0; }
    void StartFlames(float time, float size) { m_exhaust.StartBoost(time, size); }
    const vlExhaust& Exhaust() const { return m_exhaust; }
    // The icons that float over a car: the opponent sign, the checkpoint flag and the bomb.
    enum IconKind { kIconOpponent, kIconFlag, kIconBomb, kIconKinds };
    // The icon of `kind` spinning above the car in the colours of entry `entry` (0 to 4) of the
    // shared icon settings, pulsing towards the flag colour (`pulse`) or flashing (`flash`),
    // fading with distance; the opponent sign with rays from above to its outline. Then, with a
    // player's view being drawn, `label` (may be null) under it. Nothing while the icon is not
    // visible, the shared icons are not loaded, or the outline seen from above the car has no
    // edge; an entry or kind out of range draws nothing. `force` draws it whatever the race's
    // overlays show (the shell does not hide them yet).
    void DrawIcon(int entry, int kind, const std::uint16_t* label, bool pulse, bool flash, bool force);
    // `label` on screen under the point 2.2 m above `position`, in entry `entry`'s icon colour,
    // sized by distance and screen width and faded out near and far (vlCarLabelLook).
    void DrawLabel(int entry, const Vector3& position, const std::uint16_t* label);
    // The car's missile: from 2 m ahead of the car and 1 m above it, forward at 40 m/s over the
    // car's speed, sinking when fired nose up (`backwards` only turns it round). It flies 3 s,
    // or until its path meets something, and then explodes with a 24000 force field 5 m below
    // it. Ignored while one flies, and when the car's matrix or speed is not finite.
    void FireMissile(bool backwards);
    // One shot of the car's gun from its roof, 300 m forward (back when `backwards`), scattered
    // by up to 0.025 rad each way: what it hits (never the car itself) throws sparks, now and
    // then debris, is pushed, and a racing car hit is damaged and heard; a grey tracer leaves
    // the muzzle. Nothing when the car's matrix or velocity is not finite.
    void FireGun(bool backwards);
    struct Missile {
        bool     flying = false;
        bool     hit = false;   // its path met something this flight
        float    timer = 0.0f;   // seconds to its explosion
        float    drop = 0.0f;   // how steeply it was fired down (its back axis' height)
        Matrix34 matrix{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
        Vector3  velocity{0.0f, 0.0f, 0.0f};
    };
    const Missile& GetMissile() const { return m_missile; }
    // The car's frame on the ground under it, and how far down the probe found it: 0 at 0.5 m
    // above the car, 1 at 3 m below it or with no ground there (the frame then lies at -10000).
    const Matrix34& GroundMatrix() const { return m_groundMatrix; }
    float           GroundFraction() const { return m_groundFraction; }
    // The trunk lid's opening in degrees (0 shut, at most 40); shown only on a damaged trunk.
    float           TrunkAngle() const { return m_trunkAngle; }
    // Panel `panel` as drawn, in the world: on the car, or in flight; a damaged trunk (panel
    // 9) opened on its hinge (its first axis) by the lid's angle.
    Matrix34        PanelPlacement(int panel) const;
    // The trunk lid's panel.
    static constexpr int kTrunkPanel = 9;
    // Every panel whole and back on the car, headlights whole, no damage shown.
    void RepairPanels()
    {
        m_type->RepairPanels();
        headlightState[0] = headlightState[1] = 0;
        damageSide = -1;
        burnt = false;
    }
    // Medium damage on one side (0 the negative x side, 1 the other).
    void ShowDamage(int side) { damageSide = side; }
    // The headlight button: each new press switches the lights.
    void SetHeadlightButton(bool held)
    {
        if (held && !m_headlightHeld)
            SetHeadlights(!headlights);
        m_headlightHeld = held;
    }
    // Both lamps on or off; switching them on from off also switches the cop lights.
    void SetHeadlights(bool on)
    {
        if (on && !headlights)
            copLightsOn = !copLightsOn;
        headlights = on;
    }
    // Sets (on) or clears the bits of the light flags.
    void SetLightFlag(std::uint16_t bits, bool on)
    {
        lightFlags = static_cast<std::uint16_t>(on ? lightFlags | bits : lightFlags & ~bits);
    }

    // 0 hides the car in every view.
    std::int16_t visible = 1;
    // 0 hides the car, and its shadow, in its own player's view (the point-of-view camera sits
    // inside it).
    std::int16_t visibleToOwnPlayer = 1;

    // One car pass (vlCarModelPass) in the current view.
    void           Draw(int pass) override;
    // The car's position; null matrix: the origin.
    const Vector3& GetPosition() const override;
    const Vector3& GetCenter() const override { return GetPosition(); }
    float          GetRadius() const override { return kRadius; }
    // The level of detail (0 finest to 3) for a camera at `camera`: 0 throughout a replay's
    // playback; else by the distance from the car's sphere against the simulation's Medium_Lod
    // (kept in the nearer level), Low_Lod and Very_Low_Lod (kept in the farther one).
    int            ChooseLod(const Vector3& camera) const;
    int            Lod() const { return m_lod; }
    // The wheel `wheel` of the simulation as level `level` draws it, in the world: kept within
    // the suspension limit, spun by its roll at levels 0 and 1, and turned about its up axis by
    // pi when it is a right wheel (odd) of a four-wheeled car.
    Matrix34       WheelPlacement(int wheel, int level) const;

    // How hot the brake discs glow, 0 to 1; each drawn frame braking above 10 m/s heats them by
    // 0.012 of the brake, else they cool by 0.0012 above 5 m/s and by 0.005 below. At level 0
    // the discs glow from the light at the car towards orange by sin(heat x pi / 2).
    float        BrakeHeat() const { return m_brakeHeat; }
    static float NextBrakeHeat(float heat, float brake, float speed);

    // The paint the car shows: 0 its own, else a variant of its model type's paint, drawn at
    // random on setup among all but the last when there are several.
    int paintVariant = 0;

    // Tune values: how far a front (rear) wheel may rise into the body as drawn; 0 leaves it
    // where the simulation puts it.
    float SuspensionLimitFront = 0.0f;
    float SuspensionLimitRear = 0.0f;
    // Tune values of the lightning that strikes the car, read and kept.
    Vector4 m_lightningStartColor{0.25f, 0.25f, 0.25f, 0.5f};
    Vector4 m_lightningEndColor{0.0f, 0.0f, 0.0f, 0.0f};
    int     m_lightningDetailLevel = 5;
    int     m_lightningNumberOfForks = 3;
    bool    m_lightningForkShape = false;
    // Tune values of the icon floating over the car: its height above the car, its size and
    // the height its outline's rays start from.
    float m_iconHeight = 1.0f;
    float m_iconScale = 1.0f;
    float m_iconStartHeight = 1.0f;
    // The bracket of reflecting parts: depth writes on, the headlight projection for car bodies
    // and the fresnel cube-map reflection; EndEnvMap ends both and puts back the alpha-blend,
    // depth-write and blend-preset states that BeginEnvMap found.
    void BeginEnvMap();
    void EndEnvMap();

    // The car's particle effects; none before Setup.
    const vlCarEffects* Effects() const { return m_effects.get(); }

    // The parts the car is drawn with and its breakable panels' states.
    const vlCarModelType& Type() const { return *m_type; }
    vlCarModelType&       Type() { return *m_type; }

    // Lamp 0 is the one projected in its player's view.
    const vlSpotlight& Headlight(int i) const { return m_headlights[i & 1]; }
    vlSpotlight&       Headlight(int i) { return m_headlights[i & 1]; }

    bool headlights = false;
    bool copLightsOn = false;
    // The police lights' flash runs from -1 up past the last light and starts again; the one it
    // is at is lit. The turning lights' frames on the car, from the model type's.
    float    copLightPhase = 0.0f;
    Matrix34 copLightMatrices[4];
    // The headlights' glows the light flags light among `glows`: bit 0 lights the first half
    // from the first glow, bit 1 half of them more; without bit 0 the run starts at the second.
    struct LitRun {
        int first = 0, count = 0;
    };
    static LitRun LitHeadlights(int glows, std::uint16_t flags);
    // The inputs as the feathers, air brakes and flames follow them, each drawn frame: the
    // throttle and the steering at 5 a second, the brake at 3.
    float FollowedThrottle() const { return m_throttle; }
    float FollowedSteering() const { return m_steering; }
    float FollowedBrake() const { return m_brake; }
    // Where the feathers point and how far the air brakes open for the followed throttle,
    // steering and brake: the left flap by twice the brake or the left steering, whichever is
    // more, the right by the brake or the right steering, each within -1 .. 1; the aim points
    // in the car's frame (0.5 s -/+ 0.319, 0.721, 3.111 (2 - throttle)).
    struct FeatherPose {
        float   openings[2] = {};   // left, right
        Vector3 aims[2];            // left, right
    };
    static FeatherPose PoseFeathers(float throttle, float steering, float brake);
    // How bright the brake lights are, 0 to 1.
    float    BrakeLights() const { return m_brakeLights; }
    // Bit 0 lights the first half of the headlight glows, bit 1 the second; the police mark
    // their chase with 1024 and 2048, which drawing ignores.
    static constexpr std::uint16_t kAllLights = 15;
    std::uint16_t lightFlags = 0;
    // "Stealth": the body, lights and glows are not drawn, nor the floating power-up icon.
    bool stealth = false;
    bool iconVisible = true;
    // The car's body may show mirrored in the ground under it.
    bool reflectionEnabled = true;

    std::int32_t headlightState[2] = {};   // 0 whole, 1 damaged, 2 broken
    int          damageSide = -1;
    bool         burnt = false;

private:
    // Whether the view being drawn is that of the player driving this car.
    bool IsOwnCar() const;
    void DrawShadows(bool own);
    void DrawGroundShadow();
    // The low body mirrored in the ground under the car while every wheel touches it and the
    // camera is above it, lit by the city's lights nearest to the car.
    void DrawReflection();
    // The two city lights nearest to the car become the renderer's lights 0 and 1: how many
    // there were (none without a city).
    int  LightReflectionFromCity() const;
    // The scene's lights back, lights 0 and 1 switched on as `enabled` had them.
    static void RestoreSceneLights(unsigned enabled);
    // The light geometry with the police lights flashing and turning, the tail and brake lights
    // brightening as the brakes go on.
    void DrawLightGeometry();
    // The first pass's sprites over the headlights' glows, the tail lamps and, while they are on,
    // the turning police lights.
    void DrawGlowSprites();
    // The glow pass: the lit headlights' and the tail lamps' glows (brighter as the brake lights
    // come on), and while the police lights are on the glows round the flash and of the turning
    // lights. The flash starts again past the last light.
    void DrawLampGlows();
    void DrawMissileGlow();
    // The followed inputs, and on a car with tail feathers out of stealth the feathers, air
    // brakes (shaken above 40 miles per hour) and exhaust flames turned by them.
    void FollowInputs();
    // The two flaps' turns of one side: its opening, then the brake.
    using FlapAngles = float[vlCarModelType::kFlaps];
    void DrawFeathers(const FeatherPose& pose, const FlapAngles& left, const FlapAngles& right);
    void UpdateCopLights(float dt);
    void DrawMissile();
    void EmitEffects();
    void DrawSolid();
    // The driver: a rider draws itself at the two nearest levels; a car's driver, moved by its
    // body motion, is the car's level-0 driver part at the nearest level of a one-piece body.
    void DrawDriver() const;
    void DrawWheels();
    // The shocks, arms and axles at the chassis' links (nearest level; a two-wheeler's at the
    // next too), and the engine at the engine's matrix at the two nearest levels.
    void DrawMechanics() const;
    // The wheel's matrix moved back within the suspension limit, before any spin.
    Matrix34 UnspunWheel(int wheel) const;
    // The light colour at the car from the city's nearest lights; black without a city.
    Vector3  LightAtCar() const;
    void DrawPanels();
    const Matrix34& CarMatrix() const;
    void  UpdatePanels();
    void  UpdateGround();
    void  UpdateMissile();
    // The lid's swing for this frame, per frame and not by time: a drop of the car throws it
    // open, gravity closes it, a slam on a damaged trunk sounds. The new angle.
    float UpdateTrunkLid();

    vlCarSim*   m_sim = nullptr;   // borrowed: the car's, which outlives the model
    std::int16_t m_lod = 0;
    float        m_brakeHeat = 0.0f;
    float        m_brakeLights = 0.0f;
    float        m_throttle = 0.0f, m_steering = 0.0f, m_brake = 0.0f;
    vlShadow    m_shadow;
    vlSpotlight m_headlights[2];
    vlExhaust   m_exhaust;
    bool     m_headlightHeld = false;
    std::unique_ptr<vlCarModelType> m_type;
    txtFontTex* m_labelFont = nullptr;   // one reference; null without any font
    Missile     m_missile;
    std::unique_ptr<vlCarEffects> m_effects;
    Matrix34    m_groundMatrix{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    float       m_groundFraction = 1.0f;
    // The car's matrix as the last trunk-lid step saw it.
    Matrix34    m_previousMatrix{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    float       m_trunkAngle = 0.0f, m_trunkSpeed = 0.0f;   // degrees, degrees a frame
    std::unique_ptr<sndControl3D> m_missileSound;
    std::unique_ptr<sndControl3D> m_trunkSound;   // only on a car with damage
    // The states BeginEnvMap found.
    bool     m_savedAlphaBlend = false, m_savedZWrite = false;
    int      m_savedBlendMode = 0, m_savedBlendValue = 0;
};
