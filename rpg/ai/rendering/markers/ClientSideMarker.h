#pragma once
// AddClientSideMarker: a short-lived entity that every machine makes for itself to carry an AI
// at a map position (a ground ripple, a speech balloon). Its model is the model list's "Position
// Marker" (the first model when that is absent); it is active, visible, not collideable, kept out
// of the map state sent to clients and updated on clients.
//
// Contract: main thread only; the map owns the entity, and the entity the AI.

class CLayer;
class CLayerPartAI;

// Adds the entity with the AI at (x, y) to the map; without a map the AI is deleted.
void AddClientSideMarker(CLayer* map, float x, float y, CLayerPartAI* ai);
