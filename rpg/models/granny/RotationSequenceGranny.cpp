/*
 * No skeletal sequence is known here, so both functions do nothing.
 */
#include "rpg/models/granny/RotationSequenceGranny.h"

void RefreshGrannySequenceSpeeds() {}

bool GetSkeletalSequenceLength(const CSequence*, float&) { return false; }
