#pragma once
// The nine layer kinds by name. The movie, front-end, race-editor and car-viewer layers create
// what the main loop drives in their states; what the others load (the city and its physics
// world, the visibility data, the conditions, the traffic, the race) is still to come: for now
// their load and unload are the base ones (mark it loaded and unloaded, with the heap checks),
// and the city's reload does nothing. Main thread only.

#include "racing/vlgame/Layer.h"

class datResourceHeader;
class vlFeHUB;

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

// The menus: the front-end hub with its texts and sounds and, when the loaded race asks for
// prepared resources (and the option noferesources is off), the front end's resource file,
// held until the unload. Without that file the front end reads its files one by one.
class vlLayerFrontend : public vlLayer {
public:
    ~vlLayerFrontend() override;
    const char* GetName() const override { return "frontend"; }
    void        Load() override;
    void        Unload() override;

    vlFeHUB*           GetHub() const { return m_hub; }
    datResourceHeader* GetResources() const { return m_resources; }

private:
    vlFeHUB*           m_hub = nullptr;
    datResourceHeader* m_resources = nullptr;
};

// The race editor with its texts and the "ui" sound bank.
class vlLayerRaceEditor : public vlLayer {
public:
    const char* GetName() const override { return "race editor"; }
    void        Load() override;
    void        Unload() override;
};

class vlLayerCarViewer : public vlLayer {
public:
    const char* GetName() const override { return "carviewer"; }
    void        Load() override;
    void        Unload() override;
};
