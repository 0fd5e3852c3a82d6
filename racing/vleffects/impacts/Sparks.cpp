/*
 * Keeps sparks in a fixed ring of records: the spawning functions write at a shared cursor, ageing
 * and motion happen in Update, and Draw turns the survivors into billboards. The stages are joined
 * by two index lists into the ring, not by copies of the records. Update rebuilds the live list
 * and Draw filters it into the visible list, so Update has to run before Draw for new sparks to
 * show. ImpactSparks works out counts and velocities from a collision and then goes through Spawn.
 */
#include "racing/vleffects/impacts/Sparks.h"

#include "racing/vleffects/Random.h"
#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kImpactRange = 300.0f;
constexpr float kSparkColour[4] = {0.8f, 0.7f, 0.5f, 1.0f};
constexpr float kSparkFaded[4] = {0.8f, 0.7f, 0.5f, 0.0f};

// The lists hold record indices. Writing a record does not list it, and overwriting a listed one
// leaves its index in place with the new spark behind it.
struct Ring {
    vlSparkRecord records[vlSparks::kCount];
    int           live[vlSparks::kCount] = {};
    int           visible[vlSparks::kCount] = {};
    int           liveCount = 0;
    int           visibleCount = 0;
    int           cursor = 0;
    Vector3       gravity{0.0f, -9.8f, 0.0f};
    float         speed = 1.0f;
    gfxTexture*   texture = nullptr;
};
Ring g;

// Clamps before the cast, because converting an out-of-range float to a byte is undefined.
// Fractions are dropped: 127.5 becomes 127.
std::uint8_t Byte(float value)
{
    return value >= 255.0f ? 255 : value <= 0.0f ? 0 : static_cast<std::uint8_t>(value);
}

// A draw of 0 gives -spread and 16384 gives 0. Each call consumes one draw even when spread is
// zero, so the random sequence does not depend on the spread.
float Spread(float spread) { return spread * (2.0f * float(vlEffectsRandom().Next()) / 32768.0f - 1.0f); }

void Write(const Vector3& position, const Vector3& velocity, const Vector3& spread, std::uint32_t a,
           std::uint32_t b, float life, float ground, float size)
{
    vlSparkRecord& spark = g.records[g.cursor];
    spark.position = position;
    spark.velocity = velocity;
    spark.velocity.x += Spread(spread.x);
    spark.velocity.y += Spread(spread.y);
    spark.velocity.z += Spread(spread.z);
    spark.colourA = a;
    spark.colourB = b;
    spark.life = life;
    spark.elapsed = 0.0f;
    spark.ground = ground;
    spark.size = size * 0.2f;
    // The slot still holds the screen position of the spark it replaces; without this flag the
    // first streak would stretch from there.
    spark.state = vlSparkRecord::kNoHistory;
    g.cursor = (g.cursor + 1) % vlSparks::kCount;
}

float StepOfSparks() { return datFrameTimer::Seconds() * g.speed; }

} // namespace

// The colour {0.8, 0.7, 0.5, 1.0} gives bytes 204, 178, 127 and 255, packed as 0xFF7FB2CC.
std::uint32_t vlPackSparkColor(const float colour[4])
{
    const auto byte = [](float c) { return std::uint32_t(Byte(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    return byte(colour[3]) << 24 | byte(colour[2]) << 16 | byte(colour[1]) << 8 | byte(colour[0]);
}

std::uint32_t vlLerpColorAlpha(std::uint32_t a, std::uint32_t b, float t, float s)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float from = float((a >> shift) & 0xFF);
        const float to = float((b >> shift) & 0xFF);
        float value = from + (to - from) * t;
        if (shift == 24)
            value *= s;
        out |= std::uint32_t(Byte(value)) << shift;
    }
    return out;
}

std::uint32_t vlLerpColor(std::uint32_t a, std::uint32_t b, float t) { return vlLerpColorAlpha(a, b, t, 1.0f); }

float vlAtan2(float y, float x)
{
    if (x == 0.0f)
        return y == 0.0f ? 0.0f : y < 0.0f ? -kPi / 2.0f : kPi / 2.0f;
    const float z = y / x;
    // The fraction is accurate only for small arguments, so a steep ratio is inverted and the line
    // below the fraction restores it through atan(z) = ±pi/2 - atan(1/z).
    const float u = std::fabs(z) <= 1.0f ? z : 1.0f / z;
    const float u2 = u * u;
    const float atanU = u / (1.0f + u2 / (3.0f + 4.0f * u2 / (5.0f + 9.0f * u2 / (7.0f + 16.0f * u2 /
                                                                                       (9.0f + 25.0f * u2 / 11.0f)))));
    const float a = z > 1.0f ? kPi / 2.0f - atanU : z < -1.0f ? -kPi / 2.0f - atanU : atanU;
    if (x > 0.0f)
        return a;
    // Moves the result into the left half-plane: (1, -1) gives -pi/4 + pi = 3pi/4. With y = 0 and
    // negative x the result is -pi.
    return y > 0.0f ? a + kPi : a - kPi;
}

void vlSparks::Init()
{
    g.texture = gfxGetTexture("fx_spark_x", true, false);
    g.cursor = 0;
    g.gravity.Set(0.0f, -9.8f, 0.0f);
    g.liveCount = g.visibleCount = 0;
}

// Clearing the pointer makes a second call harmless, and the emptied lists make Draw return early.
void vlSparks::Release()
{
    g.liveCount = g.visibleCount = 0;
    if (g.texture)
        gfxReleaseTexture(g.texture);
    g.texture = nullptr;
}

// Equal elapsed and life count as dead. The live list and cursor stay as they are, so the sparks
// leave the list at the next Update.
void vlSparks::Reset()
{
    for (vlSparkRecord& spark : g.records)
        spark.elapsed = spark.life = 1.0f;
}

// The records are untouched: sparks with life left return to the list at the next Update.
void vlSparks::Clear() { g.liveCount = 0; }

// Start points are staggered along one frame's travel so that a burst does not begin as a single
// clump. With 4 sparks, a step of 0.02 and a speed of 10, the offsets are 0, 0.05, 0.1 and 0.15. A
// count of zero or less skips the loop, and with it the division.
void vlSparks::Spawn(int count, const Vector3& position, const Vector3& velocity, const Vector3& spread,
                     const float colourA[4], const float colourB[4], float life, float ground, float size)
{
    const std::uint32_t a = vlPackSparkColor(colourA), b = vlPackSparkColor(colourB);
    const float         dts = StepOfSparks();
    for (int i = 0; i < count; ++i) {
        const float f = float(i) / float(count);
        Write(position + velocity * (f * dts), velocity, spread, a, b, life, ground, size);
    }
}

// The fraction stays below 1, so no spark is placed at the end itself: 4 sparks on a line of 8
// units start at 0, 2, 4 and 6, plus the stagger used in Spawn.
void vlSparks::SpawnAlong(int count, const Vector3& start, const Vector3& end, const Vector3& velocity,
                          const Vector3& spread, const float colourA[4], const float colourB[4], float life,
                          float ground, float size)
{
    const std::uint32_t a = vlPackSparkColor(colourA), b = vlPackSparkColor(colourB);
    const float         dts = StepOfSparks();
    for (int i = 0; i < count; ++i) {
        const float f = float(i) / float(count);
        Write(start + (end - start) * f + velocity * (f * dts), velocity, spread, a, b, life, ground, size);
    }
}

void vlSparks::ImpactSparks(const phImpactList& impacts, const phInst* instance, const Vector3& velocity,
                            const Matrix34& matrix, float ground, const phInst* collisionInstance)
{
    const int contacts = impacts.Count();
    if (contacts <= 0)
        return;
    const bool   callerIsA = impacts.InstanceA() == collisionInstance || impacts.GetInstance(-1) == instance;
    const phInst* caller = callerIsA ? impacts.InstanceA() : impacts.InstanceB();
    const phInst* other = callerIsA ? impacts.InstanceB() : impacts.InstanceA();
    const phImpact& first = impacts.Impact(0);
    const Vector3&  at = callerIsA ? first.positionA : first.positionB;
    // Only the first contact is measured against the camera; squared distances spare a square
    // root.
    if ((at - gfxCameraPosition()).Mag2() > kImpactRange * kImpactRange)
        return;
    const phCollider*  callerCollider = impacts.GetCollider(caller);
    const phCollider*  otherCollider = impacts.GetCollider(other);
    const phRigidBody* callerBody = callerCollider ? callerCollider->GetRigidBody() : nullptr;
    const phRigidBody* otherBody = otherCollider ? otherCollider->GetRigidBody() : nullptr;

    Vector3 relative = velocity;
    if (otherBody)
        relative = relative - otherBody->GetVelocity();
    const float speed = relative.Mag();
    Vector3     normal{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < contacts; ++i)
        normal = normal + impacts.Impact(i).normal;
    // Opposing contact normals can cancel out, and a sum that short has no usable direction.
    if (normal.Mag() < 0.001f)
        normal = first.normal;
    else
        normal.Normalize();

    // These are the fallbacks for a side without a rigid body: the passed velocity for the caller,
    // standing still for the partner.
    Vector3 callerAt = velocity, otherAt{0.0f, 0.0f, 0.0f};
    if (callerBody)
        callerBody->GetLocalVelocity(at, callerAt);
    if (otherBody)
        otherBody->GetLocalVelocity(at, otherAt);
    const float dt = datFrameTimer::Seconds();

    if (matrix.b.y < 0.3f) {
        // The total is capped at 25 and shared by integer division: speed 20 over 3 contacts gives
        // 6 each, while speed 3 over 4 contacts gives none.
        const int each = std::min(int(callerAt.Mag()), 25) / contacts;
        const Vector3 lifted = callerAt + Vector3{0.0f, 3.0f, 0.0f};
        for (int i = 0; i < contacts; ++i) {
            const Vector3& point = impacts.Impact(i).positionA;
            Spawn(each, point, lifted, {2.0f, 2.0f, 2.0f}, kSparkColour, kSparkFaded, 1.0f,
                  point.y - 2.0f * callerAt.y * dt, 0.2f);
        }
    }
    // The cosine measures how directly the motion runs along the normal. Values near 1 or -1 are
    // head-on hits and make no scrape sparks; at zero speed the 1 avoids a division by zero.
    const float cosine = speed > 0.0f ? relative.Dot(normal) / speed : 1.0f;
    const float limit = normal.y > 0.5f ? 0.7f : 0.6f;
    if (speed > 5.0f && cosine > -limit && cosine < limit) {
        // The count grows with the difference of squared speeds: 30 against 0 gives 54, capped at
        // 50, so 25 for each of two contacts.
        const int each = std::min(int(std::fabs(callerAt.Mag2() - otherAt.Mag2()) * 6.0f * 0.01f), 50) / contacts;
        const Vector3 scraped = callerAt * 0.8f;
        // One draw per call, not per contact, so all contacts of a collision share the wider or
        // narrower spread.
        const Vector3 spread = vlEffectsRandom().Next() % 10 == 0 ? Vector3{2.0f, 12.0f, 2.0f} : Vector3{1.0f, 6.0f, 1.0f};
        for (int i = 0; i < contacts; ++i)
            Spawn(each, impacts.Impact(i).positionA - scraped * (2.0f * dt), scraped, spread, kSparkColour,
                  kSparkFaded, 1.0f, ground, 0.2f);
    }
}

void vlSparks::Update()
{
    const float scale = datFrameTimer::TimeScale();
    // Dividing by the time scale takes it back out of the step; a scale of zero would divide by
    // zero, so the plain step is used then.
    const float dt = (scale > 0.0f ? datFrameTimer::Seconds() / scale : datFrameTimer::Seconds()) * g.speed;
    const float d30 = datFrameTimer::Seconds() * 30.0f;
    g.liveCount = 0;
    for (int i = 0; i < kCount; ++i) {
        vlSparkRecord& spark = g.records[i];
        spark.elapsed += dt;
        // Written as a negation so that an age that is not a number also counts as dead.
        if (!(spark.elapsed < spark.life))
            continue;
        g.live[g.liveCount++] = i;
        spark.velocity.AddScaled(g.gravity, dt);
        // Drag removes three per cent of the velocity per call, whatever the step.
        spark.velocity.AddScaled(spark.velocity, -0.03f);
        spark.position.AddScaled(spark.velocity, dt);
        if (spark.position.y < spark.ground) {
            spark.position.y = spark.ground + 0.001f;
            // A spark already rising is only lifted back above the ground; flipping its velocity
            // would send it down again.
            if (spark.velocity.y < 0.0f) {
                // A draw of 0 gives 0.4 and 16384 gives 0.6. The factor d30 is 1 at a step of 1/30
                // second.
                const float bounce = 0.4f + float(vlEffectsRandom().Next()) / 81920.0f;
                spark.velocity.x *= bounce * d30;
                spark.velocity.z *= bounce * d30;
                spark.velocity.y *= -bounce * d30;
            }
        }
    }
}

void vlSparks::Draw()
{
    // Reset before the early return, so that VisibleCount does not report an earlier draw.
    g.visibleCount = 0;
    if (g.liveCount == 0)
        return;
    // Spark positions are already in world space. The identity must be set before
    // gfxUpdateMatrices, so that the combined matrix read below holds just view and projection.
    Matrix34 identity;
    identity.Identity();
    gfxSetWorldMatrix(identity);
    gfxSetFog(false);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetZWrite(false);
    gfxSetBlendMode(gfxBlendAdd, 0);
    gfxSetTexture(g.texture);
    gfxUpdateMatrices();
    const Matrix44& viewProjection = gfxTransforms().worldViewProjection;

    for (int i = 0; i < g.liveCount; ++i) {
        vlSparkRecord& spark = g.records[g.live[i]];
        Vector4        clip;
        TransformVector4(clip, {spark.position.x, spark.position.y, spark.position.z, 1.0f}, viewProjection);
        // The limit also keeps the later divisions by w away from zero.
        if (clip.w > 0.5f) {
            spark.state |= vlSparkRecord::kVisible;
            g.visible[g.visibleCount++] = g.live[i];
        } else {
            // Assigning the whole state drops the visible flag and the history, so a spark coming
            // back into view does not streak across the screen.
            spark.state = vlSparkRecord::kNoHistory;
        }
    }

    fxBillboardSetFrames(1);
    // A record has room for one previous screen position, which cannot serve several views, so
    // these quads take no angle or stretch.
    const bool split = VLCONFIG.mLoadedRaceConfig.mNumViews > 1;
    for (int first = 0; first < g.visibleCount; first += kBatch) {
        const int count = std::min(kBatch, g.visibleCount - first);
        fxBillboardBegin(count);
        for (int k = first; k < first + count; ++k) {
            vlSparkRecord& spark = g.records[g.visible[k]];
            const float    t = spark.elapsed / spark.life;
            const Vector3& p = spark.position;
            if (split) {
                fxBillboardQuad(0, 0.0f, p.x, p.y, p.z, spark.size, spark.size, vlLerpColor(spark.colourA, spark.colourB, t));
                continue;
            }
            Vector4 clip;
            TransformVector4(clip, {p.x, p.y, p.z, 1.0f}, viewProjection);
            const float sx = clip.x / clip.w, sy = clip.y / clip.w;
            float       dx = 0.0f, dy = 0.0f;
            if (spark.state & vlSparkRecord::kNoHistory) {
                spark.state &= ~vlSparkRecord::kNoHistory;
            } else {
                dx = sx - spark.previous[0];
                dy = sy - spark.previous[1];
            }
            spark.previous[0] = sx;
            spark.previous[1] = sy;
            // Multiplying by w undoes the perspective divide, so distance does not shorten the
            // streak. A screen move of 0.01 at w = 20 gives length 2, and a quad extent of 2.5
            // times the size.
            const float length = std::min(std::sqrt(dx * dx + dy * dy) * clip.w * 10.0f, 200.0f);
            float       angle = vlAtan2(dy, dx);
            // A streak looks the same turned by half a circle, so negative angles fold into the
            // upper half.
            if (angle < 0.0f)
                angle += kPi;
            // Longer streaks are fainter: length 0 gives 0.9775, length 2 gives 0.8075, and from
            // 10 on it stays at 0.1275.
            float alpha = std::max(1.0f - 0.1f * length, 0.0f);
            alpha = (alpha + 0.15f) * 0.85f;
            // Fades sparks close to the camera instead of cutting them off at w = 0.5: at w = 0.75
            // half the alpha remains.
            if (clip.w < 1.0f)
                alpha = (clip.w - 0.5f) * alpha * 2.0f;
            fxBillboardQuad(0, angle, p.x, p.y, p.z, length * spark.size + spark.size / 2.0f, spark.size / 2.0f,
                            vlLerpColorAlpha(spark.colourA, spark.colourB, t, alpha));
        }
        fxBillboardEnd();
    }
}

// The mask wraps any index into the ring, -1 to 1023, and relies on kCount being a power of two.
const vlSparkRecord& vlSparks::Record(int i) { return g.records[i & (kCount - 1)]; }
int                  vlSparks::Cursor() { return g.cursor; }
int                  vlSparks::LiveCount() { return g.liveCount; }
int                  vlSparks::VisibleCount() { return g.visibleCount; }
// Scales both the spawn stagger and the Update step. Init and Reset leave it alone, so a changed
// factor lasts until the next call.
void                 vlSparks::SetSpeedFactor(float factor) { g.speed = factor; }
