#pragma once
// CAction (least form)
//
// The scripted action base class belongs to the scripting subsystem. The core needs only its
// class descriptor and its execute operations, for the named canned actions and the music
// actions; expressions run actions through their owner's form of execute, and the
// expression-driven actions find the character they evaluate for among their subjects. This
// least form offers that and nothing else: a target text names only the subjects "$Trigger" and
// "$Instigator" (or a leading part of either) until parts are found on maps. The scripting
// subsystem completes this class.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CAI;
class CClassInfo;
class CLayerPart;
class CMap;
class CStr;

class CAction : public CObject {
    DECLARE_CLASS_INFO(CAction)

public:
    // Runs the action; true when it did what it is for. The base does nothing.
    virtual bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator);
    // Execute with the first four arguments; the owner is accepted and not used.
    bool ExecuteWithOwner(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, const char* owner);
    // Execute with the first four arguments; the owner and the owner's field that holds the
    // action are accepted for the owner's convenience and not used.
    bool ExecuteFromOwner(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CObject* owner,
                          void* ownerSlot);

    // The one layer part that the target text names, when it is of the required class (none:
    // any); null otherwise.
    static CLayerPart* FindSingleTarget(CMap* map, const CStr& target, CLayerPart* triggerPart,
                                        CLayerPart* instigator, CAI* triggerAI, CAction* action, bool reportErrors,
                                        CClassInfo* requiredClass, CClassInfo* requiredAIClass);
};
