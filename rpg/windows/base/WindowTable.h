#pragma once
// SWindowId, CWindowTable, CWindowRef: the window family of checked ids (CheckedId.h).
//
// Every window takes a slot when it is made and gives it back as its base destructor starts, so
// an id never resolves to a window whose own class has already ended. The toolkit's rule: a
// window keeps a raw pointer only to its parent and to its own children; every other window it
// reaches in a later frame (a repeat target, the hover-text window, a pop-up and its owner, a
// handler's target, a header, a group partner, a default button) is held as an id and resolved
// at each use. Main thread only.

#include "rpg/core/objects/links/CheckedId.h"

class CJWindow;

using SWindowId    = SCheckedId<CJWindow>;
using CWindowTable = CCheckedIdTable<CJWindow>;
// A window id that resolves to the window's own class.
template <typename Window>
using CWindowRef = CCheckedRef<Window, CJWindow>;
