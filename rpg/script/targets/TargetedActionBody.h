#pragma once
// The declarations every action over a target list shares: its class info, destructor, Execute,
// ExecuteOnTarget and the member that holds the target text (registered under the action's own
// property name). Used inside the class body, where it leaves the access public.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#define TARGETED_ACTION_BODY(Class)                                                                        \
    DECLARE_CLASS_INFO(Class)                                                                              \
                                                                                                           \
public:                                                                                                    \
    ~Class() override { DestroyOwnFields(); }                                                              \
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;    \
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,                  \
                         CLayerPart* target) override;                                                     \
    CStr m_TargetName;

// The common Execute: every part the target text names, at once, no class filter.
#define TARGETED_ACTION_EXECUTE(Class)                                                                     \
    bool Class::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)       \
    {                                                                                                      \
        return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f, nullptr);    \
    }
