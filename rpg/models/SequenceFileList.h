#pragma once
// CSequenceFileList: a named-resource list of sequences read from their compiled files, the
// ones of the screen's colour depth below the cache folder ("Cache/<folder>/<name>.seq16" at
// 16 bits). Each entry is a CSequence loaded on first use; one whose file does not read is an
// empty sequence. The animated textures of map polygons are one such list.

#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/models/Sequence.h"

class CSequenceFileList : public CNamedResourceList<CSequence> {
public:
    CSequenceFileList() : CNamedResourceList<CSequence>("Sequence", nullptr) {}

protected:
    const char* GetCacheExtension() const override { return GetSequenceFileExtension(); }
    CObject*    LoadItem(const char* folder, const char* name, CObject** slot) override;
};

// The animated textures (display name and folder "Animated Textures", set at the game's start).
CSequenceFileList& GetAnimatedTextureList();
