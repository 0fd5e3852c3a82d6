/*
 * Provides two separate program-wide sequence lists, each built on the first call to its accessor,
 * and makes sure a list has a frame filter chain before its first item loads. LoadItem adds the
 * default steps only if SetLoadFilter has not run.
 */
#include "rpg/models/sequences/SequenceList.h"

#include "rpg/models/sequences/SequencePreview.h"

void CSequenceList::SetLoadFilter(const CFrameFilter* chain)
{
    m_LoadFilter.DeleteSteps();
    // A null chain leaves no steps but still counts as set, so LoadItem adds no defaults.
    if (chain) chain->CopyStepsTo(&m_LoadFilter);
    m_bLoadFilterSet = true;
}

void CSequenceList::LoadAll()
{
    for (std::uint32_t i = 0; i < GetCount(); ++i) GetAt(i);
}

ResourcePreviewFactory CSequenceList::GetPreviewFactory() { return &CSequencePreview::Create; }

CObject* CSequenceList::LoadItem(const char* folder, const char* name, CObject** slot)
{
    if (!m_bLoadFilterSet) {
        for (const std::int32_t kind : {FrameFilterAlphaThreshold, FrameFilterTrim, FrameFilterUnpremultiply,
                                        FrameFilterConvertDepth, FrameFilterRunLength})
            m_LoadFilter.AddStep(kind);
        m_bLoadFilterSet = true;
    }
    return CDashFolderList<CSequence>::LoadItem(folder, name, slot);
}

CSequence* GetSequenceByName(CSequenceList& list, const char* name)
{
    return list.GetAt(list.FindOrReport(name, 0));
}

CSequenceList& GetSequenceList()
{
    static CSequenceList list;
    return list;
}

CSequenceList& GetAnimatedTextureList()
{
    static CSequenceList list;
    return list;
}
