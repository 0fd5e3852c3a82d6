/*
 * Simulates and draws short-lived debris models and glowing tracer lines through one shared
 * object, which exists only between Create and Destroy. A spawn fills slots of fixed rings, Update
 * ages and moves them and recounts the live ones, and Draw shows the result. Debris drawing
 * depends on that count, so pieces spawned into an idle set first appear after the next Update.
 * Init has to run before debris can be seen, since a set without a model draws nothing.
 */
#include "racing/vleffects/impacts/Chunks.h"

#include "racing/vleffects/Random.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"

#include <cstdio>

namespace {

vlChunks* g_chunks = nullptr;

// Expired pieces are moved far below the world instead of being taken out of their array, as
// debris drawing does not test each piece's life.
const Vector3 kParked{0.0f, -1000.0f, 0.0f};
constexpr float    kGravity = 9.8f;
constexpr D3DCOLOR kTint = 0xFF404040u;
constexpr float    kTracerLight[4] = {0.75f, 0.75f, 0.2f, 0.125f};

float Unit() { return float(vlEffectsRandom().Next()) / 32768.0f; }

// The matrix of a tracer: at its position, looking along its velocity.
Matrix34 LookAlong(const vlChunkSet::Chunk& tracer)
{
    Matrix34 m;
    m.Identity();
    m.LookAt(tracer.position, tracer.position + tracer.velocity);
    return m;
}

} // namespace

// Slots are reused in ring order whether or not their piece is still alive, so a count above
// kCount overwrites pieces from the same call. Each piece takes six random draws, three for the
// axis and three for the spread, even when the spread is zero.
void vlChunkSet::Spawn(int count, float life, const Vector3& position, const Vector3& velocity, const Vector3& spread)
{
    for (int i = 0; i < count; ++i) {
        Chunk&  chunk = m_chunks[m_cursor];
        Vector3 axis;
        axis.x = Unit();
        axis.y = Unit();
        axis.z = Unit();
        axis.Normalize();
        // As a quaternion this is close to unit length (0.14² + 0.99² = 0.9997) and turns the
        // piece by about 16 degrees around the axis each time it is applied.
        chunk.spin.Set(0.14f * axis.x, 0.14f * axis.y, 0.14f * axis.z, 0.99f);
        chunk.life = life;
        chunk.orientation = chunk.spin;
        chunk.position = position;
        chunk.velocity = velocity;
        // Maps the draw to the range from -1 to 1 before scaling: a Unit of 0.75 with a spread of
        // 4 adds 2.
        chunk.velocity.x += spread.x * (2.0f * Unit() - 1.0f);
        chunk.velocity.y += spread.y * (2.0f * Unit() - 1.0f);
        chunk.velocity.z += spread.z * (2.0f * Unit() - 1.0f);
        m_cursor = m_cursor == kCount - 1 ? 0 : m_cursor + 1;
    }
}

// Ages one piece and answers whether it still lives. The caller must zero m_live before its loop,
// because each survivor is counted here.
bool vlChunkSet::Move(Chunk& chunk, float dt)
{
    chunk.life -= dt;
    if (chunk.life <= 0.0f) {
        chunk.position = kParked;
        return false;
    }
    // Gravity goes in before the move, so the step uses the new speed: from rest with dt 0.1 the
    // speed becomes -0.98 and the height drops by 0.098.
    chunk.velocity.y -= kGravity * dt;
    chunk.position.AddScaled(chunk.velocity, dt);
    ++m_live;
    return true;
}

void vlChunkSet::Update(float dt)
{
    m_live = 0;
    for (Chunk& chunk : m_chunks)
        if (Move(chunk, dt)) {
            // The product is written into the orientation itself, so the old value is copied first
            // to keep it from being overwritten while it is read.
            const Quaternion turned = chunk.orientation;
            chunk.orientation.Product(turned, chunk.spin);
        }
}

// Only the lives are cleared; the next Update parks the pieces and brings the live count to zero.
void vlChunkSet::Kill()
{
    for (Chunk& chunk : m_chunks)
        chunk.life = 0.0f;
}

void vlChunkSet::Draw() const
{
    const gfxModel* shape = model.Get();
    if (!shape || m_live == 0)
        return;
    // Goes through expired pieces too, which are out of sight at the parked position.
    for (const Chunk& chunk : m_chunks) {
        Matrix34 world;
        world.FromQuaternion(chunk.orientation);
        world.d = chunk.position;
        gfxSetWorldMatrix(world);
        shape->Draw(shape->shaders);
    }
}

void vlTracerSet::Update(float dt)
{
    m_live = 0;
    for (Chunk& tracer : m_chunks)
        if (Move(tracer, dt))
            tracer.orientation.FromMatrix34(LookAlong(tracer));
}

void vlTracerSet::Draw() const
{
    gfxSetBlendMode(gfxBlendAdd, 0);
    gfxSetTintColor(kTint);
    gfxSetZWrite(false);
    gfxSetTexture(texture);
    vglCurrentColor(0xFF7F7F7Fu);
    vlCityLevel* city = vlCityLevel::GetInstance();
    for (const Chunk& tracer : m_chunks) {
        // Unlike the debris, expired tracers are skipped, since each one drawn may also add a
        // light to the city.
        if (tracer.life <= 0.0f)
            continue;
        Matrix34 world = LookAlong(tracer);
        // The line below runs from -1 to 1 along z, so scaling the axes by 3 makes it 6 units long
        // without moving its centre.
        world.a.Scale(3.0f);
        world.b.Scale(3.0f);
        world.c.Scale(3.0f);
        gfxSetWorldMatrix(world);
        vglBegin(D3DPT_LINELIST, 2);
        vglTexCoord2f(0.0f, 0.5f);
        vglVertex(0.0f, 0.0f, -1.0f);
        vglTexCoord2f(1.0f, 0.5f);
        vglVertex(0.0f, 0.0f, 1.0f);
        vglEnd();
        if (city)
            city->AddDynamicLight(world.d, kTracerLight, 1.0f, 2);
    }
}

vlChunks* vlChunks::Create()
{
    if (!g_chunks)
        g_chunks = new vlChunks;
    return g_chunks;
}

void vlChunks::Destroy()
{
    delete g_chunks;
    g_chunks = nullptr;
}

vlChunks* vlChunks::GetInstance() { return g_chunks; }

vlChunks::~vlChunks()
{
    for (vlChunkSet& set : m_sets)
        set.model.Release();
    if (m_tracers.texture)
        gfxReleaseTexture(m_tracers.texture);
}

void vlChunks::Init()
{
    for (int i = 0; i < kSets; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "chunk%d", i);
        m_sets[i].model.Load(name);
    }
    // A repeated Init keeps the texture it has, which matches the single release in the
    // destructor.
    if (!m_tracers.texture)
        m_tracers.texture = gfxGetTexture("fx_tracer", true, false);
}

void vlChunks::SpawnChunks(int count, float life, const Vector3& position, const Vector3& velocity,
                           const Vector3& spread, unsigned mask)
{
    int kinds = 0;
    for (int i = 0; i < kSets; ++i)
        kinds += (mask >> i) & 1;
    // Leaves before the division below when the mask selects none of the sets; bits from kSets
    // upward are ignored.
    if (kinds == 0)
        return;
    // The count is split by whole division: 10 over three kinds gives 3 each, 9 in all, and a
    // count below the number of kinds spawns nothing.
    for (int i = 0; i < kSets; ++i)
        if (mask & (1u << i))
            m_sets[i].Spawn(count / kinds, life, position, velocity, spread);
}

void vlChunks::SpawnTracers(int count, float life, const Vector3& position, const Vector3& velocity)
{
    m_tracers.Spawn(count, life, position, velocity, {0.0f, 0.0f, 0.0f});
}

void vlChunks::Reset()
{
    for (vlChunkSet& set : m_sets)
        set.Kill();
}

void vlChunks::Update(float dt)
{
    for (vlChunkSet& set : m_sets)
        set.Update(dt);
    m_tracers.Update(dt);
}

void vlChunks::Draw() const
{
    gfxSetFog(false);
    gfxSetLighting(false);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    // The opaque debris writes depth first, so the additive tracers drawn afterwards are hidden
    // behind it without writing depth themselves.
    gfxSetZWrite(true);
    gfxSetBlendMode(gfxBlendOpaque, 0);
    gfxSetTintColor(kTint);
    for (const vlChunkSet& set : m_sets)
        set.Draw();
    Matrix34 identity;
    identity.Identity();
    gfxSetWorldMatrix(identity);
    m_tracers.Draw();
    // The dark tint would darken whatever the frame draws next (the HUD, the veil); the other
    // states are set by every drawer for itself.
    gfxSetTintColor(0);
}
