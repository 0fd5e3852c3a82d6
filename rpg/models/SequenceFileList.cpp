/*
 * Makes the list's sequences on request and settles its frame-processing chain no later than the
 * first load.
 */
#include "rpg/models/SequenceFileList.h"

void CSequenceFileList::SetLoadFilter(const CFrameFilter* chain)
{
    // A null chain adds nothing yet still marks the filter as set, so LoadItem then leaves out its
    // default steps.
    if (chain) chain->CopyStepsTo(&m_LoadFilter);
    m_bLoadFilterSet = true;
}

CObject* CSequenceFileList::LoadItem(const char* folder, const char* name, CObject** slot)
{
    if (!m_bLoadFilterSet) {
        for (const std::int32_t kind : {FrameFilterAlphaThreshold, FrameFilterTrim, FrameFilterUnpremultiply,
                                        FrameFilterConvertDepth, FrameFilterRunLength})
            m_LoadFilter.AddStep(kind);
        m_bLoadFilterSet = true;
    }
    auto* sequence = new CSequence;
    *slot = sequence;
    sequence->Load(folder, name);
    return sequence;
}

CSequenceFileList& GetAnimatedTextureList()
{
    static CSequenceFileList list;
    return list;
}
