#pragma once
// What the script-control AIs share: their sub-AI and "Done Action" properties, running one of
// their actions for their part, and reporting "AI Done".
//
// A sub-AI is owned by the AI that holds it and works on the holder's part without being in the
// part's list. A "Done Action" defaults to a new CSendAIDoneMessage, so that a finished AI
// reports "AI Done" unless its file says otherwise.

#include <cstdint>

class CAction;
class CAIBase;
class CAICharacterProfile;
class CLayerPart;
class CObjectPointerProperty;
class CArrayProperty;

CObjectPointerProperty* NewSubAIProperty(const char* name, std::uint32_t fieldOffset);
// "AIs": a list of sub-AIs whose count, capacity and pointer lie at the offsets.
CArrayProperty*         NewSubAIListProperty(std::uint32_t countOffset, std::uint32_t capacityOffset,
                                             std::uint32_t pointerOffset);
CObjectPointerProperty* NewActionProperty(const char* name, std::uint32_t fieldOffset);
CObjectPointerProperty* NewDoneActionProperty(std::uint32_t fieldOffset);

// Runs the action on the part's map with the part as trigger part and instigator and the AI as
// trigger AI and owner; false when there is none.
bool RunAIAction(CAIBase& ai, CAction*& action, CLayerPart* part);
// Sends "AI Done" through the part's message handling; the part's answer.
bool SendAIDone(CLayerPart* part);
// The character profile that a script AI's expressions are evaluated in: the part's own, else
// that of the entity that created the part, else the local player's; null when there is none.
CAICharacterProfile* GetExpressionContext(CLayerPart* part);
