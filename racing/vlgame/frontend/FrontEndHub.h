#pragma once
// vlFeHUB: the hub that runs the front end's menus. It owns the front end's UI root ("~Base",
// tuned from "tune/ui/640x480/<language>") on which the screens are built, with the perimeter
// button bar ("Perimeter") that frames them and the mouse in UI coordinates that its labels are
// clicked with; it updates the root once per front-end frame and draws it. The front-end layer creates it and runs its set-up, and shuts it
// down and deletes it on unload. The screens themselves are not here yet: their set-up and
// shut-down are still named world calls (see WorldServices.h). Main thread only.

#include <memory>

#include "racing/zel/src/dat/Base.h"
#include "racing/zel/src/ui/Ref.h"

class uiBase;
class vlUiMouse;
class vlUiPerimeter;

class vlFeHUB : public datBase {
public:
    vlFeHUB();
    ~vlFeHUB() override;

    void Setup();
    void Shutdown();
    void Update();
    void Draw();

    uiBase*        GetRoot() const { return m_root.Get(); }
    vlUiPerimeter* GetPerimeter() const { return m_perimeter.Get(); }

private:
    uiRef<uiBase>              m_root;
    uiRef<vlUiPerimeter>       m_perimeter;
    std::unique_ptr<vlUiMouse> m_mouse;
};
