#pragma once
// vlSpotlight: one lamp of the night city (a car's headlight, the helicopter's searchlight) with
// tunable shape, shown as a light cone (a cone model drawn in shrinking additive layers) or as
// projected light (headlight projection, Spotlight.cpp and HeadlightProjection.cpp).
//
// Cones: a lamp queued for the view (QueueCone) is drawn by DrawQueuedCones, which empties the
// queue every view; a lamp leaves the queue when it is destroyed, so the queue never holds a
// dead lamp. Detail levels outside 0..2 draw nothing.
//
// Spots: a lamp may also project spots of light onto the surface it lights (Project, the
// helicopter's searchlight on the ground): discs lying on that surface, brightest in the middle
// and fading out at the rim, added over the picture after the view's opaque drawing. They are
// drawn with the queue (in split screen too, where cones are not) and let go with it; a lamp
// that projects a spot without having queued its cone joins the queue at the level that draws
// no cone.
//
// Projection: the module holds one projection mode at a time (Begin ends the active one first).
// Its shaders and the two shared textures live from CreateProjectionResources to
// ReleaseProjectionResources (the city's load and unload); UpdateProjection rebuilds the two
// texture matrices once per view from the viewed player's first headlight. Each player slot has
// its own headlight pattern texture, and the viewed player's is the one bound. End undoes every
// mode, the car mode included. Main thread only; nothing allocates per frame.

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Matrix44.h"
#include "racing/zel/src/parse/FileIO.h"

#include <cstdint>

class gfxModel;
struct gfxMaterial;
class gfxTexture;

// The lamp's tune file "tune/vehicle/<name>.vlSpotlight".
class vlSpotlightSettings : public parFileIO {
public:
    const char* GetDirectory() const override { return "tune/vehicle"; }
    const char* GetClassName() const override { return "vlSpotlight"; }
    void        AddFields(datParser& parser) override;

    float   falloff = 1.0f;       // per-layer scale along the cone's axis
    float   sharpness = 0.95f;    // per-layer scale across it
    float   yscale = 1.0f;
    float   hiBeamYScale = 1.0f;  // added to yscale with high beam
    Vector3 aimTweak{0, 0, 0};    // x: downward aim, radians
    Vector3 hiBeamTweak{0, 0, 0}; // x: added to the aim with high beam
    float   brightness = 0.0f;
    float   colorr = 0.0f, colorg = 0.0f, colorb = 0.0f;   // colorg: the cone's intensity
    bool    flag = false;
};

class vlSpotlight {
public:
    static constexpr int kConeLayers = 4;
    static constexpr int kNoConeLevel = 3;
    static constexpr int kMaxSlots = 8;
    // A lamp's spots per view, and each spot's disc: segments round it, rings out from its middle.
    static constexpr int kSpotSlots = 8, kSpotSegments = 32, kSpotRings = 4;
    enum Mode : int { kModeNone = 0, kModeWorld = 1, kModeCar = 3, kModeDetail = 4 };

    vlSpotlight();
    ~vlSpotlight();
    vlSpotlight(const vlSpotlight&) = delete;
    vlSpotlight& operator=(const vlSpotlight&) = delete;

    // The four leading values are accepted and ignored; loads the named settings.
    void Init(float, float, int, int, const char* settingsName);
    void EnableCone() { m_layers = kConeLayers; }
    // Takes over the caller's reference (released by the destructor or the next call).
    void SetConeModel(gfxModel* model);
    // Where the lamp sits on the car.
    void SetPlacement(const Matrix34& frame) { m_local = frame; }
    void SetHighBeam(bool on) { m_highBeam = on; }
    // Stores the owner's world matrix and the level, and queues the lamp (see DrawQueuedCones).
    void QueueCone(const Matrix34& world, int level);
    // The local frame turned down by the aim (plus the high-beam aim).
    void GetAimedFrame(Matrix34& out) const;
    void DrawCone();
    // A spot for this view: a disc of `radius` on the surface through `position` that faces
    // `normal`, `colour` (red, green, blue; alpha unused) in its middle, drawn with the queue
    // (the lamp joins it when it is not in it yet). A lamp holding kSpotSlots spots drops further
    // ones; a normal of no length, or a position, normal or radius that is not finite or a
    // radius not above 0 projects nothing.
    void Project(const Vector3& position, const Vector3& normal, float radius, const Vector4& colour);
    int  SpotCount() const { return m_spotCount; }
    // Draws the spots added over the picture and lets them go.
    void DrawSpots();

    const vlSpotlightSettings& Settings() const { return m_settings; }
    vlSpotlightSettings&       Settings() { return m_settings; }
    const Matrix34&            LocalFrame() const { return m_local; }
    const gfxModel*            ConeModel() const { return m_cone; }
    int                        ConeLayers() const { return m_layers; }
    bool                       HighBeam() const { return m_highBeam; }
    // Layers a cone at that level draws: trunc(layers x (1, 0.66, 0.33)); 0 for any other level.
    int                        LayersAt(int level) const;

    // Draws the queued cones (in order of rising level, newest first among equals) when the
    // loaded race has fewer than two players, and the queued lamps' spots in every case; empties
    // the queue.
    static void DrawQueuedCones();
    static int  QueuedCount();
    static const vlSpotlight* Queued(int i);

    // Projection.
    static void CreateProjectionResources();
    static void ReleaseProjectionResources();
    static void UpdateProjection();
    static void BeginProjection(int mode);
    static void EndProjection();
    static void BindWorldMaterial(const gfxMaterial* material, const gfxTexture* base, const gfxTexture* second);
    static void MakePerspective(float fovDegrees, float aspect, float nearZ, float farZ, Matrix44& out);
    // The headlight pattern of a player slot: the caller's reference, released on replacement,
    // by ReleaseHeadlightPatterns and with the resources; the same texture set again gives the
    // extra reference back. Slots outside 0..kMaxSlots-1 are ignored.
    static void SetHeadlightPattern(int slot, gfxTexture* texture);
    // Lets every slot's pattern go: the race's players set them, and the race lets them go when
    // its players go, so that no texture it loaded outlives it.
    static void ReleaseHeadlightPatterns();
    static int             ProjectionMode();
    static bool            ShadersAvailable();
    static const Matrix44& MaskMatrix();
    static const Matrix44& PatternMatrix();
    static const gfxTexture* MaskTexture();

private:
    bool InQueue() const;
    // Into the queue at `level` (moved there when already in it).
    void Enqueue(int level);

    vlSpotlightSettings m_settings;
    gfxModel*           m_cone = nullptr;   // one reference
    Matrix34            m_queuedWorld{};
    std::int32_t        m_level = 0;
    Matrix34            m_local{};
    std::int32_t        m_layers = 0;
    bool                m_highBeam = false;
    vlSpotlight*        m_next = nullptr;   // the cone queue
    struct Spot {
        Vector3 position, normal;   // normal: unit
        float   radius;
        Vector4 colour;
    };
    Spot                m_spots[kSpotSlots]{};
    int                 m_spotCount = 0;
};
