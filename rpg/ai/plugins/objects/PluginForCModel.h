#pragma once
// CPluginForCModel
//
// The abstract plug-in a model may carry in its "Plugin/Plugin" dynamic property, with the two
// operations the entity code calls. The model code's plug-ins derive from it (for example
// CGrannyPluginForCModel, which draws the model through skeletal 3D models).

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

class CModel;

class CPluginForCModel : public CObject {
    DECLARE_CLASS_INFO(CPluginForCModel)

public:
    ~CPluginForCModel() override { DestroyOwnFields(); }

    // Makes this the current model plug-in; answers what the plug-in chooses (nothing here).
    virtual CObject* MakeCurrent() { return nullptr; }
    // Prepares the plug-in's share of the model (its sequences); called once the plug-in is current.
    virtual CObject* SetUpModel(CModel*) { return nullptr; }
};
