#pragma once
// CKivCustomRules
//
// The game-specific rules object that the game's "Rules.txt" names where the rules expect one
// (CCustomRules): it adds no properties of its own; its class lets data files name it.
//
// Contract: main thread only.

#include "rpg/world/rules/Rules.h"

class CKivCustomRules : public CCustomRules {
    DECLARE_CLASS_INFO(CKivCustomRules)

public:
    ~CKivCustomRules() override { DestroyOwnFields(); }
};
