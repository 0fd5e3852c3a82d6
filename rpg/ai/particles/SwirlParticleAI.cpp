/*
 * Turns a particle about m_fCenter a little each step. OnAttached draws the rate once into
 * m_fCurrentAngularVelocity; PreUpdate then rotates the part's present position by that rate times
 * the time step. No angle is stored, so the radius is whatever distance the part has at that
 * moment.
 */
#include "rpg/ai/particles/SwirlParticleAI.h"

#include "rpg/ai/particles/ParticleCone.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/entities/animated/EntityMovable.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kDegreesPerRadian = 57.29578f;

CFloatProperty* AngularRate(const char* name, std::uint32_t offset, float defaultValue)
{
    // The fields hold radians: the limits are one full turn either way, and the last argument is
    // the factor to degrees.
    return new CFloatProperty(name, "Degrees/Seg", offset, 4, 1, defaultValue, nullptr, -kTwoPi, kTwoPi,
                              kDegreesPerRadian);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CSwirlParticleAI, CParticleAI, 1.0f)

void CSwirlParticleAI::RegisterProperties(CClassInfo& info)
{
    using C = CSwirlParticleAI;
    info.AddProperty(AngularRate("Angular Velocity", MemberOffset(&C::m_fAngularVelocity), 1.0471976f));
    info.AddProperty(AngularRate("Angular Velocity Variance", MemberOffset(&C::m_fAngularVariance), 0.0f));
    info.AddProperty(new CBoolProperty("Rotate Velocity", MemberOffset(&C::m_bRotateVelocity), 1, 1, false, nullptr));
    info.AddProperty(AngularRate("Debug/Current Angular Velocity", MemberOffset(&C::m_fCurrentAngularVelocity), 0.0f));
}

void CSwirlParticleAI::OnAttached(CLayerPart*)
{
    // A negative variance still gives ordered bounds: -0.5 draws from -0.5 to 0.5.
    const float spread = std::fabs(m_fAngularVariance);
    m_fCurrentAngularVelocity = g_FirstRandom.RandomFloat(-spread, spread) + m_fAngularVelocity;
}

void CSwirlParticleAI::PreUpdate(CLayerPart* part, float timeStep)
{
    if (!AsMovable(part) || !StepParticle(part, timeStep)) return;
    SFloatPoint at;
    part->GetPosition(at);
    const float cx = m_fCenter[0];
    const float cy = m_fCenter[1];
    const float squash = m_fYToXRatio * kMapFlattening;
    const float dx = at.x - cx;
    // Undoes the squash so that the turn happens on a true circle: with a squash of 0.5, a y
    // offset of 4 counts as 8 here and is scaled back in SetPosition.
    const float dy = squash != 0.0f ? (at.y - cy) / squash : 0.0f;
    const float a = m_fCurrentAngularVelocity * timeStep;
    const float x = cx + dx * std::cos(a) - dy * std::sin(a);
    const float y = dx * std::sin(a) + dy * std::cos(a);
    part->SetPosition(x, cy + y * squash);
}
