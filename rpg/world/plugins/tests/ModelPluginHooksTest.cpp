/*
 * Checks the model plug-in hooks with a plug-in that records its calls. The fixture puts the
 * plug-in into a model's dynamic value before an entity is made from that model, because making
 * the entity triggers the set-up. The tests then follow two shared states, the number of
 * selections and the current entity, through set-up, drawing and destruction. They also cover
 * models without a plug-in and the entity's own plug-in value.
 */
#include "rpg/ai/plugins/objects/PluginForCEntityBase.h"
#include "rpg/ai/plugins/objects/PluginForCModel.h"
#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/plugins/ModelPluginHooks.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <memory>

// A model plug-in that counts what it is asked.
class CCountingModelPlugin : public CPluginForCModel {
    DECLARE_CLASS_INFO(CCountingModelPlugin)

public:
    ~CCountingModelPlugin() override { DestroyOwnFields(); }
    CObject* MakeCurrent() override
    {
        // Answering itself lets a test see that the hook passes the plug-in's answer on unchanged.
        ++m_nSelected;
        return this;
    }
    CObject* SetUpModel(CModel* model) override
    {
        m_pSetUp = model;
        return this;
    }

    int     m_nSelected = 0;
    CModel* m_pSetUp = nullptr;
};

IMPLEMENT_CLASS_INFO(CCountingModelPlugin, CPluginForCModel, 1.0f)
void CCountingModelPlugin::RegisterProperties(CClassInfo&) {}

// Adds no behaviour; it gives the last test an object to store as an entity's plug-in.
class CEntityPluginHolder : public CPluginForCEntityBase {
    DECLARE_CLASS_INFO(CEntityPluginHolder)

public:
    ~CEntityPluginHolder() override { DestroyOwnFields(); }
};

IMPLEMENT_CLASS_INFO(CEntityPluginHolder, CPluginForCEntityBase, 1.0f)
void CEntityPluginHolder::RegisterProperties(CClassInfo&) {}

namespace {

// The model plug-in hooks.
class ModelPlugins : public EntityModels {
protected:
    // Stores the plug-in straight in the model's "Plugin/Plugin" value, creating the value if
    // needed. Call it before the first entity of the model is made, or the set-up finds no
    // plug-in. The returned pointer is for looking only; the tests do not delete it.
    CCountingModelPlugin* Attach(const char* name)
    {
        CModel* model = GetModelList().GetAt(FindModel(name));
        const CProperty* property = CModel::GetStaticClassInfo()->GetDynamicProperties().Find("Plugin/Plugin");
        auto* plugin = new CCountingModelPlugin;
        *static_cast<CObject**>(model->GetOrCreateDynamicValue(*property)) = plugin;
        return plugin;
    }
};

TEST_F(ModelPlugins, ANewModelSetsUpItsPluginAndDrawingSelectsItForAnimatedEntities)
{
    AddModel("Crate", {{"Idle", 1, 1}});
    AddModel("Golem", {{"Idle", 1, 1}});
    CCountingModelPlugin* plugin = Attach("Golem");
    CModel* golem = GetModelList().GetAt(FindModel("Golem"));

    auto entity = Make<CEntityAnimated>("Golem");
    EXPECT_EQ(plugin->m_pSetUp, golem);
    // SetUpModelPlugin makes the plug-in current before the set-up, which is the first selection.
    EXPECT_EQ(plugin->m_nSelected, 1);
    EXPECT_EQ(SelectModelPlugin(golem), plugin);

    // Cleared so that the check below proves that drawing named the entity.
    CEntityBase::SetCurrentEntity(nullptr);
    entity->GetFrameToDraw(entity->GetCurrentSequence());
    EXPECT_EQ(CEntityBase::GetCurrentEntity(), entity.get());
    // One selection came from the set-up, one from the direct call above and one from fetching the
    // frame.
    EXPECT_EQ(plugin->m_nSelected, 3);

    auto still = Make<CEntityBase>("Golem");
    CEntityBase::SetCurrentEntity(nullptr);
    still->GetFrameToDraw(still->GetCurrentSequence());
    EXPECT_EQ(CEntityBase::GetCurrentEntity(), nullptr) << "only animated entities are selected for drawing";
}

TEST_F(ModelPlugins, WithoutAPluginTheHooksOnlyNameTheEntity)
{
    AddModel("Crate", {{"Idle", 1, 1}});
    auto crate = Make<CEntityAnimated>("Crate");
    EXPECT_EQ(SelectModelPlugin(crate->GetModel()), nullptr);
    EXPECT_EQ(SetUpModelPlugin(crate->GetModel()), nullptr);
    SelectEntityModelPlugin(crate.get());
    EXPECT_EQ(CEntityBase::GetCurrentEntity(), crate.get());
    // A null part changes nothing here, unlike SelectEntityModelPlugin, which would clear the
    // current entity when given null.
    SelectAnimatedEntityModelPlugin(nullptr);
    EXPECT_EQ(CEntityBase::GetCurrentEntity(), crate.get());
    crate.reset();
    // Without this the current entity would be a pointer to freed memory.
    EXPECT_EQ(CEntityBase::GetCurrentEntity(), nullptr) << "a destroyed entity is no longer current";
}

TEST_F(ModelPlugins, AnEntitysPluginIsItsPluginValue)
{
    auto entity = std::make_unique<CEntityBase>();
    // An entity without a stored value, and no entity at all, both count as having no plug-in.
    EXPECT_EQ(CPluginForCEntityBase::GetForLayerPart(entity.get()), nullptr);
    EXPECT_EQ(CPluginForCEntityBase::GetForLayerPart(nullptr), nullptr);
    auto* plugin = new CEntityPluginHolder;
    *static_cast<CObject**>(entity->GetOrCreateDynamicValue(EntityPluginProperty())) = plugin;
    EXPECT_EQ(CPluginForCEntityBase::GetForLayerPart(entity.get()), plugin);
}

}  // namespace
