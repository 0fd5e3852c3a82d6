#include "racing/vlgame/LayerManager.h"

#include "racing/zel/src/memory/New.h"

namespace {
vlLayerManager* g_layerManager = nullptr;
}

void vlLayerManager::Create() { g_layerManager = new ("vlLayerManager", 1) vlLayerManager; }

void vlLayerManager::Destroy()
{
    delete g_layerManager;
    g_layerManager = nullptr;
}

vlLayerManager* vlLayerManager::GetInstance() { return g_layerManager; }
