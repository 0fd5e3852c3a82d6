/*
 * Checks the base entity: its text form, its model's sequences and polygon, the AIs it runs, the
 * flag changes that redraw it and the render effects it holds. The first groups build models
 * through the EntityModels fixture and make entities of them, because sequences, bounds polygon
 * and shared AIs belong to the model. The flag cases use a fresh map each. The render effect tests
 * need the small classes at the top: effects that count their deletions through a shared counter,
 * and an entity that supplies the list to hold them.
 */
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/effects/RenderEffect.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/render/RenderEffectList.h"
#include "rpg/world/tests/EntityTestModels.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Render effects of two classes that count their deletions.
class CTintEffect : public CRenderEffect {
    DECLARE_CLASS_INFO(CTintEffect)

public:
    ~CTintEffect() override
    {
        // The counter is optional, so an effect without one can be destroyed without being
        // counted. A warp runs this destructor as well and so counts once, like a plain tint.
        if (m_pDeleted) ++*m_pDeleted;
        DestroyOwnFields();
    }
    void WriteToBlock(CMessageBlock&, bool) const override {}
    void ReadFromBlock(CMessageBlock&) override {}
    void BeginRender(const SEntityDrawContext&) override {}
    void EndRender(const SEntityDrawContext&) override {}

    int* m_pDeleted = nullptr;
};

// Derived from the tint so that a search by the tint's class can find it too, while it still
// counts as a class of its own when effects are added.
class CTestWarpEffect : public CTintEffect {
    DECLARE_CLASS_INFO(CTestWarpEffect)

public:
    ~CTestWarpEffect() override { DestroyOwnFields(); }
};

IMPLEMENT_CLASS_INFO(CTintEffect, CRenderEffect, 1.0f)
void CTintEffect::RegisterProperties(CClassInfo&) {}
IMPLEMENT_CLASS_INFO(CTestWarpEffect, CTintEffect, 1.0f)
void CTestWarpEffect::RegisterProperties(CClassInfo&) {}

// An entity that keeps render effects.
class CEffectEntity : public CEntityBase {
    DECLARE_CLASS_INFO(CEffectEntity)

public:
    ~CEffectEntity() override { DestroyOwnFields(); }

protected:
    // The base entity has no list and then ignores added effects; this override is what makes the
    // entity keep them.
    CRenderEffectList* GetRenderEffectList() const override { return &m_Effects; }

private:
    // Mutable because the getter is const yet returns a list the caller may change.
    mutable CRenderEffectList m_Effects;
};

IMPLEMENT_CLASS_INFO(CEffectEntity, CEntityBase, 1.0f)
void CEffectEntity::RegisterProperties(CClassInfo&) {}

namespace {

using EntityProperties = EntityModels;

TEST_F(EntityProperties, TextFormKeepsModelPositionAndSequence)
{
    AddModel("Crate", {{"Idle", 1, 1}, {"Broken", 2, 1}});
    auto crate = Make<CEntityBase>("Crate");
    crate->SetPosition(10.4f, 20.6f);
    crate->SetRenderingHeight(7);
    crate->SetSequenceIndex(1);

    CEntityBase copy;
    // The copy begins at the defaults, so the values checked below come from the text and not from
    // the original entity.
    copy.ResetToDefaults();
    ASSERT_TRUE(LoadText(copy, WriteText(*crate)));
    EXPECT_EQ(copy.GetModel(), crate->GetModel());
    EXPECT_FLOAT_EQ(copy.GetX(), 10.4f);
    // 20.6 rounds to 21. Reading the text must also bring the rounded position up to date, not
    // just the fractional one.
    EXPECT_EQ(copy.GetYInt(), 21) << "the whole pixels follow the position read";
    EXPECT_EQ(copy.GetRenderingHeight(), 7);
    EXPECT_STREQ(copy.GetCurrentSequenceName(), "Broken");
    ASSERT_NE(copy.GetCurrentSequenceNameString(), nullptr);
    EXPECT_STREQ(copy.GetCurrentSequenceNameString()->GetCString(), "Broken");
}

TEST_F(EntityProperties, OldClassNameMakesAnEntityAndAStrayModelLineIsIgnored)
{
    std::unique_ptr<CObject> entity(CClassRegistry::GetInstance().CreateObject("CEntity", 0, 0));
    ASSERT_NE(entity, nullptr);
    // The old name yields exactly the base class, which also allows the cast below.
    EXPECT_EQ(entity->GetClassInfo(), CEntityBase::GetStaticClassInfo());
    EXPECT_NE(CEntityBase::GetStaticClassInfo()->GetCategory().Find("Entity"), -1);

    // Nothing is reported, nothing changes.
    auto* base = static_cast<CEntityBase*>(entity.get());
    base->ReadCustomProperties("MODEL", "Crate", nullptr);
    EXPECT_EQ(base->GetModelIndex(), 0u);
}

TEST_F(EntityProperties, SequenceNamesOutsideTheModelAreNone)
{
    AddModel("Crate", {{"Idle", 1, 1}});
    auto crate = Make<CEntityBase>("Crate");
    // The model has one sequence, so 3 is past its end. Setting such an index does no harm by
    // itself; the queries answer null for it, as they do for -1.
    crate->SetSequenceIndex(3);
    EXPECT_EQ(crate->GetCurrentSequence(), nullptr);
    EXPECT_EQ(crate->GetCurrentSequenceNameString(), nullptr);
    crate->SetSequenceIndex(-1);
    EXPECT_EQ(crate->GetCurrentSequenceNameString(), nullptr);
    EXPECT_EQ(crate->GetFrameToDraw(nullptr), nullptr);
    // A valid index brings the sequence back, and with it the first frame to draw.
    crate->SetSequenceIndex(0);
    EXPECT_EQ(crate->GetFrameToDraw(crate->GetCurrentSequence()), crate->GetCurrentSequence()->GetFrame(0));
}

TEST_F(EntityProperties, BoundsPolygonBelongsToTheModel)
{
    AddModel("Crate", {{"Idle", 1, 1}});
    auto first  = Make<CEntityBase>("Crate");
    auto second = Make<CEntityBase>("Crate");
    CPoly2D square;
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}, {0.0f, 4.0f}}) square.AddPoint(x, y);
    // Set through the first entity and read through the second: both use the "Crate" model, which
    // holds the one polygon.
    first->SetBoundsPolygon(&square);
    ASSERT_NE(second->GetBoundsPolygon(), nullptr);
    EXPECT_EQ(second->GetBoundsPolygon()->GetCount(), 4u);
    first->SetBoundsPolygon(nullptr);
    EXPECT_EQ(second->GetBoundsPolygon()->GetCount(), 4u) << "no polygon copies nothing";

    // Distances and areas measure from the polygon's centre where the entity stands.
    square.Close();
    first->SetBoundsPolygon(&square);
    second->SetPosition(100.0f, 50.0f);
    SFloatPoint mapPosition;
    second->GetMapPosition(mapPosition);
    // The square runs from 0 to 4, so its centre is (2, 2); at position (100, 50) that gives (102,
    // 52).
    EXPECT_FLOAT_EQ(mapPosition.x, 102.0f);
    EXPECT_FLOAT_EQ(mapPosition.y, 52.0f);
}

// Model AIs run for each entity of the model, before the entity's own.
class ModelAIs : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        AddModel("Guard", {{"Idle", 1, 1}});
        AddModel("Rock", {{"Idle", 1, 1}});
        // One AI object serves every entity of the "Guard" model. The label tells its log lines
        // from those of an entity's own AI, as both write to m_log.
        auto* shared = new CTestAI;
        shared->m_pLog = &m_log;
        shared->m_label = "model";
        CModel* model = GetModelList().GetAt(FindModel("Guard"));
        // The AI is put straight into the model's "Activity" array: AppendElement returns the
        // address of the new element, and the pointer is stored there.
        auto* ais = static_cast<CArrayProperty*>(CModel::GetStaticClassInfo()->FindProperty("Activity"));
        *static_cast<CObject**>(ais->AppendElement(model)) = shared;
        m_shared = shared;
    }

    std::vector<std::string> m_log;
    CTestAI*                 m_shared = nullptr;
};

TEST_F(ModelAIs, RunBeforeTheEntitysOwnAndAreFoundAfterThem)
{
    auto guard = Make<CEntityBase>("Guard");
    auto* own = new CTestAI;
    own->m_pLog = &m_log;
    own->m_label = "own";
    guard->AddAI(own);
    EXPECT_TRUE(guard->HasAIs());
    // The search looks at the entity's own AIs first, the reverse of the order in which they run.
    EXPECT_EQ(guard->FindAI(CTestAI::GetStaticClassInfo(), false), own);

    // The log is emptied before each step, since adding an AI or the step before may have written
    // to it.
    m_log.clear();
    guard->UpdateAIs(0.1f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"model:Update", "own:Update"}));

    m_log.clear();
    CMessage message(RegisterMessageType("Knock"));
    guard->HandleMessage(&message);
    EXPECT_EQ(m_log, (std::vector<std::string>{"model:Message:Knock", "own:Message:Knock"}));

    m_log.clear();
    guard->Activate();
    // Activation may log more than the two beginnings, so only the first two entries are compared.
    // The ASSERT guards the indexing.
    ASSERT_GE(m_log.size(), 2u);
    EXPECT_EQ(m_log[0], "model:Begin");
    EXPECT_EQ(m_log[1], "own:Begin");

    guard->DeleteAI(own);
    // With its own AI gone the entity still has the model's, so HasAIs stays true. A "Rock", whose
    // model has none, reports false.
    EXPECT_EQ(guard->FindAI(CTestAI::GetStaticClassInfo(), false), m_shared);
    EXPECT_TRUE(guard->HasAIs());
    EXPECT_FALSE(Make<CEntityBase>("Rock")->HasAIs());
}

// Which flag changes redraw an entity on a map.
TEST(EntityFlags, ShowingChangesRedrawStillEntitiesAndStillnessChangesRedrawAll)
{
    using namespace LayerPartFlags;
    // Add and Remove change only the given bits, while Replace sets the whole flag word, so bits
    // missing from it are dropped.
    enum class Op { Add, Remove, Replace };
    const struct {
        const char*   name;
        std::uint32_t before;
        Op            op;
        std::uint32_t bits;
        bool          redrawn;
    } cases[] = {
        {"showing a moving entity", kCollideable, Op::Add, kVisible, false},
        {"showing a still entity", kStationary, Op::Add, kVisible, true},
        {"showing a shown entity", kStationary | kVisible, Op::Add, kVisible, false},
        {"making an entity still", kVisible, Op::Add, kStationary, true},
        {"a marker", kVisible, Op::Add, kMarker, true},
        {"collision on a still entity", kStationary, Op::Add, kCollideable, false},
        {"hiding a moving entity", kVisible, Op::Remove, kVisible, true},
        {"hiding a hidden entity", 0, Op::Remove, kVisible, false},
        {"no collision", kCollideable, Op::Remove, kCollideable, false},
        {"replacing: hidden moving", kVisible, Op::Replace, 0, false},
        {"replacing: still to moving", kStationary, Op::Replace, kVisible, true},
    };
    for (const auto& c : cases) {
        CLayer map;
        ASSERT_TRUE(map.SetSize(1024, 768));
        auto* entity = new CTestEntity;
        entity->SetPosition(100.0f, 100.0f);
        map.AddLayerPart(entity);
        entity->SetFlags(c.before);
        // Adding the entity and giving it its first flags may already have asked for redraws.
        // Clearing them leaves only what the operation under test causes.
        map.ClearRedrawRects();
        if (c.op == Op::Add) entity->AddFlags(c.bits);
        if (c.op == Op::Remove) entity->RemoveFlags(c.bits);
        if (c.op == Op::Replace) entity->SetFlags(c.bits);
        EXPECT_EQ(!map.GetRedrawRects().empty(), c.redrawn) << c.name;
        map.DeleteLayerPart(entity);
    }
}

TEST(RenderEffects, AnEffectOfAHeldClassTakesItsPlaceAndTheReplacedOneIsReleased)
{
    int deleted = 0;
    // Ties each effect to the same counter and returns it with its own type. The counter is
    // declared before the entity, so it outlives the effects the entity holds.
    auto make = [&](auto* effect) {
        effect->m_pDeleted = &deleted;
        return effect;
    };
    auto entity = std::make_unique<CEffectEntity>();
    CTintEffect* tint  = make(new CTintEffect);
    CTestWarpEffect* warp  = make(new CTestWarpEffect);
    CTintEffect* tint2 = make(new CTintEffect);
    entity->AddRenderEffect(tint);
    entity->AddRenderEffect(warp);
    // The same object again, not another of its class: it must not be released as if it were being
    // replaced by itself.
    entity->AddRenderEffect(tint);
    EXPECT_EQ(deleted, 0) << "adding a held effect again keeps it";
    entity->AddRenderEffect(tint2);
    // The second tint has the class of the first, so it takes entry 0 and the first is deleted.
    // The warp, of a derived class, is neither replaced nor does it replace a tint.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(entity->GetFirstRenderEffect(nullptr), tint2);
    EXPECT_EQ(entity->GetNextRenderEffect(tint2, nullptr), warp);
    EXPECT_EQ(entity->GetFirstRenderEffect(CTestWarpEffect::GetStaticClassInfo()), warp);
    EXPECT_EQ(entity->GetLastRenderEffect(CTintEffect::GetStaticClassInfo()), warp) << "a warp is a tint";
    EXPECT_EQ(entity->GetPreviousRenderEffect(warp, nullptr), tint2);
    // Going back from null starts at the end, so it gives the last effect.
    EXPECT_EQ(entity->GetPreviousRenderEffect(nullptr, nullptr), warp);

    // The result is the index the effect had, here 0. Removing does not delete: the counter stays
    // at 1 and the effect can be added again below.
    EXPECT_EQ(entity->RemoveRenderEffect(tint2), 0u);
    // The emptied entry still counts, so the list has two entries although one effect is left, and
    // 2 can't be mistaken for an index.
    EXPECT_EQ(entity->RemoveRenderEffect(tint2), 2u) << "not held: the count";
    EXPECT_EQ(entity->GetNextRenderEffect(tint2, nullptr), nullptr);
    EXPECT_EQ(entity->GetFirstRenderEffect(nullptr), warp);
    entity->AddRenderEffect(tint2);
    EXPECT_EQ(entity->GetFirstRenderEffect(nullptr), tint2) << "the emptied entry is reused";

    // Unlike RemoveRenderEffect this deletes the effect; destroying the entity then deletes the
    // one still held, for 3 in all.
    entity->DeleteRenderEffect(warp);
    EXPECT_EQ(deleted, 2);
    entity.reset();
    EXPECT_EQ(deleted, 3);
}

TEST(RenderEffects, AnEntityWithoutAListHoldsNone)
{
    CEntityBase entity;
    // The effect lives on the stack, which works only because the entity does not take it over.
    CTintEffect tint;
    entity.AddRenderEffect(&tint);
    EXPECT_EQ(entity.GetFirstRenderEffect(nullptr), nullptr);
    EXPECT_EQ(entity.GetNextRenderEffect(nullptr, nullptr), nullptr);
    // An index of 0 and a count of 0 look alike; with no list it is the count.
    EXPECT_EQ(entity.RemoveRenderEffect(&tint), 0u);
}

}  // namespace
