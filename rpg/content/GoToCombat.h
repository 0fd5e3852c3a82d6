#pragma once
// GoToCombat (least form)
//
// Puts a non-player part into combat with the players: the part becomes an "Enemy" and is sent
// the in-process message "GoToCombat", which its AIs may answer. A part of the "Player" category
// is left alone (false); a part that has gone to combat before (its "Debug/Received GoToCombat",
// a saved dynamic value of every part) changes no more. A part that was speaking to players ends
// those conversations (their default replies run). The content subsystem completes the rest of
// the change: ending a companionship, the interaction type and the skeleton AI's targets.
//
// Contract: main thread only; a null part answers false.

class CClassInfo;
class CLayerPart;

// False for a player (or no part), true otherwise.
bool GoToCombat(CLayerPart* part);
// Registers "Debug/Received GoToCombat" on the layer part's class; the class's registration calls it.
void RegisterGoToCombatProperty(CClassInfo& layerPartClass);
