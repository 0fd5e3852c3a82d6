#pragma once
// Explosions (least form)
//
// The session makes explosions for every player who can see them; an exploding entity needs
// only to ask for one at its place. This least form makes the explosion for the local player
// at once: an animated entity of the model on the map that plays "Idle" once and deletes
// itself. The session stage completes it (the explosion blocks to remote players, the sound).

#include <cstdint>

class CLayer;
class CLayerPart;

// An explosion of the model (0: none) at the part's position and rendering height.
void BroadcastExplosionAtPart(CLayer* map, std::uint32_t modelIndex, CLayerPart* part, bool playSound,
                              std::int32_t movingAngle);
