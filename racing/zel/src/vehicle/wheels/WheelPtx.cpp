#include "racing/zel/src/vehicle/wheels/WheelPtx.h"

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/particles/BirthRule.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr const char* kKindNames[vehWheelPtx::kKinds] = {"dirt", "dust", "grass", "leaf", "smoke", "snow", "splash", "rock"};
constexpr const char* kDefaultTexture = "ptx_wheel";
constexpr float       kCullRadius = 20.0f;

std::unique_ptr<asBirthRule> g_rules[vehWheelPtx::kKinds];
char                         g_defaultTexture[32] = "ptx_wheel";

bool Throwable(int kind) { return kind >= 0 && kind < vehWheelPtx::kKinds && kind != vehWheelPtx::kSplash; }

// The value held to [-limit, limit] (the limit's sign does not matter).
float ClampTo(float value, float limit)
{
    limit = std::fabs(limit);
    return std::clamp(value, -limit, limit);
}

} // namespace

void vehWheelPtx::LoadRules(const char* suffix)
{
    if (g_rules[0])
        return;
    for (int kind = 0; kind < kKinds; ++kind) {
        auto rule = std::make_unique<asBirthRule>();
        char name[64];
        const int length = suffix ? std::snprintf(name, sizeof name, "%s_%s", kKindNames[kind], suffix) : -1;
        const bool suffixed = length > 0 && length < static_cast<int>(sizeof name) && rule->LoadNamed(name);
        if (!suffixed)
            rule->LoadNamed(kKindNames[kind]);
        rule->SetName(kKindNames[kind]);
        g_rules[kind] = std::move(rule);
    }
}

void vehWheelPtx::FreeRules()
{
    for (auto& rule : g_rules)
        rule.reset();
    SetDefaultTexture(kDefaultTexture);
}

asBirthRule* vehWheelPtx::Rule(int kind) { return kind >= 0 && kind < kKinds ? g_rules[kind].get() : nullptr; }

const char* vehWheelPtx::KindName(int kind) { return kind >= 0 && kind < kKinds ? kKindNames[kind] : nullptr; }

void vehWheelPtx::SetDefaultTexture(const char* name)
{
    std::snprintf(g_defaultTexture, sizeof g_defaultTexture, "%s", name);
}

int vehWheelPtx::KindToThrow(const phSurface& surface, int channel, float slipIntensity, float travel)
{
    if (channel < 0 || channel >= kChannels)
        return -1;
    const int kind = surface.ptxIndex[channel];
    if (!Throwable(kind))
        return -1;
    if (channel == 0)
        return surface.ptxThreshold[0] <= slipIntensity ? kind : -1;
    return travel >= surface.ptxThreshold[1] && slipIntensity > 0.0f ? kind : -1;
}

float vehWheelPtx::Strength(float force, float load, float springRate, float limit)
{
    const float fullTravel = springRate * limit;
    if (!(load > 0.0f) || !(fullTravel > 0.0f) || !std::isfinite(load) || !std::isfinite(fullTravel) || !std::isfinite(force))
        return -1.0f;
    const float strength = force >= load ? ((force - load) / fullTravel + 1.0f) * 0.5f : (force / load + 1.0f) * 0.25f;
    return std::clamp(strength, 0.0f, 1.0f);
}

int vehWheelPtx::TakeParticles(float& carry, float amount)
{
    carry += amount;
    const float whole = std::trunc(carry);
    carry -= whole;
    return coreSaturateToInt(whole);
}

vehWheelPtx::vehWheelPtx() { Reset(); }

void vehWheelPtx::Init(vehChassis* chassis, const char* texture)
{
    m_chassis = chassis;
    const char* name = texture ? texture : g_defaultTexture;
    gfxTexture* found = gfxGetTexture(name, true, true);
    if (!found) {
        coreWarningf("vehWheelPtx::Init() - Texture %s not found, deactivating...", name);
        return;
    }
    m_particles.Init(kParticles, found->width / kFrameTexels, found->height / kFrameTexels);
    m_particles.SetTexture(found, false);
}

void vehWheelPtx::Reset()
{
    m_carry[0] = m_carry[1] = 0.0f;
    m_particles.Reset();
}

void vehWheelPtx::Update()
{
    if (!m_chassis)
        return;
    for (int i = 0; i < m_chassis->GetNumWheels(); ++i)
        UpdateWheel(m_chassis->GetWheel(i));
    m_particles.cullRadius = kCullRadius;
    if (phInst* instance = m_chassis->GetInstance())
        m_particles.cullCentre = instance->GetMatrix()->d;
}

void vehWheelPtx::UpdateWheel(const vehWheel& wheel)
{
    const phSurface* surface = wheel.GetSurface();
    if (!surface)
        return;
    const float slip = wheel.GetSlipIntensity();
    const float limit = wheel.Tune().SuspensionLimit;
    const float compression = wheel.GetCompression();
    // A wheel without bump travel never works its suspension hard.
    const float travel = compression >= 0.0f && limit > 0.0f ? compression / limit : 0.0f;
    for (int channel = 0; channel < kChannels; ++channel) {
        const int kind = KindToThrow(*surface, channel, slip, travel);
        if (kind >= 0)
            Blast(&wheel, kind, channel);
    }
}

void vehWheelPtx::Blast(const vehWheel* wheel, int kind, int channel)
{
    if (!wheel || kind < 0 || kind >= kKinds || channel < 0 || channel >= kChannels) {
        coreErrorf("vehWheelPtx::Blast() -- Parameter out of range");
        return;
    }
    asBirthRule* rule = g_rules[kind].get();
    if (!rule)
        return;
    const float strength = Strength(wheel->GetSuspensionForce(), wheel->GetLoad(), wheel->GetSpringRate(), wheel->Tune().SuspensionLimit);
    if (strength < 0.0f) {
        if (!m_reportedStrength)
            coreWarningf("vehWheelPtx::Blast() - a wheel without load, spring rate or bump travel throws nothing");
        m_reportedStrength = true;
        return;
    }
    const Vector3 velocity = rule->Velocity;
    const float   radius = rule->Radius;
    const float   dt = datFrameTimer::Seconds();

    const Matrix34& contact = wheel->GetContactFrame();
    const float side = ClampTo(wheel->GetLatSpeed(), velocity.x) + wheel->GetLatSpeed();
    const float normal = ClampTo(std::fabs(wheel->GetSpin()) * wheel->GetRadius(), velocity.y) + wheel->GetNormalSpeed();
    const float forward = ClampTo(-wheel->GetSlipSpeed(), velocity.z) - wheel->GetLongSpeed();
    Vector3 thrown = contact.a * side;
    thrown.AddScaled(contact.b, normal);
    thrown.AddScaled(contact.c, forward);

    const float size = radius * strength;
    rule->Position = contact.d;
    rule->Position.AddScaled(thrown, -dt);
    rule->Position.y += size;
    rule->Radius = size;
    rule->Velocity = thrown;

    // Spread over the stretch the contact covered this frame; a rule asking for more than the
    // system holds throws what fits.
    const int count = TakeParticles(m_carry[channel], static_cast<float>(rule->InitialBlast) * dt * strength);
    const int thrownNow = std::clamp(count, 0, m_particles.Capacity());
    for (int i = 0; i < thrownNow; ++i) {
        m_particles.Blast(1, rule);
        rule->Position.AddScaled(thrown, dt / static_cast<float>(count));
    }
    rule->Velocity = velocity;
    rule->Radius = radius;
}
