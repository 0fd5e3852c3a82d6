#pragma once
// The model list: every model of the game by name ("Models/Monsters/-Goblin" gives the entry
// "Monsters/Goblin"), each loaded from its compiled file on first use (DashFolderList.h); and
// CreateModelEntity, the one way a model becomes a new map entity.
//
// Contract: an index past the end (a failed look-up included) stands for entry 0; an empty list
// gives null models and no entities. Main thread only.

#include "rpg/models/DashFolderList.h"
#include "rpg/models/Model.h"

#include <cstdint>

class CClassInfo;
class CEntityBase;
class CLayerPart;

class CModelList : public CDashFolderList<CModel> {
public:
    // A list that finds any model also holds this entry (an empty model unless data supplies
    // one); model names that the list lacks read as it.
    const char* GetFallbackItemName() const override { return "!Unknown Model"; }

protected:
    const char* GetCacheExtension() const override { return GetModelCacheExtension(); }
};

// The program's model list; its folder ("Models") is set by the map holder's start-up.
CModelList& GetModelList();

// A new entity of the model at the index: a copy of the model's "Default Entity" when it has one,
// else a new object of `entityClass` at its defaults; flagged Stationary, given the model (an
// animated entity keeps its movement angle) and the model's default sequence (else sequence 0),
// and told its creator. Null for an empty model list or a class that is no entity.
CEntityBase* CreateModelEntity(std::uint32_t modelIndex, CClassInfo* entityClass, CLayerPart* creator);
