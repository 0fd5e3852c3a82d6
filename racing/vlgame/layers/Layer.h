#pragma once
// vlLayer: one part of the game's memory that is loaded and unloaded as a whole (the city, its
// visibility data, the weather and time of day, the traffic, the race, a movie, the front end,
// the race editor, the car viewer). Each kind names itself and supplies its own load and
// unload, which end with the base operations.
//
// Before a load the layer notes the current heap's top and its free memory; after the unload
// it compares them again and reports a layer that did not give all its memory back, which ends
// the program only with the options assertOnLeak (or assertOnLeakNotFE, for layers other than
// the front end). With the option lockheap, freed memory below the layer's starting top is not
// reused while it is loaded. Without a current heap there is nothing to measure. Main thread only.

#include "racing/zel/src/dat/Base.h"

#include <cstdint>

class vlLayer : public datBase {
public:
    virtual bool        IsLoaded() const { return m_loaded; }
    virtual void        Load();
    virtual void        Unload();
    virtual void        Reload();
    virtual void        PreLoad();
    virtual void        PostUnLoad();
    virtual const char* GetName() const = 0;

    // The loading picture that fits the race (the current race configuration, or the loaded
    // one) in both screen buffers, with the texts of a tutorial (1) or police race (2) and
    // the start prompt; text 0 draws no text.
    virtual void DisplayLoadingScreen(int text, bool useCurrent);
    // Draws the texts of a tutorial (1) or police race (2) over the picture on screen.
    virtual void LoadStrings(int text);

    // Opens and closes the resource files name.rsc and name.rnt so that a shiplist being
    // recorded names them; a missing one is a warning.
    static void LogResourceForShiplist(const char* name);

protected:
    bool                m_loaded = false;
    const std::uint8_t* m_topBeforeLoad = nullptr;  // borrowed: a mark in the heap
    const void*         m_savedWaterMark = nullptr;  // borrowed: a mark in the heap
    std::int64_t        m_freeBeforeLoad = 0;
};

// The manager's debug options, read when it is made: the font listing around loads
// (layerDebug, 1 or more) and the heap checks (layerHeapSanity, above 0).
struct vlLayerDebugOptions {
    int layerDebug = 2;
    int layerHeapSanity = 1;
};
vlLayerDebugOptions& vlLayerDebug();
