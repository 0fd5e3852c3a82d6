#pragma once
// The nine layer kinds by name. The movie layer plays a movie; what the others load (the city
// and its physics world, the visibility data, the conditions, the traffic, the race, the front
// end, the race editor, the car viewer) is still to come: for now their load and unload are the base
// ones (mark it loaded and unloaded, with the heap checks), and the city's reload does nothing. Main thread only.

#include "racing/vlgame/Layer.h"

class vlLayerCity : public vlLayer {
public:
    const char* GetName() const override { return "city"; }
    void        Reload() override {}
};

class vlLayerCpvs : public vlLayer {
public:
    const char* GetName() const override { return "cpvs"; }
    // The visibility data has nothing to reload.
    void        Reload() override {}
};

class vlLayerConditions : public vlLayer {
public:
    const char* GetName() const override { return "conditions"; }
};

class vlLayerAmbients : public vlLayer {
public:
    const char* GetName() const override { return "ambients"; }
};

class vlLayerRace : public vlLayer {
public:
    const char* GetName() const override { return "race"; }
};

// Plays the race configuration's movie; a movie that cannot start ends at once (the
// end-of-movie request goes on to whatever follows it).
class vlLayerMovie : public vlLayer {
public:
    const char* GetName() const override { return "movie"; }
    void        Load() override;
    void        Unload() override;
};

class vlLayerFrontend : public vlLayer {
public:
    const char* GetName() const override { return "frontend"; }
};

class vlLayerRaceEditor : public vlLayer {
public:
    const char* GetName() const override { return "race editor"; }
};

class vlLayerCarViewer : public vlLayer {
public:
    const char* GetName() const override { return "carviewer"; }
};
