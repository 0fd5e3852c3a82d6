/*
 * Simulates and draws pools of short-lived sprites. Each frame Update first births what the rule's
 * rate asks for through Blast, then ages, moves and recolours the live particles; Cull later draws
 * them from the sprite array alone. Particle and sprite arrays run in parallel, with the same
 * index meaning the same particle, and the entries below m_live are the live ones. Systems enter
 * the global manager in their constructor and leave it in their destructor, and the manager
 * updates and draws them in list order.
 */
#include "racing/zel/src/particles/Particles.h"

#include "racing/vleffects/Random.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/particles/BirthRule.h"

#include <algorithm>
#include <cmath>

namespace {

// Null outside Create and Destroy; the constructor and destructor of fxParticles test it, so
// systems also work without a manager.
fxParticlesManager* g_manager = nullptr;

constexpr float kTwoPi = 6.2831855f;
// Centred on the origin with sides of 1, so a sprite's size is the full edge length of its square.
// The order runs round the edge, as a triangle fan needs, and kSquareUV follows the same order.
constexpr Vector2 kSquare[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
constexpr Vector2 kSquareUV[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

bool LowDetail()
{
    return gfxGetDisplayOptions().lowDetail;
}

} // namespace

// Precomputes every rotation of the shape, so drawing needs no sine or cosine per particle.
// Without points the corner count is ignored and the square is used.
bool fxParticleShape::Init(int columns, int rows, int corners, const Vector2* points)
{
    m_columns = std::clamp(columns, 1, 256);
    m_rows = std::clamp(rows, 1, 256);
    m_frames = std::min(m_columns * m_rows, 256);
    bool accepted = true;
    // Checked before anything is written, because each row of m_turned and m_uv has room for
    // kMaxCorners entries only.
    if (points && (corners < 3 || corners > kMaxCorners)) {
        coreErrorf("fxParticleShape: %d corners, at most %d", corners, kMaxCorners);
        accepted = false;
    }
    if (!points || !accepted) {
        points = kSquare;
        corners = 4;
    }
    m_corners = corners;
    // Step k is k/256 of a turn. At k = 64, a quarter turn, the corner (0.5, -0.5) lands on (0.5,
    // 0.5). A sprite's angle is a byte, so it can index every row and no others.
    for (int k = 0; k < kAngles; ++k) {
        const float a = static_cast<float>(k) * kTwoPi / kAngles;
        const float c = std::cos(a), s = std::sin(a);
        for (int i = 0; i < corners; ++i)
            m_turned[k][i].Set(points[i].x * c - points[i].y * s, points[i].x * s + points[i].y * c);
    }
    // The corners' texture coordinates follow the default square's (a custom shape maps its
    // corners in order onto the same cell corners).
    for (int i = 0; i < corners; ++i)
        m_uv[i] = kSquareUV[i];
    return accepted;
}

Vector2 fxParticleShape::TexCoord(int frame, int corner) const
{
    if (frame < 0 || frame >= m_frames)
        frame = 0;
    // Frames run along a row first. In a grid of 4 columns and 2 rows, frame 5 is column 1, row 1,
    // and its corner with uv (1, 1) gets (0.5, 1).
    const int column = frame % m_columns, row = frame / m_columns;
    return {(static_cast<float>(column) + m_uv[corner].x) / static_cast<float>(m_columns),
            (static_cast<float>(row) + m_uv[corner].y) / static_cast<float>(m_rows)};
}

// The one-cell square makes the shape valid before the owner calls Init; until then the capacity
// is 0 and Blast adds nothing. A system built while no manager exists is not registered later.
fxParticles::fxParticles()
{
    m_shape.Init(1, 1, 4, nullptr);
    Reset();
    if (g_manager)
        g_manager->Add(this);
}

fxParticles::~fxParticles()
{
    gfxReleaseTexture(m_texture);
    if (g_manager)
        g_manager->Remove(this);
}

// Replaces both arrays, so particles still alive are dropped. In low detail 100 becomes 25, and a
// capacity below 4 becomes 0.
bool fxParticles::Init(int capacity, int columns, int rows, int corners, const Vector2* points)
{
    capacity = std::max(capacity, 0);
    if (LowDetail())
        capacity /= 4;
    m_capacity = capacity;
    m_live = 0;
    m_particles = std::make_unique<fxParticle[]>(static_cast<std::size_t>(capacity));
    m_sprites = std::make_unique<fxParticleSprite[]>(static_cast<std::size_t>(capacity));
    return m_shape.Init(columns, rows, corners, points);
}

void fxParticles::SetTexture(gfxTexture* texture, bool addReference)
{
    // The new reference is taken before the old one is released; otherwise setting the texture
    // already held could free it in between.
    if (addReference && texture)
        ++texture->refCount;
    gfxReleaseTexture(m_texture);
    m_texture = texture;
}

// Restarts the spew time, so a system that reached its SpewTimeLimit spews again. The rule,
// texture and wind stay, but the matrix has to be attached anew.
void fxParticles::Reset()
{
    m_live = 0;
    attached = nullptr;
    m_spewTimer = 0.0f;
}

void fxParticles::Blast(int count, const asBirthRule* with)
{
    const asBirthRule* birth = with ? with : rule;
    if (!birth) {
        coreErrorf("fxParticles::Blast()- No BirthRule");
        return;
    }
    // What does not fit is dropped: with capacity 100 and 90 alive, a request for 25 births 10.
    count = std::min(count, m_capacity - m_live);
    if (count <= 0)
        return;
    vlRandom& random = vlEffectsRandom();
    const bool low = LowDetail();
    for (int n = 0; n < count; ++n) {
        fxParticle& p = m_particles[m_live];
        fxParticleSprite& s = m_sprites[m_live];
        birth->Birth(random, low, p, s);
        // A scale from 0 to 1 keeps the product within a byte: 200 at 0.5 becomes 100.
        p.red = static_cast<std::uint8_t>(static_cast<int>(p.red * colourScale));
        p.green = static_cast<std::uint8_t>(static_cast<int>(p.green * colourScale));
        p.blue = static_cast<std::uint8_t>(static_cast<int>(p.blue * colourScale));
        // Rule positions are relative to the attached matrix at birth. Velocity is not turned with
        // it, and the particle does not follow the matrix afterwards.
        if (attached)
            attached->Transform(s.position);
        ++m_live;
    }
}

void fxParticles::Update()
{
    const float dt = datFrameTimer::Seconds();
    const float d60 = dt * 60.0f;
    m_spewTimer += dt;
    // A limit of exactly 0 means spewing without end.
    if (rule && (m_spewTimer < rule->SpewTimeLimit || rule->SpewTimeLimit == 0.0f)) {
        // The fraction is carried over so that low rates still give births. At 20 a second and
        // 0.03 s a frame, the first frame has 0.6 and births none; the second has 1.2, births one
        // and keeps 0.2.
        const float n = rule->SpewRate * dt + m_spewRemainder;
        m_spewRemainder = n - std::trunc(n);
        // A rate from the file may ask for more than an int; the buffer takes what fits.
        if (n >= 1.0f)
            Blast(coreSaturateToInt(n), rule);
    }
    for (int i = 0; i < m_live;) {
        fxParticle& p = m_particles[i];
        fxParticleSprite& s = m_sprites[i];
        p.life -= dt;
        if (p.life <= 0.0f || s.position.y < -50.0f || p.alpha == 0) {
            // The last live particle fills the gap, and i stays put because that particle has not
            // been updated yet. When the dead one is itself last, the loop simply ends.
            --m_live;
            p = m_particles[m_live];
            s = m_sprites[m_live];
            continue;
        }
        Vector3 relative = p.velocity;
        relative.Add(wind);
        // The drag acceleration is -drag * |relative| * relative. At relative speed 3 and drag
        // 0.1, k is -0.3 and the slowing is 0.9 per second. Since wind is added to the velocity,
        // drag pulls the particle towards -wind.
        const float k = -std::sqrt(relative.Dot(relative)) * p.drag;
        p.velocity.x += dt * (k * relative.x);
        p.velocity.y += dt * (k * relative.y + p.gravity);
        p.velocity.z += dt * (k * relative.z);
        s.position.AddScaled(p.velocity, dt);
        // The rates for alpha, turn and size are per 1/60 second. Alpha stops at 0, and the test
        // at the top of the loop removes the particle on the next Update.
        if (p.alphaChange != 0 && p.alpha > 0) {
            const int alpha = p.alpha + static_cast<int>(static_cast<float>(p.alphaChange) * d60);
            p.alpha = static_cast<std::uint8_t>(alpha < 0 ? 0 : alpha & 0xFF);
        }
        s.colour = fxParticle::Pack(p.alpha, p.red, p.green, p.blue);
        // The byte cast wraps a full turn: 250 plus 10 becomes 4.
        s.angle = static_cast<std::uint8_t>(s.angle + static_cast<int>(static_cast<float>(p.turn) * d60));
        s.size += d60 * p.sizeChange;
        // Tested before the bounce, so it wins when both flags are set. With its life at 0 the
        // particle can still be drawn once on the ground before the next Update removes it.
        if (s.flags & asBirthRule::kDieOnGround && s.position.y < s.ground) {
            s.position.y = s.ground;
            p.velocity.Set(0.0f, 0.0f, 0.0f);
            p.gravity = 0.0f;
            p.life = 0.0f;
        } else if (s.flags & asBirthRule::kBounce && s.position.y < s.size + s.ground) {
            s.position.y = s.ground;
            // Only a falling particle is reflected; one already rising would otherwise be turned
            // back down. With damp 0.5, a fall of -4 becomes a rise of 2.
            if (p.velocity.y < 0.0f) {
                p.velocity.x *= p.damp;
                p.velocity.z *= p.damp;
                p.velocity.y = -p.damp * p.velocity.y;
            }
        }
        if (s.flags & asBirthRule::kAnimate && p.firstFrame < p.lastFrame)
            s.frame = static_cast<std::int8_t>(p.firstFrame + (s.frame - p.firstFrame + 1) % (p.lastFrame - p.firstFrame));
        ++i;
    }
}

// Rows 0 and 1 of the camera matrix serve as the right and up axes that span each facing polygon.
// The ground pass lays the same turned corners flat in the x-z plane at the sprite's ground
// height, and skips sprites less than about 0.01 above it.
void fxParticles::DrawFans(bool ground) const
{
    const Matrix44& camera = gfxTransforms().camera;
    const Vector3 right{camera.m[0][0], camera.m[0][1], camera.m[0][2]};
    const Vector3 up{camera.m[1][0], camera.m[1][1], camera.m[1][2]};
    const int corners = m_shape.Corners();
    for (int i = 0; i < m_live; ++i) {
        const fxParticleSprite& s = m_sprites[i];
        D3DCOLOR colour = s.colour;
        if (ground) {
            if (!(s.flags & asBirthRule::kGroundCopy) || !(s.position.y > s.ground + 0.01f))
                continue;
            const std::uint32_t r = (colour >> 16 & 0xFF) / 2, g = (colour >> 8 & 0xFF) / 2, b = (colour & 0xFF) / 2;
            colour = (colour & 0xFF000000u) | b << 16 | g << 8 | r;
        }
        vglBegin(D3DPT_TRIANGLEFAN, corners);
        vglCurrentColor(colour);
        for (int c = 0; c < corners; ++c) {
            const Vector2& turned = m_shape.Turned(s.angle, c);
            const Vector2 uv = m_shape.TexCoord(s.frame, c);
            vglTexCoord2f(uv.x, uv.y);
            if (ground) {
                vglVertex(s.position.x + s.size * turned.x, s.ground, s.position.z + s.size * turned.y);
            } else {
                Vector3 v = s.position;
                v.AddScaled(right, s.size * turned.x);
                v.AddScaled(up, s.size * turned.y);
                vglVertex(v.x, v.y, v.z);
            }
        }
        vglEnd();
    }
}

void fxParticles::Cull()
{
    const bool lighting = gfxState().lighting;
    if (!lit)
        gfxSetLighting(false);
    const gfxViewport* viewport = gfxGetCurrentViewport();
    // Culling is opt-in: with a cullRadius near 0 or no current viewport the system counts as
    // visible. The owner must keep cullCentre and cullRadius around the particles.
    const bool hidden = cullRadius > 0.0001f && viewport &&
                        viewport->SphereVisible(cullCentre.x, cullCentre.y, cullCentre.z, cullRadius, nullptr) == 0;
    if (!hidden && m_live > 0) {
        if (!m_texture) {
            coreErrorf("fxParticles::Cull: Null texture");
        } else {
            const int blend = gfxState().blendMode, blendValue = gfxState().blendValue;
            gfxSetBlendMode(blendMode, 0);
            gfxSetTexture(m_texture);
            // Ground copies go first so that the facing sprites blend over them.
            DrawFans(true);
            DrawFans(false);
            gfxSetBlendMode(blend, blendValue);
            vglCurrentColor(0xFFFFFFFFu);
        }
    }
    if (!lit)
        gfxSetLighting(lighting);
}

void fxParticlesManager::Create()
{
    if (!g_manager)
        g_manager = new fxParticlesManager;
}

// The systems belong to their owners and are not deleted. Clearing the pointer makes their later
// destructors skip Remove.
void fxParticlesManager::Destroy()
{
    delete g_manager;
    g_manager = nullptr;
}

fxParticlesManager* fxParticlesManager::GetInstance()
{
    return g_manager;
}

bool fxParticlesManager::Add(fxParticles* system)
{
    if (m_systems.Add(system))
        return true;
    coreErrorf("fxParticlesManager: more than %d systems, one not drawn", kRoom);
    return false;
}

void fxParticlesManager::Remove(fxParticles* system)
{
    m_systems.Remove(system);
}

// A system must not be destroyed from inside an Update: Remove shifts the later entries down, and
// the next one would miss its turn.
void fxParticlesManager::UpdateAll()
{
    for (int i = 0; i < m_systems.Count(); ++i)
        m_systems[i]->Update();
}

void fxParticlesManager::DrawAll(std::uint32_t mask)
{
    // Depth writes are off so that blended sprites do not hide those drawn after them. They are
    // switched on at the end whatever the earlier state was.
    gfxSetZWrite(false);
    for (int i = 0; i < m_systems.Count(); ++i)
        if (m_systems[i]->drawMask & mask)
            m_systems[i]->Cull();
    gfxSetZWrite(true);
}
