/*
 * Holds the layers as members and reaches them through a pointer table, so a LayerIndex value is
 * all a caller needs. Bulk unloads walk a separate order table and pass over layers that are not
 * loaded.
 */
#include "racing/vlgame/LayerManager.h"

#include "racing/zel/src/memory/New.h"

namespace {

vlLayerManager* g_layerManager = nullptr;

constexpr int kUnloadOrder[] = {
    vlLayerManager::kRaceEditor, vlLayerManager::kCarViewer, vlLayerManager::kMovie,
    vlLayerManager::kFrontEnd,   vlLayerManager::kRace,      vlLayerManager::kConditions,
    vlLayerManager::kAmbients,   vlLayerManager::kCpvs,      vlLayerManager::kCity,
};

} // namespace

void vlLayerManager::Create() { g_layerManager = new ("vlLayerManager", 1) vlLayerManager; }

void vlLayerManager::Destroy()
{
    // The pointer is cleared after the delete, so GetInstance still answers while the destructor
    // unloads the layers.
    delete g_layerManager;
    g_layerManager = nullptr;
}

vlLayerManager* vlLayerManager::GetInstance() { return g_layerManager; }

// The table must follow LayerIndex, because the enum value is the subscript: kRace is 4, and entry
// 4 is &m_race.
vlLayerManager::vlLayerManager()
    : m_layers{&m_city, &m_cpvs, &m_conditions, &m_ambients, &m_race, &m_movie, &m_frontEnd, &m_raceEditor, &m_carViewer}
{
}

vlLayerManager::~vlLayerManager() { UnloadAll(); }

void vlLayerManager::LoadLayer(int index) { m_layers[index]->Load(); }
void vlLayerManager::UnloadLayer(int index) { m_layers[index]->Unload(); }
void vlLayerManager::UnloadAll() { UnloadInOrder(false); }
void vlLayerManager::UnloadAllButCity() { UnloadInOrder(true); }

void vlLayerManager::UnloadInOrder(bool keepCity)
{
    for (int index : kUnloadOrder) {
        if (keepCity && (index == kCity || index == kCpvs))
            continue;
        // An Unload may rely on its Load having run: the movie layer's uses the player that its
        // Load creates.
        if (m_layers[index]->IsLoaded())
            UnloadLayer(index);
    }
}
