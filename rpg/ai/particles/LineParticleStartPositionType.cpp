/*
 * Places particles along a straight line through the emit point and draws that line for debugging.
 * GetStartOffset and DrawDebug both read the ramped length, so the drawn line covers the span in
 * which particles can start at that moment. Text under the old property name ends up in the same
 * envelope.
 */
#include "rpg/ai/particles/LineParticleStartPositionType.h"

#include "rpg/ai/particles/ParticleCone.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"

#include <strings.h>

IMPLEMENT_CLASS_INFO(CLineParticleStartPositionType, CParticleStartPositionType, 1.0f)

void CLineParticleStartPositionType::RegisterProperties(CClassInfo& info)
{
    using C = CLineParticleStartPositionType;
    info.AddProperty(new CAliasProperty("Center Length", MemberOffset(&C::m_CenterLength), sizeof(CLengthEnvelope), 1,
                                        CLengthEnvelope::GetStaticClassInfo(), "Start Value"));
}

void CLineParticleStartPositionType::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    // The match ignores case; other names go on to the base class.
    if (strcasecmp(name, "Length From Center") == 0)
        m_CenterLength.SetPropertyFromText("Start Value", value, nullptr);
    else
        CParticleStartPositionType::ReadCustomProperties(name, value, stream);
}

void CLineParticleStartPositionType::GetStartOffset(float offset[3], const float*, CLayerPart*)
{
    // Only z is set, in the cone's frame: with a length of 40 a draw of -0.5 gives (0, 0, -20),
    // and a length of 0 starts the particle at the emit point.
    offset[0] = offset[1] = 0.0f;
    offset[2] = GetCenterLength() * g_SecondRandom.RandomFloat(-1.0f, 1.0f);
}

void CLineParticleStartPositionType::DrawDebug(CLayerPart*, CFrameInterface* frame, const SParticleCone& cone,
                                               const float emitPoint[3])
{
    static const CColor kColour(128, 255, 255, 255);
    const float length = GetCenterLength();
    const float from[3] = {0.0f, 0.0f, -length}, to[3] = {0.0f, 0.0f, length};
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    ToScreen(emitPoint, from, cone, x1, y1);
    ToScreen(emitPoint, to, cone, x2, y2);
    frame->DrawLineFloat(x1, y1, x2, y2, &kColour);
}
