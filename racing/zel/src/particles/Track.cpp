/*
 * Turns wheel contact points into pairs of edge points and draws them as fading strips. AddPoint
 * measures a contact against the last committed position, then waits, stretches the newest pair or
 * has PushPoint write a new one at the head of the ring. Draw walks back from the newest point,
 * cuts the ring where v is 0 and gives pieces of two or more points to DrawRun. Textures must be
 * loaded before points are pushed, because a point copies the table's pointer at that moment.
 */
#include "racing/zel/src/particles/Track.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix44.h"

#include <algorithm>
#include <cmath>

namespace {

fxTrackList* g_list = nullptr;
gfxTexture*  g_textures[fxTrackTextureCount] = {};

constexpr float kShortestStep = 0.33f;
constexpr float kLongestMove = 2.0f;
constexpr float kStraight = 0.99f;

} // namespace

void fxLoadTrackTextures()
{
    if (!g_textures[fxTrackTireTexture])
        g_textures[fxTrackTireTexture] = gfxGetTexture("tire_track", true, false);
}

void fxReleaseTrackTextures()
{
    gfxReleaseTexture(g_textures[fxTrackTireTexture]);
    g_textures[fxTrackTireTexture] = nullptr;
}

fxTrack::fxTrack()
{
    // Only a track built while the list exists joins here; one built earlier is not picked up by a
    // later Create.
    if (g_list)
        g_list->Add(this);
}

fxTrack::~fxTrack()
{
    if (g_list)
        g_list->Remove(this);
}

void fxTrack::Init(float width, int points)
{
    SetWidth(width);
    // Indices wrap with a mask, so the size must be a power of two: 20 points give 32 slots and
    // mask 31. Growth stops at 65536.
    int count = 2;
    while (count < points && count < (1 << 16))
        count <<= 1;
    m_points = std::make_unique<fxTrackPoint[]>(static_cast<std::size_t>(count));
    m_mask = count - 1;
    Reset();
}

void fxTrack::SetWidth(float width)
{
    m_edgeOffset = width * 1.2f;
    // One texture repeat covers one width of travel: width 0.5 gives scale 2, so a 0.5 step has v
    // 1.
    m_textureScale = 1.0f / width;
}

void fxTrack::Reset()
{
    m_head = m_tail = 0;
    m_current = 0;
    m_starting = false;
}

void fxTrack::AddPoint(const Vector3& position, const Vector3& normal, int textureIndex)
{
    if (textureIndex < 0 || textureIndex >= fxTrackTextureCount) {
        coreErrorf("fxTrack::AddPoint: texture index %d has no texture", textureIndex);
        textureIndex = fxTrackNoTexture;
    }
    if (!m_points || textureIndex == fxTrackNoTexture) {
        m_starting = m_restart = false;
        m_current = 0;
        return;
    }
    // The first contact only stores a position, since the sideways direction is unknown until the
    // wheel has moved.
    if (m_current == 0 && !m_starting) {
        m_starting = true;
        m_restart = false;
        m_last = position;
        m_stripPoints = 0;
        return;
    }
    Vector3 step;
    step.Subtract(position, m_last);
    const float dist = std::sqrt(step.Dot(step));
    // m_last stays put on a short step, so slow movement adds up until it counts. The negated test
    // also turns away NaN, and the division below never sees zero.
    if (!(dist >= kShortestStep))
        return;
    Vector3 dir = step;
    dir.Scale(1.0f / dist);
    Vector3 side;
    side.Cross(dir, normal);
    Vector3 left = position, right = position;
    left.AddScaled(side, -m_edgeOffset);
    right.AddScaled(side, m_edgeOffset);
    const float v = dist * m_textureScale;

    if (m_starting) {
        m_direction = dir;
        // A restarted strip reuses the edge pair that ended the previous one, so the two join
        // without a gap.
        if (!m_restart) {
            m_startLeft = m_last;
            m_startLeft.AddScaled(side, -m_edgeOffset);
            m_startRight = m_last;
            m_startRight.AddScaled(side, m_edgeOffset);
        }
        PushPoint(textureIndex, 0.0f, m_startLeft, m_startRight);
        PushPoint(textureIndex, v, left, right);
        m_starting = false;
        m_current = textureIndex;
        m_stripPoints = 2;
        m_last = position;
        return;
    }
    // A cosine of 0.99 allows about 8 degrees of turn. m_last is not moved here, so dist keeps
    // growing from the committed point until it passes 2 and a new pair is pushed.
    if (dir.Dot(m_direction) >= kStraight && dist <= kLongestMove && textureIndex == m_current) {
        fxTrackPoint& newest = m_points[(m_head - 1) & m_mask];
        newest.left = left;
        newest.right = right;
        newest.v = v;
        return;
    }
    PushPoint(textureIndex, v, left, right);
    m_last = position;
    if (++m_stripPoints == kStripPoints) {
        m_starting = m_restart = true;
        m_startLeft = left;
        m_startRight = right;
        m_stripPoints = 0;
    }
}

void fxTrack::PushPoint(int textureIndex, float v, const Vector3& left, const Vector3& right)
{
    // Equal head and tail mean empty, so one slot stays unused: a ring of 8 holds 7 points.
    if (((m_head + 1) & m_mask) == m_tail) {
        m_tail = (m_tail + 1) & m_mask;
        // Leave no lone point in front of a strip start.
        if (m_points[(m_tail + 1) & m_mask].v == 0.0f && ((m_tail + 1) & m_mask) != m_head)
            m_tail = (m_tail + 1) & m_mask;
    }
    fxTrackPoint& point = m_points[m_head];
    point.left = left;
    point.right = right;
    point.texture = g_textures[textureIndex];
    point.v = v;
    m_head = (m_head + 1) & m_mask;
}

void fxTrack::DrawRun(int newest, int count, float& fade, float step) const
{
    vglBegin(D3DPT_TRIANGLESTRIP, 2 * count);
    for (int k = 0; k < count; ++k) {
        const fxTrackPoint& p = m_points[(newest - k) & m_mask];
        const auto alpha = static_cast<std::uint32_t>(static_cast<int>((1.0f - fade * fade) * 255.0f));
        vglCurrentColor(alpha << 24 | 0x00FFFFFFu);
        vglTexCoord2f(0.0f, p.v);
        vglVertex(p.left.x, p.left.y, p.left.z);
        vglTexCoord2f(1.0f, p.v);
        vglVertex(p.right.x, p.right.y, p.right.z);
        // fade carries over from one run to the next. Without the clamp, rounding could take it
        // past 1 and make the alpha negative. Three points get fades 0, 0.5 and 1, hence alphas
        // 255, 191 and 0.
        fade = std::min(fade + step, 1.0f);
    }
    vglEnd();
}

void fxTrack::Draw() const
{
    if (!m_points || m_head == m_tail)
        return;
    const int n = std::min(fxTrackList::kDrawnPoints, PointCount());
    if (n < 2)
        return;
    gfxSetTexture(m_points[m_tail].texture);
    const float step = 1.0f / static_cast<float>(n - 1);
    float fade = 0.0f;
    int runStart = (m_head - 1) & m_mask;   // the newest point of the current run
    int run = 0;
    for (int k = 0; k < n; ++k) {
        const int i = (m_head - 1 - k) & m_mask;
        ++run;
        // The strip start belongs to the run it closes. With starts at points 0 and 3 of five, the
        // runs are 4-3 and then 2-1-0.
        if (m_points[i].v == 0.0f) {
            if (run >= 2)
                DrawRun(runStart, run, fade, step);
            run = 0;
            runStart = (i - 1) & m_mask;
        }
    }
    // Draws what is left when the point limit cuts a strip before its start is reached.
    if (run >= 2)
        DrawRun(runStart, run, fade, step);
}

void fxTrackList::Create()
{
    if (!g_list)
        g_list = new fxTrackList;
}

void fxTrackList::Destroy()
{
    delete g_list;
    g_list = nullptr;
}

fxTrackList* fxTrackList::GetInstance()
{
    return g_list;
}

bool fxTrackList::Add(fxTrack* track)
{
    if (m_tracks.Add(track))
        return true;
    coreErrorf("fxTrackList: more than %d tracks, one not drawn", kRoom);
    return false;
}

void fxTrackList::Remove(fxTrack* track)
{
    m_tracks.Remove(track);
}

void fxTrackList::DrawAll() const
{
    // Held by value, so the setters below cannot change what is restored at the end.
    const gfxRenderStateRecord saved = gfxState();
    gfxSetAlphaRef(1);
    gfxSetAlphaBlend(true);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetZWrite(false);
    gfxSetLighting(false);
    Matrix44 identity;
    // Track points are already in world space.
    identity.Identity();
    gfxSetWorldMatrix44(identity);
    gfxSetCullMode(D3DCULL_NONE);
    for (int i = 0; i < m_tracks.Count(); ++i)
        m_tracks[i]->Draw();
    gfxSetCullMode(saved.cullMode);
    gfxSetZWrite(saved.zWrite);
    // Any saved depth test other than ALWAYS comes back as LESSEQUAL.
    gfxSetZFunc(saved.zFunc == D3DCMP_ALWAYS ? D3DCMP_ALWAYS : D3DCMP_LESSEQUAL);
    gfxSetAlphaRef(saved.alphaRef);
    gfxSetLighting(saved.lighting);
}
