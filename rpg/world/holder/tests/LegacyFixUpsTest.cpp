/*
 * These tests run FixLegacyData on a small map built in memory and check what it changes in parts
 * saved in older forms. The fixture supplies canned objects and models by name, the helpers build
 * parts and AIs, and a session that records its reports shows what was announced. Each test runs
 * the fix twice on the same map, because a map that is already fixed must come through unchanged.
 */
#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/ai/generators/SimpleGeneratorForCannedEntitiesAI.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/world/entities/ai/DoorAI.h"
#include "rpg/world/entities/ai/LandscapeAI.h"
#include "rpg/world/entities/characters/EntityAnimatedUpperBody.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/EntityTestModels.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the reports in order, so a test can compare both their exact text and their number.
class CReportingSession : public CTestLayerHolder {
public:
    CReportingSession() : CTestLayerHolder(800, 600) {}
    void ReportInfo(const char* text) override { m_Reports.emplace_back(text); }
    std::vector<std::string> m_Reports;
};

// The model is used only for parts derived from CEntityBase; for others, such as CTestBoxPart, the
// argument is ignored and callers pass 0.
template <typename Part>
Part* AddPart(CLayer& map, const char* name, std::uint32_t model)
{
    auto* part = new Part;
    part->ResetToDefaults();
    part->SetName(name);
    part->SetPosition(100, 100);
    if constexpr (std::is_base_of_v<CEntityBase, Part>) part->SetModel(model);
    map.AddLayerPart(part);
    return part;
}

template <typename Part>
Part* NewPart()
{
    auto* part = new Part;
    part->ResetToDefaults();
    return part;
}

// Appends the object to the object's array property of that name.
void Append(CObject& owner, const char* array, CObject* element)
{
    auto* property = static_cast<CArrayProperty*>(owner.GetClassInfo()->FindProperty(array));
    // ASSERT_NE returns from this helper only, so the calling test runs on after a failure. The
    // slot written next receives the pointer itself, so each element needs an object of its own.
    ASSERT_NE(property, nullptr) << array;
    *static_cast<CObject**>(property->AppendElement(&owner)) = element;
}

// Comparing the result with an expected list checks the number, order and classes of the AIs at
// once.
std::vector<const CClassInfo*> ClassesOf(const CLayerPart& part)
{
    std::vector<const CClassInfo*> classes;
    for (std::uint32_t i = 0; i < part.GetAICount(); ++i) classes.push_back(part.GetAI(i)->GetClassInfo());
    return classes;
}

class LegacyFixUps : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        // The canned objects have empty bodies, since the tests tell them apart only by name.
        for (const char* can : {"Slain Knight", "Dead Knight 4", "Chest"})
            Put(std::string("Data/Canned/") + can + ".can", "CCannedObject\r\n{\r\n}\r\n");
        GetCannedObjectList().SetFolder("Canned Objects", "Canned", 0);
        for (const char* model : {"Dead Body Generator", "Door", "Knight"}) AddModel(model, {{"Stand", 1, 1}});
        ASSERT_TRUE(m_map.SetSize(512, 512));
    }
    void TearDown() override
    {
        // The list is reached through a global accessor and outlives the fixture, so what a test
        // loaded is unloaded here, before the base class tears down.
        GetCannedObjectList().UnloadAll();
        EntityModels::TearDown();
    }
    // Generators refer to a canned object by its index in the list, so expected values are looked
    // up by name instead of being written as numbers.
    static std::uint32_t Canned(const char* name) { return GetCannedObjectList().FindIndexByName(name, 0); }

    // Declared before the map, so that it is destroyed after it.
    CReportingSession m_session;
    CLayer            m_map;
};

TEST_F(LegacyFixUps, DeletedPartsAreCountedAndDeadBodyGeneratorsNameCurrentBodiesOnce)
{
    for (const char* name : {"a", "b", "c"})
        AddPart<CTestBoxPart>(m_map, name, 0)->AddFlags(LayerPartFlags::kMarkedForDeletion);
    auto* generator = AddPart<CTestEntity>(m_map, "graveyard", FindModel("Dead Body Generator"));
    auto* ai = NewPart<CSimpleGeneratorForCannedEntitiesAI>();
    ai->m_nCanned = Canned("Slain Knight");
    generator->AddAI(ai);
    // The counterpart: it has the same model, but its canned object is not one of the outdated
    // bodies, so its index must stay as it is.
    auto* chest = AddPart<CTestEntity>(m_map, "chest", FindModel("Dead Body Generator"));
    auto* chestAI = NewPart<CSimpleGeneratorForCannedEntitiesAI>();
    chestAI->m_nCanned = Canned("Chest");
    chest->AddAI(chestAI);

    EXPECT_EQ(m_session.FixLegacyData(&m_map), 3u);
    // Exactly one report is expected for the three parts together, so renaming the generator and
    // changing its body go unannounced.
    EXPECT_EQ(m_session.m_Reports, std::vector<std::string>{"Deleted 3 LayerParts that were marked for deletion"});
    EXPECT_STREQ(generator->GetName(), "Fixed Dead Body Generator");
    EXPECT_EQ(ai->m_nCanned, Canned("Dead Knight 4"));
    EXPECT_EQ(chestAI->m_nCanned, Canned("Chest"));
    EXPECT_TRUE(generator->HasFlags(LayerPartFlags::kStationary));

    // Read fresh again after saving: nothing further.
    m_session.m_Reports.clear();
    // The marked parts are gone after the first run, so the count falls from 3 to 0.
    EXPECT_EQ(m_session.FixLegacyData(&m_map), 0u);
    EXPECT_TRUE(m_session.m_Reports.empty());
    EXPECT_EQ(ai->m_nCanned, Canned("Dead Knight 4"));
    // The same pointer shows that the AI was changed in place and not replaced.
    EXPECT_EQ(generator->GetAI(0), ai);
}

TEST_F(LegacyFixUps, EntitiesTakeTheirModelsDoorAndChildListAndWalkersTheirUpperBody)
{
    // The default entities of the two models serve as patterns: the door has an AI and a child
    // that the gate on the map lacks, and the knight has the upper body that the walker should
    // get.
    auto* door = NewPart<CTestEntity>();
    door->AddAI(NewPart<CDoorAI>());
    door->AddChild(NewPart<CTestBoxPart>());
    GetModelList().GetAt(FindModel("Door"))->SetDefaultEntity(door);
    auto* knight = NewPart<CEntityWalking>();
    knight->AddChild(NewPart<CEntityAnimatedUpperBody>());
    GetModelList().GetAt(FindModel("Knight"))->SetDefaultEntity(knight);

    auto* gate = AddPart<CTestEntity>(m_map, "gate", FindModel("Door"));
    auto* walker = AddPart<CEntityWalking>(m_map, "walker", FindModel("Knight"));
    walker->AddChild(NewPart<CEntityAnimated>());  // the outdated whole-body child
    walker->AddChild(NewPart<CTestBoxPart>());
    m_session.FixLegacyData(&m_map);

    // The qualified name calls CLayerPart's own FindAI, whatever the derived class declares under
    // that name.
    EXPECT_NE(gate->CLayerPart::FindAI(CDoorAI::GetStaticClassInfo(), false), nullptr);
    ASSERT_EQ(gate->GetNumChildren(), 1u);
    EXPECT_EQ(gate->GetChild(0)->GetClassInfo(), CTestBoxPart::GetStaticClassInfo());
    // The parent shows that the child belongs to the gate and not to the model's default entity.
    EXPECT_EQ(gate->GetChild(0)->GetParent(), gate);
    ASSERT_EQ(walker->GetNumChildren(), 2u);
    // The upper body takes index 0, where the whole-body child was, and the box added after it
    // stays at index 1.
    EXPECT_EQ(walker->GetChild(0)->GetClassInfo(), CEntityAnimatedUpperBody::GetStaticClassInfo());
    EXPECT_EQ(walker->GetChild(1)->GetClassInfo(), CTestBoxPart::GetStaticClassInfo());
    // The child list is reported before the AI, and the walker's new upper body is not reported at
    // all.
    EXPECT_EQ(m_session.m_Reports,
              (std::vector<std::string>{
                  R"(Added a ChildList to "gate" because the "Door" model default entitiy has one)",
                  R"(Added a DoorAI to "gate" because the "Door" model default entitiy has one)"}));

    m_session.m_Reports.clear();
    m_session.FixLegacyData(&m_map);
    EXPECT_TRUE(m_session.m_Reports.empty());
    // Still one of each: a second run must not add the child or the AI again.
    EXPECT_EQ(gate->GetNumChildren(), 1u);
    EXPECT_EQ(gate->GetAICount(), 1u);
    EXPECT_EQ(walker->GetChild(0)->GetClassInfo(), CEntityAnimatedUpperBody::GetStaticClassInfo());
}

// The name decides here. A generator not yet called "Fixed Dead Body Generator" loses both
// skeleton AIs from its list of three and is renamed, while one that already has that name keeps
// all three.
TEST_F(LegacyFixUps, DeadBodyGeneratorsNotYetFixedStopAddingSkeletonAIs)
{
    const struct {
        const char* name;
        std::size_t left;  // AIs to add after fixing
    } cases[] = {{"graveyard", 1}, {"Fixed Dead Body Generator", 3}};
    for (const auto& c : cases) {
        auto* generator = AddPart<CTestEntity>(m_map, c.name, FindModel("Dead Body Generator"));
        auto* ai = NewPart<CSimpleGeneratorForCannedEntitiesAI>();
        ai->m_nCanned = Canned("Dead Knight 4");
        // The landscape AI stands between the two skeleton AIs, so removal is tested at both ends
        // of the array. The casts give the braced list a single element type.
        for (CObject* added : {static_cast<CObject*>(NewPart<CSkeletonAI>()), static_cast<CObject*>(NewPart<CLandscapeAI>()),
                               static_cast<CObject*>(NewPart<CSkeletonAI>())})
            Append(*ai, "AIs to Add", added);
        generator->AddAI(ai);

        // After the first pass "graveyard" has the fixed name too, so the second must leave its
        // one remaining AI alone.
        for (int pass = 0; pass < 2; ++pass) {
            m_session.FixLegacyData(&m_map);
            // This has to stop the test on failure, because the next line indexes the array by the
            // expected count.
            ASSERT_EQ(ai->m_Custom.m_nAIsToAdd, c.left) << c.name << " pass " << pass;
            // Half the count finds the landscape AI in both cases: 1 / 2 is index 0, where it is
            // alone, and 3 / 2 is index 1, between the skeleton AIs.
            EXPECT_EQ(ai->m_Custom.m_ppAIsToAdd[c.left / 2]->GetClassInfo(), CLandscapeAI::GetStaticClassInfo()) << c.name;
            EXPECT_STREQ(generator->GetName(), "Fixed Dead Body Generator");
        }
        m_map.DeleteLayerPart(generator);
    }
}

// AIs are matched by class, not by object: the guard's two landscape AIs are separate from the
// model's, yet both go, and only the door AI, which the model lacks, remains.
TEST_F(LegacyFixUps, EntitiesLoseTheirOwnCopiesOfTheirModelsAIs)
{
    CModel* knight = GetModelList().GetAt(FindModel("Knight"));
    Append(*knight, "Activity", NewPart<CLandscapeAI>());
    auto* guard = AddPart<CTestEntity>(m_map, "guard", FindModel("Knight"));
    guard->AddAI(NewPart<CLandscapeAI>());
    guard->AddAI(NewPart<CDoorAI>());
    guard->AddAI(NewPart<CLandscapeAI>());
    // The same landscape AI stays on the rock, because its own model has none to match it.
    auto* rock = AddPart<CTestEntity>(m_map, "rock", FindModel("Door"));  // a model without AIs
    rock->AddAI(NewPart<CLandscapeAI>());

    for (int pass = 0; pass < 2; ++pass) {
        m_session.FixLegacyData(&m_map);
        EXPECT_EQ(ClassesOf(*guard), std::vector<const CClassInfo*>{CDoorAI::GetStaticClassInfo()}) << pass;
        EXPECT_EQ(ClassesOf(*rock), std::vector<const CClassInfo*>{CLandscapeAI::GetStaticClassInfo()}) << pass;
        // The model must keep its AI, or the guard would be left without one.
        ASSERT_EQ(knight->GetAICount(), 1u);
        EXPECT_EQ(knight->GetAI(0)->GetClassInfo(), CLandscapeAI::GetStaticClassInfo());
    }
}

}  // namespace
