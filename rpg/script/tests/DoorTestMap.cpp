/*
 * Builds the models, damage types and map that door tests share, and offers helpers that put
 * ready-made doors and crates on that map. SetUp must run before the helpers, since they look
 * models up by name.
 */
#include "rpg/script/tests/DoorTestMap.h"

#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <gtest/gtest.h>

void DoorTestMap::SetUp()
{
    EntityModels::SetUp();
    ASSERT_TRUE(m_map.SetSize(1000, 1000));
    SetDamageTypes({"Unavoidable"});
    // At four frames a second, the two frames of "Opening" last half a second.
    AddModel("Gate", {{"Closed", 1, 1}, {"Opening", 2, 1}, {"Open", 1, 1}, {"Closing", 2, 1}});
    AddModel("HalfGate", {{"Closed", 1, 1}, {"Opening", 4, 1}, {"Open", 1, 1}});
    AddModel("Crate", {{"Idle", 1, 1}});
    AddModel("Burst", {{"Idle", 30, 1}});
    // Set once all models are in: adding a model scans the list anew.
    GetModelList().GetAt(FindModel("Gate"))->SetPropertyFromText("Damage/Door Closing Damage", "10", nullptr);
    GetModelList().GetAt(FindModel("Crate"))->SetPropertyFromText("Damage/Max Hit Points", "100", nullptr);
    for (const char* name : {"Gate", "HalfGate", "Crate"}) {
        CPoly2D square;
        for (auto [x, y] : {std::pair{-10.0f, -10.0f}, std::pair{10.0f, -10.0f}, std::pair{10.0f, 10.0f},
                            std::pair{-10.0f, 10.0f}})
            square.AddPoint(x, y);
        square.Close();
        GetModelList().GetAt(FindModel(name))->SetBoundsPoly(square);
    }
}

void DoorTestMap::TearDown()
{
    // The list is global, so it is turned away from this test's folder before the base class
    // cleans up.
    GetDamageTypeList().SetFolder("Damage Types", "", 0);
    EntityModels::TearDown();
}

void DoorTestMap::SetDamageTypes(const std::vector<std::string>& names)
{
    // Each call writes to a new folder, "Damage Types 1", then "Damage Types 2", so names from an
    // earlier call cannot linger in the list.
    static int generation = 0;
    const std::string folder = "Damage Types " + std::to_string(++generation);
    for (const std::string& name : names) Put("Data/" + folder + "/" + name + ".txt", "CDamageTypeDefinition\r\n{\r\n}\r\n");
    GetDamageTypeList().SetFolder("Damage Types", folder.c_str(), 0);
}

CEntityAnimated* DoorTestMap::AddDoor(const char* model, const char* name, float x, float y)
{
    // The map takes the door over, hence the release; the returned pointer does not own it.
    CEntityAnimated* door = Make<CEntityAnimated>(model).release();
    door->SetName(name);
    door->SetPosition(x, y);
    door->AddFlags(LayerPartFlags::kCollideable | LayerPartFlags::kActive);
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_TRUE(door->SetSequence("Closed"));
    m_map.AddLayerPart(door);
    return door;
}

CEntityDestructable* DoorTestMap::AddCrate(const char* name, float x, float y)
{
    // Unlike a door, a crate is not made collideable and gets no starting sequence here.
    CEntityDestructable* crate = Make<CEntityDestructable>("Crate").release();
    crate->SetName(name);
    crate->SetPosition(x, y);
    crate->AddFlags(LayerPartFlags::kActive);
    m_map.AddLayerPart(crate);
    return crate;
}
