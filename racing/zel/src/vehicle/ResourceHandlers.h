#pragma once
// The vehicle simulation's resource types, "PIV0" (pivots) and "VBN0" (vehicle bounds): their
// handlers must be registered before a resource file holding them loads, or the load stops the
// program. The game calls this at start-up; calling it again changes nothing.

void vehRegisterResourceHandlers();
