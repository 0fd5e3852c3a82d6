/*
 * Runs the door actions of the script system on parts found by name. Each Execute passes its "Door
 * Name" to ExecuteOnTargets, and the work for one door happens in ExecuteOnTarget. Opening,
 * closing and toggling meet in OpenDoor and CloseDoor, which first send the door a message and
 * move it themselves only when nothing handled that message. No door state is kept in the actions:
 * the sequence the entity shows, its collideable flag and its AIs hold it all, so the tests read
 * the same state that the movers change.
 */
#include "rpg/script/parts/DoorActions.h"

#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/models/Model.h"
#include "rpg/script/effects/PainAction.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/script/triggers/RepeatTimerTriggerAI.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"
#include "rpg/world/entities/ai/DoorAI.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// Serves as both the timer's period and the factor that turns damage per second into damage per
// bite, so changing it alters how often a door hurts but not how much per second.
constexpr float kClosingDamageInterval = 0.2f;  // seconds between two bites of a closed door

// Each class passes the offset of its own m_DoorName, because the field is declared separately in
// the lock, unlock and test actions and once in CXDoorAction for the movers.
CTargetNameProperty* NewDoorNameProperty(std::uint32_t offset)
{
    return new CTargetNameProperty("Door Name", offset, sizeof(CStr), 1, "", nullptr);
}

// Gives null both for a null part and for one that is not an animated entity, so callers need a
// single test; the kind check is what makes the static_cast valid.
CEntityAnimated* AsAnimated(CLayerPart* part)
{
    return part && part->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? static_cast<CEntityAnimated*>(part)
                                                                          : nullptr;
}

// Hands the door a door message; true when a door AI handled it, with its answer in `answer`.
bool AskDoorAI(CLayerPart& door, std::uint32_t type, bool& answer)
{
    CMessage message(type);
    // An unhandled message leaves `answer` untouched, so callers may read it only after a true
    // return.
    if (!door.HandleMessage(&message)) return false;
    answer = message.m_nPayload != 0;
    return true;
}

// Plays `motion` forwards, or else `reverse` backwards, ending on `rest`.
void PlayDoorMotion(CEntityAnimated& door, const char* motion, const char* reverse, const char* rest)
{
    const CModel* model = door.GetModel();
    // A missing model counts like a missing sequence. For example, a door without "Opening" plays
    // "Closing" at speed -1 when it opens, and still comes to rest on "Open".
    const bool forwards = model && model->FindSequenceIndex(motion) >= 0;
    CEntityBehaviorStack::Replace(&door,
                                  CEntityBehaviorPlaySequenceOnce::Create(&door, forwards ? motion : reverse,
                                                                          forwards ? 1.0f : -1.0f, rest, 0),
                                  1);
}

// Gives a closed door the timer that hurts what touches it, when its model asks for one.
void AddClosingDamage(CEntityAnimated& door)
{
    const CModel* model = door.GetModel();
    const float perSecond = model ? model->GetDoorClosingDamage() : 0.0f;
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // values.
    if (!(perSecond > 0.0f)) return;
    const std::uint32_t unavoidable = CPainAction::FindUnavoidableType();
    // Leaving here means the door still closes, but without a damage timer.
    if (!CPainAction::CheckDamageType(unavoidable, "Door closing damage")) return;
    // The model gives a rate per second while the timer fires every 0.2 s: a rate of 10 becomes 2
    // per bite, five times a second. "$Touching" is resolved when the action runs, so it is not
    // tied to whoever stood there at closing time.
    auto* pain = new CPainAction(perSecond * kClosingDamageInterval, "$Touching", unavoidable);
    door.AddAI(new CRepeatTimerTriggerAI(pain, kClosingDamageInterval, 0.0f));
}

}  // namespace

// ---- lock and unlock --------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CLockDoorAction, CAction, 1.0f)

void CLockDoorAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Door");
    info.AddProperty(NewDoorNameProperty(MemberOffset(&CLockDoorAction::m_DoorName)));
}

bool CLockDoorAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // No entity class is passed, unlike in the open and close actions, since ExecuteOnTarget needs
    // nothing but HandleMessage from its part.
    return ExecuteOnTargets(map, m_DoorName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CLockDoorAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CMessage lock(CDoorAI::LockDoorTypeId());
    // True means that something handled the message. The payload is not read here, in contrast to
    // AskDoorAI.
    return target && target->HandleMessage(&lock);
}

IMPLEMENT_CLASS_INFO(CUnlockDoorAction, CAction, 1.0f)

void CUnlockDoorAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Door");
    info.AddProperty(NewDoorNameProperty(MemberOffset(&CUnlockDoorAction::m_DoorName)));
}

bool CUnlockDoorAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_DoorName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CUnlockDoorAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CMessage unlock(CDoorAI::UnlockDoorTypeId());
    // As with locking, a null part or an unhandled message gives false.
    return target && target->HandleMessage(&unlock);
}

// ---- open, close, toggle ----------------------------------------------------------------------

IMPLEMENT_ABSTRACT_CLASS_INFO(CXDoorAction, CAction, 2.0f)

void CXDoorAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewDoorNameProperty(MemberOffset(&CXDoorAction::m_DoorName)));
    info.AddProperty(new CFloatProperty("Delay Between Doors", "Seconds", MemberOffset(&CXDoorAction::m_fDelayBetweenDoors),
                                        4, 1, 0.0f, nullptr, 0.0f, 100000000.0f));
}

bool CXDoorAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // Asks for animated entities, the only kind that can show a door sequence; the subclasses
    // still check the kind themselves through AsAnimated before using the part.
    return ExecuteOnTargets(map, m_DoorName, triggerPart, triggerAI, instigator, m_fDelayBetweenDoors,
                            CEntityAnimated::GetStaticClassInfo());
}

bool CXDoorAction::OpenDoor(CEntityAnimated* door)
{
    bool answer = false;
    // A door AI that handled the message has the last word. Its refusal is returned as it is, so
    // the fallback below never forces open a door whose AI said no.
    if (AskDoorAI(*door, CDoorAI::OpenDoorTypeId(), answer)) return answer;
    // The fallback starts only from rest. A door already open or still moving gives false, with no
    // second sound or restarted motion.
    if (!door->IsShowingSequence("Closed")) return false;
    ReportTargetError("Opening a door that does not have a Door AI", nullptr, door, nullptr, nullptr, this, true);
    if (const CModel* model = door->GetModel()) door->PlaySound(model->GetActivateSound());
    PlayDoorMotion(*door, "Opening", "Closing", "Open");
    // Passable from the moment the motion starts, not when "Open" is reached.
    door->RemoveFlags(LayerPartFlags::kCollideable);
    // Undoes what AddClosingDamage attached. No pointer to the timer is kept, so it is looked up
    // by its class on the door.
    CLayerPart::MarkAIForDeletion(door->FindAI(CRepeatTimerTriggerAI::GetStaticClassInfo(), false));
    return true;
}

bool CXDoorAction::CloseDoor(CEntityAnimated* door)
{
    bool answer = false;
    // Same order as in OpenDoor: the AI's answer is final, and the steps below are only for doors
    // on which nothing handled the message.
    if (AskDoorAI(*door, CDoorAI::CloseDoorTypeId(), answer)) return answer;
    if (!door->IsShowingSequence("Open")) return false;
    ReportTargetError("Closing a door that does not have a Door AI", nullptr, door, nullptr, nullptr, this, true);
    if (const CModel* model = door->GetModel()) door->PlaySound(model->GetCloseSound());
    PlayDoorMotion(*door, "Closing", "Opening", "Closed");
    door->AddFlags(LayerPartFlags::kCollideable);
    // Each closing attaches a new timer, which is why OpenDoor has to flag the old one; otherwise
    // the damage would go on while the door is open and add up with every cycle.
    AddClosingDamage(*door);
    return true;
}

// Registers only a category of its own; the door name and the delay are registered by
// CXDoorAction, named here as the parent.
IMPLEMENT_CLASS_INFO(COpenDoorAction, CXDoorAction, 1.0f)

void COpenDoorAction::RegisterProperties(CClassInfo& info) { info.SetCategory("Action/Door"); }

bool COpenDoorAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CEntityAnimated* door = AsAnimated(target);
    // A null part or one that is not an animated entity fails before OpenDoor, which dereferences
    // its argument unchecked.
    return door && OpenDoor(door);
}

IMPLEMENT_CLASS_INFO(CCloseDoorAction, CXDoorAction, 1.0f)

void CCloseDoorAction::RegisterProperties(CClassInfo& info) { info.SetCategory("Action/Door"); }

bool CCloseDoorAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CEntityAnimated* door = AsAnimated(target);
    return door && CloseDoor(door);
}

IMPLEMENT_CLASS_INFO(CToggleDoorAction, CXDoorAction, 1.0f)

void CToggleDoorAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Door");
}

bool CToggleDoorAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CEntityAnimated* door = AsAnimated(target);
    if (!door) return false;
    // The choice rests on the sequence shown, before any door AI is asked. A door in "Opening" or
    // "Closing" matches neither line and is left alone with false, so a toggle cannot reverse a
    // door in mid-motion.
    if (door->IsShowingSequence("Closed")) return OpenDoor(door);
    if (door->IsShowingSequence("Open")) return CloseDoor(door);
    return false;
}

// ---- tests ------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CIsDoorOpenAction, CAction, 1.0f)

void CIsDoorOpenAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Door");
    info.AddProperty(NewDoorNameProperty(MemberOffset(&CIsDoorOpenAction::m_DoorName)));
}

bool CIsDoorOpenAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_DoorName, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityAnimated::GetStaticClassInfo());
}

bool CIsDoorOpenAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    const CEntityAnimated* door = AsAnimated(target);
    // Only the resting sequence counts: while a door shows "Opening" or "Closing", this test and
    // CIsDoorClosedAction are both false, so "not open" does not mean "closed".
    return door && door->IsShowingSequence("Open");
}

IMPLEMENT_CLASS_INFO(CIsDoorClosedAction, CAction, 1.0f)

void CIsDoorClosedAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Door");
    info.AddProperty(NewDoorNameProperty(MemberOffset(&CIsDoorClosedAction::m_DoorName)));
}

bool CIsDoorClosedAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_DoorName, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityAnimated::GetStaticClassInfo());
}

bool CIsDoorClosedAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    const CEntityAnimated* door = AsAnimated(target);
    return door && door->IsShowingSequence("Closed");
}

IMPLEMENT_CLASS_INFO(CIsDoorLockedAction, CAction, 1.0f)

void CIsDoorLockedAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Door");
    info.AddProperty(NewDoorNameProperty(MemberOffset(&CIsDoorLockedAction::m_DoorName)));
}

bool CIsDoorLockedAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_DoorName, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityAnimated::GetStaticClassInfo());
}

bool CIsDoorLockedAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // Asks the AI rather than the sequence, since being locked is not something the entity shows.
    // The lookup by CDoorAI's class is what the cast relies on, and a door without such an AI
    // answers false.
    const auto* ai = target ? static_cast<const CDoorAI*>(target->FindAI(CDoorAI::GetStaticClassInfo(), false)) : nullptr;
    return ai && ai->IsLocked();
}
