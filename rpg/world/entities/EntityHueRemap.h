#pragma once
// The entity's "Hue Remap"
//
// An entity is tinted by the hue remap it holds in its "Hue Remap" dynamic property (an owned
// object, so only tinted entities carry one): its sprites are then drawn through the hue-remap
// blit type made for that remap instead of their sequence's own blit type. An entity block
// carries six of the remap's numbers (the two ranges' destination and source hues and the
// source hue errors), each as a byte; the client makes a fresh remap of them.
//
// Contract: setting a remap takes it over and deletes the one held before; null removes it. A
// value of another class than CHueRemapHolder draws through the remap blit type made for none.
// Main thread only.

#include <cstdint>

class CBlitType;
class CClassInfo;
class CEntityBase;
class CHueRemapHolder;
class CMessageBlock;
class CObject;

// Called once by CEntityBase's property registration.
void RegisterEntityHueRemapProperty(CClassInfo& entityClass);

// The entity's remap value; null when it holds none.
CObject* GetEntityHueRemap(const CEntityBase& entity);
void     SetEntityHueRemap(CEntityBase& entity, CObject* remap);
// Gives the entity's remap the destination hues of its two ranges (degrees); false, changing
// nothing, when the entity holds no CHueRemapHolder.
bool SetEntityRemapHues(CEntityBase& entity, float first, float second);
// The blit type the entity's sprites are drawn with instead of their own; null when untinted.
CBlitType* GetEntityHueRemapBlitType(const CEntityBase& entity);

// The six bytes of a remap (a holder of another class sends its defaults), and a new remap at
// its defaults with the six received values.
void             WriteHueRemapBytes(CMessageBlock& block, const CObject& remap);
CHueRemapHolder* ReadHueRemapBytes(CMessageBlock& block);
