/*
 * Keeps particle rules shared by name and turns each one's tuning values into a table over a
 * particle's life. Get either counts another user of a cached rule or creates, caches and loads
 * one, and each Get needs a matching Release. Loading is followed by the texture, the frame limits
 * and the tables, in that order. The On... methods each fill their own columns of m_steps and are
 * also registered as field callbacks, while the remaining methods turn a time or random number
 * into a table step, frame or life.
 */
#include "racing/zel/src/particles/PtxBirthRule.h"

#include "racing/vleffects/Random.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Callback.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/parse/Parser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

HashTable& Cache()
{
    static HashTable table;
    return table;
}
// The number of rules in the cache. Get and Release keep it in step with the table, and reaching 0
// is what frees the slot array.
int g_cached = 0;

// Truncates, so 0.5 gives 127 and 1.0 gives 255. The conversion passes through a signed integer
// because converting a negative float straight to unsigned is undefined.
std::uint32_t Channel(float value)
{
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value * 255.0f)) & 0xFFu;
}

std::uint32_t Pack(float a, float r, float g, float b)
{
    return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

// Member callbacks of the life table, through the stored rule pointer.
template <void (swPtxBirthRule::*Rebuild)()>
void Rebuilder(void* rule)
{
    (static_cast<swPtxBirthRule*>(rule)->*Rebuild)();
}

} // namespace

// Takes x, y, z, w as red, green, blue, alpha and puts alpha in the top byte: (1, 0.5, 0, 1)
// becomes 0xFFFF7F00.
std::uint32_t swPtxPackColor(const Vector4& colour)
{
    return Pack(colour.w, colour.x, colour.y, colour.z);
}

// Blends the four bytes separately, so no channel carries into its neighbour. From 0 to 200 at t =
// 0.25 a channel becomes 50; s then scales only the top byte, which is alpha.
std::uint32_t swPtxLerpColor(std::uint32_t a, std::uint32_t b, float t, float s)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float from = static_cast<float>(a >> shift & 0xFFu);
        const float to = static_cast<float>(b >> shift & 0xFFu);
        float value = from + (to - from) * t;
        if (shift == 24)
            value *= s;
        std::uint32_t channel;
        // Limits are applied before rounding, so lround sees only values between 0 and 255. The
        // negated test also sends a NaN to 0, as every comparison with NaN is false.
        if (value >= 255.0f)
            channel = 255;
        else if (!(value > 0.0f))
            channel = 0;
        else
            channel = static_cast<std::uint32_t>(std::lround(value));
        out |= channel << shift;
    }
    return out;
}

// A name already cached returns the same object, so a change to its fields reaches all its users.
// A null name shares the entry of the empty one. The rule is returned even when its load fails,
// with the values it then has.
swPtxBirthRule* swPtxBirthRule::Get(const char* name)
{
    if (!name)
        name = "";
    if (auto* cached = static_cast<swPtxBirthRule*>(Cache().Access(name))) {
        ++cached->m_refs;
        return cached;
    }
    // Cached before it loads, so that a load ended by a fatal report leaves nothing unowned.
    auto* rule = new swPtxBirthRule;
    Cache().Insert(name, rule);
    ++g_cached;
    rule->m_refs = 1;
    rule->SetName(name);
    rule->LoadAndBuild();
    return rule;
}

bool swPtxBirthRule::LoadAndBuild()
{
    const bool read = Load();
    // Comes before CheckFrames, which takes its limits from the grid size set here. The tables
    // come last because they are computed from the loaded fields.
    SetTextureByName(TextureName, m_columns, m_rows);
    CheckFrames();
    BuildTables();
    return read;
}

void swPtxBirthRule::Release(swPtxBirthRule* rule)
{
    if (!rule || --rule->m_refs > 0)
        return;
    // The entry goes before the object, so the table never holds a pointer to a deleted rule.
    Cache().DeleteData(rule);
    --g_cached;
    delete rule;
    // The slot array goes with the last rule: it was made in whichever heap was current at the
    // first Get, and must neither outlive a layer that made it nor a reset of that heap.
    if (g_cached == 0)
        Cache().Kill();
}

int swPtxBirthRule::CacheCount()
{
    return g_cached;
}

void swPtxBirthRule::SizeCache(int slots)
{
    // Resizing is refused while rules are cached, since their entries live in the slot array that
    // Kill discards.
    if (g_cached != 0)
        return;
    Cache().Init(slots);
    Cache().Kill();   // keeps the size; the array belongs to the heap of the first Get
}

int swPtxBirthRule::CacheSlotCount() { return Cache().SlotCount(); }

swPtxBirthRule::~swPtxBirthRule()
{
    gfxReleaseTexture(m_texture);
}

// Takes over the caller's reference, so the caller must not release it afterwards.
void swPtxBirthRule::SetTexture(gfxTexture* texture, int columns, int rows)
{
    // The rule keeps one reference: the caller's, or the one it already holds.
    if (texture != m_texture) {
        gfxReleaseTexture(m_texture);
        m_texture = texture;
    } else {
        // The same texture came in with a second reference; dropping it leaves the rule with
        // exactly one.
        gfxReleaseTexture(texture);
    }
    // At least one column and row keep the last tile index at 0 or above; the upper bound lets the
    // values fit 16 bits and their product fit an int.
    m_columns = static_cast<std::int16_t>(std::clamp(columns, 1, 0x7FFF));
    m_rows = static_cast<std::int16_t>(std::clamp(rows, 1, 0x7FFF));
}

void swPtxBirthRule::SetTextureByName(const char* name, int columns, int rows)
{
    // A null or empty name clears the texture and releases the old one.
    SetTexture(name && name[0] ? gfxGetTexture(name, true, false) : nullptr, columns, rows);
}

// Fields that feed the life table carry the callback that rebuilds their columns. A new field used
// by one of the On... methods needs the same callback to be tied to its table.
void swPtxBirthRule::AddFields(datParser& parser)
{
    const datCallback radius(&Rebuilder<&swPtxBirthRule::OnRadius>, this);
    const datCallback color(&Rebuilder<&swPtxBirthRule::OnColor>, this);
    const datCallback gravity(&Rebuilder<&swPtxBirthRule::OnGravity>, this);
    const datCallback damping(&Rebuilder<&swPtxBirthRule::OnDamping>, this);
    const datCallback rotate(&Rebuilder<&swPtxBirthRule::OnRotateSpeed>, this);
    // The capacity tells the parser how large the fixed buffer is.
    parser.AddField(parString, "TextureName", TextureName)->capacity = kNameSize;
    parser.AddField(parVector3, "PositionVar", &PositionVar);
    parser.AddField(parFloat, "RadiusVar", &RadiusVar);
    parser.AddField(parVector2, "RadiusBirth", &RadiusBirth, 1, &radius);
    parser.AddField(parFloat, "RadiusDeathPercent", &RadiusDeathPercent, 1, &radius);
    parser.AddField(parFloat, "Life", &Life);
    parser.AddField(parFloat, "LifeVar", &LifeVar);
    parser.AddField(parVector3, "Velocity", &Velocity);
    parser.AddField(parVector3, "VelocityVar", &VelocityVar);
    parser.AddField(parVector3, "VelocityDamping", &VelocityDamping, 1, &damping);
    parser.AddField(parFloat, "Gravity", &Gravity, 1, &gravity);
    parser.AddField(parShort, "StartTextureTile", &StartTextureTile);
    parser.AddField(parShort, "EndTextureTile", &EndTextureTile);
    parser.AddField(parBool, "cycleFrames", &cycleFrames);
    parser.AddField(parVector4, "ColorBirth", &ColorBirth, 1, &color);
    parser.AddField(parVector4, "ColorDeath", &ColorDeath, 1, &color);
    parser.AddField(parInt, "NumInitialParticles", &NumInitialParticles);
    parser.AddField(parFloat, "Rate", &Rate);
    parser.AddField(parInt, "Type", &Type);
    parser.AddField(parFloat, "FrameRate", &FrameRate);
    parser.AddField(parVector3, "Freq", &Freq);
    parser.AddField(parVector3, "FreqVar", &FreqVar);
    parser.AddField(parInt, "BlendSet", &BlendSet);
    parser.AddField(parInt, "ColorRamp", &ColorRamp);
    parser.AddField(parBool, "RotatePtx", &RotatePtx);
    parser.AddField(parFloat, "RotateSpeed", &RotateSpeed, 1, &rotate);
    parser.AddField(parFloat, "RotateVar", &RotateVar);
    parser.AddField(parBool, "ColorMod", &ColorMod);
    parser.AddField(parFloat, "MinShadowClamp", &MinShadowClamp);
}

void swPtxBirthRule::BuildTables()
{
    OnRadius();
    OnColor();
    OnGravity();
    OnDamping();
    OnRotateSpeed();
}

// RadiusDeathPercent is a factor, not a number out of 100: a birth radius of 2 with 0.5 heads for
// 1 and is 1.5 halfway. As k stops at kSteps - 1, t never reaches 1 and the last step falls just
// short of the death size.
void swPtxBirthRule::OnRadius()
{
    for (int k = 0; k < kSteps; ++k) {
        const float t = static_cast<float>(k) / kSteps;
        m_steps[k].sizeX = RadiusBirth.x + (RadiusBirth.x * RadiusDeathPercent - RadiusBirth.x) * t;
        m_steps[k].sizeY = RadiusBirth.y + (RadiusBirth.y * RadiusDeathPercent - RadiusBirth.y) * t;
    }
}

void swPtxBirthRule::OnColor()
{
    const Vector4& b = ColorBirth;
    const Vector4& d = ColorDeath;
    for (int k = 0; k < kSteps; ++k) {
        const float t = static_cast<float>(k) / kSteps;
        Vector4 c;
        // A ColorRamp of 0 fades straight from birth to death colour. Any other value reaches the
        // death colour at mid-life and returns towards the birth colour: at t = 0.25 and t = 0.75
        // alike, u is 0.5 and the colour is halfway.
        if (ColorRamp == 0) {
            c.Set(b.x + (d.x - b.x) * t, b.y + (d.y - b.y) * t, b.z + (d.z - b.z) * t, b.w + (d.w - b.w) * t);
        } else if (k < kSteps / 2) {
            const float u = 2.0f * t;
            c.Set(b.x + (d.x - b.x) * u, b.y + (d.y - b.y) * u, b.z + (d.z - b.z) * u, b.w + (d.w - b.w) * u);
        } else {
            const float u = 2.0f * t - 1.0f;
            c.Set(d.x + (b.x - d.x) * u, d.y + (b.y - d.y) * u, d.z + (b.z - d.z) * u, d.w + (b.w - d.w) * u);
        }
        m_steps[k].colour = swPtxPackColor(c);
    }
}

// Gravity, like damping below, is the same in every step; it is stored per step so that one lookup
// yields everything for that moment of life.
void swPtxBirthRule::OnGravity()
{
    for (swPtxLifeStep& step : m_steps)
        step.acceleration.Set(0.0f, Gravity, 0.0f);
}

void swPtxBirthRule::OnDamping()
{
    for (swPtxLifeStep& step : m_steps)
        step.damping = VelocityDamping;
}

void swPtxBirthRule::OnRotateSpeed()
{
    for (int k = 0; k < kSteps; ++k) {
        const float t = static_cast<float>(k) / kSteps;
        swPtxLifeStep& step = m_steps[k];
        // The angle starts at RotateSpeed * Life and falls towards 0: with speed 2 and life 3 it
        // is 6 radians at step 0 and 3 halfway. Sine and cosine are stored with it and must be
        // rebuilt together.
        step.angle = (1.0f - t) * RotateSpeed * Life;
        step.sine = std::sin(step.angle);
        step.cosine = std::cos(step.angle);
    }
}

void swPtxBirthRule::CheckFrames()
{
    const int last = m_columns * m_rows - 1;
    if (last > 255) {
        coreWarningf("swPTX: Too many frames for one texture");
    }
    // Tile numbers are held to 0..255 even when the grid has more cells. In a 4 by 4 grid the top
    // is 15, so an end of 20 becomes 15.
    const int top = std::min(last, 255);
    StartTextureTile = static_cast<std::int16_t>(std::clamp<int>(StartTextureTile, 0, top));
    EndTextureTile = static_cast<std::int16_t>(std::clamp<int>(EndTextureTile, 0, top));
    // The frame pick divides by the tile range: an end below the start means the start alone.
    if (EndTextureTile < StartTextureTile)
        EndTextureTile = StartTextureTile;
}

// Truncating and rounding differ within a step: 1.6 steps gives 1 or 2. A fraction of 1 would give
// kSteps, one past the table, so the result is clamped to the last step.
int swPtxBirthRule::StepOf(float lifeFraction, bool truncate)
{
    const float scaled = lifeFraction * kSteps;
    const int k = truncate ? static_cast<int>(scaled) : static_cast<int>(std::lround(scaled));
    return std::clamp(k, 0, kSteps - 1);
}

// Expects r to be 0 or more. With tiles 4 to 7, r = 10 gives 4 + 10 % 4 = 6. CheckFrames keeps the
// divisor at 1 or more.
int swPtxBirthRule::PickFrame(int r) const
{
    return StartTextureTile + r % (EndTextureTile - StartTextureTile + 1);
}

int swPtxBirthRule::FrameAt(int birthFrame, float time) const
{
    // Equal ends return here, which also keeps the modulus below from being zero.
    if (!cycleFrames || StartTextureTile == EndTextureTile)
        return birthFrame;
    // Tiles advance at ten a second, counted from the birth frame: born on 5, a particle shows 6
    // after 0.1 s.
    const int f = static_cast<int>(static_cast<float>(birthFrame) + time * 10.0f);
    if (f > EndTextureTile)
        return StartTextureTile + (f - StartTextureTile) % (EndTextureTile - StartTextureTile);
    return f;
}

// A spread wider than the life can give a negative value, which is mirrored: -0.2 becomes 0.2. An
// exact 0 is replaced by half of LifeVar, so the result is 0 only when LifeVar is 0 too.
float swPtxBirthRule::DrawLife(vlRandom& random) const
{
    float life = Life + random.Spread(LifeVar);
    if (life < 0.0f)
        life = -life;
    if (life == 0.0f)
        life = LifeVar * 0.5f;
    return life;
}
