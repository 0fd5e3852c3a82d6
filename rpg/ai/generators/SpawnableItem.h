#pragma once
// CSpawnableItem and the four things a generator can make
//
// A weighted entry of a generator group's list. Spawn makes one new layer part that is on no map
// yet (the generator customises, places and adds it) or nothing: a model's default entity, a
// clone of an entity template held in the file, a clone of a canned entity, or a clone of the
// one entity of a name on the generator's map. The three cloning kinds record the generator
// part as the new entity's creator. Owned by their group. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CEntityBase;
class CLayerPart;
class CLayerPartAI;

class CSpawnableItem : public CObject {
    DECLARE_CLASS_INFO(CSpawnableItem)

public:
    ~CSpawnableItem() override { DestroyOwnFields(); }

    virtual CLayerPart* Spawn(CLayerPart* generatorPart, CLayerPartAI* generator) = 0;

    std::int32_t m_nWeight = 1;  // "Weight"
};

class CSpawnableModel : public CSpawnableItem {
    DECLARE_CLASS_INFO(CSpawnableModel)

public:
    ~CSpawnableModel() override { DestroyOwnFields(); }
    CLayerPart* Spawn(CLayerPart* generatorPart, CLayerPartAI* generator) override;

    std::uint32_t m_nModel = 0;  // "Model"
};

class CSpawnableEntity : public CSpawnableItem {
    DECLARE_CLASS_INFO(CSpawnableEntity)

public:
    ~CSpawnableEntity() override { DestroyOwnFields(); }
    CLayerPart* Spawn(CLayerPart* generatorPart, CLayerPartAI* generator) override;

    CEntityBase* m_pTemplate = nullptr;  // "CustomEntity", owned
};

class CSpawnableCannedEntity : public CSpawnableItem {
    DECLARE_CLASS_INFO(CSpawnableCannedEntity)

public:
    ~CSpawnableCannedEntity() override { DestroyOwnFields(); }
    CLayerPart* Spawn(CLayerPart* generatorPart, CLayerPartAI* generator) override;

    std::uint32_t m_nCanned = 0;  // "Entity", an entry of the canned-object list
};

class CSpawnableCloneByName : public CSpawnableItem {
    DECLARE_CLASS_INFO(CSpawnableCloneByName)

public:
    ~CSpawnableCloneByName() override { DestroyOwnFields(); }
    CLayerPart* Spawn(CLayerPart* generatorPart, CLayerPartAI* generator) override;

    CStr m_Name;  // "Name"
};

// A clone of the entity with `creator` recorded as its creator; null for no entity.
CEntityBase* CloneEntity(const CObject* source, CLayerPart* creator);
