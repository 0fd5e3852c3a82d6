#pragma once
// CDoorAI
//
// The AI that makes an animated entity a door. It runs four states, "Closing", "Closed",
// "Opening" and "Open" ("Unknown" until the entity's sequence is "Open" or "Closed"), plays the
// model's "Opening" and "Closing" motions frame by frame (a model with only one of them plays it
// backwards for the other way), and keeps the door "Collideable" unless it is fully open.
// Creatures touching a closing or closed door lose the model's "Damage/Door Closing Damage" hit
// points a second, in bites every 0.2 s, and are turned a little each time. An open door with an
// "Auto-Close Timeout" closes itself; a locked door refuses to move; designer actions run before
// and after each change, and "Allow Open or Close?" may refuse one. A motion reversed half-way
// continues from the mirrored frame, so the door never jumps.
//
// Scripts drive it with the in-process messages "Open Door", "Close Door" and "Toggle Door"
// (the answer word tells whether a motion started) and "Lock Door" and "Unlock Door" (not taken
// when the lock is already so). Path searches are told not to count the door as an obstacle.
//
// Contract: owns its actions. On a part that is not an animated entity every operation does
// nothing and answers false. A damage-type list without "Unavoidable" makes the bites refused
// with a report rather than dealt with a made-up type. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CAction;
class CEntityAnimated;
class CEnumNameTable;

namespace DoorState {
constexpr std::int32_t kClosing = 0;
constexpr std::int32_t kClosed  = 1;
constexpr std::int32_t kOpening = 2;
constexpr std::int32_t kOpen    = 3;
constexpr std::int32_t kUnknown = 4;
}  // namespace DoorState

// The door-state names by index.
CEnumNameTable& GetDoorStateList();

class CDoorAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CDoorAI)

public:
    static constexpr float kPainInterval = 0.2f;  // seconds between two bites of a closing door

    ~CDoorAI() override { DestroyOwnFields(); }

    static std::uint32_t OpenDoorTypeId();
    static std::uint32_t CloseDoorTypeId();
    static std::uint32_t ToggleDoorTypeId();
    static std::uint32_t LockDoorTypeId();
    static std::uint32_t UnlockDoorTypeId();

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;

    // True when a motion started.
    bool Open(CEntityAnimated& door);
    bool Close(CEntityAnimated& door);
    bool Toggle(CEntityAnimated& door);

    bool IsLocked() const { return m_bIsLocked != 0; }
    void SetLocked(bool locked) { m_bIsLocked = locked ? 1 : 0; }
    std::int32_t GetState() const { return m_nState; }
    float GetFrameAdvance() const { return m_fFrameAdvance; }
    float GetTimeLeft() const { return m_fTimeLeft; }

private:
    // The state the entity's sequence shows: "Open" or "Closed"; others keep the state.
    void Resynchronise(const CEntityAnimated& door);
    // False when locked or refused by "Allow Open or Close?".
    bool MayMove(CEntityAnimated& door);
    // Switches to `motion` forwards, else to `reverse` backwards, starting at the mirror of how
    // far the motion being reversed had come; false when the model has neither.
    bool StartMotion(CEntityAnimated& door, const char* motion, const char* reverse, bool reversing);
    void EndMotion(CEntityAnimated& door);
    void BiteTouchingCreatures(CEntityAnimated& door, float timeStep);
    bool RunAction(CEntityAnimated& door, CAction*& action);

    std::uint8_t m_bIsLocked          = 0;                    // "Is Locked"
    std::int32_t m_nState             = DoorState::kUnknown;  // "Debug/State"
    float        m_fFrameAdvance      = 0.0f;                 // "Debug/Frame Andvance", frames a second
    float        m_fNextPain          = 0.0f;                 // "Debug/Next Pain", seconds; < 0: off
    CAction*     m_pAllowOpenOrClose  = nullptr;              // "Allow Open or Close?", owned
    CAction*     m_pBeforeOpen        = nullptr;              // "Before Open", owned
    CAction*     m_pAfterOpened       = nullptr;              // "After Opened", owned
    CAction*     m_pBeforeClosed      = nullptr;              // "Before Closed", owned
    CAction*     m_pAfterClosed       = nullptr;              // "After Closed", owned
    CAction*     m_pAfterLocked       = nullptr;              // "After Locked", owned
    CAction*     m_pAfterUnlocked     = nullptr;              // "After Unlocked", owned
    float        m_fAutoCloseTimeout  = 0.0f;                 // "Auto-Close Timeout", seconds
    float        m_fTimeLeft          = 0.0f;                 // "Debug/Timeout Time Left", seconds
    std::uint8_t m_bTriggeredByPlayers = 1;                   // "Triggered By/Triggered By Players"
    std::uint8_t m_bTriggeredByEnemies = 1;                   // "Triggered By/Triggered By Enemies"
};
