#pragma once
// vlLayerManager: the nine resource layers in their fixed order. Every load and unload goes
// through the manager's steps (start, the layer's own load or unload, finish), which log the
// time taken and the memory left and check the heap after each unload; around the race, movie,
// front-end and race-editor layers the allocator also lists the blocks a layer left behind.
// Bulk unloads follow the unload order (race editor, car viewer, movie, front end, race,
// conditions, ambients, cpvs, city), and the manager's destruction unloads every loaded layer.
// The leak test (option leaktest) loads and unloads the race's layers once, measures the heap
// around one of them and ends the program.
// A process-wide service: Create, Destroy, GetInstance. Main thread only.

#include "racing/vlgame/layers/Layers.h"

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

    void StartLoad(int index);
    void FinishLoad(int index);
    void StartUnload(int index);
    void FinishUnload(int index);
    void LoadLayer(int index);
    void UnloadLayer(int index);
    void UnloadAll();
    void UnloadAllButCity();

    // Marks every current block as old and remembers the heap's top; the check lists the
    // blocks made since and reports a top that moved.
    void SnapshotHeap();
    void CheckHeap();
    // Never returns: the program ends after the cycle.
    void RunLeakTest();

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
    vlLayer*          m_layers[kCount];  // borrowed: the manager's own members
};
