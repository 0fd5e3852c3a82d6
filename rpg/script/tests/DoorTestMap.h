#pragma once
// A map for the door, creation and effect tests: models "Gate" (Closed, Opening, Open, Closing,
// each motion half a second; 10 HP a second of closing damage), "HalfGate" (no Closing sequence)
// and "Crate" (100 hit points), each with a 20 by 20 bounds square, and "Burst" (an effect of 30
// frames at 4 a second); a damage-type list holding "Unavoidable" (or the names asked for).

#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <memory>
#include <string>
#include <vector>

class CEntityAnimated;
class CEntityDestructable;

class DoorTestMap : public EntityModels {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the damage-type list by one holding only these names.
    void SetDamageTypes(const std::vector<std::string>& names);
    // An entity of the model on the map, named, at (x, y), active; doors start "Closed" and
    // collideable.
    CEntityAnimated*     AddDoor(const char* model, const char* name, float x, float y);
    CEntityDestructable* AddCrate(const char* name, float x, float y);

    // The map, owned here until a test hands it to a session (m_ownedMap.release()), which then
    // owns it; m_map stays valid while that session lives.
    std::unique_ptr<CLayer> m_ownedMap = std::make_unique<CLayer>();
    CLayer&                 m_map = *m_ownedMap;
};
