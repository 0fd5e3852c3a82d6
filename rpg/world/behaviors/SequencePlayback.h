#pragma once
// What the sequence-playing behaviours share: getting the current sequence ready to be stepped,
// moving a movable entity by the figure's travel between two frame positions, and the attack
// timing test of the AIs.

class CEntityAnimated;
class CRotationSequence;

// Makes the entity's model plug-in current for it and refreshes the sequence's playback rate;
// answers the sequence.
CRotationSequence* PrepareCurrentSequence(CEntityAnimated& entity);

// Adds the current sequence's travel from one frame position to another, in the entity's
// direction, to a movable entity's pending position; nothing for other entities.
void AddSequenceTravel(CEntityAnimated& entity, float from, float to, bool forward);

// True once the entity's frame position, as a percentage of the sequence's frames, is past the
// sequence's action point.
bool HasPassedActionPoint(const CEntityAnimated& entity);
