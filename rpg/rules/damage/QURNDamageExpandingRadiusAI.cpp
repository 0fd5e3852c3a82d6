/*
 * Runs the ring in two stages. Begin evaluates the expressions and sums the damage list into the
 * bundle m_pCan; Update then advances the clock and radius, collects the characters in reach
 * through the map's sort list and passes each to DamageCharacter. That method scales the bundle's
 * amounts into a fresh one and takes it through a damage coordinator. Update does nothing without
 * m_pCan, so Begin has to come first unless the bundle was loaded with the AI.
 */
#include "rpg/rules/damage/QURNDamageExpandingRadiusAI.h"

#include "rpg/ai/attack/DamageExpandingRadiusAI.h"
#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"
#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/rules/damage/DamageCoordinator.h"
#include "rpg/rules/damage/QURNDamage.h"
#include "rpg/script/Action.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/sorting/SortList2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

// Height over width of a ground circle as the map shows it: a radius of 300 reaches 300 pixels
// sideways but only about 214 up or down.
constexpr float kMapYXRatio = 0.71276593f;
constexpr float kDegreesPerRadian = 57.295776f;
constexpr int   kWalkKind = 3;  // the parts' reference points

CObjectPointerProperty* ConstantOperand(const char* name, std::uint32_t offset)
{
    return NewOperandProperty(name, offset, CConstant::GetStaticClassInfo());
}

// The value of a present expression that evaluates to a number; otherwise the kept one.
void EvaluateInto(CExpression* expression, CAICharacterProfile* context, float& kept)
{
    // The result goes into a local first, so a failed evaluation cannot disturb the kept value. An
    // infinity or NaN is refused too, since it would spread into the radius and the falloff. With
    // no end radius expression, for example, the member stays at its loaded value or at 100.
    float value = 0.0f;
    if (EvaluateOperand(expression, context, value) && std::isfinite(value)) kept = value;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CQURNDamageExpandingRadiusAI, CLayerPartAI, 5.0f)

void CQURNDamageExpandingRadiusAI::RegisterProperties(CClassInfo& info)
{
    using C = CQURNDamageExpandingRadiusAI;
    info.AddProperty(new CTargetNameProperty("Who is doing damage", MemberOffset(&C::m_WhoIsDoingDamage), sizeof(CStr), 1,
                                             "$Instigator", nullptr));
    info.AddProperty(new CBoolProperty("Damage Players", MemberOffset(&C::m_bDamagePlayers), 1, 1, false, nullptr));
    info.AddProperty(
        new CBoolProperty("Damage Player Friends", MemberOffset(&C::m_bDamagePlayerFriends), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Damage Enemies", MemberOffset(&C::m_bDamageEnemies), 1, 1, true, nullptr));
    info.AddProperty(
        new CBoolProperty("Creator Should Do Damage", MemberOffset(&C::m_bCreatorDoesDamage), 1, 1, true, nullptr));
    info.AddProperty(ConstantOperand("Start Radius Expression", MemberOffset(&C::m_pStartRadius)));
    info.AddProperty(ConstantOperand("End Radius Expression", MemberOffset(&C::m_pEndRadius)));
    info.AddProperty(ConstantOperand("Start To End Time Expression", MemberOffset(&C::m_pStartToEndTime)));
    info.AddProperty(NewOperandProperty("Cone Angle Expression", MemberOffset(&C::m_pConeAngle)));
    using A = TProfileArray<CObject*>;
    // The array property finds count, capacity and data by their offsets inside TProfileArray,
    // each added to the place of the array in this object. Taking them with offsetof keeps them
    // right if the array's layout changes.
    const std::uint32_t damages = MemberOffset(&C::m_DamageList);
    auto* list = new CArrayProperty("Damages per second", damages + offsetof(A, m_nCount), sizeof(A),
                                    damages + offsetof(A, m_nCapacity), damages + offsetof(A, m_pData), damages, true,
                                    new CObjectPointerProperty("Damage per second", 0, sizeof(CObject*), 1,
                                                               CQURNDamage::GetStaticClassInfo(), nullptr, nullptr),
                                    1, nullptr);
    list->SetSecondaryName("m_DamageList");
    list->SetHelpText("These values are applied continuously, so a constant 10 for a damage type means 10 units of "
                      "damage every second, unless the start to end time is zero, in which case the entire damage is "
                      "done every update until the AI is removed.");
    info.AddProperty(list);
    auto* edge = new CFloatProperty("Outside Edge Percent", MemberOffset(&C::m_fOutsideEdgePercent), 4, 1, 100.0f,
                                    nullptr, 0.0f, 0.0f);
    edge->SetHelpText("The amount of damage done decreases linearly from the center to this percentage at the outer "
                      "expanding radius.");
    info.AddProperty(edge);
    info.AddProperty(new CFloatProperty("YX Ratio", MemberOffset(&C::m_fYXRatio), 4, 1, kMapYXRatio, nullptr, 0.0f, 0.0f));
    auto* bone = new CVirtualArrayItemProperty("Track Parents Bone", MemberOffset(&C::m_nTrackedBone), 4, 1,
                                               &GetGrannyBoneNameList(), nullptr, nullptr);
    bone->SetZeroMeansNone(true);
    bone->SetTolerant(true);
    info.AddProperty(bone);
    info.AddProperty(NewActionProperty("Action", MemberOffset(&C::m_pAction)));
    // These members double as fallbacks and results: a value read from a file stands where its
    // expression is absent or gives no finite number, and Begin overwrites it otherwise.
    info.AddProperty(new CFloatProperty("Debug/Start Radius", "Pixels", MemberOffset(&C::m_fStartRadius), 4, 1, 10.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/End Radius", "Pixels", MemberOffset(&C::m_fEndRadius), 4, 1, 100.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/Start To End Time", "Seconds", MemberOffset(&C::m_fStartToEndTime), 4, 1,
                                        1.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/Maximum Cone Angle", "degrees 0 to 360",
                                        MemberOffset(&C::m_fMaximumConeAngle), 4, 1, 360.0f, nullptr, 0.0f, 0.0f));
    // Being a property, the bundle can arrive with a loaded AI, which is why Begin creates one
    // only when the pointer is null.
    info.AddProperty(new CObjectPointerProperty("Debug/Can of whoop ass", MemberOffset(&C::m_pCan), sizeof(CObject*), 1,
                                                CCanOfWhoopAss::GetStaticClassInfo(),
                                                CCanOfWhoopAss::GetStaticClassInfo(), nullptr));
    // The ring's progress is saved with it, so a loaded game's ring goes on growing from where
    // it was instead of starting again; files without these keys start at 0.
    info.AddProperty(new CFloatProperty("Debug/Current Radius", "Pixels", MemberOffset(&C::m_fCurrentRadius), 4, 1,
                                        0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/Elapsed Time", "Seconds", MemberOffset(&C::m_fElapsed), 4, 1, 0.0f,
                                        nullptr, 0.0f, std::numeric_limits<float>::max()));
}

// Settles the radii, time, cone and direct amounts, which later changes in the doer's statistics
// do not reach unless Begin runs again. It leaves m_fElapsed and m_fCurrentRadius alone on
// purpose: resetting them would restart a loaded ring.
void CQURNDamageExpandingRadiusAI::Begin(CLayerPart* part)
{
    CLayerPartAI::Begin(part);
    CLayerPart* doer = part ? CAction::FindSingleTarget(part->GetMap(), m_WhoIsDoingDamage, part, part, nullptr,
                                                        nullptr, false, nullptr, nullptr)
                            : nullptr;
    CAICharacterProfile* context = CAICharacterProfile::GetFromLayerPart(doer);
    // A doer without a character profile has no statistics to evaluate with, so the current
    // plug-in user's are taken instead.
    if (!context) context = GetCurrentPlugInUser();
    EvaluateInto(m_pStartRadius, context, m_fStartRadius);
    EvaluateInto(m_pEndRadius, context, m_fEndRadius);
    EvaluateInto(m_pStartToEndTime, context, m_fStartToEndTime);
    EvaluateInto(m_pConeAngle, context, m_fMaximumConeAngle);
    if (!m_pCan) m_pCan = new CCanOfWhoopAss;
    // The reset must come before AddDamages, because an existing bundle may still hold the amounts
    // of an earlier Begin or of a saved game, and the list would be added on top of them.
    m_pCan->ResetToDefaults();
    m_pCan->AddDamages(m_DamageList.begin(), m_DamageList.GetCount(), context);
}

float CQURNDamageExpandingRadiusAI::YXRatio() const
{
    // A NaN fails the first test and an infinity the second. Update passes 1 / ratio to the walk,
    // so the result has to be finite and above 0.
    return m_fYXRatio > 0.0f && std::isfinite(m_fYXRatio) ? m_fYXRatio : kMapYXRatio;
}

// The maximum angle counts to each side of the facing direction: 45 admits a wedge of 90 degrees,
// and 180 or more admits everyone. The angle is taken from the source, so with a creator as source
// the cone opens from the creator and not from the ring's centre.
bool CQURNDamageExpandingRadiusAI::InsideCone(const CLayerPart& source, const CLayerPart& victim) const
{
    SFloatPoint at;
    victim.GetMapPosition(at);
    float angle = source.GetAngleToPosition(at, nullptr, kMapYXRatio);
    // fmod keeps the sign of its argument, so a negative angle needs one more turn to land in [0,
    // 2 pi): -90 degrees becomes 270.
    angle = std::fmod(angle, kTwoPi);
    if (angle < 0.0f) angle += kTwoPi;
    const float degrees = std::fabs(angle - source.GetFacingAngle()) * kDegreesPerRadian;
    // The second test covers the jump at 0 degrees. Facing 350 with a victim at 10 gives a
    // difference of 340, which is at least 360 - 45 = 315, so the victim counts as inside although
    // 340 is above 45; the two are really 20 degrees apart. This needs a facing angle within the
    // same single turn.
    return degrees <= m_fMaximumConeAngle || degrees >= 360.0f - m_fMaximumConeAngle;
}

SFloatPoint CQURNDamageExpandingRadiusAI::Centre(CLayerPart& part) const
{
    SFloatPoint centre;
    part.GetMapPosition(centre);
    float screen[2] = {}, ground[2] = {};
    if (CEntityAnimated* entity = AsAnimatedEntity(&part);
        entity && GetGrannyBonePosition(entity, m_nTrackedBone, screen, ground, nullptr, kCurrentGrannyFrame, true, nullptr)) {
        // Only the ground offset is used, as the ring lies on the ground; without a 3D model or
        // the bone the plain map position stands.
        centre.x += ground[0];
        centre.y += ground[1];
    }
    return centre;
}

void CQURNDamageExpandingRadiusAI::Update(CLayerPart* part, float timeStep)
{
    if (!part || !m_pCan) return;
    // The clock and radius advance before the map and radius are tested, so a ring that is off the
    // map or still at radius 0 goes on ageing.
    m_fElapsed += timeStep;
    m_fCurrentRadius = ExpandingRadiusAt(m_fStartRadius, m_fEndRadius, m_fStartToEndTime, m_fElapsed);
    // At 30 updates a second an amount of 30 gives 1 point per update. With a start-to-end time of
    // 0 the scale is 1 and each update deals the full 30, so the total then depends on the frame
    // rate.
    const float scale = m_fStartToEndTime > 1e-9f ? timeStep : 1.0f;
    CLayerPart*      source = part;
    const CEntityAnimated* animated = AsAnimatedEntity(part);
    // The choice of source reaches beyond who deals the blow: InsideCone uses its position and
    // facing, and the over-time damages are added with its profile. A part without a creator stays
    // its own source.
    if (m_bCreatorDoesDamage && animated && animated->GetCreatedBy()) source = animated->GetCreatedBy();
    CLayer* map = part->GetMap();
    const float ratio = YXRatio();
    if (!map || !(m_fCurrentRadius > 0.0f)) return;

    // Each switch that is off adds its category's bit to the mask the walk leaves out. With the
    // defaults, players and their friends are left out and enemies are hit.
    std::uint32_t excluded = 0;
    if (!m_bDamagePlayers) excluded |= CLayerHolder::GetPlayerCategoryBit();
    if (!m_bDamagePlayerFriends) excluded |= CLayerHolder::GetPlayerFriendCategoryBit();
    if (!m_bDamageEnemies) excluded |= CLayerHolder::GetEnemyCategoryBit();
    const SFloatPoint centre = Centre(*part);
    // The damage may destroy parts or start scripts: the victims are gathered first.
    struct SWalk {
        const CQURNDamageExpandingRadiusAI*        ai;
        const CLayerPart*                          source;
        std::vector<std::pair<CLayerPart*, float>> victims;
    } walk{this, source, {}};
    // The walk hands its state back through an untyped argument, so this lambda captures nothing
    // and reads all it needs from SWalk.
    const auto gather = [](CLayerPart* victim, float squaredDistance, void* argument) {
        auto& w = *static_cast<SWalk*>(argument);
        if (!victim->IsKindOf(CEntityDestructable::GetStaticClassInfo()) ||
            !CAICharacterProfile::GetFromLayerPart(victim) || !w.ai->InsideCone(*w.source, *victim))
            return;
        // The walk reports squared distances, while the falloff is linear in the distance, so the
        // root is taken here, for accepted victims only.
        w.victims.emplace_back(victim, std::sqrt(squaredDistance));
    };
    // The factor 1 / ratio stretches vertical distances back to ground distances: a victim 71
    // pixels above the centre counts as about 100 away. A creator acting as source is named so
    // that the walk spares it.
    map->GetSortList().RadiusWalk(gather, &walk, centre, source == part ? nullptr : source, m_fCurrentRadius,
                                  1.0f / ratio, kWalkKind, LayerPartFlags::kActive | LayerPartFlags::kCollideable,
                                  excluded, 0, false, nullptr);
    const auto& victims = walk.victims;
    for (const auto& [victim, distance] : victims) {
        DamageCharacter(*source, *victim, scale, distance);
        // The action follows the blow and runs for each victim on every update, not once per ring:
        // a second inside at 30 updates a second runs it 30 times.
        if (m_pAction) m_pAction->Execute(source->GetMap(), victim, this, source);
    }
}

void CQURNDamageExpandingRadiusAI::DamageCharacter(CLayerPart& source, CLayerPart& victim, float scale, float distance)
{
    // Clamping keeps a percentage outside 0 to 100 from raising the damage or turning it negative;
    // a value that is not finite means no falloff.
    const float edge = std::isfinite(m_fOutsideEdgePercent) ? std::clamp(m_fOutsideEdgePercent * 0.01f, 0.0f, 1.0f) : 1.0f;
    // Distance is measured against the end radius, not the current one, so a victim standing still
    // keeps the same factor while the ring grows.
    const float reach = m_fEndRadius > 0.0f ? std::clamp(distance / m_fEndRadius, 0.0f, 1.0f) : 0.0f;
    // With an edge of 50 percent, an end radius of 100 and a victim at 50, reach is 0.5 and the
    // factor 1 - 0.5 * 0.5 = 0.75. An amount of 60 per second at a scale of 1/30 then deals 1.5.
    const float falloff = 1.0f - (1.0f - edge) * reach;
    // Each victim gets its own bundle. m_pCan must keep the unscaled amounts, because the other
    // victims and later updates scale from them again.
    CCanOfWhoopAss bundle;
    bundle.ResetToDefaults();
    for (std::uint32_t type = 0; type < m_pCan->GetDamageTypeCount(); ++type)
        bundle.SetDamage(type, m_pCan->GetDamage(type) * scale * falloff);
    // The over-time damages ride with the blow, which queues them on the character it damages.
    std::vector<CObject*> overTime;
    // These pointers are borrowed and m_pCan goes on owning the damages. Scale and falloff are not
    // applied to them; they touch only the direct amounts above.
    for (const auto& damage : m_pCan->GetDamagesOverTime()) overTime.push_back(damage.get());
    bundle.AddDamages(overTime.data(), static_cast<std::uint32_t>(overTime.size()),
                      CAICharacterProfile::GetFromLayerPart(&source));
    CDamageCoordinator hit;
    // The order of the following steps matters: resistances and the turning of negative amounts
    // into healing come before the total, the total before the defender is changed, and the
    // attacker's life drain and returned damage after that.
    hit.InitializeForHit(0, &source, &victim, &bundle, nullptr, 0, nullptr, false);
    hit.AddBonusDamage(1);
    hit.DescribeDamageByType();
    hit.ApplyDefenderResistances();
    hit.ConvertNegativeDamageToHealing();
    hit.TotalDamageToDefender();
    hit.FinishDamageDescriptions();
    hit.ReportAndApplyToDefender();
    hit.ComputeLifeDrain(0);
    hit.ComputeDamageReturnedToAttacker();
    hit.ApplyToAttacker();
    hit.ClearParticipants();
}

// Uses the same centre and ratio as Update, so the ellipse for the current radius outlines the
// area really searched; the cone is not shown. The part must not be null.
void CQURNDamageExpandingRadiusAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    static const CColor kCurrent(255, 50, 50, 255), kStart(100, 205, 25, 255), kEnd(200, 205, 25, 255);
    const SFloatPoint at = Centre(*part);
    const FloatPoint  centre{at.x, at.y};
    const float       ratio = YXRatio();
    if (m_fCurrentRadius > 0.0f) DrawDebugEllipse(*frame, centre, m_fCurrentRadius, ratio, kCurrent);
    DrawDebugEllipse(*frame, centre, m_fStartRadius, ratio, kStart);
    DrawDebugEllipse(*frame, centre, m_fEndRadius, ratio, kEnd);
}
