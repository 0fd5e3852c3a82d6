#pragma once
// The saved games the load and save window lists: the statistics at the head of every readable
// "*.sav" file of "SaveGames/", in the folder's order. Names come from the folder listing and
// open through the game's file system, which follows no link out of the data folder; a file
// whose head does not read is left out. Main thread only.

#include <memory>
#include <vector>

class CSaveGameStats;

// Each record's "SaveGame FileName" is its path; the quick save ("QuickSave.sav") and the
// auto-save ("AutoSave.sav"), in any letter case, show their captions between stars as their
// description. filesFound (may be null): whether the folder held any "*.sav" file at all.
std::vector<std::unique_ptr<CSaveGameStats>> ReadSavedGameStats(bool* filesFound);
