#pragma once
// CRotationSequenceGranny (least form)
//
// The rotation sequences drawn from skeletal animations copy the playback speed and type of
// their animation; when a designer changes those on an animation, every such sequence copies
// them again. No such sequence exists until the character render path is built, so this least
// form offers the refresh, which has nothing to refresh yet, and the length query, which finds no
// skeletal sequence yet. The models subsystem completes the class in place.

class CSequence;

// Every skeletal rotation sequence copies its animation's playback speed and type again.
void RefreshGrannySequenceSpeeds();

// True with the animation's length in seconds when the sequence is a skeletal rotation sequence.
bool GetSkeletalSequenceLength(const CSequence* sequence, float& seconds);
