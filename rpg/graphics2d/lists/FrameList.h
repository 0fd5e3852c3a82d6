#pragma once
// CFrameList: the named-resource list of frames. It knows every frame of a folder tree without
// loading any (artists' TGA files, or, without any, the converted frame files of the screen
// depth below "Cache"), loads a frame the first time it is asked for, through its load chain and
// from the cache file of the screen depth, and keeps it. A property file beside a frame
// (folder/name.txt) may name another frame class; without one the list's item class is made.
//
// Contract: as the named-resource list's, except that an index past the end (the answer of a
// look-up that found nothing included) stands for entry 0. The list's load chain is fixed at the
// first load unless set before. Main thread only.

#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/objects/resources/ResourcePreview.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/loading/FrameFilter.h"

#include <cstdint>

class CClassInfo;

class CFrameList : public CNamedResourceList<CFrame> {
public:
    explicit CFrameList(CClassInfo* itemClass);

    // The list's load chain becomes a copy of the chain's steps; the standard chain is then not
    // taken.
    void    SetLoadFilter(const CFrameFilter* chain);
    // The frame of the entry, loaded on first use; an index past the end gives entry 0. Null for
    // an empty list or a frame that cannot be loaded.
    CFrame* GetAt(std::uint32_t index);
    // Loads every entry in index order.
    void    PreloadAll();
    // The list's preview factory: previews of its frames for image-browsing windows.
    static ResourcePreviewFactory GetPreviewFactory();

protected:
    const char* GetCacheExtension() const override;
    const char* GetSourceExtension() const override { return "txt"; }
    CObject*    LoadItem(const char* folder, const char* name, CObject** slot) override;

private:
    CFrameFilter m_loadChain;
    CClassInfo*  m_pItemClass;  // borrowed: a class descriptor
    bool         m_bLoadChainSet = false;
};

// The global frame list: folder "Resources", display name "Frames", items CStandAloneFrame,
// loaded through the standard chain.
CFrameList& GetFrameList();
