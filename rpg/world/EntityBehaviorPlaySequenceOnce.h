#pragma once
// CEntityBehaviorPlaySequenceOnce (least form)
//
// The behaviour that plays one of the entity's sequences once belongs to the world's entity
// stage. Switches need it to play their moving sequence, forwards or backwards, and then show a
// rest sequence; this least form times one pass over the frames of a rotation at the
// sequence's rate and then switches to the rest sequence. The entity stage completes this class
// (frame positions, playing backwards).

#include "rpg/core/text/Str.h"
#include "rpg/world/EntityBehavior.h"

#include <cstdint>

class CEntityBehaviorPlaySequenceOnce : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorPlaySequenceOnce)

public:
    ~CEntityBehaviorPlaySequenceOnce() override { DestroyOwnFields(); }

    // A behaviour that plays the sequence once at the speed (backwards below 0) and then shows
    // `doneSequence` (the frame to show when done is not kept yet); null when the entity's model
    // has no sequence of that name.
    static CEntityBehaviorPlaySequenceOnce* Create(CEntityAnimated* entity, const char* sequence, float speed,
                                                   const char* doneSequence, std::int32_t doneFrame);

    bool Begin(CEntityAnimated* entity) override;
    bool Update(float timeStep, CEntityAnimated* entity) override;

private:
    CStr  m_Sequence;
    CStr  m_DoneSequence;
    float m_fSecondsLeft = 0.0f;
};
