#pragma once
// CSurfaceType and the surface-type list (least form)
//
// Surface types (what the ground is made of: "Generic", stone, water ...) belong to the world
// subsystem. The 2D graphics needs only the program-wide list of them, so that ground textures
// can name theirs; this least form offers the class and the list and nothing else. The world
// subsystem completes this class and sets the list's folder.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/core/objects/Object.h"

class CSurfaceType : public CObject {
    DECLARE_CLASS_INFO(CSurfaceType)

public:
    ~CSurfaceType() override { DestroyOwnFields(); }
};

// The program-wide list of surface types (text object files).
CNamedResourceList<CSurfaceType>& GetSurfaceTypeList();
