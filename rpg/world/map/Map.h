#pragma once
// CMap
//
// The name under which scripts and the core know a loaded map: the world's CLayer, with its
// parts and its action queue.

#include "rpg/script/ActionQueue.h"
#include "rpg/world/map/Layer.h"

using CMap = CLayer;
