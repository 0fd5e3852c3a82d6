#pragma once
// CEntityBehaviorPlaySequenceOnce
//
// Plays one of the entity's sequences once, forwards or (at a negative speed) backwards, at the
// sequence's frame rate times "Speed To Play", running the frame actions it passes; then shows
// "Done Sequence" at "Done Frame" (-1: its last frame) and queues a copy of "After Action" on
// the entity's map. While it plays, the entity's own play ratio is 0 and the entity is not
// stationary; the release puts the ratio back and tells the entity that the play is done.

#include "rpg/world/behaviors/EntityBehaviorSetRotationSequence.h"

#include <cstdint>

class CAction;

class CEntityBehaviorPlaySequenceOnce : public CEntityBehaviorSetRotationSequence {
    DECLARE_CLASS_INFO(CEntityBehaviorPlaySequenceOnce)

public:
    ~CEntityBehaviorPlaySequenceOnce() override { DestroyOwnFields(); }

    // A behaviour that plays the sequence once at the speed and then shows `doneSequence` at
    // `doneFrame`; null when the name is null or the entity's model has no such sequence. It is
    // not pushed.
    static CEntityBehaviorPlaySequenceOnce* Create(CEntityAnimated* entity, const char* sequence, float speed,
                                                   const char* doneSequence, float doneFrame);
    // The type of the message the release hands the entity.
    static std::uint32_t DoneMessageTypeId();

    bool Begin(CEntityAnimated* entity) override;
    bool Update(float timeStep, CEntityAnimated* entity) override;
    void Release(CEntityAnimated* entity) override;

    void SetMoveWithSequence(bool on) { m_bMoveWithSequence = on ? 1 : 0; }
    // Owned from here on; the one held before is deleted.
    void SetAfterAction(CAction* action);

private:
    // The end of the play: the done sequence and frame, the stationary flag and the after action.
    void Finish(CEntityAnimated& entity, bool reachedEnd, float position, float frames);

    float        m_fOldPlayRatio     = 0.0f;     // "Old Play Ratio"
    float        m_fSpeedToPlay      = 1.0f;     // "Speed To Play"
    float        m_fCurSpeedToPlay   = 1.0f;     // "Debug/Cur Speed To Play"
    CStr         m_DoneSequence;                 // "Done Sequence"
    float        m_fDoneFrame        = 0.0f;     // "Done Frame"; -1 the last frame
    std::uint8_t m_bWasStationary    = 0;        // "Was Stationary"
    std::uint8_t m_bMoveWithSequence = 0;        // "Move With Sequence"
    CAction*     m_pAfterAction      = nullptr;  // "After Action", owned
    // Begun on an entity: only then does the release have a play ratio to give back.
    bool         m_bDriving          = false;
};
