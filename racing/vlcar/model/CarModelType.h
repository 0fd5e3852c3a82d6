#pragma once
// The parts one car's render model draws with, loaded by the car's name from a model folder:
// the body at four levels of detail (0 high to 3 very low) and the one-piece body, up to four
// wheel slots at four levels with their hubs and brake discs, and the eleven breakable panels'
// intact and damaged models (vlCarPanel) with the panels' states; the front bumper, the front
// fenders and the hood fly off through the physics level when knocked off. Its name is the car's name with "_high"
// when it loads the high detail and "_dmg" or "_nodmg" after its damage flag.
//
// Missing models are absent; the levels of the body and of each wheel are filled from their
// neighbours (a car with only "<car>_body_l" draws that at every level), so a level is absent
// only when the whole group is. Names longer than the name buffers are cut, never overrun.
// The type holds one reference to every model it keeps, copies included, and releases them all
// when destroyed.
//
// In the list of model types (vlCarModelTypeList) a type is the node of the car models drawn
// with it: each pass draws them in the order they were added. A car model adds itself when it
// starts drawing and leaves before it destroys the type it owns. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "racing/vlcar/model/CarPaint.h"
#include "racing/vlcar/model/CarPanel.h"
#include "racing/vlgame/world/city/Cullable.h"
#include "racing/zel/src/math/Matrix34.h"

class gfxModel;
class gfxTexture;
class vlCarModel;

class vlCarModelType : public vlCullable {
public:
    static constexpr int kLevels = 4, kWheels = 4, kPanels = 11;
    // Panel states.
    static constexpr std::int32_t kIntact = 0, kDamaged = 1, kKnockedOff = 2;

    // "<car>[_high](_dmg|_nodmg)".
    static std::string Key(const char* car, bool damage, bool high);

    vlCarModelType() = default;
    ~vlCarModelType() override;
    vlCarModelType(const vlCarModelType&) = delete;
    vlCarModelType& operator=(const vlCarModelType&) = delete;

    // Loads the parts of `car` from `folder`. Without `high` the high and medium bodies are not
    // read: the one-piece body "<car>_body_one_m" is when `onePiece` is set, else "<car>_body_m"
    // as medium; the panels are read only with `high`, their damaged models only with `damage`
    // (without it the damaged forms are the intact ones). The materials whose names end in
    // "_dmg" draw after the model's others. Loading twice keeps the first load.
    void Load(const char* folder, const char* car, bool damage, bool high, bool onePiece);

    const std::string& Name() const { return m_name; }
    // Level 0 to 3; null out of range or when the car has no body at all.
    gfxModel* Body(int level) const;
    gfxModel* OnePieceBody() const { return m_onePiece; }
    // The wheel slots filled, 0 to 4.
    int       WheelCount() const { return m_wheelCount; }
    gfxModel* Wheel(int slot, int level) const;
    gfxModel* Hub(int slot) const { return Valid(slot, kWheels) ? m_hubs[slot] : nullptr; }
    gfxModel* BrakeDisc(int slot) const { return Valid(slot, kWheels) ? m_discs[slot] : nullptr; }
    // The suspension's parts "<car>_shock%d_h" and "<car>_arm%d_h" (four each) and
    // "<car>_axle%d_h" (front and back), the driver "<car>_driver_h" (level 0) and
    // "<car>_driver_m" (level 1), and the engine "<car>_engine_h"; null where the car has none.
    static constexpr int kSuspensionLinks = 4, kAxles = 2;
    gfxModel* Shock(int i) const { return Valid(i, kSuspensionLinks) ? m_shocks[i] : nullptr; }
    gfxModel* Arm(int i) const { return Valid(i, kSuspensionLinks) ? m_arms[i] : nullptr; }
    gfxModel* Axle(int i) const { return Valid(i, kAxles) ? m_axles[i] : nullptr; }
    gfxModel* Driver(int level) const { return Valid(level, 2) ? m_drivers[level] : nullptr; }
    gfxModel* Engine() const { return m_engine; }
    // The car's ground shadow "<car>_shadow_l", and the missile "rocket" of the "model" folder.
    gfxModel* GroundShadow() const { return m_groundShadow; }
    gfxModel* Missile() const { return m_missile; }
    // The light geometry, each part at its locator on the car: headlights, taillights, brake
    // and reverse lights ("hlightgeom%d", "tlightgeom%d", "blightgeom%d", "rlightgeom%d", two
    // each, drawn with "<car>_<locator>_h"), the police lights ("coplightgeom%d", four, facing
    // a quarter turn apart, or for "vp_pariscop" front, back, back, front), their shells
    // ("coplightshellgeom%d", two) and the rear police lights ("coplightrear%d", eight, at
    // "coplightreargeom%d" or the car's origin, drawn with "<car>_coplightreargeom%d_h"). A
    // part without its model keeps its place in its group and is not drawn.
    enum LightGroup {
        kHeadlights, kTaillights, kBrakeLights, kReverseLights, kCopLights, kCopShells, kRearCopLights, kLightGroups
    };
    struct LightPart {
        Matrix34  at{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
        gfxModel* model = nullptr;   // one reference
        // A police light's glow colour: the first material colour of "<car>_coplight%d_h",
        // white without it; white for every other part.
        Vector4   colour{1.0f, 1.0f, 1.0f, 1.0f};
    };
    const std::vector<LightPart>& Lights(LightGroup group) const { return m_lights[group]; }
    // The headlights' glows: up to eight at the locators "hlightglow%d", each in the first
    // material colour of the model "<car>_hlightglow%d_l" of the "model" folder (white without
    // it). The tail lamps' glow points "tlight0" and "tlight1".
    const std::vector<Matrix34>& HeadlightGlows() const { return m_headlightGlows; }
    const std::vector<Vector4>&  HeadlightGlowColours() const { return m_headlightGlowColours; }
    const std::vector<Vector3>&  TaillightPoints() const { return m_taillightPoints; }
    // Tail feathers and air brakes, which only a car with every one of their locators has
    // (HasFeathers). Side 0 is the left ("a" in the locators' names), side 1 the right ("b").
    // Each side has sixteen feathers, "tfeather_<side>o0" to "o7" drawn with the first feather
    // part "<car>_tfeather_ao0_h" and "tfeather_<side>i0" to "i7" with the second
    // "<car>_tfeather_ai0_h"; two flaps, "airbrake_<side>0" (opened by the steering) and
    // "airbrake_<side>1" (opened by the brake), drawn with "<car>_airbrake_<side><flap>_h"; each
    // flap an upper and a lower piston from the fixed end "airbrake_<side><flap>_piston<upper|
    // lower>0" to the end on the flap "..._piston<upper|lower>1", drawn with the parts
    // "<car>_airbrake_a0_pistonupper0_h" and "<car>_airbrake_b0_pistonlower0_h".
    static constexpr int kFeathersPerRow = 8, kFlaps = 2;
    struct Feathers {
        Matrix34  feathers[2][2 * kFeathersPerRow];   // [side][row o, then row i]
        Matrix34  flaps[2][kFlaps];                   // [side][flap]
        Matrix34  pistons[2][kFlaps][2][2];           // [side][flap][upper, lower][fixed end, flap end]
        gfxModel* featherParts[2] = {};               // rows o and i; one reference each
        gfxModel* flapParts[2][kFlaps] = {};          // one reference each
        gfxModel* pistonParts[2] = {};                // upper and lower; one reference each
    };
    bool            HasFeathers() const { return m_hasFeathers; }
    const Feathers& GetFeathers() const { return m_feathers; }
    // The glow sprites' textures: "fx_hlight_glow" for the headlights' glows, "fx_hlight_star"
    // for their sprites, "fx_rearlight_glow" for the tail lamps'; null when missing.
    enum GlowTexture { kHeadlightGlow, kHeadlightStar, kRearLightGlow, kGlowTextures };
    gfxTexture* GlowTextureOf(GlowTexture which) const { return m_glowTextures[which]; }
    // Where a damaged engine burns, on the car: "enginefire_0" or, for `second`,
    // "enginefire_1"; 1.5 m above the car's origin without the locator.
    const Vector3& EngineFirePoint(bool second) const { return m_engineFire[second ? 1 : 0]; }

    // The panel's model for its state: intact in state 0, damaged in 1 and 2; level 0 the high
    // model, higher levels the medium one; null for a panel out of 0 .. 10.
    gfxModel*    GetPanelModel(int panel, int level) const;
    // Where the panel sits on the car: its pivot "pnl_<part>_udmg", identity without one.
    const Matrix34& PanelPivot(int panel) const { return Panel(panel).pivot; }
    // Panel 0 .. 10 (out of range: panel 0).
    const vlCarPanel& Panel(int panel) const { return m_panels[Valid(panel, kPanels) ? panel : 0]; }
    vlCarPanel&       Panel(int panel) { return m_panels[Valid(panel, kPanels) ? panel : 0]; }
    // Where the panel is drawn on a car at `car`: in flight where it flies, else at its pivot.
    Matrix34        PanelMatrix(int panel, const Matrix34& car) const;
    // A knocked-off front bumper, front fender or hood starts flying from the car at `car`
    // moving at `velocity`; a panel no longer knocked off lands.
    void            UpdatePanel(int panel, const Matrix34& car, const Vector3& velocity);
    std::int32_t PanelState(int panel) const { return Valid(panel, kPanels) ? m_panelStates[panel] : kIntact; }
    // States outside 0 .. 2 are refused.
    void         SetPanelState(int panel, std::int32_t state);
    // The car exploded: the front bumper, the front fenders and the hood are knocked off, every
    // other panel damaged.
    void         SetAllPanelsDamaged();
    bool         Exploded() const { return m_exploded; }
    // Every panel intact again, on the car, at its starting health.
    void         RepairPanels();

    // The paint variants of the body and panel textures (see vlCarPaint): how many, and which
    // one the bodies and panels show (0 their own paint); RestorePaint puts back their own.
    int  PaintVariantCount() const { return m_paint.VariantCount(); }
    const vlCarPaint& Paint() const { return m_paint; }
    void ApplyPaint(int variant);
    void RestorePaint() { ApplyPaint(0); }

    // The car models drawn with this type; adding one twice keeps one entry.
    void AddModel(vlCarModel& model);
    void RemoveModel(const vlCarModel& model);
    // Draws every car model of the type in `pass`.
    void           Draw(int pass) override;
    // A node has no place of its own.
    const Vector3& GetPosition() const override { return m_origin; }
    const Vector3& GetCenter() const override { return m_origin; }
    float          GetRadius() const override { return 0.0f; }

private:
    static bool Valid(int i, int count) { return i >= 0 && i < count; }
    void        LoadBodies(const char* folder, const char* car, bool high, bool onePiece);
    void        LoadWheels(const char* folder, const char* car, bool high);
    void        LoadPanels(const char* folder, const char* car, bool damage, bool high);
    void        LoadMechanics(const char* folder, const char* car, bool high);
    void        LoadEffectParts(const char* folder, const char* car);
    void        LoadLights(const char* folder, const char* car);
    void        LoadGlows(const char* car);
    void        LoadFeathers(const char* folder, const char* car);
    template <typename Visit> void ForEachPaintedModel(Visit visit) const;

    std::string  m_name;
    bool         m_loaded = false;
    gfxModel*    m_onePiece = nullptr;
    gfxModel*    m_bodies[kLevels] = {};
    gfxModel*    m_wheels[kWheels][kLevels] = {};
    gfxModel*    m_hubs[kWheels] = {};
    gfxModel*    m_discs[kWheels] = {};
    int          m_wheelCount = 0;
    gfxModel*    m_shocks[kSuspensionLinks] = {};
    gfxModel*    m_arms[kSuspensionLinks] = {};
    gfxModel*    m_axles[kAxles] = {};
    gfxModel*    m_drivers[2] = {};   // high, medium
    gfxModel*    m_engine = nullptr;
    gfxModel*    m_groundShadow = nullptr;
    gfxModel*    m_missile = nullptr;
    Vector3      m_engineFire[2] = {{0.0f, 1.5f, 0.0f}, {0.0f, 1.5f, 0.0f}};
    std::vector<LightPart> m_lights[kLightGroups];
    std::vector<Matrix34>  m_headlightGlows;
    std::vector<Vector4>   m_headlightGlowColours;
    std::vector<Vector3>   m_taillightPoints;
    gfxTexture*            m_glowTextures[kGlowTextures] = {};   // one reference each
    bool                   m_hasFeathers = false;
    Feathers               m_feathers;
    vlCarPanel   m_panels[kPanels];
    std::int32_t m_panelStates[kPanels] = {};
    bool         m_exploded = false;
    vlCarPaint   m_paint;
    std::vector<vlCarModel*> m_models;   // borrowed: each leaves before it goes
    Vector3      m_origin{0.0f, 0.0f, 0.0f};
};
