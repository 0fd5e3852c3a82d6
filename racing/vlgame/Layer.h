#pragma once
// vlLayer: one part of the game's memory that is loaded and unloaded as a whole (the city, its
// visibility data, the weather and time of day, the traffic, the race, a movie, the front end,
// the race editor, the car viewer). Each kind names itself and supplies its own load and
// unload, which end with the base operations. Main thread only.

#include "racing/zel/src/dat/Base.h"

class vlLayer : public datBase {
public:
    virtual bool        IsLoaded() const { return m_loaded; }
    virtual void        Load();
    virtual void        Unload();
    virtual void        Reload();
    virtual const char* GetName() const = 0;

protected:
    bool m_loaded = false;
};
