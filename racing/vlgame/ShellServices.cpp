#include "racing/vlgame/ShellServices.h"

#include "racing/vlgame/WorldServices.h"

#include "racing/zel/src/memory/New.h"

namespace {
vlMemCard*         g_memCard = nullptr;
vlProgressManager* g_progress = nullptr;
vlRaceEditor*      g_raceEditor = nullptr;
vlCarViewer*       g_carViewer = nullptr;
}

void vlMemCard::Create() { g_memCard = new ("vlMemCard", 1) vlMemCard; }

void vlMemCard::Destroy()
{
    delete g_memCard;
    g_memCard = nullptr;
}

vlMemCard* vlMemCard::GetInstance() { return g_memCard; }

void vlProgressManager::Create() { g_progress = new ("vlProgressManager", 1) vlProgressManager; }

void vlProgressManager::Destroy()
{
    delete g_progress;
    g_progress = nullptr;
}

vlProgressManager* vlProgressManager::GetInstance() { return g_progress; }

void vlProgressManager::SetupNextCareerRace() { vlWorldCall("vlProgressManager::SetupNextCareerRace"); }
void vlProgressManager::RequestGameState() { vlWorldCall("vlProgressManager::RequestGameState"); }

void vlRaceEditor::Create() { g_raceEditor = new ("vlRaceEditor", 1) vlRaceEditor; }

void vlRaceEditor::Destroy()
{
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
