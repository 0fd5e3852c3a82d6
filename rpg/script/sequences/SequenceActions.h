#pragma once
// The sequence and entity-script actions
//
// CPlayAnimationAction plays a sequence once on animated entities (backwards when asked; a random
// numbered member of the sequence's set when asked), ending as "When Done" says; with "AI To
// Interrupt" the entity's AI of that class is held aside by a temporary task until the sequence
// has played, and an entity whose earlier interruption still runs is left alone. Later entities
// follow "Delay Between Targets" seconds apart. CSetCurSequenceAction switches the sequence shown
// (a "dead" sequence shows its end), CCheckCurSequenceAction tests it by the loose text
// comparison; the script-action setters replace what a destructable entity runs when damaged or
// destroyed; CSetCreatorAction changes who an entity counts as its creator.

#include "rpg/script/targets/TargetedActionBody.h"

#include <cstdint>

class CClassInfo;

class CPlayAnimationAction : public CAction {
    TARGETED_ACTION_BODY(CPlayAnimationAction)

    enum EWhenDone : std::uint32_t { kStopOnLastFrame = 0, kReturnToFirstFrame = 1, kPreviousSequence = 2, kSetSequence = 3 };

    // The message the entity is handed when the sequence has played.
    static constexpr const char* kFinishedMessage = "CPlayAnimationAction finished";

    CStr          m_Animation;                   // "Animation"
    std::uint8_t  m_bRandomFromSet = 0;          // "Random From Sequencial Set"
    std::uint32_t m_nWhenDone = kStopOnLastFrame;  // "When Done"
    CStr          m_EndSequenceName;             // "End Sequence Name"
    float         m_fDelayBetweenTargets = 0.0f;  // "Delay Between Targets", seconds
    std::uint8_t  m_bPlayInReverse = 0;          // "Play In Reverse"
    CClassInfo*   m_pAIToInterrupt = nullptr;    // "AI To Interrupt", borrowed: a class descriptor
};

class CSetCurSequenceAction : public CAction {
    TARGETED_ACTION_BODY(CSetCurSequenceAction)
    CStr m_Sequence;  // "Sequence"
};

class CCheckCurSequenceAction : public CAction {
    TARGETED_ACTION_BODY(CCheckCurSequenceAction)
    CStr m_Animation;  // "Animation"
};

class CSetDamagedScriptActionAction : public CAction {
    TARGETED_ACTION_BODY(CSetDamagedScriptActionAction)
    CAction* m_pNewAction = nullptr;  // "New Damaged Action", owned
};

class CSetDestroyedScriptActionAction : public CAction {
    TARGETED_ACTION_BODY(CSetDestroyedScriptActionAction)
    CAction* m_pNewAction = nullptr;  // "New Destroyed Action", owned
};

class CSetCreatorAction : public CAction {
    TARGETED_ACTION_BODY(CSetCreatorAction)
    CStr m_CreatorName;  // "Creator Name"
};
