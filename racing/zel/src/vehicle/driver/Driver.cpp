/*
 * Turns the car's motion at the driver's pivot into three limited, smoothed offsets and bends the
 * driver's placement by them. Init binds the chassis, loads the tune and finds the pivot and scale
 * factors. Update then goes from velocity to acceleration, to lift, slide and lean, and on into
 * the local and world matrices. The offsets and the previous velocity carry over from one Update
 * to the next until Reset clears them.
 */
#include "racing/zel/src/vehicle/driver/Driver.h"

#include <cmath>
#include <cstdio>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/sim/Bound.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"

namespace {

constexpr int kArchetypeCapacity = 400;

// The lower limit unless the value reaches it (a NaN gives the lower limit), then at most the
// upper limit.
float Limit(float value, float lo, float hi) { return value >= lo ? (value > hi ? hi : value) : lo; }

// The inverse of a box's lowest coordinate; 1 when it is 0 or the inverse is not a number.
float InverseOr1(float lowest)
{
    const float k = lowest != 0.0f ? 1.0f / lowest : 1.0f;
    // The inverse of a tiny denormal overflows to infinity, which would spoil the matrices, so it
    // gives 1 as well.
    return std::isfinite(k) ? k : 1.0f;
}

} // namespace

vehDriver::vehDriver()
{
    m_local.Identity();
    m_world.Identity();
    // During construction this runs vehDriver's own Reset, not an override.
    Reset();
}

void vehDriver::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "Filter", &Filter);
    parser.AddField(parFloat, "LiftVel", &LiftVel);
    parser.AddField(parFloat, "LiftAcc", &LiftAcc);
    parser.AddField(parFloat, "LiftMin", &LiftMin);
    parser.AddField(parFloat, "LiftMax", &LiftMax);
    parser.AddField(parFloat, "SlideVel", &SlideVel);
    parser.AddField(parFloat, "SlideAcc", &SlideAcc);
    parser.AddField(parFloat, "SlideMin", &SlideMin);
    parser.AddField(parFloat, "SlideMax", &SlideMax);
    parser.AddField(parFloat, "LeanVel", &LeanVel);
    parser.AddField(parFloat, "LeanAcc", &LeanAcc);
    parser.AddField(parFloat, "LeanMin", &LeanMin);
    parser.AddField(parFloat, "LeanMax", &LeanMax);
}

void vehDriver::PostLoad()
{
    // A freshly built driver supplies the defaults, since a tune file may have overwritten this
    // one's fields.
    const vehDriver d;
    const char*     owner = GetClassName();
    // A weight outside 0..1 would make the smoothing grow without bound.
    coreCheckFloat(Filter, d.Filter, 0.0f, 1.0f, owner, "Filter");
    coreCheckFloat(LiftVel, d.LiftVel, owner, "LiftVel");
    coreCheckFloat(LiftAcc, d.LiftAcc, owner, "LiftAcc");
    coreCheckFloat(LiftMin, d.LiftMin, owner, "LiftMin");
    coreCheckFloat(LiftMax, d.LiftMax, owner, "LiftMax");
    coreCheckFloat(SlideVel, d.SlideVel, owner, "SlideVel");
    coreCheckFloat(SlideAcc, d.SlideAcc, owner, "SlideAcc");
    coreCheckFloat(SlideMin, d.SlideMin, owner, "SlideMin");
    coreCheckFloat(SlideMax, d.SlideMax, owner, "SlideMax");
    coreCheckFloat(LeanVel, d.LeanVel, owner, "LeanVel");
    coreCheckFloat(LeanAcc, d.LeanAcc, owner, "LeanAcc");
    coreCheckFloat(LeanMin, d.LeanMin, owner, "LeanMin");
    coreCheckFloat(LeanMax, d.LeanMax, owner, "LeanMax");
}

void vehDriver::Init(vehChassis& chassis, const char* model)
{
    m_body = chassis.GetBody();
    phInst* instance = chassis.GetInstance();
    m_instanceMatrix = instance ? instance->GetMatrix() : nullptr;
    m_followed = m_instanceMatrix;
    SetName(model);
    Load();
    // GetPivot leaves its output alone on failure, so without the reset a matrix from an earlier
    // Init would survive.
    if (!GetPivot(m_local, model, "driver"))
        m_local.Identity();
    m_flags |= kDrawnByCar;
    if (m_instanceMatrix)
        m_world.Product(m_local, *m_instanceMatrix);
    ReadScales(model);
}

void vehDriver::ReadScales(const char* model)
{
    if (!phArchetypeMgr::Instance)
        phArchetypeMgr::Create(kArchetypeCapacity);
    char name[phArchetypeMgr::kNameSize];
    std::snprintf(name, sizeof name, "%s_%s", model, "driver");
    // Most models have no driver bound: that is no missing file, and the factors stay 1.
    if (!vehBound::InFiles(name))
        return;
    const phArchetype* archetype = phArchetypeMgr::Instance ? phArchetypeMgr::Instance->GetArchetype(name) : nullptr;
    const phBound*     bound = archetype ? archetype->GetBound() : nullptr;
    if (!bound)
        return;
    m_kz = InverseOr1(bound->GetBoxMin().z);
    m_ky = InverseOr1(bound->GetBoxMin().y);
}

void vehDriver::Reset()
{
    m_lift = m_slide = m_lean = 0.0f;
    m_previousVelocity.Zero();
    m_acceleration.Zero();
}

void vehDriver::Update()
{
    if (!m_body || !m_followed)
        return;
    const Matrix34& instance = *m_followed;
    Vector3         p;
    instance.Transform(m_local.d, p);
    m_world.d = p;
    Vector3 v;
    m_body->GetCorrectedVelocityAtPoint(p, v);
    const float dt = datFrameTimer::Seconds();
    // A frame of no length or a velocity that is not finite keeps the last acceleration, which
    // also avoids a division by zero.
    if (dt > 0.0f && v.IsFinite()) {
        m_acceleration = (v - m_previousVelocity) * (1.0f / dt);
        m_previousVelocity = v;
    }
    const Matrix34& m = m_body->GetMatrix();
    const Vector3&  a = m_acceleration;
    // The minus signs make the driver lag behind the car: with the defaults, a steady drop at
    // speed 1 gives a lift of 0.05, and at speed 4 it gives 0.2, cut to LiftMax 0.15.
    const float lift = Limit(-v.Dot(m.b) * LiftVel - a.Dot(m.b) * LiftAcc, LiftMin, LiftMax);
    const float slide = Limit(-v.Dot(m.c) * SlideVel - a.Dot(m.c) * SlideAcc, SlideMin, SlideMax);
    // Lean answers to the turn rate about the car's b axis and to acceleration along a, not to
    // velocity along a.
    const float lean = Limit(-m.b.Dot(m_body->GetAngVelocity()) * LeanVel - a.Dot(m.a) * LeanAcc, LeanMin, LeanMax);
    // The weight applies per call, not per second: with Filter 0.1 and a steady target of 0.1,
    // m_lift goes 0, 0.01, 0.019.
    m_lift = lift * Filter + (1.0f - Filter) * m_lift;
    m_slide = slide * Filter + (1.0f - Filter) * m_slide;
    m_lean = lean * Filter + (1.0f - Filter) * m_lean;
    // The factors make a point at the box's lowest y move by exactly the offsets. If that y is
    // -0.5, m_ky is -2, so a lift of 0.1 makes b.y 0.8 and the point lands at -0.4, which is 0.1
    // higher. Rows b and c are rebuilt whole, so nothing accumulates, and only a and d of the
    // pivot remain.
    m_local.b.Set(m_lean * m_ky, 1.0f + m_lift * m_ky, m_slide * m_ky);
    m_local.c.Set(m_lean * m_kz, m_lift * m_kz, 1.0f + m_slide * m_kz);
    instance.Transform3x3(m_local.a, m_world.a);
    instance.Transform3x3(m_local.b, m_world.b);
    instance.Transform3x3(m_local.c, m_world.c);
}
