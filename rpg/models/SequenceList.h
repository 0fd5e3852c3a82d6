#pragma once
// The sequence list (least form)
//
// The program-wide list of animation sequences belongs to the models subsystem: every sequence
// of the game by name, each loaded from its compiled file of the screen depth on first use
// (DashFolderList.h). The session's start-up needs it for the mouse cursors; this least form is
// the list as the model list is made. The models subsystem completes it.
//
// Contract: an index past the end (a failed look-up included) stands for entry 0; an empty list
// gives null sequences. Main thread only.

#include "rpg/models/DashFolderList.h"
#include "rpg/models/Sequence.h"

class CSequenceList : public CDashFolderList<CSequence> {
protected:
    const char* GetCacheExtension() const override { return GetSequenceFileExtension(); }
};

// The program's sequence list; its folder ("Sequences" in "Resources") is set by the session's
// start-up.
CSequenceList& GetSequenceList();
