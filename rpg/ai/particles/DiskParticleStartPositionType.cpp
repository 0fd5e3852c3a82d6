/*
 * Picks a start offset across the cone's axis: a unit vector with x 0, scaled by a random distance
 * that begins at the evaluated radius and spans the outside width. GetStartOffset chooses the
 * direction and PlaceAtDistance the length. The debug drawing reads the same radius and width
 * through DrawRings, so its rings mark the edges of the area where particles start.
 * RegisterProperties has to run before OnLoaded, because it creates the shared property that
 * OnLoaded looks up.
 */
#include "rpg/ai/particles/DiskParticleStartPositionType.h"

#include "rpg/ai/particles/ParticleCone.h"
#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/script/Action.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/expressions/StatefulExpressions.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

#include <strings.h>

#include <cmath>

namespace {

// One pointer serves the whole class: the property only identifies the value, and an object that
// has one carries it as its own dynamic value. It is null until RegisterProperties fills it.
CObjectPointerProperty*& InsideRadius()
{
    static CObjectPointerProperty* property = nullptr;
    return property;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CDiskParticleStartPositionType, CParticleStartPositionType, 2.0f)

void CDiskParticleStartPositionType::RegisterProperties(CClassInfo& info)
{
    using C = CDiskParticleStartPositionType;
    info.AddProperty(NewOperandProperty("Radius", MemberOffset(&C::m_pRadius), CConstant::GetStaticClassInfo()));
    auto* context = new CTargetNameProperty("Expression Context", MemberOffset(&C::m_Context), sizeof(CStr), 1,
                                            "$caster", nullptr);
    context->SetHelpText("If 'Radius' uses an expression which references a character's attributes, this property "
                         "will specify which character's attributes to check");
    info.AddProperty(context);
    info.AddProperty(new CAliasProperty("Outside Radius", MemberOffset(&C::m_OutsideRadius), sizeof(CLengthEnvelope),
                                        1, CLengthEnvelope::GetStaticClassInfo(), "Start Value"));
    info.AddProperty(new CFloatProperty("YX Ratio", MemberOffset(&C::m_fYXRatio), 4, 1, 1.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(
        new CBoolProperty("Use Cone Angle For Start Pos", MemberOffset(&C::m_bUseConeAngle), 1, 1, false, nullptr));
    // The offset is 0 because no member holds this value; it is reached through GetDynamicValue
    // instead.
    InsideRadius() = new CObjectPointerProperty("Inside Radius", 0, sizeof(CObject*), 1,
                                                CLengthEnvelope::GetStaticClassInfo(), nullptr, nullptr);
    InsideRadius()->AddAsDynamicProperty(&info, 0);
}

void CDiskParticleStartPositionType::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    if (strcasecmp(name, "Outer Radius") == 0)
        m_OutsideRadius.SetPropertyFromText("Start Value", value, nullptr);
    else
        CParticleStartPositionType::ReadCustomProperties(name, value, stream);
}

void CDiskParticleStartPositionType::OnLoaded(CLoadContext* context)
{
    CParticleStartPositionType::OnLoaded(context);
    auto* held = static_cast<CObject**>(GetDynamicValue(*InsideRadius()));
    // Without the old value there is nothing to convert, and m_pRadius stays as it was loaded.
    if (!held) return;
    if (const auto* inside = static_cast<const CLengthEnvelope*>(*held)) {
        CExpression* radius = nullptr;
        // With speed 0 the envelope never leaves its start, so a constant is enough: start 20, end
        // 50, speed 0 becomes the constant 20.
        if (inside->GetSpeed() != 0.0f)
            radius = CExpressionEnvelopeLinear::Create(inside->GetStartValue(), inside->GetEndValue(),
                                                       inside->GetSpeed(), inside->GetValue(),
                                                       inside->GetEndingBehavior());
        else
            radius = new CConstant(inside->GetStartValue());
        // m_pRadius is owned, so the expression it held is freed before the pointer is replaced.
        // The envelope has to be read before RemoveDynamicValue below drops it.
        delete m_pRadius;
        m_pRadius = radius;
    }
    RemoveDynamicValue(*InsideRadius());
}

float CDiskParticleStartPositionType::EvaluateRadius(CLayerPart* part)
{
    CLayerPart* character = part ? CAction::FindSingleTargetByText(part->GetMap(), m_Context.GetCString(), part, part,
                                                                   nullptr, nullptr, false, nullptr, nullptr)
                                 : nullptr;
    CAICharacterProfile* profile = character ? CAICharacterProfile::GetFromLayerPart(character) : nullptr;
    // The current plug-in user stands in when there is no part, when the context finds nobody, or
    // when the character found has no profile.
    if (!profile) profile = GetCurrentPlugInUser();
    return CExpression::EvaluateOrZero(m_pRadius, profile);
}

void CDiskParticleStartPositionType::PlaceAtDistance(float offset[3], const float unit[3], CLayerPart* part)
{
    // Evaluated once, so both ends of the range use the same radius. With radius 20, outside width
    // 10, ratio 0.5 and unit (0, 1, 0), a drawn distance of 24 gives the offset (0, 12, 0).
    const float inner = EvaluateRadius(part);
    const float distance = g_FirstRandom.RandomFloat(inner, inner + GetOutsideRadius(part));
    offset[0] = unit[0] * distance;
    offset[1] = unit[1] * distance * m_fYXRatio;
    offset[2] = unit[2] * distance;
}

void CDiskParticleStartPositionType::GetStartOffset(float offset[3], const float direction[3], CLayerPart* part)
{
    float unit[3] = {0.0f, 0.0f, 0.0f};
    // A flight straight along the axis has y and z 0 and so no direction across it; dividing by
    // its length would be 0 / 0, and it takes a random angle instead. A direction of (0.8, 0.36,
    // 0.48) has length 0.6 across the axis and gives the unit vector (0, 0.6, 0.8).
    if (m_bUseConeAngle && (direction[1] != 0.0f || direction[2] != 0.0f)) {
        const float across = std::hypot(direction[1], direction[2]);
        unit[1] = direction[1] / across;
        unit[2] = direction[2] / across;
    } else {
        const float a = g_FirstRandom.RandomFloat(0.0f, 6.2831855f);
        unit[1] = std::cos(a);
        unit[2] = -std::sin(a);
    }
    PlaceAtDistance(offset, unit, part);
}

void CDiskParticleStartPositionType::DrawRings(CFrameInterface& frame, CLayerPart* part, const float centre[3],
                                               const SParticleCone& cone, const CColor& outer, const CColor& inner)
{
    const float radius = EvaluateRadius(part);
    DrawDebugRing(frame, centre, radius + GetOutsideRadius(part), m_fYXRatio, outer, cone);
    // A radius of 0 would shrink the inner ring to a point at the centre, so only the outer one is
    // drawn.
    if (radius != 0.0f) DrawDebugRing(frame, centre, radius, m_fYXRatio, inner, cone);
}

void CDiskParticleStartPositionType::DrawDebug(CLayerPart* part, CFrameInterface* frame, const SParticleCone& cone,
                                               const float emitPoint[3])
{
    static const CColor kOuter(255, 128, 255, 255), kInner(128, 64, 128, 255);
    DrawRings(*frame, part, emitPoint, cone, kOuter, kInner);
}
