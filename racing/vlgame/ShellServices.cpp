/*
 * Creates and destroys the race editor and the car viewer, each held by its own file-level pointer
 * that is null before Create and after Destroy.
 */
#include "racing/vlgame/ShellServices.h"

#include "racing/zel/src/memory/New.h"

namespace {
vlRaceEditor* g_raceEditor = nullptr;
vlCarViewer*  g_carViewer = nullptr;
}

void vlRaceEditor::Create() { g_raceEditor = new ("vlRaceEditor", 1) vlRaceEditor; }

void vlRaceEditor::Destroy()
{
    // Deleting null does nothing, so Destroy may run without a Create.
    delete g_raceEditor;
    g_raceEditor = nullptr;
}

vlRaceEditor* vlRaceEditor::GetInstance() { return g_raceEditor; }

void vlCarViewer::Create() { g_carViewer = new ("vlCarViewer", 1) vlCarViewer; }

void vlCarViewer::Destroy()
{
    delete g_carViewer;
    g_carViewer = nullptr;
}

vlCarViewer* vlCarViewer::GetInstance() { return g_carViewer; }
