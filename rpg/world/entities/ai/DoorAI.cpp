/*
 * Runs a door as a small state machine fed from two sides. Messages reach Open, Close or Toggle,
 * which ask MayMove, match the state to the shown sequence and let StartMotion choose a sequence,
 * a start frame and a signed speed. Update then adds that speed to the frame until it leaves the
 * sequence, and EndMotion settles the door. A non-zero m_fFrameAdvance is what marks a motion as
 * running, while m_nState decides which motions may start. Update also runs the bite timer and the
 * auto-close countdown.
 */
#include "rpg/world/entities/ai/DoorAI.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/models/Model.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/script/Action.h"
#include "rpg/script/effects/PainAction.h"
#include "rpg/script/targets/TargetText.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/parts/LayerPart.h"

#include <numbers>

IMPLEMENT_CLASS_INFO(CDoorAI, CLayerPartAI, 2.0f)

namespace {

// Largest turn of a bitten creature to either side, in radians: 22.5 degrees.
constexpr float kMaxBiteTurn = std::numbers::pi_v<float> / 8.0f;

// Null for a null part as well as for one of another class, so callers need a single test before
// they use the door.
CEntityAnimated* AsAnimated(CLayerPart* part)
{
    return part && part->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? static_cast<CEntityAnimated*>(part)
                                                                          : nullptr;
}

bool HasSequence(const CEntityAnimated& door, const char* name)
{
    const CModel* model = door.GetModel();
    return model && model->FindSequenceIndex(name) >= 0;
}

// Without a sequence the count is 0, so no frame passes Update's range test and a running motion
// ends at the next update.
float FrameCount(const CEntityAnimated& door)
{
    const CRotationSequence* sequence = door.GetCurrentSequence();
    return sequence ? static_cast<float>(sequence->GetFramesPerRotation()) : 0.0f;
}

CObjectPointerProperty* ActionProperty(const char* name, std::uint32_t offset)
{
    return new CObjectPointerProperty(name, offset, sizeof(CObject*), 1, CAction::GetStaticClassInfo(), nullptr,
                                      nullptr);
}

}  // namespace

// The table is built at the first call, so property registration can use it whatever the order of
// static initialisation.
CEnumNameTable& GetDoorStateList()
{
    static const SEnumNameRow rows[] = {{DoorState::kClosing, "Closing", nullptr},
                                        {DoorState::kClosed, "Closed", nullptr},
                                        {DoorState::kOpening, "Opening", nullptr},
                                        {DoorState::kOpen, "Open", nullptr},
                                        {DoorState::kUnknown, "Unknown", nullptr},
                                        {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

void CDoorAI::RegisterProperties(CClassInfo& info)
{
    using C = CDoorAI;
    info.AddProperty(new CBoolProperty("Is Locked", MemberOffset(&C::m_bIsLocked), 1, 1, false, nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Debug/State", MemberOffset(&C::m_nState), 4, 1, &GetDoorStateList(),
                                                   "Unknown", nullptr));
    // The range reaches below zero because a negative speed means a sequence played backwards; the
    // pain timer below likewise uses negative values for "off".
    info.AddProperty(new CFloatProperty("Debug/Frame Andvance", "Frames per Second", MemberOffset(&C::m_fFrameAdvance),
                                        4, 1, 0.0f, nullptr, -1e9f, 1e9f));
    info.AddProperty(new CFloatProperty("Debug/Next Pain", "Seconds", MemberOffset(&C::m_fNextPain), 4, 1, 0.0f,
                                        nullptr, -1e9f, 1e9f));
    info.AddProperty(ActionProperty("Allow Open or Close?", MemberOffset(&C::m_pAllowOpenOrClose)));
    info.AddProperty(ActionProperty("Before Open", MemberOffset(&C::m_pBeforeOpen)));
    info.AddProperty(ActionProperty("After Opened", MemberOffset(&C::m_pAfterOpened)));
    info.AddProperty(ActionProperty("Before Closed", MemberOffset(&C::m_pBeforeClosed)));
    info.AddProperty(ActionProperty("After Closed", MemberOffset(&C::m_pAfterClosed)));
    info.AddProperty(ActionProperty("After Locked", MemberOffset(&C::m_pAfterLocked)));
    info.AddProperty(ActionProperty("After Unlocked", MemberOffset(&C::m_pAfterUnlocked)));
    info.AddProperty(new CFloatProperty("Auto-Close Timeout", "Seconds", MemberOffset(&C::m_fAutoCloseTimeout), 4, 1,
                                        0.0f, nullptr, 0.0f, 1e9f));
    info.AddProperty(new CFloatProperty("Debug/Timeout Time Left", "Seconds", MemberOffset(&C::m_fTimeLeft), 4, 1, 0.0f,
                                        nullptr, -1e9f, 1e9f));
    info.AddProperty(new CBoolProperty("Triggered By/Triggered By Players", MemberOffset(&C::m_bTriggeredByPlayers), 1,
                                       1, true, nullptr));
    info.AddProperty(new CBoolProperty("Triggered By/Triggered By Enemies", MemberOffset(&C::m_bTriggeredByEnemies), 1,
                                       1, true, nullptr));
}

// The id is registered at the first call and kept, so senders and HandleMessage compare the same
// number. The four functions below work alike.
std::uint32_t CDoorAI::OpenDoorTypeId()
{
    static const std::uint32_t id = RegisterMessageType("Open Door");
    return id;
}

std::uint32_t CDoorAI::CloseDoorTypeId()
{
    static const std::uint32_t id = RegisterMessageType("Close Door");
    return id;
}

std::uint32_t CDoorAI::ToggleDoorTypeId()
{
    static const std::uint32_t id = RegisterMessageType("Toggle Door");
    return id;
}

std::uint32_t CDoorAI::LockDoorTypeId()
{
    static const std::uint32_t id = RegisterMessageType("Lock Door");
    return id;
}

std::uint32_t CDoorAI::UnlockDoorTypeId()
{
    static const std::uint32_t id = RegisterMessageType("Unlock Door");
    return id;
}

// ---- states and motions -----------------------------------------------------------------------

bool CDoorAI::RunAction(CEntityAnimated& door, CAction*& action)
{
    return ExecuteActionAsTrigger(door.GetMap(), action, &door, &door);
}

// Lets the state follow a sequence that was set from elsewhere. While "Opening" or "Closing" is
// shown the state stays as it is, and a door that has shown neither resting sequence stays at
// kUnknown, which Open, Close and Toggle refuse.
void CDoorAI::Resynchronise(const CEntityAnimated& door)
{
    if (door.IsShowingSequence("Open")) m_nState = DoorState::kOpen;
    else if (door.IsShowingSequence("Closed")) m_nState = DoorState::kClosed;
}

bool CDoorAI::MayMove(CEntityAnimated& door)
{
    // The lock is tested first, so the designer's action does not run for a locked door.
    if (IsLocked()) return false;
    // A missing action means permission. It is tested here so that the answer does not depend on
    // what running a null action returns.
    return !m_pAllowOpenOrClose || RunAction(door, m_pAllowOpenOrClose);
}

// Example: a door a quarter through "Closing" has remaining 0.25, so "Opening" starts at fraction
// 0.75. If the model has only "Closing", remaining is mirrored to 0.75 and the same sequence runs
// backwards from 0.25, the frame already shown. From rest, remaining is 1: a forward motion starts
// at fraction 0, a backward one at 1.
bool CDoorAI::StartMotion(CEntityAnimated& door, const char* motion, const char* reverse, bool reversing)
{
    // How far the door is from where the new motion ends: all the way, unless it turns back.
    float remaining = 1.0f;
    if (reversing) {
        // Fraction and sign both belong to the motion still running, so they must be read before
        // SetSequence and before m_fFrameAdvance is replaced. When that motion runs backwards, the
        // fraction counts down and is turned round.
        remaining = door.GetFrameFraction();
        if (m_fFrameAdvance < 0.0f) remaining = 1.0f - remaining;
    }
    float direction = 1.0f;
    if (HasSequence(door, motion)) {
        door.SetSequence(motion);
    } else if (HasSequence(door, reverse)) {
        door.SetSequence(reverse);
        direction = -1.0f;
        remaining = 1.0f - remaining;
    } else {
        return false;
    }
    const CRotationSequence* sequence = door.GetCurrentSequence();
    m_fFrameAdvance = (sequence ? sequence->GetFramesPerSecond() : 0.0f) * direction;
    // Comes after SetSequence, because the fraction is meant for the new sequence.
    door.SetFrameFraction(1.0f - remaining);
    return true;
}

bool CDoorAI::Open(CEntityAnimated& door)
{
    if (!MayMove(door)) return false;
    Resynchronise(door);
    if (m_nState != DoorState::kClosed && m_nState != DoorState::kClosing) {
        // Asking an open door to open starts no motion, but it gives the auto-close countdown its
        // full time again.
        if (m_nState == DoorState::kOpen && m_fAutoCloseTimeout > 0.0f) m_fTimeLeft = m_fAutoCloseTimeout;
        return false;
    }
    RunAction(door, m_pBeforeOpen);
    if (const CModel* model = door.GetModel()) door.PlaySound(model->GetActivateSound());
    // A moving door is not stationary; EndMotion sets the flag again when the door comes to rest.
    door.RemoveFlags(LayerPartFlags::kStationary);
    // The old state tells StartMotion whether a closing is being turned back, so m_nState may
    // change only afterwards.
    if (!StartMotion(door, "Opening", "Closing", m_nState == DoorState::kClosing)) return false;
    m_nState = DoorState::kOpening;
    return true;
}

bool CDoorAI::Close(CEntityAnimated& door)
{
    if (!MayMove(door)) return false;
    Resynchronise(door);
    if (m_nState != DoorState::kOpen && m_nState != DoorState::kOpening) return false;
    RunAction(door, m_pBeforeClosed);
    const CModel* model = door.GetModel();
    if (model) door.PlaySound(model->GetCloseSound());
    // The door is solid from the first moment of closing, whereas an opening door stays solid
    // until EndMotion.
    door.AddFlags(LayerPartFlags::kCollideable);
    // Zero makes the first bite fall due at the next update; -1 keeps Update from biting at all
    // when the model deals no closing damage.
    m_fNextPain = model && model->GetDoorClosingDamage() > 0.0f ? 0.0f : -1.0f;
    door.RemoveFlags(LayerPartFlags::kStationary);
    if (!StartMotion(door, "Closing", "Opening", m_nState == DoorState::kOpening)) return false;
    m_nState = DoorState::kClosing;
    if (m_fAutoCloseTimeout > 0.0f) m_fTimeLeft = 0.0f;
    return true;
}

bool CDoorAI::Toggle(CEntityAnimated& door)
{
    // The switch needs the state that is really shown. A door in mid-motion is sent back the other
    // way.
    Resynchronise(door);
    switch (m_nState) {
    case DoorState::kClosed:
    case DoorState::kClosing: return Open(door);
    case DoorState::kOpen:
    case DoorState::kOpening: return Close(door);
    default: return false;
    }
}

void CDoorAI::EndMotion(CEntityAnimated& door)
{
    // State, sequence and speed are all settled before the designer's action runs, so an action
    // that moves the door again starts from a finished state and its new speed is not wiped out.
    if (m_nState == DoorState::kClosing) {
        m_nState = DoorState::kClosed;
        door.SetSequence("Closed");
        door.SetCurFrame(0.0f);
        door.AddFlags(LayerPartFlags::kStationary);
        m_fFrameAdvance = 0.0f;
        RunAction(door, m_pAfterClosed);
    } else if (m_nState == DoorState::kOpening) {
        m_nState = DoorState::kOpen;
        door.SetSequence("Open");
        door.SetCurFrame(0.0f);
        // Only a fully open door lets others through.
        door.RemoveFlags(LayerPartFlags::kCollideable);
        m_fFrameAdvance = 0.0f;
        door.AddFlags(LayerPartFlags::kStationary);
        RunAction(door, m_pAfterOpened);
        // The countdown starts when the door has finished opening, not when it begins to.
        if (m_fAutoCloseTimeout > 0.0f) m_fTimeLeft = m_fAutoCloseTimeout;
    }
}

// Damage is given per second and dealt in portions: 10 points a second make 2 points a bite. The
// timer restarts at the full interval instead of carrying over the excess, so one long update
// deals a single bite.
void CDoorAI::BiteTouchingCreatures(CEntityAnimated& door, float timeStep)
{
    m_fNextPain -= timeStep;
    if (m_fNextPain > 0.0f) return;
    m_fNextPain = kPainInterval;
    const CModel* model = door.GetModel();
    const float damage = model ? model->GetDoorClosingDamage() * kPainInterval : 0.0f;
    bool hurt = false;
    if (damage > 0.0f) {
        // The borrowed list must be cleared and given back, so the loop below leaves by break or
        // continue and never by return.
        CObjectList* touching = AcquireTempObjectList();
        ResolveTargetText(door.GetMap(), "$Touching", &door, &door, *touching);
        const std::uint32_t unavoidable = CPainAction::FindUnavoidableType();
        for (std::uint32_t i = 0; i < touching->GetCount(); ++i) {
            auto* part = static_cast<CLayerPart*>((*touching)[i]);
            if (!part->IsKindOf(CEntityDestructable::GetStaticClassInfo())) continue;
            auto* creature = static_cast<CEntityDestructable*>(part);
            // Creatures without hit points are passed over and do not count as hurt, so they
            // cannot keep a closed door biting.
            if (!(creature->GetHitPoints() > 0.0f)) continue;
            // The type is the same for each creature, so one refusal ends the whole bite.
            if (!CPainAction::CheckDamageType(unavoidable, "Door closing damage")) break;
            creature->TakeDamage(damage, unavoidable, &door, false);
            hurt = true;
            if (CEntityAnimated* animated = AsAnimated(creature))
                animated->SetMovingAngle(animated->GetMovingAngle() +
                                             g_FirstRandom.RandomFloat(-kMaxBiteTurn, kMaxBiteTurn),
                                         true);
        }
        touching->Clear();
        ReleaseTempObjectList(touching);
    }
    // A closing door keeps its timer running even if it touches nobody. A closed one goes on only
    // while its bites hurt someone, then switches itself off until the next Close.
    if (!hurt && m_nState == DoorState::kClosed) m_fNextPain = -1.0f;
}

// ---- AI operations ----------------------------------------------------------------------------

void CDoorAI::Begin(CLayerPart* part)
{
    // Takes the first state from the sequence the entity already shows.
    if (CEntityAnimated* door = AsAnimated(part)) Resynchronise(*door);
}

void CDoorAI::Update(CLayerPart* part, float timeStep)
{
    CEntityAnimated* door = AsAnimated(part);
    if (!door) return;
    if (m_fFrameAdvance != 0.0f) {
        const float previous = door->GetCurFrame();
        const float next = previous + timeStep * m_fFrameAdvance;
        // One test covers both directions: backward play ends below 0, forward play at the frame
        // count. With 10 frames at 8 a second and a step of 0.25 s, frame 8 would become 10, so
        // the motion ends.
        if (next >= 0.0f && next < FrameCount(*door)) {
            door->SetCurFrame(next);
            if (CRotationSequence* sequence = door->GetCurrentSequence())
                sequence->FireTriggers(m_fFrameAdvance, previous, next, door);
        } else {
            EndMotion(*door);
        }
    }
    // Runs after the motion step, so a door that has just shut is treated as closed in the same
    // update.
    if ((m_nState == DoorState::kClosing || m_nState == DoorState::kClosed) && m_fNextPain >= 0.0f)
        BiteTouchingCreatures(*door, timeStep);
    if (m_nState == DoorState::kOpen && m_fAutoCloseTimeout > 0.0f) {
        m_fTimeLeft -= timeStep;
        if (m_fTimeLeft < 0.0f) {
            m_fTimeLeft = 0.0f;
            // If Close is refused, the state stays open with no time left, and the next update
            // tries again.
            Close(*door);
        }
    }
}

bool CDoorAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    CEntityAnimated* door = AsAnimated(part);
    if (!door) return false;
    const std::uint32_t type = message->m_nTypeId;
    if (type == CCheckIfShouldCalculateCollision_Message::TypeId()) {
        auto* query = static_cast<CCheckIfShouldCalculateCollision_Message*>(message);
        // Other collision queries are left unanswered here, so the door still blocks actual
        // movement.
        if (!query->IsPathTest()) return false;
        query->SetDoNotCalculate();
        return true;
    }
    if (type == OpenDoorTypeId() || type == CloseDoorTypeId() || type == ToggleDoorTypeId()) {
        const bool moved = type == OpenDoorTypeId()    ? Open(*door)
                           : type == CloseDoorTypeId() ? Close(*door)
                                                       : Toggle(*door);
        // The message counts as taken even when the door did not move; only the payload tells the
        // sender which it was.
        message->m_nPayload = moved ? 1 : 0;
        return true;
    }
    if (type == LockDoorTypeId() || type == UnlockDoorTypeId()) {
        const bool lock = type == LockDoorTypeId();
        // Repeating the present lock state is not taken and runs no action.
        if (IsLocked() == lock) return false;
        // Set before the action runs, so the action finds the new lock state. A motion already
        // under way continues, since the lock is only asked when one starts.
        m_bIsLocked = lock ? 1 : 0;
        RunAction(*door, lock ? m_pAfterLocked : m_pAfterUnlocked);
        return true;
    }
    return CLayerPartAI::HandleMessage(part, message);
}
