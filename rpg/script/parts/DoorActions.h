#pragma once
// The door actions
//
// Doors are animated entities whose state is the sequence they show: "Closed", "Opening", "Open"
// and "Closing". Each action names its doors in "Door Name". Lock and unlock hand the door AI its
// lock messages (a door without one cannot be locked). Open, close and toggle ask the door AI
// first; a door without one is moved by the action itself, with a report that it has no door AI:
// it plays its motion sequence (or the other one backwards), its activate or close sound, and
// becomes passable when opened and collideable when closed. Closing such a door also gives it a
// repeat timer that hurts whatever touches it, a fifth of the model's "Damage/Door Closing
// Damage" every 0.2 s (refused with a report when the damage-type list has no "Unavoidable");
// opening it again flags that timer for deletion. Further doors of one action follow the first
// "Delay Between Doors" seconds apart through the map's action queue. The three tests answer
// whether any named door is open, closed or locked. Sequence names compare without regard to case.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CEntityAnimated;

class CLockDoorAction : public CAction {
    DECLARE_CLASS_INFO(CLockDoorAction)

public:
    ~CLockDoorAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr m_DoorName;  // "Door Name"
};

class CUnlockDoorAction : public CAction {
    DECLARE_CLASS_INFO(CUnlockDoorAction)

public:
    ~CUnlockDoorAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr m_DoorName;  // "Door Name"
};

class CXDoorAction : public CAction {
    DECLARE_CLASS_INFO(CXDoorAction)

public:
    ~CXDoorAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    // Opens or closes one door; true when it started to move.
    bool OpenDoor(CEntityAnimated* door);
    bool CloseDoor(CEntityAnimated* door);

    CStr  m_DoorName;                   // "Door Name"
    float m_fDelayBetweenDoors = 0.0f;  // "Delay Between Doors", seconds
};

class COpenDoorAction : public CXDoorAction {
    DECLARE_CLASS_INFO(COpenDoorAction)

public:
    ~COpenDoorAction() override { DestroyOwnFields(); }
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;
};

class CCloseDoorAction : public CXDoorAction {
    DECLARE_CLASS_INFO(CCloseDoorAction)

public:
    ~CCloseDoorAction() override { DestroyOwnFields(); }
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;
};

class CToggleDoorAction : public CXDoorAction {
    DECLARE_CLASS_INFO(CToggleDoorAction)

public:
    ~CToggleDoorAction() override { DestroyOwnFields(); }
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;
};

class CIsDoorOpenAction : public CAction {
    DECLARE_CLASS_INFO(CIsDoorOpenAction)

public:
    ~CIsDoorOpenAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr m_DoorName;  // "Door Name"
};

class CIsDoorClosedAction : public CAction {
    DECLARE_CLASS_INFO(CIsDoorClosedAction)

public:
    ~CIsDoorClosedAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr m_DoorName;  // "Door Name"
};

class CIsDoorLockedAction : public CAction {
    DECLARE_CLASS_INFO(CIsDoorLockedAction)

public:
    ~CIsDoorLockedAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr m_DoorName;  // "Door Name"
};
