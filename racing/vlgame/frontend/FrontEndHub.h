#pragma once
// vlFeHUB: the hub that runs the front end's menus. It owns the front end's UI root ("~Base",
// tuned from "tune/ui/640x480/<language>") on which the screens are built, updates it once per
// front-end frame and draws it. The front-end layer creates it and runs its set-up, and shuts it
// down and deletes it on unload. The screens themselves are not here yet: their set-up and
// shut-down are still named world calls (see WorldServices.h). Main thread only.

#include "racing/zel/src/dat/Base.h"
#include "racing/zel/src/ui/Ref.h"

class uiBase;

class vlFeHUB : public datBase {
public:
    vlFeHUB();
    ~vlFeHUB() override;

    void Setup();
    void Shutdown();
    void Update();
    void Draw();

    uiBase* GetRoot() const { return m_root.Get(); }

private:
    uiRef<uiBase> m_root;
};
