#pragma once
// vlLayerManager: the nine resource layers in their fixed order. Every load and unload goes
// through the manager; bulk unloads follow the unload order (race editor, car viewer, movie,
// front end, race, conditions, ambients, cpvs, city), and the manager's destruction unloads
// every loaded layer.
// A process-wide service: Create, Destroy, GetInstance. Main thread only.

#include "racing/vlgame/Layers.h"

class vlLayerManager : public datBase {
public:
    enum LayerIndex : int { kCity, kCpvs, kConditions, kAmbients, kRace, kMovie, kFrontEnd, kRaceEditor, kCarViewer, kCount };

    static void            Create();
    static void            Destroy();
    static vlLayerManager* GetInstance();

    vlLayerManager();
    ~vlLayerManager() override;

    // No range check: indices 0 to 8.
    vlLayer* GetLayer(int index) const { return m_layers[index]; }
    bool     IsLoaded(int index) const { return m_layers[index]->IsLoaded(); }

    void LoadLayer(int index);
    void UnloadLayer(int index);
    void UnloadAll();
    void UnloadAllButCity();

private:
    void UnloadInOrder(bool keepCity);

    vlLayerCity       m_city;
    vlLayerCpvs       m_cpvs;
    vlLayerConditions m_conditions;
    vlLayerAmbients   m_ambients;
    vlLayerRace       m_race;
    vlLayerMovie      m_movie;
    vlLayerFrontend   m_frontEnd;
    vlLayerRaceEditor m_raceEditor;
    vlLayerCarViewer  m_carViewer;
    vlLayer*          m_layers[kCount];
};
