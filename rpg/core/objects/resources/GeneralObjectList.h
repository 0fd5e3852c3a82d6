#pragma once
// The general objects: single objects of any class that the game reads by name from their text
// files ("<Name>.txt" in the folder the game gives the list at start-up, "General Object and
// Rules" under "Resources"), each loaded on first use.

#include "rpg/core/objects/resources/NamedResourceList.h"

CNamedResourceList<CObject>& GetGeneralObjectList();
