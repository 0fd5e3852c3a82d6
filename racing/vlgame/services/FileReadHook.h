#pragma once
// The file device that the game reads through: a copy of the engine's current read device in
// which only the read is replaced by a hook that forwards every read to the device that was
// current before. The loading screen's band redraws from inside that hook while files load.
// The copy stays current for the whole run. Main thread only.

struct FileDevice;

void              vlWrapFileDevice();
const FileDevice* vlGetWrappedFileDevice();
