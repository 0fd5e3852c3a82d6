/*
 * Places new particles on a line tied to a skeleton bone and draws a debug cross where that bone
 * stands. Both paths ask GetGrannyBonePosition for the bone in the current frame; start points
 * then interpolate between the line's two ends, while the cross uses the bone alone. The bone is
 * an index into the name list that the models share.
 */
#include "rpg/models/granny/GrannyBoneParticleStartPositionType.h"

#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <cmath>

namespace {

// Screen y of the line is foreshortened by the view's elevation; start points undo it.
constexpr float kHeightStretch = 1.4029851f;
constexpr std::int32_t kCrossHalf = 32;

CEntityBase* AsEntity(CLayerPart* part)
{
    return part != nullptr && part->IsKindOf(CEntityBase::GetStaticClassInfo()) ? static_cast<CEntityBase*>(part)
                                                                                 : nullptr;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CGrannyBoneParticleStartPositionType, CParticleStartPositionType, 1.0f)

void CGrannyBoneParticleStartPositionType::RegisterProperties(CClassInfo& info)
{
    using C = CGrannyBoneParticleStartPositionType;
    auto* bone = new CVirtualArrayItemProperty("Bone Launch Location", MemberOffset(&C::m_nBone), 4, 1,
                                               &GetGrannyBoneNameList(), nullptr, nullptr);
    bone->SetHelpText("The name of a bone in the actor the particle system is attached to where the particles will "
                      "originate from");
    // Index 0 of the bone list is "!None".
    bone->SetZeroMeansNone(true);
    bone->SetTolerant(true);
    info.AddProperty(bone);
    const char* names[6] = {"Line Begin Offset X", "Line Begin Offset Y", "Line Begin Offset Z",
                            "Line End Offset X",   "Line End Offset Y",   "Line End Offset Z"};
    for (int i = 0; i < 6; ++i) {
        // Each coordinate is a 4-byte float inside one of the two arrays: i = 4 gives m_LineEnd
        // plus 4 bytes, the line end's y.
        const std::uint32_t offset = i < 3 ? MemberOffset(&C::m_LineBegin) + 4 * i : MemberOffset(&C::m_LineEnd) + 4 * (i - 3);
        info.AddProperty(new CFloatProperty(names[i], "pixels", offset, 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    }
}

void CGrannyBoneParticleStartPositionType::GetStartOffset(float point[3], const float*, CLayerPart* part)
{
    CEntityBase* entity = AsEntity(part);
    if (entity == nullptr) return;
    float a[2] = {}, b[2] = {};
    // The second lookup runs only if the first succeeds; without both ends there is no line.
    const bool found =
        GetGrannyBonePosition(entity, m_nBone, a, nullptr, nullptr, kCurrentGrannyFrame, true, m_LineBegin) &&
        GetGrannyBonePosition(entity, m_nBone, b, nullptr, nullptr, kCurrentGrannyFrame, true, m_LineEnd);
    if (!found) {
        point[0] = point[1] = 0.0f;
        return;
    }
    // One t serves both axes, which keeps the point on the line. With a = (0, 0), b = (10, -20)
    // and t = 0.5 the offset is (5, -10) before the stretch and about (5, -14.03) after it.
    // point[2] is left alone.
    const float t = g_FirstRandom.RandomFloat(0.0f, 1.0f);
    point[0] = a[0] + (b[0] - a[0]) * t;
    point[1] = (a[1] + (b[1] - a[1]) * t) * kHeightStretch;
}

void CGrannyBoneParticleStartPositionType::DrawDebug(CLayerPart* part, CFrameInterface* frame, const SParticleCone&,
                                                     const float*)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (entity == nullptr || frame == nullptr) return;
    // Starting from zero puts the cross at the entity's own position if the lookup writes nothing.
    float bone[2] = {};
    GetGrannyBonePosition(entity, m_nBone, bone, nullptr, nullptr, kCurrentGrannyFrame, true, nullptr);
    // The bone's position is relative to the entity; y is used as it comes, without the stretch
    // that start points get.
    const auto x = static_cast<std::int32_t>(std::lround(entity->GetX() + bone[0]));
    const auto y = static_cast<std::int32_t>(std::lround(entity->GetY() + bone[1]));
    const CColor magenta(255, 0, 255, 255);
    frame->DrawLine(x - kCrossHalf, y, x + kCrossHalf, y, &magenta);
    frame->DrawLine(x, y - kCrossHalf, x, y + kCrossHalf, &magenta);
}
