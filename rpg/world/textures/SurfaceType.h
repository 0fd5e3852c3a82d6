#pragma once
// CSurfaceType and the surface-type list
//
// A surface type names what the ground or a thing is made of ("Generic", stone, water ...) so
// that sounds and effects can be chosen by it. Surface types are named resources: text object
// files with the extension "STY" in the folder "Surface Types", loaded on first use by the
// program-wide list. A surface type carries nothing but its name, the name of its entry.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

class CSurfaceType : public CObject {
    DECLARE_CLASS_INFO(CSurfaceType)

public:
    ~CSurfaceType() override { DestroyOwnFields(); }
};

// The program-wide list of surface types.
CNamedResourceList<CSurfaceType>& GetSurfaceTypeList();
// Points the list at its folder; the list rescans on its next use.
void SetUpSurfaceTypeList();
