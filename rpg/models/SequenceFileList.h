#pragma once
// CSequenceFileList: a named-resource list of sequences read from their compiled files, the
// ones of the screen's colour depth below the cache folder ("Cache/<folder>/<name>.seq16" at
// 16 bits). Each entry is a CSequence loaded on first use; one whose file does not read is an
// empty sequence. The animated textures of map polygons are one such list.
//
// The list carries the frame-processing chain that its sequences' frames are made with. The
// compiled files were processed when they were written, so reading one applies no step; the
// chain says how the frames of the list's kind are prepared. Main thread only.

#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/models/Sequence.h"

class CSequenceFileList : public CNamedResourceList<CSequence> {
public:
    CSequenceFileList() : CNamedResourceList<CSequence>("Sequence", nullptr) {}

    // Appends copies of the chain's steps (a kind already in the list's chain stays as it is).
    void SetLoadFilter(const CFrameFilter* chain);
    // Without a chain set before the first sequence is made, the steps 3, 6, 7, 11 and 8.
    const CFrameFilter& GetLoadFilter() const { return m_LoadFilter; }

protected:
    const char* GetCacheExtension() const override { return GetSequenceFileExtension(); }
    CObject*    LoadItem(const char* folder, const char* name, CObject** slot) override;

private:
    CFrameFilter m_LoadFilter;
    bool         m_bLoadFilterSet = false;
};

// The animated textures (display name and folder "Animated Textures", set at the game's start).
CSequenceFileList& GetAnimatedTextureList();
