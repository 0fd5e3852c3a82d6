#pragma once
// vlRain: rain around one player's camera: a ring of kDrops falling streaks driven by the wind
// and random gusts, spawned ahead of the camera (further ahead the faster the car), held back
// under cover (bridges, tunnels: probes upward from the spawn point), thinned or strengthened by
// the race's rain zones, with splashes on the road ahead and a looping rain sound that falls to
// a murmur under cover. Tuned from "tune/effects/<city>_<time of day>_<weather>.vlRain"; on
// when the race's weather is rainy unless the file says otherwise.
//
// Bounds: at most kMaxZones zones (a further one is refused); a settings "m_gustRate" of 0 or
// below means no gusts; a race without a current rain reads as no rain (CurrentActive). A
// setting out of its range (beyond any rain's values, or a camera speed limit of 0 that the
// spawn distance divides by) is reported after loading and takes its default.
// Drops and splashes live in fixed rings. Main thread only; nothing allocates per frame.

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/parse/FileIO.h"

#include <cstdint>
#include <memory>

class gfxTexture;
class phPolygon;
class sndControl;

class vlRain : public parFileIO {
public:
    static constexpr int kDrops = 400;
    static constexpr int kSplashes = 255;
    static constexpr int kMaxZones = 32;
    static constexpr int kCoverTries = 4;
    static constexpr int kGroundProbes = 5;

    struct Drop {
        Vector3 position{0, 0, 0};
        Vector3 velocity{0, 0, 0};
    };
    struct Splash {
        Vector3 position{0, 0, 0};
        float   size = 0.0f;
        float   alpha = 0.0f;
    };

    explicit vlRain(int slot);
    ~vlRain() override;

    const char* GetDirectory() const override { return "tune/effects"; }
    const char* GetClassName() const override { return "vlRain"; }
    void        AddFields(datParser& parser) override;
    void        PostLoad() override;

    // Once a frame with the car model's world matrix: the player of the slot must have a camera
    // (else a warning and nothing this frame).
    void Update(const Matrix34& car);
    // The same step from the camera's world matrix (rows: c points back, d the position).
    void UpdateView(const Matrix34& camera, const Matrix34& car);
    void Draw();
    void SetCarSpeed(float speed) { m_carSpeed = speed; }

    static void ClearZones();
    // False (and nothing added) when the table is full or a value is not finite.
    static bool AddZone(const Vector3& centre, float radius, float factor);
    static int  ZoneCount();
    // The factor at a point: 1, or the last zone whose centre lies strictly within its radius.
    static float ZoneFactorAt(const Vector3& point);
    static void LoadSprayTexture();
    static void ReleaseSprayTexture();
    // The most recently made rain, or none; whether it is on (false without one).
    static vlRain* Current();
    static bool    CurrentActive();

    const Drop&    GetDrop(int i) const { return m_drops[i]; }
    int            NextDrop() const { return m_nextDrop; }
    const Splash&  GetSplash(int i) const { return m_splashes[i]; }
    int            NextSplash() const { return m_nextSplash; }
    const Vector3& SpawnCentre() const { return m_spawn; }
    bool           Covered() const { return m_covered; }
    float          CoverFade() const { return m_coverFade; }
    // The rain sound's volume: 0.1 under cover, rising to 0.25 in the open.
    float          Volume() const { return m_volume; }
    float          ZoneFactor() const { return m_zoneFactor; }
    const Vector3& Wind() const { return m_wind; }
    sndControl*    Sound() const { return m_sound.get(); }

    // Settings (the tune file's fields in the order registered).
    bool    active = false;
    float   cameraVelocityMax = 100.0f;
    float   moveForward = 15.0f;
    Vector4 color{0.75f, 0.75f, 0.75f, 0.16f};
    float   windDir = 0.0f;
    float   windStrength = 14.0f;
    float   emitRate = 71.0f;
    float   emitRadius = 10.0f;
    float   emitSpeed = 50.0f;
    Vector3 randVel{10.0f, 10.0f, 10.0f};
    float   length = 0.7f;
    Vector3 emitRand{0.0f, 0.0f, 0.0f};
    float   gustStrength = 20.0f;
    int     gustRate = 25;
    float   gustWidth = 4.0f;
    float   splashRate = 15.0f;
    float   splashStartSize = 0.0f;
    float   splashEndSize = 1.07f;
    float   splashSizeRate = 0.23f;
    float   splashAlphaRate = -0.2f;
    float   splashStartAlpha = 0.155f;
    float   splashYScale = 0.5f;

private:
    // The ground under the spawn point: the probed polygons (with their bound's vertices).
    struct Ground {
        const phPolygon* polygon = nullptr;
        const Vector3*   vertices = nullptr;
    };

    bool TestCover(const Vector3& camera, const Vector3& back);
    void FindGround(const Vector3& carForward);
    void Emit(int count);
    void UpdateSound(float dt);
    void UpdateGusts();
    void UpdateSplashes(float dt, bool allowed);
    bool OnGround(const Vector3& p) const;

    Drop                        m_drops[kDrops];
    int                         m_nextDrop = 0;
    Splash                      m_splashes[kSplashes];
    int                         m_nextSplash = 0;
    Vector3                     m_wind{14.0f, 0.0f, 0.0f};
    Vector3                     m_spawn{0, 0, 0};
    float                       m_carSpeed = 0.0f;
    int                         m_slot;
    float                       m_zoneFactor = 1.0f;
    bool                        m_covered = false;
    bool                        m_coverSeen = false;
    float                       m_coverFade = 0.0f;
    float                       m_volume = 0.1f;
    std::unique_ptr<sndControl> m_sound;
    gfxTexture*                 m_splashTexture = nullptr;   // one reference
    gfxTexture*                 m_streakTexture = nullptr;   // one reference
    Matrix34                    m_groundFrame{};
    bool                        m_groundFound = false;
    Ground                      m_ground[kGroundProbes];
};
