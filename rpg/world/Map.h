#pragma once
// CMap (least form)
//
// A loaded map belongs to the world subsystem. Scripts need only its action queue, where delayed
// actions wait; this least form offers that and nothing else. The world subsystem completes
// this class.

#include "rpg/script/ActionQueue.h"

class CMap {
public:
    CActionQueue& GetActionQueue() { return m_ActionQueue; }

private:
    CActionQueue m_ActionQueue;
};
