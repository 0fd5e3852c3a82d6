#pragma once
// vlFeHUB: the hub that runs the front end's menus, standing in until the front end exists. The
// front-end layer creates it and runs its set-up, and shuts it down and deletes it on unload;
// here both steps are named world calls (see WorldServices.h). Main thread only.

#include "racing/zel/src/dat/Base.h"

class vlFeHUB : public datBase {
public:
    void Setup();
    void Shutdown();
};
