#pragma once
// The model list: every model of the game by name ("Models/Monsters/-Goblin" gives the entry
// "Monsters/Goblin"), each loaded from its compiled file on first use (DashFolderList.h).
//
// Contract: an index past the end (a failed look-up included) stands for entry 0; an empty list
// gives null models and no entities. Main thread only.

#include "rpg/core/objects/resources/ResourcePreview.h"
#include "rpg/models/DashFolderList.h"
#include "rpg/models/Model.h"

#include <cstdint>

class CModelList : public CDashFolderList<CModel> {
public:
    // A list that finds any model also holds this entry (an empty model unless data supplies
    // one); model names that the list lacks read as it.
    const char* GetFallbackItemName() const override { return "!Unknown Model"; }
    // Makes a CModelPreview of an entry.
    static ResourcePreviewFactory GetPreviewFactory();

protected:
    const char* GetCacheExtension() const override { return GetModelCacheExtension(); }
};

// The program's model list; its folder ("Models") is set by the map holder's start-up.
CModelList& GetModelList();
