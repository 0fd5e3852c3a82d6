#pragma once
// CEntityBehaviorSetRotationSequence
//
// Switches the entity to the sequence named "Sequence" (an empty name keeps the current one)
// and takes itself off the stack at once; it finishes without switching when the model has no
// such sequence. The entity stops being stationary either way. Playing a sequence once builds
// on it.

#include "rpg/core/text/Str.h"
#include "rpg/world/behaviors/EntityBehavior.h"

class CEntityBehaviorSetRotationSequence : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorSetRotationSequence)

public:
    ~CEntityBehaviorSetRotationSequence() override { DestroyOwnFields(); }

    bool Begin(CEntityAnimated* entity) override;

    void        SetSequenceName(const char* name) { m_Sequence = name; }
    const char* GetSequenceName() const { return m_Sequence.GetCString(); }

protected:
    // True when the name is not empty and the entity's model has such a sequence.
    bool ModelHasSequence(const CEntityAnimated& entity) const;

    CStr m_Sequence;  // "Sequence"
};
