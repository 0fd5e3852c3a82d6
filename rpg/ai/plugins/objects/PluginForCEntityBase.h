#pragma once
// CPluginForCEntityBase
//
// The abstract plug-in holder an entity may carry in its "Plugin/Plugin" dynamic property (the
// entity's share of a model plug-in's state), with the look-up the entity code calls. The model
// code's plug-ins derive from it (CGrannyPluginForCEntityBase).

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

class CLayerPart;

class CPluginForCEntityBase : public CObject {
    DECLARE_CLASS_INFO(CPluginForCEntityBase)

public:
    ~CPluginForCEntityBase() override { DestroyOwnFields(); }

    // The part's plug-in: its "Plugin/Plugin" value, else the object of this class in its
    // synced-to-client data, else null (also for a null part).
    static CPluginForCEntityBase* GetForLayerPart(const CLayerPart* part);
};
