#include "rpg/models/SequenceFileList.h"

CObject* CSequenceFileList::LoadItem(const char* folder, const char* name, CObject** slot)
{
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
