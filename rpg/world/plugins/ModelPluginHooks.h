#pragma once
// The entity's plug-in property and the model plug-in hooks
//
// Models and entities may carry plug-ins in their "Plugin/Plugin" dynamic property: a model a
// CPluginForCModel, an entity a CPluginForCEntityBase. A model plug-in keeps one program-wide
// current state, so entity code makes the plug-in of the model it is about to work with current
// (and names the entity it works for, CEntityBase::GetCurrentEntity) through these hooks.
// Main thread only.

class CClassInfo;
class CEntityBase;
class CLayerPart;
class CModel;
class CObject;
class CProperty;

// The entities' "Plugin/Plugin" property (a CPluginForCEntityBase, owned by the entity).
const CProperty& EntityPluginProperty();
// Adds it to the entity class; the entity class's registration calls this.
void RegisterEntityPluginProperty(CClassInfo& entityClass);

// Makes the model's plug-in current; answers what its make-current answers, null without one.
CObject* SelectModelPlugin(CModel* model);
// The entity becomes the current entity and its model's plug-in is made current.
void     SelectEntityModelPlugin(CEntityBase* entity);
// As SelectEntityModelPlugin for an animated entity; nothing for any other part or none.
void     SelectAnimatedEntityModelPlugin(CLayerPart* part);
// Makes the model's plug-in current and lets it set up its share of the model; answers the
// set-up's answer, null without a plug-in.
CObject* SetUpModelPlugin(CModel* model);
