#pragma once
// CDoorAI (least form)
//
// The AI that makes an animated entity a door, driven by the in-process messages "Open Door",
// "Close Door", "Toggle Door", "Lock Door" and "Unlock Door". The door actions of the scripts
// hand it those messages and read its "Is Locked" flag. This least form keeps the lock and the
// rules for when a door may move: a locked door refuses, an open request moves only a closed or
// closing door and a close request only an open or opening one (the state is the sequence the
// door shows); the answer word of a move message tells whether the door moved. It moves the door
// at once to "Open" (not collideable) or "Closed" (collideable); the door's motion, sounds,
// time-out, closing damage and scripted hooks are the world subsystem's, which completes this
// class. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CEntityAnimated;

class CDoorAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CDoorAI)

public:
    ~CDoorAI() override { DestroyOwnFields(); }

    static std::uint32_t OpenDoorTypeId();
    static std::uint32_t CloseDoorTypeId();
    static std::uint32_t ToggleDoorTypeId();
    static std::uint32_t LockDoorTypeId();
    static std::uint32_t UnlockDoorTypeId();

    bool HandleMessage(CLayerPart* part, CMessage* message) override;

    bool IsLocked() const { return m_bIsLocked != 0; }
    void SetLocked(bool locked) { m_bIsLocked = locked ? 1 : 0; }

private:
    // Moves the door towards open or closed when its lock and state allow it.
    bool Move(CEntityAnimated* door, bool open) const;

    std::uint8_t m_bIsLocked = 0;  // "Is Locked"
};
