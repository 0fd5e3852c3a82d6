#pragma once
// CDeathBehaviorListDefinition and the death behaviour list
//
// A death definition is a named list of entity behaviours ("Behaviors", owned, in file order,
// empty slots allowed) that a dying entity runs one after another; each is a text object file
// "<Name>.TXT" in "Death Behaviors". Entry 0 of the list means "no death behaviours": a
// destructable entity whose "Default Death Type" names it, or a name the list does not have, is
// simply flagged for deletion when it dies.
//
// Contract: applying a definition copies its behaviours, so one definition serves every death.
// Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

#include <cstdint>

class CEntityBehavior;
class CEntityDestructable;
class CLayerPart;

class CDeathBehaviorListDefinition : public CObject {
    DECLARE_CLASS_INFO(CDeathBehaviorListDefinition)

public:
    ~CDeathBehaviorListDefinition() override { DestroyOwnFields(); }

    // Attaches to the part a new behaviour activity that runs copies of the behaviours in order;
    // nothing when "Behaviors" is empty.
    void ApplyTo(CLayerPart* part) const;

    std::uint32_t    GetBehaviorCount() const { return m_nBehaviors; }
    CEntityBehavior* GetBehavior(std::uint32_t index) const;  // null past the end and for empty slots

private:
    CEntityBehavior** m_ppBehaviors = nullptr;  // "Behaviors", owned
    std::uint32_t     m_nBehaviors = 0;
    std::uint32_t     m_nCapacity = 0;
};

class CDeathBehaviorList : public CNamedResourceList<CDeathBehaviorListDefinition> {
public:
    CDeathBehaviorList() : CNamedResourceList<CDeathBehaviorListDefinition>("txt", nullptr) {}

    // The entry of that name, 0 when there is none.
    std::uint32_t FindIndexOrFirst(const char* name) const;
};

// The program-wide death behaviour list; the map holder's start-up sets its folder.
CDeathBehaviorList& GetDeathBehaviorList();

// The death step of a destructable entity: nothing while it already runs a behaviour activity;
// otherwise its "Default Death Type" entry runs on it, or, for entry 0, it is flagged for
// deletion (without telling its subscribers "Delete"); then its subscribers are told "Dying".
void RunDeathBehaviors(CEntityDestructable& entity);
