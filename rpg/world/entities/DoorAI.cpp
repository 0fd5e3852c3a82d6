/*
 * Answers door messages by changing the sequence and the collision of an animated entity, subject
 * to a lock flag. HandleMessage compares the message's type with ids that are registered on first
 * use, then passes open, close and toggle requests to Move and writes its result into the message.
 * Lock and unlock requests touch only the flag, and other types go to the base AI.
 */
#include "rpg/world/entities/DoorAI.h"

#include "rpg/core/properties/BoolProperty.h"
#include "rpg/world/entities/EntityAnimated.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CDoorAI, CLayerPartAI, 2.0f)

void CDoorAI::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CBoolProperty("Is Locked", MemberOffset(&CDoorAI::m_bIsLocked), 1, 1, false, nullptr));
}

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

bool CDoorAI::Move(CEntityAnimated* door, bool open) const
{
    if (!door || IsLocked()) return false;
    const bool allowed = open ? (door->IsShowingSequence("Closed") || door->IsShowingSequence("Closing"))
                              : (door->IsShowingSequence("Open") || door->IsShowingSequence("Opening"));
    // The sequence is set before the collision flag, so a refused SetSequence leaves the door as
    // solid as it was.
    if (!allowed || !door->SetSequence(open ? "Open" : "Closed")) return false;
    if (open) door->RemoveFlags(LayerPartFlags::kCollideable);
    else door->AddFlags(LayerPartFlags::kCollideable);
    return true;
}

bool CDoorAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    const std::uint32_t type = message->m_nTypeId;
    auto* door = part && part->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? static_cast<CEntityAnimated*>(part)
                                                                               : nullptr;
    if (type == OpenDoorTypeId() || type == CloseDoorTypeId() || type == ToggleDoorTypeId()) {
        // A toggle reverses the motion under way: a door showing "Closing" gets an open request,
        // one showing "Opening" a close request. Without a door the result is a close request,
        // which Move refuses because of the null.
        const bool open = type == OpenDoorTypeId() ||
                          (type == ToggleDoorTypeId() && door &&
                           (door->IsShowingSequence("Closed") || door->IsShowingSequence("Closing")));
        // A refused move still counts as handled, so the sender must read the payload, not the
        // return value, to learn whether the door moved.
        message->m_nPayload = Move(door, open) ? 1 : 0;
        return true;
    }
    if (type == LockDoorTypeId() || type == UnlockDoorTypeId()) {
        const bool lock = type == LockDoorTypeId();
        // Locking a locked door or unlocking an unlocked one answers false and does not reach the
        // base AI.
        if (IsLocked() == lock) return false;
        m_bIsLocked = lock ? 1 : 0;
        return true;
    }
    return CLayerPartAI::HandleMessage(part, message);
}
