/*
 * Connects entities and models with their plug-ins. The property is created once, when the entity
 * class is registered, and is later used to reach an entity's plug-in value. The select functions
 * build on each other, from animated part to entity to model, and set the program-wide current
 * entity and plug-in as they go.
 */
#include "rpg/world/plugins/ModelPluginHooks.h"

#include "rpg/ai/plugins/objects/PluginForCEntityBase.h"
#include "rpg/ai/plugins/objects/PluginForCModel.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/models/Model.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

namespace {
// Null until the entity class is registered.
CProperty* g_pEntityPluginProperty = nullptr;
}

void RegisterEntityPluginProperty(CClassInfo& entityClass)
{
    auto* property = new CObjectPointerProperty("Plugin/Plugin", 0, sizeof(CObject*), 1,
                                                 CPluginForCEntityBase::GetStaticClassInfo(), nullptr, nullptr);
    property->AddAsDynamicProperty(&entityClass, 0);
    g_pEntityPluginProperty = property;
}

const CProperty& EntityPluginProperty()
{
    CEntityBase::GetStaticClassInfo();  // registers the property
    return *g_pEntityPluginProperty;
}

CObject* SelectModelPlugin(CModel* model)
{
    CPluginForCModel* plugin = model ? model->GetPlugin() : nullptr;
    return plugin ? plugin->MakeCurrent() : nullptr;
}

void SelectEntityModelPlugin(CEntityBase* entity)
{
    // This happens for null too, which clears the current entity but leaves the current plug-in as
    // it was.
    CEntityBase::SetCurrentEntity(entity);
    if (entity) SelectModelPlugin(entity->GetModel());
}

void SelectAnimatedEntityModelPlugin(CLayerPart* part)
{
    if (CEntityAnimated* entity = AsAnimatedEntity(part)) SelectEntityModelPlugin(entity);
}

CObject* SetUpModelPlugin(CModel* model)
{
    CPluginForCModel* plugin = model ? model->GetPlugin() : nullptr;
    if (!plugin) return nullptr;
    // The plug-in is made current first, so that its set-up runs with its own state; the answer of
    // this call is dropped.
    plugin->MakeCurrent();
    return plugin->SetUpModel(model);
}
