#pragma once
// CAction
//
// The base of every scripted action: a reflected object, held by maps, parts, AIs and data
// objects, that does one thing when run with its four subjects: the map (CLayer) it acts on, the
// trigger part, the trigger AI (an AI attached to a part) and the instigator; the last three may
// be null. Actions that act on other parts name them in a target text (TargetText.h) and use
// the result as exactly one part (FindSingleTarget) or as every part (ExecuteOnTargets, which
// can stagger the targets in time through the map's action queue). Resolution errors are
// reported through the script reports (ScriptReports.h).

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

class CClassInfo;
class CFrameInterface;
class CLayer;
class CLayerPart;
class CLayerPartAI;
class CObjectList;
class CStr;

// A script's map is a loaded map, and its trigger AI an AI attached to a layer part.
using CMap = CLayer;
using CAI = CLayerPartAI;

class CAction : public CObject {
    DECLARE_CLASS_INFO(CAction)

public:
    // Runs the action; true when it did what it is for. The base does nothing.
    virtual bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator);
    // Draws the action's debugging overlay for the part that holds it; the base draws nothing.
    virtual void DrawDebug(CLayerPart* part, CFrameInterface* frame);
    // Performs the action on one resolved target (the map is the target's). The base answers false.
    virtual bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target);

    // Execute with the first four arguments; the owner is accepted and not used.
    bool ExecuteWithOwner(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,
                          const char* owner);
    // Execute with the first four arguments; the owner and the owner's field that holds the
    // action are accepted for the owner's convenience and not used.
    bool ExecuteFromOwner(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CObject* owner,
                          void* ownerSlot);

    // Empties the list and fills it with the parts the text names.
    static void ResolveTargetList(CMap* map, const char* target, CLayerPart* triggerPart, CLayerPart* instigator,
                                  CObjectList& out);

    // The one layer part that the target text names, when it is of the required class and has an
    // AI of the required AI class (either may be null: any); null otherwise, with a report when
    // asked (a text starting with "$" that names nothing is not reported).
    static CLayerPart* FindSingleTarget(CMap* map, const CStr& target, CLayerPart* triggerPart,
                                        CLayerPart* instigator, CAI* triggerAI, CAction* action, bool reportErrors,
                                        CClassInfo* requiredClass, CClassInfo* requiredAIClass);
    static CLayerPart* FindSingleTargetByText(CMap* map, const char* target, CLayerPart* triggerPart,
                                              CLayerPart* instigator, CAI* triggerAI, CAction* action,
                                              bool reportErrors, CClassInfo* requiredClass,
                                              CClassInfo* requiredAIClass);

    // Runs ExecuteOnTarget on every part the text names (of the filter class, when one is
    // given). With a delay above 0.001 s the first target runs now and decides the answer, and
    // copies of this action are queued for the others at 1, 2, ... times the delay; otherwise
    // all run now and the answer is true when any answered true. False for no map or no target.
    bool ExecuteOnTargets(CMap* map, const CStr& target, CLayerPart* triggerPart, CAI* triggerAI,
                          CLayerPart* instigator, float delay, CClassInfo* classFilter);
    bool ExecuteOnTargetsByText(CMap* map, const char* target, CLayerPart* triggerPart, CAI* triggerAI,
                                CLayerPart* instigator, float delay, CClassInfo* classFilter);

    // When enabled, reports the message, then one text naming the target text, the target part,
    // the trigger part, the trigger AI's class and the action's class (those present).
    static void ReportTargetError(const char* message, const char* targetText, CLayerPart* targetPart,
                                  CLayerPart* triggerPart, CAI* triggerAI, const CAction* action, bool enabled);
};
