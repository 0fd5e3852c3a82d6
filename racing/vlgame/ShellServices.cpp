#include "racing/vlgame/ShellServices.h"

#include "racing/vlgame/WorldServices.h"

#include "racing/zel/src/memory/New.h"

namespace {
vlMemCard*         g_memCard = nullptr;
vlProgressManager* g_progress = nullptr;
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
