#pragma once
// vlImpactSoundFx: a positioned sound-effect set of interchangeable one-shot impact sounds,
// played by vehicle impact sounds with PlayAt. It behaves as any 3-D set. Main thread only.

#include "racing/vlaudio/soundfx/SoundFx.h"

class vlImpactSoundFx : public vlSoundFx3D {};
