#pragma once
// CRotationSequenceGranny (least form)
//
// The rotation sequences drawn from skeletal animations copy the playback speed and type of
// their animation; when a designer changes those on an animation, every such sequence copies
// them again. No such sequence exists until the character render path is built, so this least
// form offers only the refresh, which has nothing to refresh yet. The models subsystem completes
// the class in place.

// Every skeletal rotation sequence copies its animation's playback speed and type again.
void RefreshGrannySequenceSpeeds();
