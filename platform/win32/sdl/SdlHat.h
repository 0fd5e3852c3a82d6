#pragma once
// An SDL hat position as an angle, for the SDL drivers of the joystick stand-ins.

// Hundredths of a degree clockwise from up (0 … 31500 in steps of 4500); -1 when centred.
int SdlHatAngle(unsigned sdlHat);
