#pragma once
// CNonInteractiveSequence, CBeginNonInteractiveSequenceAction, CEndNonInteractiveSequenceAction
//
// A cut scene: scripted play during which characters that are not actors of the scene (the
// category "NonInteractiveSequence Actor") stand still, the player's controls may be off, and
// the player may fast-forward to the scene's end. The begin action stores a copy of its options
// as "Active NIS" of the game's saved-game data, so a game saved during a scene is restored with
// it playing; the end action clears it. The static operations answer for that active sequence.
//
// A fast forward runs the game object's updates at its maximum frame time (pumping the window
// messages between them) until the end action or a dialogue clears the fast-forwarding flag, at
// most 300 seconds of game time; past that it reports, and ends the sequence itself. It tells
// the game object by the begin and finished messages.
//
// Bad input: beginning while a scene plays, and ending while none does, are reported to the
// game's debug texts and otherwise ignored. Without a session no scene plays. Main thread only.

#include "rpg/core/shell/messages/Messages.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CNonInteractiveSequence : public CObject {
    DECLARE_CLASS_INFO(CNonInteractiveSequence)

public:
    static constexpr float kFastForwardLimit = 300.0f;  // seconds of game time

    ~CNonInteractiveSequence() override { DestroyOwnFields(); }

    static bool IsPlaying();
    static bool AreCharactersPaused();
    static bool ArePlayerControlsDisabled();
    static bool IsFastForwarding();
    // Stores the sequence (owned; null clears) as the active one, deleting the one before; a
    // stored sequence may fast-forward.
    static void SetActive(CNonInteractiveSequence* sequence);
    static void SetCanFastForward(bool can);
    static void FastForward();
    static void FinishFastForward();
    // Draws frame 0 of the sequence "Noninteractive Sequence Playing" (looked up once; a missing
    // one is the list's fatal not-found error) at the frame's top left with its blit type.
    static void DrawPlayingIndicator(CFrameInterface& frame);

    std::uint8_t m_bPauseCharacters = 1;        // "Pause Characters"
    std::uint8_t m_bDisablePlayerControls = 1;  // "Disable Player Controls"
    std::uint8_t m_bCanFastForward = 1;         // "Debug/Can Fast Forward"

private:
    static CNonInteractiveSequence* GetActive();
};

class CBeginNonInteractiveSequenceAction : public CAction {
    DECLARE_CLASS_INFO(CBeginNonInteractiveSequenceAction)

public:
    ~CBeginNonInteractiveSequenceAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CNonInteractiveSequence m_Options;  // "Options"
};

class CEndNonInteractiveSequenceAction : public CAction {
    DECLARE_CLASS_INFO(CEndNonInteractiveSequenceAction)

public:
    ~CEndNonInteractiveSequenceAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

// Sent to the game object when a fast forward begins and when it is finished.
class CNonInteractiveSequenceFastForwardBeginingMessage : public CMessage {
public:
    static std::uint32_t TypeId()
    {
        static const std::uint32_t id = RegisterMessageType("CNonInteractiveSequenceFastForwardBeginingMessage");
        return id;
    }
    CNonInteractiveSequenceFastForwardBeginingMessage() : CMessage(TypeId()) {}
};

class CNonInteractiveSequenceFastForwardFinishedMessage : public CMessage {
public:
    static std::uint32_t TypeId()
    {
        static const std::uint32_t id = RegisterMessageType("CNonInteractiveSequenceFastForwardFinishedMessage");
        return id;
    }
    CNonInteractiveSequenceFastForwardFinishedMessage() : CMessage(TypeId()) {}
};
