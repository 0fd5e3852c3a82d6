#pragma once
// CEntityBase (least form)
//
// The base of the map's entities belongs to the world's entity stage. Plain parts need only its
// class descriptor, to add the whole-pixel position of an entity ancestor to what they send to
// clients; this least form offers that. The entity stage completes this class.

#include "rpg/world/LayerPart.h"

class CEntityBase : public CLayerPart {
    DECLARE_CLASS_INFO(CEntityBase)

public:
    ~CEntityBase() override { DestroyOwnFields(); }
};
