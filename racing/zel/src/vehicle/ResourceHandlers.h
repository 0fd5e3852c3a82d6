#pragma once
// The vehicle simulation's resource types, "PIV0" (pivots) and "VBN0" (vehicle bounds): their
// handlers must be registered before a resource file holding them loads, or the load stops the
// program. The game's start-up calls this once.

void vehRegisterResourceHandlers();
