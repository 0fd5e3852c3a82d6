/*
 * Keeps a list of frames loaded from files, each passed through a chain of filter steps. The chain
 * is set by SetLoadFilter or, failing that, taken from the standard filter at the first load.
 * GetFrameList gives access to one shared list of stand-alone frames.
 */
#include "rpg/graphics2d/lists/FrameList.h"

#include "rpg/graphics2d/files/FrameFiles.h"
#include "rpg/graphics2d/lists/FramePreview.h"
#include "rpg/world/textures/StandAloneFrame.h"

namespace {

CResourcePreview* MakeFramePreview(CVirtualArrayBase* list, std::uint32_t index)
{
    auto* frames = static_cast<CFrameList*>(list);
    return new CFramePreview(list, index, frames->GetAt(index));
}

}  // namespace

CFrameList::CFrameList(CClassInfo* itemClass) : CNamedResourceList<CFrame>("TGA", nullptr), m_pItemClass(itemClass) {}

void CFrameList::SetLoadFilter(const CFrameFilter* chain)
{
    // The old steps go first, so the new chain replaces them instead of being added behind them.
    m_loadChain.DeleteSteps();
    chain->CopyStepsTo(&m_loadChain);
    // Without the flag the first LoadItem would add the standard filter's steps.
    m_bLoadChainSet = true;
}

CFrame* CFrameList::GetAt(std::uint32_t index)
{
    const std::uint32_t count = GetCount();
    if (count == 0)
        return nullptr;
    // An index past the end falls back to frame 0, so null for a bad index comes only from an
    // empty list.
    return CNamedResourceList<CFrame>::GetAt(index < count ? index : 0);
}

void CFrameList::PreloadAll()
{
    // The result is dropped: GetAt is called only for the loading it causes.
    for (std::uint32_t i = 0; i < GetCount(); ++i)
        GetAt(i);
}

ResourcePreviewFactory CFrameList::GetPreviewFactory() { return &MakeFramePreview; }

const char* CFrameList::GetCacheExtension() const { return GetFrameFileExtension(); }

CObject* CFrameList::LoadItem(const char* folder, const char* name, CObject**)
{
    if (!m_bLoadChainSet) {
        GetStandardFrameFilter()->CopyStepsTo(&m_loadChain);
        m_bLoadChainSet = true;
    }
    // Each load works on its own copy: steps keep state while they run.
    CFrameFilter chain;
    m_loadChain.CopyStepsTo(&chain);
    return CreateFrameFromFile(folder, name, &chain, true, 0, m_pItemClass);
}

CFrameList& GetFrameList()
{
    static CFrameList list(CStandAloneFrame::GetStaticClassInfo());
    // Initialising this static runs the lambda exactly once, after the list is built, so the
    // folder is set before the first caller gets the list.
    [[maybe_unused]] static const bool placed = [] {
        list.SetFolder("Frames", "Resources", 0);
        return true;
    }();
    return list;
}
