#pragma once
// vlLayerManager: the nine resource layers in their fixed order, only as far as the start-up
// and the main loop use them so far. No layer kind exists yet, so every slot is empty and the
// main loop's layer-driven work (the front end's hub) is skipped.
// A process-wide service: Create, Destroy, GetInstance. Main thread only.

class vlLayer;

class vlLayerManager {
public:
    enum LayerIndex : int { kCity, kCpvs, kConditions, kAmbients, kRace, kMovie, kFrontEnd, kRaceEditor, kCarViewer, kCount };

    static void            Create();
    static void            Destroy();
    static vlLayerManager* GetInstance();

    vlLayer* GetLayer(int index) const { return m_layers[index]; }

private:
    vlLayer* m_layers[kCount] = {};
};
