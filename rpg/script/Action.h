#pragma once
// CAction (least form)
//
// The scripted action base class belongs to the scripting subsystem. The core needs only its
// class descriptor and its two execute operations, for the named canned actions and the music
// actions: this least form offers that and nothing else. The scripting subsystem completes
// this class.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CAI;
class CLayerPart;
class CMap;

class CAction : public CObject {
    DECLARE_CLASS_INFO(CAction)

public:
    // Runs the action; true when it did what it is for. The base does nothing.
    virtual bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator);
    // Execute with the first four arguments; the owner is accepted and not used.
    bool ExecuteWithOwner(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, const char* owner);
};
