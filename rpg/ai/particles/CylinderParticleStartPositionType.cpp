/*
 * Starts each particle at an offset on the disk's ring, then moves it a random distance along the
 * cone's axis, so starts spread over the wall of a cylinder. The disk supplies the radius, the
 * angle and the outside width; the height envelope is the part added here. Begin resets both
 * envelopes and Advance steps both, so the width and height ramps keep time with each other.
 */
#include "rpg/ai/particles/CylinderParticleStartPositionType.h"

#include "rpg/ai/particles/ParticleCone.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"

#include <strings.h>

#include <cmath>

IMPLEMENT_CLASS_INFO(CCylinderParticleStartPositionType, CDiskParticleStartPositionType, 1.0f)

void CCylinderParticleStartPositionType::RegisterProperties(CClassInfo& info)
{
    using C = CCylinderParticleStartPositionType;
    info.AddProperty(new CAliasProperty("Height of Cylinder", MemberOffset(&C::m_CylinderHeight),
                                        sizeof(CLengthEnvelope), 1, CLengthEnvelope::GetStaticClassInfo(),
                                        "Start Value"));
}

void CCylinderParticleStartPositionType::ReadCustomProperties(const char* name, const char* value,
                                                              CFileStream* stream)
{
    if (strcasecmp(name, "Cylinder Height") == 0)
        m_CylinderHeight.SetPropertyFromText("Start Value", value, nullptr);
    else
        CDiskParticleStartPositionType::ReadCustomProperties(name, value, stream);
}

void CCylinderParticleStartPositionType::Advance(float timeStep)
{
    CDiskParticleStartPositionType::Advance(timeStep);
    m_CylinderHeight.Update(timeStep);
}

void CCylinderParticleStartPositionType::Begin(CLayerPart* part)
{
    CDiskParticleStartPositionType::Begin(part);
    m_CylinderHeight.Reset();
}

void CCylinderParticleStartPositionType::GetStartOffset(float offset[3], const float direction[3], CLayerPart* part)
{
    // The disk must go first: it writes all three components and leaves offset[0] at 0, so in the
    // other order the height would be lost.
    CDiskParticleStartPositionType::GetStartOffset(offset, direction, part);
    offset[0] = g_FirstRandom.RandomFloat(0.0f, GetCylinderHeight());
}

void CCylinderParticleStartPositionType::DrawDebug(CLayerPart* part, CFrameInterface* frame,
                                                   const SParticleCone& cone, const float emitPoint[3])
{
    static const CColor kInner(128, 128, 64, 255), kOuter(255, 255, 128, 255);
    DrawRings(*frame, part, emitPoint, cone, kOuter, kInner);
    const float height = GetCylinderHeight();
    if (height == 0.0f && emitPoint[2] == 0.0f) return;
    float axis[3] = {height, 0.0f, 0.0f};
    cone.Orient(axis);
    const float top[3] = {emitPoint[0] + axis[0], emitPoint[1] + axis[1] * kMapFlattening, emitPoint[2] + axis[2]};
    DrawRings(*frame, part, top, cone, kOuter, kInner);
    const float radius = EvaluateRadius(part) + GetOutsideRadius(part);
    // At a quarter and three quarters of a turn the cosine is about 0, so the two points lie on
    // opposite sides of the outer ring, and each line joins the same point on both rings. With
    // radius 20 and outside width 10 they are at z -30 and 30 before the cone is applied.
    for (const float a : {1.5707964f, 4.712389f}) {
        const float p[3] = {0.0f, radius * m_fYXRatio * std::cos(a), -radius * std::sin(a)};
        float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
        ToScreen(emitPoint, p, cone, x1, y1);
        ToScreen(top, p, cone, x2, y2);
        frame->DrawLineFloat(x1, y1, x2, y2, &kOuter);
    }
}
