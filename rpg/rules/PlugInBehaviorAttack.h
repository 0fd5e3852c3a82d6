#pragma once
// CPlugInBehaviorAttack (least form)
//
// The plug-in that makes its item a weapon: an item carrying one counts as a weapon when the
// inventory picks a character's default weapon. Its reach, aiming and hit and miss actions are
// not built yet; the rules subsystem completes them.
//
// Contract: main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CPlugInBehaviorAttack : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorAttack)

public:
    ~CPlugInBehaviorAttack() override { DestroyOwnFields(); }
};
