#pragma once
// The system's keyboard repeat settings in seconds: the delay before the first repeat
// (0.25 to 1 s) and the interval between repeats (0.4 s down to 1/30 s). The screen window
// repeats held mouse buttons at this rhythm.

double GetKeyRepeatDelay();
double GetKeyRepeatInterval();
