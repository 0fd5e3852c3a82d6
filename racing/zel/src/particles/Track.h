#pragma once
// fxTrack: a tyre track behind a wheel. The wheel feeds its contact point every frame with a
// texture index (0: no track this frame); the track keeps a power-of-two ring of edge-point
// pairs and draws them as triangle strips that fade towards their oldest end. Nearly straight
// short steps move the newest point instead of adding one, steps under 0.33 units are ignored,
// and a strip restarts every kStripPoints points.
//
// Tracks join the one fxTrackList while it exists (the city layer makes it with room for
// kRoom tracks and loads the track textures); a track beyond the room, or a texture index other
// than 0 and 1, is refused with a report (the point is taken as index 0). A point count that is
// not a power of two is rounded up to one (at least 2). Main thread only; nothing allocates
// after Init.

#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/particles/List.h"

#include <cstdint>
#include <memory>

class gfxTexture;

enum : int { fxTrackNoTexture = 0, fxTrackTireTexture = 1, fxTrackTextureCount = 2 };

// Loads "tire_track" into entry 1 of the track texture table; Release gives it back.
void fxLoadTrackTextures();
void fxReleaseTrackTextures();

struct fxTrackPoint {
    Vector3     left{-1, 0, 0};
    Vector3     right{1, 0, 0};
    gfxTexture* texture = nullptr;   // borrowed from the table
    float       v = 0.0f;            // 0 starts a strip
};

class fxTrack {
public:
    static constexpr int kStripPoints = 511;

    fxTrack();
    ~fxTrack();
    fxTrack(const fxTrack&) = delete;
    fxTrack& operator=(const fxTrack&) = delete;

    void Init(float width, int points);
    void SetWidth(float width);
    void Reset();
    void AddPoint(const Vector3& position, const Vector3& normal, int textureIndex);
    void Draw() const;

    float GetWidth() const { return m_textureScale > 0.0f ? 1.0f / m_textureScale : 0.0f; }
    int   GetCapacity() const { return m_mask + 1; }
    // Points in the ring, oldest first at 0.
    int   PointCount() const { return (m_head - m_tail) & m_mask; }
    const fxTrackPoint& Point(int fromOldest) const { return m_points[(m_tail + fromOldest) & m_mask]; }

private:
    void PushPoint(int textureIndex, float v, const Vector3& left, const Vector3& right);
    void DrawRun(int newest, int count, float& fade, float step) const;

    int      m_mask = 0;
    int      m_head = 0, m_tail = 0;
    float    m_edgeOffset = 0.0f;
    float    m_textureScale = 0.0f;
    std::unique_ptr<fxTrackPoint[]> m_points;
    int      m_current = 0;
    Vector3  m_last{0, 0, 0};
    Vector3  m_direction{0, 0, 0};
    Vector3  m_startLeft{0, 0, 0}, m_startRight{0, 0, 0};
    int      m_stripPoints = 0;
    bool     m_starting = false;
    bool     m_restart = false;
};

// The tracks drawn by the city, and the render-state frame around them.
class fxTrackList {
public:
    static constexpr int kRoom = 128;
    static constexpr int kDrawnPoints = 1024;

    static void Create();
    static void Destroy();
    static fxTrackList* GetInstance();

    bool Add(fxTrack* track);
    void Remove(fxTrack* track);
    void DrawAll() const;
    int  Count() const { return m_tracks.Count(); }

private:
    fxList<fxTrack, kRoom> m_tracks;   // tracks leave when destroyed
};
