/*
 * Runs a dragon that either loops its idle sequence or works through a pattern of attack entries.
 * Begin or the "Dragon Begin Combat" message picks the mode; in combat, an entry is chosen by the
 * player's angle and distance and played once, and its end moves the pattern index on and starts
 * the next choice. The index, the current play and the has-bitten flag are shared by these steps.
 * Independently of any single dragon, a count of live instances switches a global render cache
 * setting.
 */
#include "rpg/ai/dragon/AIDragon.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/content/interaction/GoToCombat.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/models/Model.h"
#include "rpg/models/granny/render/GrannyBoneScreenPosition.h"
#include "rpg/models/granny/render/GrannyFrameCache.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"
#include "rpg/script/parts/MessageActions.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceLooped.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"

#include <cstring>

namespace {

constexpr const char* kIdle = "Idle";
constexpr std::uint32_t kFrameStride = 16;
// Pi / 180.
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr const char* kHeadBone = "Bip01 HeadNub";
constexpr float kCrossHalf = 48.0f;
constexpr float kAxisLength = 200.0f;

// Shared by all dragons. As a function-local static it is initialised on first use, even if a
// dragon is constructed during static initialisation.
std::uint32_t& DragonCount()
{
    static std::uint32_t count = 0;
    return count;
}

// A living animated entity, or null.
CEntityAnimated* LivingDragon(CLayerPart* part)
{
    // Zero health counts as dead, which stops both the idle loop and the combat play from
    // advancing.
    CEntityAnimated* entity = AsAnimatedEntity(part);
    return entity && entity->GetHealthFraction() > 0.0f ? entity : nullptr;
}

// Case-sensitive, and true for a name equal to the prefix.
bool StartsWith(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

}  // namespace

IMPLEMENT_CLASS_INFO(CDragonBehavior, CObject, 1.0f)

void CDragonBehavior::RegisterProperties(CClassInfo& info)
{
    using C = CDragonBehavior;
    info.AddProperty(
        new CStringProperty("Sequence Name", MemberOffset(&C::m_SequenceName), sizeof(CStr), 1, "idle", nullptr));
    info.AddProperty(new CFloatProperty("Playback Speed", "multiplier", MemberOffset(&C::m_fPlaybackSpeed), 4, 1, 1.0f,
                                        nullptr, 0.0f, 0.0f));
    // The offset is added to the pattern index both when this entry does not fit and when its play
    // has ended; the default of 1 walks the pattern in order.
    info.AddProperty(
        new CIntProperty("Next Behavior Index Offset", MemberOffset(&C::m_nNextOffset), 4, 1, 1, nullptr, 0, 0));
    info.AddProperty(new CFloatProperty("Attack Angle", "degrees", MemberOffset(&C::m_fAttackAngle), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Attack Angle Spread", "degrees", MemberOffset(&C::m_fAngleSpread), 4, 1,
                                        40.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Attack Reach Minimum", "pixels", MemberOffset(&C::m_fReachMinimum), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Attack Reach Maximum", "pixels", MemberOffset(&C::m_fReachMaximum), 4, 1,
                                        1024.0f, nullptr, 0.0f, 0.0f));
}

// The entry's angles are in degrees, relativeAngle is in radians, and all limits are inclusive.
// Reach is compared squared, which saves a square root. With the defaults an angle must lie within
// 40 degrees, about 0.698 radians, of straight ahead, and a distance of 500 fits since 250000 <=
// 1048576.
bool CDragonBehavior::Fits(float relativeAngle, float distanceSquared) const
{
    return (m_fAttackAngle - m_fAngleSpread) * kRadiansPerDegree <= relativeAngle &&
           relativeAngle <= (m_fAttackAngle + m_fAngleSpread) * kRadiansPerDegree &&
           m_fReachMinimum * m_fReachMinimum <= distanceSquared && distanceSquared <= m_fReachMaximum * m_fReachMaximum;
}

IMPLEMENT_CLASS_INFO(CAIDragon, CLayerPartAI, 1.0f)

void CAIDragon::RegisterProperties(CClassInfo& info)
{
    using C = CAIDragon;
    auto* pattern = new CArrayProperty("Dragon Behaviors", MemberOffset(&C::m_nBehaviors), 16,
                                       MemberOffset(&C::m_nBehaviorsCapacity), MemberOffset(&C::m_ppBehaviors),
                                       MemberOffset(&C::m_ppBehaviors), true,
                                       new CObjectPointerProperty("Dragon Behavior", 0, sizeof(CObject*), 1,
                                                                  CDragonBehavior::GetStaticClassInfo(), nullptr,
                                                                  nullptr),
                                       1, nullptr);
    pattern->SetSecondaryName("m_DragonBehaviorArray");
    info.AddProperty(pattern);
    info.AddProperty(NewActionProperty("Actions/Bitten Something", MemberOffset(&C::m_pBittenAction)));
    info.AddProperty(
        new CIntProperty("Debug/Attack Pattern Index", MemberOffset(&C::m_nPatternIndex), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CObjectPointerProperty("Debug/Play Sequence", MemberOffset(&C::m_pPlay), sizeof(CObject*), 1,
                                                CEntityBehaviorPlaySequenceOnce::GetStaticClassInfo(), nullptr,
                                                nullptr));
    info.AddProperty(new CObjectPointerProperty("Debug/Play Sequence Looped", MemberOffset(&C::m_pIdle),
                                                sizeof(CObject*), 1,
                                                CEntityBehaviorPlaySequenceLooped::GetStaticClassInfo(), nullptr,
                                                nullptr));
    info.AddProperty(new CBoolProperty("Debug/Enable Combat", MemberOffset(&C::m_bCombat), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Debug/Has Pre Chached All Frames", MemberOffset(&C::m_bFramesPrepared), 1, 1,
                                       false, nullptr));
    info.AddProperty(new CBoolProperty("Debug/Enable Bite", MemberOffset(&C::m_bBite), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Debug/Enable Fire", MemberOffset(&C::m_bFire), 1, 1, false, nullptr));
}

// The setting is global, so it is off as long as at least one dragon exists; setting it again for
// a second dragon changes nothing.
CAIDragon::CAIDragon()
{
    ++DragonCount();
    GetGrannyCacheSettings().renderAheadForOthers = false;
}

CAIDragon::~CAIDragon()
{
    DestroyOwnFields();
    // Only the last dragon turns the setting back on: with two alive, the first destructor leaves
    // the count at 1. The value becomes true whatever it was before the first dragon.
    if (--DragonCount() == 0) GetGrannyCacheSettings().renderAheadForOthers = true;
}

bool CAIDragon::AnyDragonExists() { return DragonCount() > 0; }

// Null for an index outside the pattern. The sign is tested first, and the count is unsigned,
// hence the cast.
CDragonBehavior* CAIDragon::GetBehavior(std::int32_t index) const
{
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_nBehaviors) return nullptr;
    return static_cast<CDragonBehavior*>(m_ppBehaviors[index]);
}

// Frames are prepared before anything plays, and only while the flag is clear. A dragon whose
// combat flag is already set skips the idle loop and starts its pattern at once.
void CAIDragon::Begin(CLayerPart* part)
{
    if (!m_bFramesPrepared) PrepareAttackFrames(part);
    if (m_bCombat)
        StartNextBehavior(part);
    else
        GoIdle(part);
}

// Requests frames of the attack and "NIS" sequences ahead of their use. A non-null model implies a
// non-null entity, so the loop may use the entity without testing it.
void CAIDragon::PrepareAttackFrames(CLayerPart* part)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    const CModel*    model = entity ? entity->GetModel() : nullptr;
    // Leaves the flag clear, so a later Begin tries again.
    if (!model) return;
    for (std::uint32_t s = 0; s < model->GetSequenceCount(); ++s) {
        CRotationSequence* sequence = model->GetSequence(s);
        const char*        name = model->GetSequenceName(s);
        if (!sequence || !name || !sequence->IsKindOf(CRotationSequenceGranny::GetStaticClassInfo())) continue;
        if (!StartsWith(name, "Attack") && !StartsWith(name, "NIS")) continue;
        // Takes frames 0, 16, 32 and so on, and only for the direction the entity faces now.
        for (std::uint32_t frame = 0; frame < sequence->GetFramesPerRotation(); frame += kFrameStride) {
            const std::int32_t index = sequence->GetFrameIndex(frame, entity->GetFacingAngle(), 0, 0);
            // The returned frame is dropped: the call is made for its effect. A negative index is
            // skipped, as the cast would turn it into a huge one.
            if (index >= 0) sequence->GetFrame(static_cast<std::uint32_t>(index));
        }
    }
    m_bFramesPrepared = 1;
}

// Ends any attack play and restarts the idle loop from a new behavior.
void CAIDragon::GoIdle(CLayerPart* part)
{
    m_bHasBitten = false;
    delete m_pPlay;
    // Cleared at once because the function may return just below, and UpdateCombat takes a
    // non-null pointer for a running play.
    m_pPlay = nullptr;
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (!entity) return;
    delete m_pIdle;
    m_pIdle = CEntityBehaviorPlaySequenceLooped::Create(entity, kIdle);
    if (m_pIdle) m_pIdle->Begin(entity);
}

// Chooses the entry to play from the current pattern index onwards and starts it. The has-bitten
// flag is cleared first, so each new behavior may report one bite.
void CAIDragon::StartNextBehavior(CLayerPart* part)
{
    m_bHasBitten = false;
    delete m_pIdle;
    m_pIdle = nullptr;
    // An empty pattern must stop here: the wrap to 0 further down relies on there being an entry
    // 0.
    if (m_nBehaviors == 0) return;
    // A zero category bit means that there is nothing to search for, and the dragon goes on
    // without a target.
    const std::uint32_t player = CLayerHolder::GetPlayerCategoryBit();
    CLayerPart* target =
        player ? part->FindNearestPart(kTargetRange, player, 0, nullptr, 0, 0.0f, nullptr) : nullptr;
    part->SetTarget(target);
    float relative = 0.0f, distanceSquared = 0.0f;
    if (target) {
        // Measured from the facing angle, so 0 is straight ahead, as Fits expects.
        relative = part->GetAngleToPart(*target, nullptr, kMapVerticalScale) - part->GetFacingAngle();
        const SFloatPoint from = {part->GetMapPosition().x, part->GetMapPosition().y};
        const SFloatPoint to = {target->GetMapPosition().x, target->GetMapPosition().y};
        distanceSquared = (to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y);
    }
    CDragonBehavior* entry = nullptr;
    // The number of steps is limited because the offsets may circle through entries that never
    // fit. If none fits in time, the last one tried is played. The limit must be at least 1, since
    // entry is used after the loop.
    for (int step = 0; step < kSearchSteps; ++step) {
        // The cast makes a negative index huge, so one test catches both ends. The index restarts
        // at 0 and does not carry the excess: with 3 entries, 2 + 2 = 4 becomes 0, not 1, and so
        // does -1.
        if (static_cast<std::uint32_t>(m_nPatternIndex) >= m_nBehaviors) m_nPatternIndex = 0;
        entry = GetBehavior(m_nPatternIndex);
        if (!entry) return;
        // Without a target the angle and distance mean nothing, so the current entry is accepted
        // as it is.
        if (!target || entry->Fits(relative, distanceSquared)) break;
        m_nPatternIndex += entry->m_nNextOffset;
    }
    // The last step of the search can leave the index out of range again, and UpdateCombat looks
    // its entry up by this index.
    if (static_cast<std::uint32_t>(m_nPatternIndex) >= m_nBehaviors) m_nPatternIndex = 0;
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (!entity) return;
    GoToCombat(entity);
    // A play can still be running here when the combat message arrives in the middle of one.
    delete m_pPlay;
    m_pPlay = CEntityBehaviorPlaySequenceOnce::Create(entity, entry->m_SequenceName.GetCString(),
                                                      entry->m_fPlaybackSpeed, kIdle, 0.0f);
    if (m_pPlay) m_pPlay->Begin(entity);
}

// Advances just one of the two modes, so an idle behavior does not move while combat is on.
void CAIDragon::Update(CLayerPart* part, float timeStep)
{
    CEntityAnimated* entity = LivingDragon(part);
    if (!entity) return;
    if (m_bCombat)
        UpdateCombat(part, timeStep);
    else if (m_pIdle)
        m_pIdle->Update(timeStep, entity);
}

// Does nothing until the play's Update returns false. Then it moves the index on by the finished
// entry's offset and starts again.
void CAIDragon::UpdateCombat(CLayerPart* part, float timeStep)
{
    CEntityAnimated* entity = LivingDragon(part);
    if (!m_pPlay || !entity || m_pPlay->Update(timeStep, entity)) return;
    const CDragonBehavior* entry = GetBehavior(m_nPatternIndex);
    if (!entry) return;
    delete m_pPlay;
    m_pPlay = nullptr;
    // May go out of range; StartNextBehavior wraps the index before using it. The entry belongs to
    // the pattern, so deleting the play above does not affect it.
    m_nPatternIndex += entry->m_nNextOffset;
    if (m_bCombat)
        StartNextBehavior(part);
    else
        GoIdle(part);
}

// Returns true for messages dealt with here and leaves the rest to the base class. Messages are
// matched by the registered name of their type, so the spelling must agree exactly with the
// sender's.
bool CAIDragon::HandleMessage(CLayerPart* part, CMessage* message)
{
    const char* name = GetMessageTypeName(message->m_nTypeId);
    if (!name) return CLayerPartAI::HandleMessage(part, message);
    if (std::strcmp(name, "Dragon Took A Bite") == 0) {
        // One bite counts per behavior: further bite messages go to the base class until
        // StartNextBehavior or GoIdle clears the flag.
        if (!LivingDragon(part) || !m_pBittenAction || m_bHasBitten) return CLayerPartAI::HandleMessage(part, message);
        // The script's message names the trigger part and the instigator; another sender's
        // message of the name carries neither.
        const auto* subjects = dynamic_cast<const CTriggerSubjectsMessage*>(message);
        ExecuteActionAsTrigger(part->GetMap(), m_pBittenAction, subjects ? subjects->m_pTriggerPart : part,
                               subjects ? subjects->m_pInstigator : nullptr);
        m_bHasBitten = true;
        return true;
    }
    // Takes effect at once, even during a play. Sent again in combat, it drops the running play
    // and chooses afresh from the current index, which moves on by itself only when a play ends.
    if (std::strcmp(name, "Dragon Begin Combat") == 0) {
        m_bCombat = 1;
        StartNextBehavior(part);
        return true;
    }
    // Built on each call because the entries point at this object's own flags.
    const struct {
        const char*   name;
        std::uint8_t* flag;
        std::uint8_t  value;
    } switches[] = {{"Dragon Bite Begin", &m_bBite, 1}, {"Dragon Bite End", &m_bBite, 0},
                    {"Dragon Fire Begin", &m_bFire, 1}, {"Dragon Fire End", &m_bFire, 0}};
    for (const auto& entry : switches) {
        if (std::strcmp(name, entry.name) != 0) continue;
        *entry.flag = entry.value;
        return true;
    }
    return CLayerPartAI::HandleMessage(part, message);
}

// Marks the head bone with a cross and draws its three axes from there, in red, green and blue.
// Nothing is drawn if the bone's position cannot be found.
void CAIDragon::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    float            head[2] = {};
    if (!entity || !frame || !GetGrannyBoneScreenPosition(entity, kHeadBone, nullptr, head)) return;
    static const CColor cross(180, 0, 250, 255);
    static const CColor axisColours[3] = {CColor(255, 0, 0, 255), CColor(0, 255, 0, 255), CColor(0, 0, 255, 255)};
    // The bone position is relative to the entity, so the entity's own position is added, here and
    // for the axis ends.
    const float x = entity->GetX() + head[0], y = entity->GetY() + head[1];
    frame->DrawLineFloat(x - kCrossHalf, y, x + kCrossHalf, y, &cross);
    frame->DrawLineFloat(x, y - kCrossHalf, x, y + kCrossHalf, &cross);
    for (int axis = 0; axis < 3; ++axis) {
        // A fresh zero offset for each axis, so only one component is set: axis 1 gives {0, 200,
        // 0}. An axis whose end cannot be projected is left out and the others are still drawn.
        float offset[3] = {};
        offset[axis] = kAxisLength;
        float end[2] = {};
        if (GetGrannyBoneScreenPosition(entity, kHeadBone, offset, end))
            frame->DrawLineFloat(x, y, entity->GetX() + end[0], entity->GetY() + end[1], &axisColours[axis]);
    }
}
