#pragma once
// CSequenceList: a named-resource list of sequences (DashFolderList.h). An entry is authored as
// a '-' folder holding "Properties.txt" ("Resources/Sequences/-Walk" gives "Sequences/Walk") and
// read from its compiled file of the screen depth on first use; one whose file does not read is
// an empty sequence. The program's sequence list (mouse cursors, animated pictures) and the
// animated textures of map polygons are two such lists.
//
// The list carries the frame-processing chain that its sequences' frames are made with. The
// compiled files were processed when they were written, so reading one applies no step; the
// chain says how the frames of the list's kind are prepared.
//
// Contract: an index past the end (a failed look-up included) stands for entry 0; an empty list
// gives null sequences. Main thread only.

#include "rpg/core/objects/resources/ResourcePreview.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/models/DashFolderList.h"
#include "rpg/models/sequences/Sequence.h"

class CSequenceList : public CDashFolderList<CSequence> {
public:
    // The list's chain becomes a copy of the given one (replacing what an earlier call set, so
    // that setting it again at each start-up neither doubles steps nor keeps old settings).
    void SetLoadFilter(const CFrameFilter* chain);
    // Without a chain set before the first sequence is made, the steps 3, 6, 7, 11 and 8.
    const CFrameFilter& GetLoadFilter() const { return m_LoadFilter; }
    // Loads every entry in index order (a file that reaches itself while loading is fatal).
    void LoadAll();
    // Makes a CSequencePreview of an entry.
    static ResourcePreviewFactory GetPreviewFactory();

protected:
    const char* GetCacheExtension() const override { return GetSequenceFileExtension(); }
    CObject*    LoadItem(const char* folder, const char* name, CObject** slot) override;

private:
    CFrameFilter m_LoadFilter;
    bool         m_bLoadFilterSet = false;
};

// The program's sequence list; its folder ("Sequences" in "Resources") is set by the session's
// start-up.
CSequenceList& GetSequenceList();
// The sequence of that name in the list; a name the list lacks is the fatal not-found error.
CSequence* GetSequenceByName(CSequenceList& list, const char* name);
// The animated textures (display name and folder "Animated Textures", set at the game's start).
CSequenceList& GetAnimatedTextureList();
