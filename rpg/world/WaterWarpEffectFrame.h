#pragma once
// CWaterWarpEffectFrame and the water-warp list (least form)
//
// A water warp animates a texture with moving waves; the frame it makes is what a water polygon
// is textured with. Polygons need only the list of warps ("Water Warp Effects") and each warp's
// current frame; this least form offers them (a warp has no frame yet). The world's water-warp
// stage completes the class.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/core/objects/Object.h"

class CFrame;

class CWaterWarpEffectFrame : public CObject {
    DECLARE_CLASS_INFO(CWaterWarpEffectFrame)

public:
    ~CWaterWarpEffectFrame() override { DestroyOwnFields(); }

    // The warped frame at the current game time; null while there is none.
    virtual CFrame* GetFrame() { return nullptr; }
};

CNamedResourceList<CWaterWarpEffectFrame>& GetWaterWarpList();
