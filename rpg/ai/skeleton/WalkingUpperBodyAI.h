#pragma once
// CWalkingUpperBodyAI: the upper body of a walking character holds its discharge animation
// ("Last Discharge Sequence") until its last frame, and an "Extra Hold Delay" once, while the
// legs walk on; otherwise it mirrors the legs (CSameAsParentAI). A dead or warping owner is
// always mirrored. CUpperBodyFirePrimaryMessage: the shoot behaviour's request to fire through
// the upper body. Main thread only.

#include "rpg/ai/movement/SameAsParentAI.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/core/text/Str.h"

class CUpperBodyFirePrimaryMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CUpperBodyFirePrimaryMessage() : CMessage(TypeId()) {}
};

class CWalkingUpperBodyAI : public CSameAsParentAI {
    DECLARE_CLASS_INFO(CWalkingUpperBodyAI)

public:
    ~CWalkingUpperBodyAI() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart*, CMessage*) override { return false; }

    float m_fExtraHoldDelay = 0.0f;         // "Extra Hold Delay"
    CStr  m_LastDischargeSequence;          // "Last Discharge Sequence"
};
