/*
 * Owns a single heap-allocated race editor through a pointer that is null before Create and again
 * after Destroy.
 */
#include "racing/vlgame/services/ShellServices.h"

#include "racing/zel/src/memory/New.h"

namespace {
vlRaceEditor* g_raceEditor = nullptr;
}

void vlRaceEditor::Create() { g_raceEditor = new ("vlRaceEditor", 1) vlRaceEditor; }

void vlRaceEditor::Destroy()
{
    delete g_raceEditor;
    g_raceEditor = nullptr;
}

vlRaceEditor* vlRaceEditor::GetInstance() { return g_raceEditor; }
