#pragma once
// ResolveCharacterContext
//
// The character whose attributes an expression of a script reads: the profile of the one part
// that the context text names (resolved with the given trigger subjects; no report when it names
// nothing), else the character whose item, skill or spell runs an action just now, else none.
// Main thread only.

class CAction;
class CAICharacterProfile;
class CLayer;
class CLayerPart;
class CLayerPartAI;
class CStr;

CAICharacterProfile* ResolveCharacterContext(CLayer* map, const CStr& context, CLayerPart* triggerPart,
                                             CLayerPart* instigator, CLayerPartAI* triggerAI, CAction* action);
