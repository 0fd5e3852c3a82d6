#pragma once
// The creature resource types, "SKE0" (skeleton data) and "ANI0" (clips): their handlers must be
// registered before a resource file holding them loads. Also builds the sine table the poses
// read. The game calls this at start-up; calling it again changes nothing.

void crRegisterResourceHandlers();
