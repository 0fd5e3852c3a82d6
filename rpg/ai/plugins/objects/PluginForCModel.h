#pragma once
// CPluginForCModel (least form)
//
// The plug-in a model may carry in its "Plugin/Plugin" dynamic property (for example the one
// that draws the model through skeletal 3D models). This least form holds the two operations
// the entity code calls; the plug-in behaviours of the AI subsystem complete the class.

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
