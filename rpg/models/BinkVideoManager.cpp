/*
 * Plays nothing: opening always fails and IsDone is always true, so a loop waiting for the end
 * stops.
 */
#include "rpg/models/BinkVideoManager.h"

std::int32_t CBinkVideoManager::Open(const char*, std::uint32_t) { return kNoMovie; }
bool         CBinkVideoManager::IsDone(std::int32_t) { return true; }
void         CBinkVideoManager::DoFrame(std::int32_t) {}
void         CBinkVideoManager::Pause(std::int32_t, bool) {}
void         CBinkVideoManager::Close(std::int32_t) {}
