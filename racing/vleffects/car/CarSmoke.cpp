/*
 * Turns the car's motion into burnout particles and ribbon trails. Each Update first runs the
 * burnout step, which emits into a system owned by the particle manager, then records the
 * emitters' world positions in their rings. Draw reads the rings, level and phase and builds the
 * ribbons; the particles are drawn by the manager. Init supplies the vehicle, textures and system,
 * and Setup the emitter points. The system is looked up by its id at each use, because the manager
 * may have deleted it in between.
 */
#include "racing/vleffects/car/CarSmoke.h"

#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/Random.h"
#include "racing/vleffects/SwPtxManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/particles/PtxBirthRule.h"
#include "racing/zel/src/particles/PtxSystem.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int   kParticles = 128;
constexpr float kTwoPi = 6.2831855f;
constexpr float kWakeRadius = 2.0f;
// Where the texture phase is measured: behind and below the body's centre.
const Vector3 kPhasePoint{-0.1f, -0.5f, 0.3f};

// Packs r, g, b, a floats with alpha in the top byte, then red, green and blue. Values are clamped
// first so that no channel spills into its neighbour; fractions are cut, so 0.5 becomes 127.
std::uint32_t Pack(const float c[4])
{
    const auto byte = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

// Takes the pointer by reference to null it, so a second release does nothing and a later Init
// loads the texture again.
void ReleaseTexture(gfxTexture*& texture)
{
    if (texture)
        gfxReleaseTexture(texture);
    texture = nullptr;
}

} // namespace

vlCarSmoke::~vlCarSmoke() { Shutdown(); }

void vlCarSmoke::Init(vlCarSim* vehicle)
{
    m_vehicle = vehicle;
    // Calling Init again keeps a live system and loaded textures. If the manager was replaced, the
    // old id resolves to null and a new system is made.
    if (vlSwPtxManager* manager = vlSwPtxManager::GetInstance(); manager && !System())
        m_system = manager->AddSystem("tune/effects/burnout", kParticles);
    if (!m_trailTexture)
        m_trailTexture = gfxGetTexture("fx_smoke_turbocharge", true, false);
    if (!m_particleTexture)
        m_particleTexture = gfxGetTexture("fx_smoke_particle", true, false);
    // The rule keeps the reference it is given: it gets one of its own, as Shutdown releases ours.
    if (swPtxSystem* system = System(); m_particleTexture && system && system->Rule())
        system->Rule()->SetTexture(gfxGetTexture("fx_smoke_particle", true, false), 1, 1);
    m_step = 0;
    m_level = 0.0f;
}

void vlCarSmoke::Setup(const char* carName)
{
    for (int i = 0; i < kEmitters; ++i) {
        char     name[16];
        Matrix34 locator;
        // Locators that are not found are skipped, so the emitters stay packed from index 0
        // whatever numbers the car uses.
        std::snprintf(name, sizeof name, "smoke%d", i);
        if (GetPivot(locator, carName, name))
            AddEmitter(locator);
    }
    for (int i = 0; i < kEmitters && m_modelCount < kEmitters; ++i) {
        char name[96];
        std::snprintf(name, sizeof name, "%s_smoke_turbocharge%d_H", carName, i);
        gfxModel* model = gfxModel::GetFrom("model", name);
        if (!model)
            continue;
        // Its lowest vertex (the first on ties).
        Vector3 low = model->GetVertexCount() > 0 ? model->GetVertexPosition(0) : Vector3{0, 0, 0};
        for (int v = 1; v < model->GetVertexCount(); ++v) {
            const Vector3 p = model->GetVertexPosition(v);
            if (p.z < low.z)
                low = p;
        }
        m_modelLow[m_modelCount] = low;
        m_models[m_modelCount++] = model;
    }
}

bool vlCarSmoke::AddEmitter(const Matrix34& emitter)
{
    if (m_emitterCount >= kEmitters)
        return false;
    m_emitters[m_emitterCount++] = emitter;
    return true;
}

void vlCarSmoke::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "smokeSize", &smokeSize);
    parser.AddField(parVector4, "smokeStartColor", smokeStartColor);
    parser.AddField(parVector4, "smokeEndColor", smokeEndColor);
}

void vlCarSmoke::SetLevel(float level) { m_level = std::clamp(level, 0.0f, 1.0f); }

void vlCarSmoke::Reset()
{
    m_level = 0.0f;
    if (swPtxSystem* system = System())
        system->KillAll();
}

// May run more than once, as the destructor calls it too: the textures, id and model count are
// cleared, so nothing is released twice.
void vlCarSmoke::Shutdown()
{
    ReleaseTexture(m_trailTexture);
    ReleaseTexture(m_particleTexture);
    // The system gives back its own rule reference when the manager deletes it.
    vlSwPtxManager::RemoveSystem(m_system);
    m_system = 0;
    for (int i = 0; i < m_modelCount; ++i)
        gfxModel::Release(m_models[i]);
    m_modelCount = 0;
}

void vlCarSmoke::Update()
{
    EmitBurnout();
    const phRigidBody* body = m_vehicle ? m_vehicle->GetBody() : nullptr;
    if (!body)
        return;
    const Matrix34& world = body->GetMatrix();
    const int       length = std::clamp(trailLength, 1, kRing);
    Vector3         last{0, 0, 0};
    for (int e = 0; e < m_emitterCount; ++e) {
        world.Transform(m_emitters[e].d, last);
        m_ring[e][m_write[e]] = last;
        // m_write names the slot to fill next, so the newest point lies just before it. Testing
        // with >= also brings the index back to 0 when trailLength was shortened below it.
        m_write[e] = m_write[e] + 1 >= length ? 0 : m_write[e] + 1;
    }
    Vector3 velocity;
    body->GetLocalVelocity(last, velocity);
    // The phase advances by 0.025 per unit travelled and wraps below 1: from 0.9, 8 units give
    // 1.1, kept as 0.1. The speed is taken at the last emitter's position.
    m_phase = std::fmod(m_phase + velocity.Mag() * datFrameTimer::Seconds() * 0.025f, 1.0f);
}

void vlCarSmoke::EmitBurnout()
{
    const vlSwPtxManager* manager = vlSwPtxManager::GetInstance();
    const phRigidBody*    body = m_vehicle ? m_vehicle->GetBody() : nullptr;
    swPtxSystem*          system = System();
    if (!manager || !manager->UpdateFrame() || !body || !system)
        return;
    const float dt = datFrameTimer::Seconds();
    // Burning restarts the hold on every run. With dt = 1/60 the timer is then about 0.0173; the
    // first run after burning leaves about 0.0007, which still counts as smoking, and the next
    // goes negative.
    if (m_vehicle->IsBurning())
        m_timer = kBurnoutHold;
    m_timer -= dt;

    vehWheel* first = m_vehicle->GetWheelSlot(vehChassis::kWhl0);
    const Matrix34& frame = body->GetMatrix();
    // The wake: smoke near the car is pulled along with it.
    Vector3 at = frame.d;
    if (m_vehicle->GetDrivetrainType() == 1)
        at.AddScaled(frame.c, -2.5f);
    Vector3 wake{0, 0, 0};
    if (first)
        body->GetLocalVelocity(first->GetMatrix().d, wake);
    float pull = 0.1f * wake.Mag();
    // Below a speed of 10 the pull grows with speed, so 4 gives 0.4. Above it the wake is
    // shortened to length 10 and the pull stays 1, which joins the lower range without a jump.
    if (wake.Mag() > 10.0f) {
        wake.Scale(10.0f / wake.Mag());
        pull = 1.0f;
    }
    // True while the timer is above -0.966, so smoke already in the air is still dragged for about
    // a second of counted time after the burn ends.
    if (std::fabs(m_timer - kBurnoutHold) < 1.0f)
        for (int i = 2; i < system->Capacity() + 2; ++i) {
            swPtxParticle& particle = system->GetParticle(i);
            const float    d = (particle.position - at).Mag();
            // The pull fades linearly to nothing at kWakeRadius: at distance 1 with pull 0.4, a
            // particle takes on 0.2 of the difference between its velocity and the wake.
            if (d < kWakeRadius)
                particle.velocity.AddScaled(wake - particle.velocity, (1.0f - d * 0.5f) * pull);
        }

    // m_step runs from 0 to 6 and advances only while the timer is positive, so one smoking run in
    // seven emits.
    if (m_timer > 0.0f && m_step == 0) {
        // Rear-driven and four-wheel cars smoke from their second and fourth wheels, front-driven
        // ones from their first and third.
        const bool front = m_vehicle->GetDrivetrainType() == 1;
        vehWheel*  one = m_vehicle->GetWheelSlot(front ? vehChassis::kWhl0 : vehChassis::kWhl1);
        vehWheel*  two = m_vehicle->GetWheelSlot(front ? vehChassis::kWhl2 : vehChassis::kWhl3);
        if (one && two && first) {
            Vector3 offset;
            frame.Transform3x3(kPhasePoint, offset);
            Vector3 phaseVelocity;
            body->GetLocalVelocity(frame.d + offset, phaseVelocity);
            m_phase = std::fmod(m_phase + phaseVelocity.Mag() * dt * 0.025f, 1.0f);
            const Matrix34 m1 = one->GetMatrix();
            Matrix34       m2 = two->GetMatrix();
            // Only the copy is flipped. The emission point has a local x of 0, so its position is
            // unaffected and just the orientation passed to EmitOriented is mirrored.
            m2.a = -m2.a;
            Vector3 contact;
            body->GetLocalVelocity(first->GetContactFrame().d, contact);
            // Carries fractions of a pair between emissions. At the minimum of 0.5, the first
            // emission adds no pair and the second reaches 1.0, emits one pair and leaves 0.
            m_remainder += std::max(contact.Mag() * dt / 30.0f, 0.5f);
            const int pairs = int(m_remainder);
            m_remainder -= float(pairs);
            for (int p = 0; p < pairs; ++p)
                for (const auto& [wheel, matrix] : {std::pair<vehWheel*, const Matrix34*>{one, &m1}, {two, &m2}}) {
                    // Picks a point on the wheel's rim, measured from local -y: a random value of
                    // 8192 is a quarter turn and gives (0, 0, -r).
                    const float angle = float(vlEffectsRandom().Next()) * (kTwoPi / 32768.0f);
                    const float r = wheel->GetRadius();
                    const Vector3 local{0.0f, -r * std::cos(angle), -r * std::sin(angle)};
                    matrix->Transform(local, system->position);
                    system->EmitOriented(1, *matrix);
                }
            m_pairs += pairs;
        }
    }
    if (m_timer > 0.0f)
        m_step = m_step == 6 ? 0 : m_step + 1;
}

void vlCarSmoke::Draw()
{
    const float level = forced ? 1.0f : m_level;
    const int   n = std::min(trailLength, kRing);
    if (n < 4 || level < 0.01f || m_emitterCount == 0)
        return;
    gfxResetRenderStates();
    gfxSetCullMode(D3DCULL_CW);
    Matrix34 identity;
    identity.Identity();
    // The ring points are already in world space, so the world matrix must be identity.
    gfxSetWorldMatrix(identity);
    gfxSetTexture(m_trailTexture);
    gfxSetFog(false);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    // Saved after alpha blending is set and before the additive settings, so the end of Draw
    // returns to alpha blending.
    const gfxRenderStateRecord saved = gfxState();
    gfxSetZWrite(false);
    gfxSetBlendMode(gfxBlendAdd, 0);
    gfxSetLighting(false);

    // The first two camera rows serve as ribbon half-widths, giving each emitter two crossed
    // strips.
    const Matrix44& camera = gfxTransforms().camera;
    const Vector3 offsets[2] = {
        Vector3{camera.m[0][0], camera.m[0][1], camera.m[0][2]} * smokeSize,
        Vector3{camera.m[1][0], camera.m[1][1], camera.m[1][2]} * smokeSize,
    };
    std::uint32_t colours[kRing + 1];
    for (int i = 0; i < n; ++i) {
        const float f = float(i) / float(n);
        float       c[4];
        for (int k = 0; k < 3; ++k)
            c[k] = smokeStartColor[k] + f * (smokeEndColor[k] - smokeStartColor[k]);
        // The level scales only the start alpha. With the default colours, level 0.5 and n = 32,
        // entry 16 gets 0.48 + 0.5 * (0.2 - 0.48) = 0.34.
        c[3] = std::max(smokeStartColor[3] * level + f * (smokeEndColor[3] - smokeStartColor[3] * level), 0.0f);
        colours[i + 1] = Pack(c);
    }
    // The fade is stored one entry later, so entry 0 is free for a transparent start colour and
    // the ribbon has no hard edge at its newest point.
    const float newest[4] = {smokeStartColor[0], smokeStartColor[1], smokeStartColor[2], 0.0f};
    colours[0] = Pack(newest);
    // The texture's u along the trail is left at the phase one step below the last.
    const float u = m_phase - 1.0f;
    for (int e = 0; e < m_emitterCount; ++e)
        for (const Vector3& offset : offsets) {
            vglBegin(D3DPT_TRIANGLESTRIP, 2 * n);
            for (int i = 0; i < n; ++i) {
                // Walks from newest to oldest. The remainder of a negative number is negative in
                // C++, hence the added n: with m_write 0, i 0 and n 32, -1 becomes slot 31.
                const Vector3& p = m_ring[e][((m_write[e] - 1 - i) % n + n) % n];
                vglCurrentColor(colours[i]);
                vglTexCoord2f(u, 0.0f);
                vglVertex(p.x + offset.x, p.y + offset.y, p.z + offset.z);
                vglTexCoord2f(u, 1.0f);
                vglVertex(p.x - offset.x, p.y - offset.y, p.z - offset.z);
            }
            vglEnd();
        }
    // Fog was switched off before the state was saved, so it is switched on explicitly.
    gfxSetFog(true);
    gfxSetZWrite(saved.zWrite);
    gfxSetBlendMode(saved.blendMode, saved.blendValue);
    gfxSetLighting(saved.lighting);
}
