/*
 * Runs explosions out of a fixed set of slots held in one global. Spawn claims an idle slot and
 * sets its clock to 0; UpdateAll advances that clock and derives the fireball and glow from it,
 * and DrawAll turns the stored results into sprites, a quad and a sphere. Radii, colours and fades
 * follow from time over duration rather than being accumulated. Init has to come first, because it
 * lays out the sprites that the updates roll, and Shutdown gives back the references it took.
 */
#include "racing/vleffects/impacts/Explosions.h"

#include "racing/vleffects/Halton.h"
#include "racing/vleffects/Random.h"
#include "racing/vleffects/impacts/Chunks.h"
#include "racing/vleffects/impacts/Sparks.h"
#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr float kTwoPi = 6.2831855f;

struct Explosions {
    vlExplosion                   slots[vlExplosions::kSlots];
    // Kept outside the slots because MakeSlot overwrites a whole slot; the counts carry on, so old
    // ids do not come back to life after another Init.
    std::uint16_t                 spawns[vlExplosions::kSlots] = {};   // per slot, for the ids
    std::uint8_t                  ramp[vlExplosions::kRampBytes] = {};
    gfxTexture*                   fireTexture = nullptr;
    gfxTexture*                   glowTexture = nullptr;
    std::unique_ptr<sndControl3D> sound;
};
Explosions g;

// Splits the path at its last slash: "tune/effects/expl" opens "expl" in the folder
// "tune/effects". The table is cleared first, so whatever the file does not supply stays 0.
void ReadRamp(const char* path)
{
    std::memset(g.ramp, 0, sizeof g.ramp);
    const std::string whole(path);
    const std::size_t slash = whole.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : whole.substr(0, slash);
    const std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream*          stream = assets ? assets->Open(folder.c_str(), name.c_str(), "raw") : nullptr;
    if (!stream) {
        coreWarningf("vlExplosions: no fire ramp '%s', the fire is black", path);
        return;
    }
    int read = 0;
    // One Read may deliver less than was asked for, so it goes on until the table is full or
    // nothing more comes.
    while (read < vlExplosions::kRampBytes) {
        const int got = stream->Read(g.ramp + read, vlExplosions::kRampBytes - read);
        if (got <= 0)
            break;
        read += got;
    }
    stream->Close();
    if (read < vlExplosions::kRampBytes)
        coreWarningf("vlExplosions: fire ramp '%s' has %d of %d bytes, the rest is black", path, read,
                     vlExplosions::kRampBytes);
}

// Puts a slot back to its defaults and lays out its sprites. The sphere is carried over the reset:
// it is a held reference, and clearing it on a second Init would lose it. The defaults include
// active = false, so a running explosion ends here.
void MakeSlot(vlExplosion& slot)
{
    gfxModel* sphere = slot.shell.model;
    slot = vlExplosion();
    slot.shell.model = sphere ? sphere : gfxModel::Get("sphere");
    slot.matrix.Identity();
    vlExplosionFireball& fire = slot.fireball;
    fire.local.Identity();
    rtHalton u, v, turn;
    u.Init(1, 2);
    v.Init(1, 3);
    turn.Init(1, 5);
    for (int i = 0; i < vlExplosion::kSprites; ++i) {
        Vector2 point;
        rtDiskSample(u.Value(), v.Value(), point);
        fire.disc[i][0] = point.x;
        fire.disc[i][1] = point.y;
        fire.angle[i] = turn.Value() * kTwoPi;
        fire.offset[i] = float(vlEffectsRandom().Next()) / 131072.0f;
        fire.sprites[i].colour = 0x0FFFFFFFu;
        fire.sprites[i].size = 1.0f;
        u.GetNum();
        v.GetNum();
        turn.GetNum();
    }
}

// Recomputes the sprites from the slot's clock. Points roll within their disc by -0.75 radians per
// unit of time, are pushed out by 1 along x and are then swung about the y axis by their own fixed
// angle, which makes a ring around the core.
void UpdateFireball(vlExplosion& e)
{
    vlExplosionFireball& fire = e.fireball;
    const float r = e.time / e.duration;
    // Up to r = 1 this is a cubic Hermite curve from 0 to 2 with slope 6 at the start and 1 at the
    // end; after that a line of slope 1, so neither value nor slope jumps. At r = 0.5 it gives
    // 0.75 + 1 - 0.125 = 1.625, a radius of 8.125; at r = 1 the radius is 10.
    const float h = r < 1.0f ? (r * r * r - 2.0f * r * r + r) * 6.0f + 2.0f * (3.0f * r * r - 2.0f * r * r * r) +
                                   (r * r * r - r * r)
                             : (r - 1.0f) + 2.0f;
    fire.radius = 5.0f * h;
    // Half opaque until r = 1, then fading to 0 at r = 2; r = 1.5 gives 63. The slot lives on to r
    // = 4 with the fireball invisible.
    const std::uint32_t alpha =
        r < 1.0f ? 127u : std::uint32_t(127.0f * (1.0f - std::min(r - 1.0f, 1.0f)));
    const float zTurn = -0.75f * e.time;
    const float cz = std::cos(zTurn), sz = std::sin(zTurn);
    float       previousY = 0.0f;
    for (int i = 0; i < vlExplosion::kSprites; ++i) {
        // Cools with time, and is hotter the higher the previous sprite in the loop sits, so the
        // loop order affects the colours. With duration 5, time 2.5, offset 0 and previousY 0 it
        // is 1 - 1 + 0.5 = 0.5, which picks ramp entry 127. The clamp keeps the index within 0 to
        // 255 and so inside the table.
        const float shade = std::clamp(1.0f - (2.0f * e.time + fire.offset[i]) / e.duration + (previousY + 1.0f) * 0.5f,
                                       0.0f, 1.0f);
        const std::uint8_t* entry = g.ramp + 4 * int(shade * 255.0f);
        const float x = fire.disc[i][0] * cz - fire.disc[i][1] * sz + 1.0f;
        const float y = fire.disc[i][0] * sz + fire.disc[i][1] * cz;
        const float ca = std::cos(fire.angle[i]), sa = std::sin(fire.angle[i]);
        gfxSprite& sprite = fire.sprites[i];
        sprite.x = x * ca;
        sprite.y = y;
        sprite.z = -x * sa;
        sprite.size = e.size * fire.radius;
        sprite.colour = alpha << 24 | std::uint32_t(entry[0]) << 16 | std::uint32_t(entry[1]) << 8 | entry[2];
        previousY = y;
    }
}

// The glow climbs 6 units, scaled by size, per unit of the explosion's time, and its radius
// follows its brightness.
void UpdateGlow(vlExplosion& e)
{
    vlExplosionGlow& glow = e.glow;
    glow.offset.Set(0.0f, 6.0f * e.time * e.size, 0.0f);
    const float r = e.time / e.duration;
    // Climbs to 1 at r = 0.15 (the factor is 1 / 0.15) and falls to 0 at r = 1.2 (1 / 1.05). With
    // a duration of 5 it peaks at time 0.75 and is out at time 6.
    glow.intensity = r < 0.15f ? r * 6.6666665f : r >= 1.2f ? 0.0f : 1.0f - (r - 0.15f) * 0.9523809f;
    glow.radius = e.size * glow.intensity * 50.0f;
}

// Emits sparks and debris while the explosion's own clock is below 0.5, which at speed 4 is an
// eighth of a second. `dt` is the frame's step, not scaled by speed.
void Burst(const vlExplosion& e, float dt)
{
    if (e.time >= 0.5f)
        return;
    constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    constexpr float kClear[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    const Vector3 at = e.matrix.d + Vector3{0.0f, 3.0f * e.time, 0.0f};
    Vector3       velocity{0.0f, 20.0f, 0.0f};
    Vector3       spread{30.0f, 20.0f, 30.0f};
    // Follows the frame length: a step of 1/60 s gives 25 sparks a burst, one under 1/1500 s gives
    // none. The 64 chunks below are not scaled this way, so shorter frames ask for more of them
    // per second.
    const int     sparks = int(dt * 1500.0f);
    for (int burst = 0; burst < 2; ++burst) {
        const float life = 2.0f + float(vlEffectsRandom().Next()) / 32768.0f;
        vlSparks::Spawn(sparks, at, velocity, spread, kWhite, kClear, life, -1000.0f, e.size);
        if (vlChunks* chunks = vlChunks::GetInstance())
            chunks->SpawnChunks(64, 3.0f, at, velocity, spread, 7);
        // The first burst has the same speed whatever the size; the second is scaled by it. At
        // size 0.125 the upward 20 becomes 2.5 and the sideways spread of 30 becomes 3.75.
        velocity.Scale(e.size);
        spread.Scale(e.size);
    }
}

void DrawFireball(const vlExplosion& e)
{
    const vlExplosionFireball& fire = e.fireball;
    // A copy, so the scaling below starts afresh at each draw instead of building up in the slot.
    Matrix34 local = fire.local;
    local.a.Scale(fire.radius);
    local.b.Scale(fire.radius);
    local.c.Scale(fire.radius);
    // The same climb of 6 per unit of time as the glow, which keeps the two together.
    local.d.y = e.time * 2.0f * 3.0f;
    local.ScaleFull(e.size);
    Matrix34 world;
    world.Product(local, e.matrix);
    gfxSetWorldMatrix(world);
    gfxSetTexture(g.fireTexture);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    gfxBeginSprites();
    gfxDrawSprites(1, fire.sprites, fire.bytes, vlExplosion::kSprites);
    gfxEndSprites();
}

// Draws one quad that faces the camera, its sides taken from the camera matrix's first two rows.
// The corners are already in world space, so the matrix left by DrawFireball has to be replaced by
// the identity.
void DrawGlow(const vlExplosion& e)
{
    const vlExplosionGlow& glow = e.glow;
    Matrix34 identity;
    identity.Identity();
    gfxSetWorldMatrix(identity);
    gfxSetBlendMode(gfxBlendAdd, 0);
    gfxSetTexture(g.glowTexture);
    const Matrix44& camera = gfxTransforms().camera;
    const Vector3   right{camera.m[0][0] * glow.radius, camera.m[0][1] * glow.radius, camera.m[0][2] * glow.radius};
    const Vector3   up{camera.m[1][0] * glow.radius, camera.m[1][1] * glow.radius, camera.m[1][2] * glow.radius};
    const Vector3   centre = e.matrix.d + glow.offset;
    // The brightness goes into the alpha byte. UpdateGlow keeps it within 0 to 1, so the shift
    // cannot spill out of 32 bits.
    vglCurrentColor(std::uint32_t(glow.intensity * 255.0f) << 24 | 0xFFFF7Fu);
    vglBegin(D3DPT_TRIANGLESTRIP, 4);
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& corner : corners) {
        const Vector3 p = centre + right * corner[0] + up * corner[1];
        vglTexCoord2f((corner[0] + 1.0f) * 0.5f, (1.0f - corner[1]) * 0.5f);
        vglVertex(p.x, p.y, p.z);
    }
    vglEnd();
}

// The sphere grows by 25 per unit of time, without regard to the explosion's size, and is gone
// once time reaches the duration.
void DrawShell(const vlExplosion& e)
{
    const float r = e.time / e.duration;
    gfxModel* sphere = e.shell.model;
    if (!sphere || r >= 1.0f)
        return;
    gfxSetBlendMode(gfxBlendAdd, 0);
    const DWORD cull = gfxState().cullMode;
    // Both sides are drawn, so the shell still shows when the camera is inside it.
    gfxSetCullMode(D3DCULL_NONE);
    const Matrix44& camera = gfxTransforms().camera;
    Matrix34        world;
    world.a.Set(camera.m[0][0], camera.m[0][1], camera.m[0][2]);
    world.b.Set(camera.m[1][0], camera.m[1][1], camera.m[1][2]);
    world.c.Set(camera.m[2][0], camera.m[2][1], camera.m[2][2]);
    world.d.Set(0.0f, 0.0f, 0.0f);
    world.Scale(e.time * 25.0f);
    world.d = e.matrix.d;
    gfxSetWorldMatrix(world);
    // Starts at a quarter opaque and fades in a straight line: alpha 63 at r = 0, 31 at r = 0.5.
    gfxSetTintColor(std::uint32_t((1.0f - r) * 0.25f * 255.0f) << 24 | 0xFFFFFFu);
    sphere->Draw(sphere->shaders);
    gfxSetCullMode(cull);
    gfxSetTintColor(0);
    Matrix34 identity;
    identity.Identity();
    gfxSetWorldMatrix(identity);
}

} // namespace

// May run again without a Shutdown between: sound, textures and sphere are kept if already there,
// while the ramp is read anew and the slots are remade.
void vlExplosions::Init(const char* ramp)
{
    ReadRamp(ramp);
    if (!g.sound) {
        g.sound = std::make_unique<sndControl3D>("impacts:explosion");
        g.sound->SetRange(50.0f, 250.0f);
    }
    for (vlExplosion& slot : g.slots)
        MakeSlot(slot);
    if (!g.fireTexture)
        g.fireTexture = gfxGetTexture("fx_explosion_particle", true, false);
    if (!g.glowTexture)
        g.glowTexture = gfxGetTexture("fx_hlight_glow", true, false);
}

void vlExplosions::Shutdown()
{
    Reset();
    for (gfxTexture** texture : {&g.fireTexture, &g.glowTexture}) {
        if (*texture)
            gfxReleaseTexture(*texture);
        *texture = nullptr;
    }
    // Each slot holds its own reference to the sphere, so each gives one back. The null lets a
    // later Init fetch it again.
    for (vlExplosion& slot : g.slots) {
        if (slot.shell.model)
            gfxModel::Release(slot.shell.model);
        slot.shell.model = nullptr;
    }
    g.sound.reset();
}

void vlExplosions::Reset()
{
    for (vlExplosion& slot : g.slots)
        slot.active = false;
}

vlExplosion* vlExplosions::Spawn(const Matrix34& matrix, float size, float speed, float force, std::uint32_t flags)
{
    vlExplosion* slot = nullptr;
    for (vlExplosion& candidate : g.slots)
        if (!candidate.active) {
            slot = &candidate;
            break;
        }
    // Leaving here, ahead of the force field and the sound, means a refused explosion has no
    // effect at all.
    if (!slot)
        return nullptr;
    if (vlForceFieldManager* fields = vlForceFieldManager::GetInstance(); fields && force > 0.0f)
        fields->GetActiveForceField(matrix.d - Vector3{0.0f, 5.0f, 0.0f}, 1, force, -1.0f, -1.0f, -1.0f);
    // Counted before the caller can ask for an id, so ids of the slot's previous explosion stop
    // resolving. `duration` is not set by Spawn; it stays as the slot holds it.
    ++g.spawns[slot - g.slots];
    slot->flags = flags;
    slot->active = true;
    slot->time = 0.0f;
    slot->matrix = matrix;
    slot->size = size;
    slot->speed = speed;
    if (g.sound) {
        // One sound control serves all the slots, so it is moved to the new explosion before it
        // plays.
        g.sound->SetPosition(matrix.d);
        g.sound->Play();
    }
    return slot;
}

// Advances the running slots. The end is tested before the parts are updated, so a finished
// explosion emits nothing more. The shell needs no step here, as DrawShell works it out from the
// clock.
void vlExplosions::UpdateAll()
{
    const float dt = datFrameTimer::Seconds();
    for (vlExplosion& e : g.slots) {
        if (!e.active)
            continue;
        e.time += dt * e.speed;
        if (e.time > e.duration * 4.0f) {
            e.active = false;
            continue;
        }
        if (e.flags & vlExplosion::kFireball)
            UpdateFireball(e);
        if (e.flags & vlExplosion::kGlow)
            UpdateGlow(e);
        if (e.flags & vlExplosion::kBurst)
            Burst(e, dt);
    }
}

void vlExplosions::DrawAll()
{
    for (const vlExplosion& e : g.slots) {
        if (!e.active)
            continue;
        // Set again for each explosion because the parts change the blend mode. Depth is tested
        // but not written, so the translucent parts do not cut one another out. These states are
        // not put back afterwards.
        gfxSetFog(false);
        gfxSetLighting(false);
        gfxSetBlendMode(gfxBlendAlpha, 0);
        gfxSetZFunc(D3DCMP_LESSEQUAL);
        gfxSetZWrite(false);
        if (e.flags & vlExplosion::kFireball)
            DrawFireball(e);
        if (e.flags & vlExplosion::kGlow)
            DrawGlow(e);
        if (e.flags & vlExplosion::kShell)
            DrawShell(e);
    }
}

// The argument must be one of the global slots, since its index comes from its address. The third
// spawn in slot 2 gives 3 << 8 | 3 = 771; adding 1 to the index keeps the id from being 0.
std::int32_t vlExplosions::IdOf(const vlExplosion& explosion)
{
    const auto index = static_cast<int>(&explosion - g.slots);
    return static_cast<std::int32_t>(g.spawns[index]) << 8 | (index + 1);
}

vlExplosion* vlExplosions::Resolve(std::int32_t id)
{
    const int index = (id & 0xFF) - 1;
    // Id 0 gives index -1 and is turned away before the arrays are read. The active test is needed
    // as well as the count, which does not change until the slot's next spawn.
    if (index < 0 || index >= kSlots || (id >> 8) != g.spawns[index] || !g.slots[index].active)
        return nullptr;
    return &g.slots[index];
}

// The mask wraps the index, 9 to 1 and -1 to 7, and relies on kSlots being a power of two.
vlExplosion&        vlExplosions::Slot(int i) { return g.slots[i & (kSlots - 1)]; }
const std::uint8_t* vlExplosions::Ramp() { return g.ramp; }
