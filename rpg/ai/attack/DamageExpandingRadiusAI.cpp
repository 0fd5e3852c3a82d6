/*
 * Damages the destructable entities inside an ellipse centred on the part, a little on every
 * update. The ellipse takes its size either from the animation frame being drawn or from a radius
 * that moves from start to end with the elapsed time. A search by bounding box collects
 * candidates, and an exact ellipse test then picks the victims. Update stores the radius and ratio
 * it used, and DrawDebug draws from those.
 */
#include "rpg/ai/attack/DamageExpandingRadiusAI.h"

#include "rpg/ai/attack/ShotAI.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/map/Layer.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CDamageExpandingRadiusAI, CLayerPartAI, 5.0f)

void CDamageExpandingRadiusAI::RegisterProperties(CClassInfo& info)
{
    using C = CDamageExpandingRadiusAI;
    info.AddProperty(
        new CFloatProperty("Damage", "Units/Sec", MemberOffset(&C::m_fDamage), 4, 1, 100.0f, nullptr, 0.0f, 0.0f));
    auto* type = new CVirtualArrayItemProperty("Damage Type", MemberOffset(&C::m_nDamageType), 4, 1,
                                               &GetDamageTypeList(), "Unavoidable", nullptr);
    type->SetTolerant(true);
    info.AddProperty(type);
    info.AddProperty(new CBoolProperty("Damage Creator", MemberOffset(&C::m_bDamageCreator), 1, 1, false, nullptr));
    info.AddProperty(
        new CBoolProperty("Use Animation For Radius", MemberOffset(&C::m_bUseAnimation), 1, 1, true, nullptr));
    info.AddProperty(new CFloatProperty("Start Radius", "Pixels", MemberOffset(&C::m_fStartRadius), 4, 1, 10.0f,
                                        nullptr, 0.0f, 1000.0f));
    info.AddProperty(new CFloatProperty("End Radius", "Pixels", MemberOffset(&C::m_fEndRadius), 4, 1, 100.0f, nullptr,
                                        0.0f, 1000.0f));
    info.AddProperty(
        new CFloatProperty("YX Ratio", MemberOffset(&C::m_fYXRatio), 4, 1, 0.71276593f, nullptr, 0.001f, 10.0f));
    info.AddProperty(new CFloatProperty("Start To End Time", "Seconds", MemberOffset(&C::m_fStartToEndTime), 4, 1, 2.0f,
                                        nullptr, 0.01f, 100.0f));
}

// Linear in time, then held at the end value. From 10 to 100 over 2 seconds, 0.5 s gives 0.25 x 90
// + 10 = 32.5, and 3 s would give 145, outside the range, so 100 is returned.
float ExpandingRadiusAt(float start, float end, float seconds, float elapsed)
{
    // Written as a negation so that a NaN duration also takes this way out, along with zero and
    // negative ones, before the division.
    if (!(seconds > 1e-9f)) return end;
    const float r = elapsed / seconds * (end - start) + start;
    // Both orders are tested because the radius may also shrink, with the start larger than the
    // end.
    const bool between = (start <= r && r <= end) || (end <= r && r <= start);
    return between ? r : end;
}

float CDamageExpandingRadiusAI::RadiusAt(float elapsed) const
{
    return ExpandingRadiusAt(m_fStartRadius, m_fEndRadius, m_fStartToEndTime, elapsed);
}

void CDamageExpandingRadiusAI::Update(CLayerPart* part, float timeStep)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (!entity) return;
    // The clock runs before the frame test, so time without a frame still counts towards the
    // radius.
    m_fElapsed += timeStep;
    CRotationSequence* sequence = entity->GetCurrentSequence();
    const CFrame* frame = sequence ? entity->GetFrameToDraw(sequence) : nullptr;
    // Without a frame no damage is dealt, even when the radius comes from the time alone.
    if (!frame) return;
    CLayerPart* shooter = entity->GetCreatedBy();
    // Damage is set per second: 100 with a step of 0.05 s deals 5 this update, so the total hardly
    // depends on the frame rate.
    const float amount = m_fDamage * timeStep;
    if (m_bUseAnimation) {
        // A frame 80 wide and 40 high gives radius 40 and ratio 0.5, so the ellipse reaches 20 up
        // and down. The ratio replaces the one set as a property; a zero width leaves it alone and
        // avoids the division.
        const float width = static_cast<float>(frame->GetWidth());
        m_fCurrentRadius = width / 2.0f;
        if (width > 0.0f) m_fYXRatio = static_cast<float>(frame->GetHeight()) / width;
    } else {
        m_fCurrentRadius = RadiusAt(m_fElapsed);
    }
    CLayer* map = part->GetMap();
    const float rx = m_fCurrentRadius, ry = m_fCurrentRadius * m_fYXRatio;
    // A flat or empty ellipse holds nothing.
    if (!map || !(rx > 0.0f) || !(ry > 0.0f)) return;
    SFloatPoint centre;
    part->GetMapPosition(centre);
    // Rounded outwards so the box never cuts the ellipse: centre 100.5 with rx 40 spans 60 to 142.
    // The extra 1 allows for a RECT's right and bottom edges being exclusive.
    const RECT area{static_cast<LONG>(std::floor(centre.x - rx)), static_cast<LONG>(std::floor(centre.y - ry)),
                    static_cast<LONG>(std::ceil(centre.x + rx)) + 1, static_cast<LONG>(std::ceil(centre.y + ry)) + 1};
    // Taken only after the last early return, so that each list acquired reaches the release
    // below.
    CObjectList* found = AcquireTempObjectList();
    map->FindLayerPartsInArea(*found, area, RectKind::kPosition, LayerPartFlags::kActive | LayerPartFlags::kCollideable,
                              0, 0);
    for (std::uint32_t i = 0; i < found->GetCount(); ++i) {
        auto* victim = static_cast<CLayerPart*>((*found)[i]);
        if (victim == shooter || !victim->IsKindOf(CEntityDestructable::GetStaticClassInfo())) continue;
        SFloatPoint at;
        victim->GetMapPosition(at);
        // Dividing by the radii turns the ellipse into a unit circle. With rx 40 and ry 20, an
        // offset of (20, 10) gives 0.5 and is hit; (30, 15) gives 1.125 and is missed, though it
        // lies in the box. The edge itself counts as inside.
        const float dx = (at.x - centre.x) / rx, dy = (at.y - centre.y) / ry;
        if (dx * dx + dy * dy <= 1.0f)
            static_cast<CEntityDestructable*>(victim)->TakeDamage(amount, m_nDamageType, shooter, false);
    }
    // Emptied before it goes back, so the temporary list keeps no pointers to these parts.
    found->Clear();
    ReleaseTempObjectList(found);
}

void CDamageExpandingRadiusAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    static const CColor kCurrent(255, 50, 50, 255), kStart(100, 205, 25, 255), kEnd(200, 205, 25, 255);
    const FloatPoint centre = part->GetMapPosition();
    // The current ellipse shows the radius from the last Update and is left out while that is not
    // above 0. The start and end ellipses are drawn in both modes, with the same ratio.
    if (m_fCurrentRadius > 0.0f) DrawDebugEllipse(*frame, centre, m_fCurrentRadius, m_fYXRatio, kCurrent);
    DrawDebugEllipse(*frame, centre, m_fStartRadius, m_fYXRatio, kStart);
    DrawDebugEllipse(*frame, centre, m_fEndRadius, m_fYXRatio, kEnd);
}
