#include "rpg/models/granny/RotationSequenceGranny.h"

void RefreshGrannySequenceSpeeds() {}
