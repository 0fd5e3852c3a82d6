#pragma once
// Explosions and simple sounds for every player who can see them
//
// The server writes an explosion block to each player whose active view area holds the place
// (player 0, the local player, always; its block is dispatched locally); each receiver makes the
// explosion itself: an animated entity of the model that plays "Idle" once and deletes itself,
// with the model's activation sound when asked. An explosion with a parent part is made only
// here, as the parent's child. Without a session (tools, tests) the explosion is made at once.
//
// Simple sounds (CLayerHolder::PlaySoundForAllPlayers, CLayerHolder::PlaySoundForPlayer, defined
// here) go the same way, to all players or one, at full volume, unless the sound-silence count (raised
// by the session around its own messages) is not 0. Main thread only.

#include <cstdint>

class CLayer;
class CLayerPart;

// Makes the explosion of the model (0: none) on the map at (x, y), or as the parent's child at
// (x, y) from it. A model whose own entity is not animated is reported and a plain animated
// entity of the model is used instead.
void CreateExplosion(CLayer* map, std::uint32_t modelIndex, float x, float y, std::int32_t renderingHeight,
                     bool playSound, std::int32_t movingAngle, bool clientSide, CLayerPart* parent);
// Sends the explosion to every player who can see it (see above).
void BroadcastExplosion(CLayer* map, std::uint32_t modelIndex, float x, float y, std::int32_t renderingHeight,
                        bool playSound, std::int32_t movingAngle, CLayerPart* parent);
// An explosion of the model at the part's position and (for an entity) rendering height.
void BroadcastExplosionAtPart(CLayer* map, std::uint32_t modelIndex, CLayerPart* part, bool playSound,
                              std::int32_t movingAngle);

// The sound-silence count: while it is not 0 no simple sound is sent.
void RaiseSoundSilence();
void LowerSoundSilence();
bool IsSoundSilenced();
