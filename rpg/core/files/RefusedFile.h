#pragma once
// Game files that could not be used, said on standard error: "Cannot use the game file
// "<path>": <problem>". A player or content author learns which file to mend, also where the
// program goes on without the file (a picture left black) or where its own message names no
// file. Each path is reported once per run, however often a loader tries it again.
// Main thread only.

// Reports `path` (as the loader names it) unless it was reported before; empty paths are not.
void ReportRefusedFile(const char* path, const char* problem);
