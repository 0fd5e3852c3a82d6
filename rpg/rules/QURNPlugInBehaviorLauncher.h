#pragma once
// CQURNPlugInBehaviorLauncher (least form)
//
// The game's launcher plug-in of bows, crossbows, wands and spells: an item carrying one counts
// as a weapon when the inventory picks a character's default weapon. Choosing what is launched
// and firing it are not built yet; the rules subsystem completes them on top of the launch
// settings of its parent.
//
// Contract: main thread only.

#include "rpg/ai/plugins/PlugInBehaviorLauncher.h"

class CQURNPlugInBehaviorLauncher : public CPlugInBehaviorLauncher {
    DECLARE_CLASS_INFO(CQURNPlugInBehaviorLauncher)

public:
    ~CQURNPlugInBehaviorLauncher() override { DestroyOwnFields(); }
};
